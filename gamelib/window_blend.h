// Copies and blends of picture pixels straight onto the window, for SDL's
// software renderer. That renderer blends one pixel at a time; here eight go
// at once (four without AVX2), with the renderer's own arithmetic (each
// channel times its tint byte / 255, then the colour times alpha / 255 plus
// the frame times (255 - alpha) / 255, rounded down), so a picture comes out
// as the renderer's tinted blend draws it, several times faster. Tinted
// pieces are made once and kept (gamelib/tinted_pieces.h); blends only faded
// fade each pixel as they go. The renderer's queued draws are made first, so
// draws land in the order they were asked.
#pragma once

#include <cstdint>

#include "gamelib/tinted_pieces.h"

// Draws the piece `rect` of `area` (the pixels of the texture `source`) at
// (x, y) of the window, one pixel a pixel, each channel multiplied by the
// matching byte of `argb`, blended by its alpha (`blended`) or copied; cut
// to the window and the renderer's clip rectangle. False (nothing drawn) when the display is not one this can draw
// on: not the software renderer, drawing into a texture, or a frame scaled
// to the window.
bool blend_onto_window(const SDL_Texture* source, const KPixelArea& area, KPieceRect rect, int32_t x, int32_t y,
                       uint32_t argb, bool blended);

// Whether draws go straight onto the window where they can: on unless
// switched off (to draw the same frame through the renderer and compare).
void use_window_blends(bool on);
bool window_blends_in_use();
