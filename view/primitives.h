// The drawing primitives: blits, panels, frames, lines and filled rectangles.
//
// Callers set the drawing state just before a draw. Every blit is clipped to
// game_area unless absolute_coords is set; all coordinates are window
// coordinates. Colours are red, green, blue out of 31 and an alpha 0..1.
#pragma once

#include <cstdint>

#include "world/rect.h"
#include "world/screen_projection.h"

class KGraphic;


// The drawing state.
extern float draw_alpha;
extern float draw_tint[3];
extern float draw_rotation;
extern uint8_t absolute_coords;
extern rect game_area;
// The animation tick's phase 0..255 (+4 every 32 ms, stepped by the frame
// loop) and its triangle wave 0..255, for drawings that pulse.
extern uint16_t anim_phase;
extern uint16_t anim_pulse;

// The picture that draws lines and filled rectangles.
extern KGraphic* primitive_graphic;

// The central blit: mode 0 (opaque copy, or stretched with draw_alpha) or 1
// (tinted, rotated and zoomed); blend nonzero draws additively; flip bit 1
// mirrors horizontally, bit 2 vertically (mode 1; mode 0 takes flip 1 only).
void draw_graphic(KGraphic* picture, int16_t mode, int16_t blend, int16_t flip, rect source, rect dest);
// Draws what stands first on a cleared frame and may stay the same from one
// frame to the next (the ground, the title's backdrop): the window keeps it
// where it can (KWindow::BeginKeptLayer) and shows it again while its draws
// are the same. `draw` runs once, or twice when the layer is drawn anew.
void draw_kept_layer(void (*draw)());
void draw_graphic_offset(KGraphic* picture, int16_t mode, int16_t blend, screen_point offset, rect source,
                         rect dest);
// The dest rect cut to the clip rect, the source trimmed in proportion.
void draw_graphic_clipped(KGraphic* picture, int16_t mode, int16_t blend, int16_t flip, rect source, rect dest,
                          rect clip);
// A world sprite with effect flags (1, 2, 4 colour glows, 8 darker, 16
// additive shine, 32 fainter, 64 pulsing glow).
void draw_sprite(KGraphic* picture, int16_t blend, int16_t flip, rect source, rect dest, rect clip,
                 uint16_t effects);

// The whole picture inside dest, in its own proportions, centred (a blit
// in mode 1 keeps the width's zoom for both sides, so a tall picture drawn
// into a wider box would reach over it), at the alpha; the tint set before
// applies. The draw state is reset afterwards.
void draw_picture_in(KGraphic* g, rect dest, float alpha);
// Where draw_picture_in draws the picture in dest (dest itself for no
// picture).
rect fitted_picture_rect(KGraphic* g, rect dest);

void set_draw_alpha(float alpha);
// Tint = 1 + adjustment / 31 per channel, adjustments -31..31.
void set_draw_tint(int16_t red, int16_t green, int16_t blue);
void reset_draw_state();

void draw_graphic_tiled(KGraphic* picture, rect source, rect dest, rect clip);
// Draws the whole picture n at (x, y), holding it in a one-slot cache.
void draw_cached_picture(int16_t n, int32_t x, int32_t y, float alpha);
// Frees the cached picture.
void free_cached_picture();

void fill_rect(int16_t red, int16_t green, int16_t blue, float alpha, rect r);
void fill_rect_offset(int16_t red, int16_t green, int16_t blue, float alpha, screen_point offset, rect r);
void fill_rect_clipped(int16_t red, int16_t green, int16_t blue, float alpha, rect r, rect clip);
void frame_rect(int16_t red, int16_t green, int16_t blue, float alpha, rect r);
void frame_rect_clipped(int16_t red, int16_t green, int16_t blue, float alpha, rect r, rect clip);
void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t red, int16_t green, int16_t blue,
               float alpha);

// Framed panel from pieces of picture 133; shadow kind 1 light, 2 dark.
// Its frame reaches panel_edge pixels into the rectangle from each side (a
// pixel less, as it is drawn one pixel outside it): text laid out further
// in stays off the frame.
constexpr int16_t panel_edge = 18;
void draw_panel(int16_t shadow_kind, float alpha, screen_point offset, rect r);
void draw_panel_style2(float alpha, screen_point offset, rect r);
