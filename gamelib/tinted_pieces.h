// Pieces of pictures with their tint and alpha already applied, for the
// software renderer, as textures or as pixels in memory. That renderer copies
// and blends plain pictures with vector code but falls back to a slow
// per-pixel path for every tinted or faded draw; a piece made once (each
// channel multiplied by its tint byte, as the renderer itself would) and
// drawn plain gives the same picture several times faster. Pieces are kept
// for reuse, the least recently drawn let go when the pieces of both kinds
// together hold more than a fixed number of pixels; those of a texture are
// forgotten when the texture changes or goes.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

// The pixels of a picture as its texture holds them: `width` x `height`
// 0xAARRGGBB words in rows of `pitch` words.
struct KPixelArea {
    const uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Where a piece lies in its picture.
struct KPieceRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// The piece `rect` of `source` (whose pixels are `area`) with each channel
// multiplied by the matching byte of `argb` (c * m / 255, rounded down), as a
// texture of rect.w x rect.h of `renderer`; null when the rectangle leaves the
// area or no texture can be made. The texture stays valid until the next call.
SDL_Texture* tinted_piece(SDL_Renderer* renderer, const SDL_Texture* source, const KPixelArea& area, KPieceRect rect,
                          uint32_t argb);

// The same piece as pixels in memory, rows of rect.w words, for drawing
// straight onto the window; with `premultiplied` each colour is also
// multiplied by the piece's alpha / 255 (rounded down), as blending does
// first. Null when the rectangle leaves the area. The pixels stay valid until
// the next call.
const uint32_t* tinted_pixels(const SDL_Texture* source, const KPixelArea& area, KPieceRect rect, uint32_t argb,
                              bool premultiplied);

// Whether tinted draws take pieces: on unless switched off (to draw the same
// frame the slow way and compare).
void use_tinted_pieces(bool on);
bool tinted_pieces_in_use();

// Lets go of the pieces cut from `source` (its pixels changed or it goes).
void forget_tinted_pieces(const SDL_Texture* source);
// Lets go of every piece (before their renderer goes).
void forget_all_tinted_pieces();

// The pieces kept and the pixels they hold (both kinds).
int32_t tinted_piece_count();
int64_t tinted_piece_pixels();
// The most pixels the kept pieces of both kinds together hold before the
// least recently drawn go: 8 Mpx, 32 MB at four bytes a pixel. Pieces are
// tinted in a buffer that goes with each call.
constexpr int64_t k_tinted_piece_pixel_budget = 8 * 1024 * 1024;
