#include "gamelib/window_blend.h"

#include "gamelib/display_state.h"

#include <SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

bool blends_on = true;

// c / 255 rounded down, for c up to 255 * 255, in each 16-bit lane.
__m128i lanes_by_255(__m128i c)
{
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(c, one), _mm_srli_epi16(c, 8)), 8);
}

// Each lane's alpha (the fourth of each four) in all four lanes of its pixel.
__m128i alpha_lanes(__m128i p)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels as 16-bit lanes over the frame's two: the colour times alpha /
// 255 (already so when `Premultiplied`) plus the frame times (255 - alpha) /
// 255.
template <bool Premultiplied>
inline __attribute__((always_inline)) __m128i over(__m128i source, __m128i frame)
{
    const __m128i alpha = alpha_lanes(source);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i colour = Premultiplied ? source : lanes_by_255(_mm_mullo_epi16(source, alpha));
    return _mm_add_epi16(colour, lanes_by_255(_mm_mullo_epi16(frame, keep)));
}

// One row of n pixels blended over the frame.
template <bool Premultiplied>
void blend_row(const uint32_t* from, uint32_t* to, int32_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Wholly clear: the frame stays; wholly opaque: the picture's own.
        const __m128i alpha = _mm_and_si128(s, alpha_bits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alpha_bits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i low = over<Premultiplied>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = over<Premultiplied>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
    for (; i < n; ++i) {
        const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(from[i])), zero);
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(to[i])), zero);
        to[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(over<Premultiplied>(s, d), zero)));
    }
}

void copy_row(const uint32_t* from, uint32_t* to, int32_t n)
{
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof(uint32_t));
}

} // namespace

bool blend_onto_window(const SDL_Texture* source, const KPixelArea& area, KPieceRect rect, int32_t x, int32_t y,
                       uint32_t argb, bool blended)
{
    SDL_Renderer* renderer = display_state.renderer;
    if (!blends_on || renderer == nullptr || display_state.window == nullptr || !display_state.softwareRenderer ||
        area.pixels == nullptr || SDL_GetRenderTarget(renderer) != nullptr)
        return false;
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (logicalW != 0 || scaleX != 1.0f || scaleY != 1.0f)
        return false;
    if (rect.w < 1 || rect.h < 1 || rect.x < 0 || rect.y < 0 || rect.x > area.width - rect.w ||
        rect.y > area.height - rect.h)
        return false;
    SDL_Surface* frame = SDL_GetWindowSurface(display_state.window);
    if (frame == nullptr || frame->format->BytesPerPixel != 4 || frame->format->Rmask != 0x00FF0000u ||
        frame->format->Gmask != 0x0000FF00u || frame->format->Bmask != 0x000000FFu || SDL_MUSTLOCK(frame))
        return false;
    // The tinted piece (its colours times alpha, for blending) is made once
    // and kept.
    KPixelArea from = area;
    KPieceRect part = rect;
    if (argb != 0xFFFFFFFFu) {
        const uint32_t* piece = tinted_pixels(source, area, rect, argb, blended);
        if (piece == nullptr)
            return false;
        from = KPixelArea{piece, rect.w, rect.w, rect.h};
        part = KPieceRect{0, 0, rect.w, rect.h};
    }
    // Where it lands, cut to the window and the clip rectangle.
    SDL_Rect bounds{0, 0, frame->w, frame->h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds))
            return true;
    }
    const SDL_Rect wanted{x, y, rect.w, rect.h};
    SDL_Rect drawn{};
    if (!SDL_IntersectRect(&wanted, &bounds, &drawn))
        return true;
    // What the renderer has queued lands first.
    SDL_RenderFlush(renderer);
    const int32_t fromX = part.x + (drawn.x - x), fromY = part.y + (drawn.y - y);
    void (*row)(const uint32_t*, uint32_t*, int32_t) = copy_row;
    if (blended)
        row = argb != 0xFFFFFFFFu ? blend_row<true> : blend_row<false>;
    auto* rows = static_cast<uint8_t*>(frame->pixels);
    for (int32_t r = 0; r < drawn.h; ++r) {
        const uint32_t* in = from.pixels + static_cast<ptrdiff_t>(fromY + r) * from.pitch + fromX;
        auto* out = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(drawn.y + r) * frame->pitch) + drawn.x;
        row(in, out, drawn.w);
    }
    return true;
}

void use_window_blends(bool on)
{
    blends_on = on;
}

bool window_blends_in_use()
{
    return blends_on;
}
