#include "gamelib/window_blend.h"

#include "gamelib/display_state.h"

#include <SDL.h>
#if defined(__x86_64__) || defined(__i386__)
#define KELMOR_WINDOW_BLENDS 1
#include <emmintrin.h>
#include <immintrin.h>
#else
#define KELMOR_WINDOW_BLENDS 0
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

bool blends_on = true;

#if KELMOR_WINDOW_BLENDS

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

// Four pixels of a picture over the frame's four; with `Faded`, each alpha
// is first multiplied by the fade's (in `fade`'s alpha lanes) / 255.
template <bool Premultiplied, bool Faded>
inline __attribute__((always_inline)) __m128i blend_four(__m128i s, __m128i d, __m128i fade)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i low = _mm_unpacklo_epi8(s, zero), high = _mm_unpackhi_epi8(s, zero);
    if constexpr (Faded) {
        low = lanes_by_255(_mm_mullo_epi16(low, fade));
        high = lanes_by_255(_mm_mullo_epi16(high, fade));
    }
    low = over<Premultiplied>(low, _mm_unpacklo_epi8(d, zero));
    high = over<Premultiplied>(high, _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(low, high);
}

// Whether none of the pixels shows (every alpha 0).
inline bool all_clear(__m128i s)
{
    const __m128i alpha = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
}

// One row of n pixels blended over the frame, four at a time; the last one
// to three (narrow rows, such as window frames, are mostly tail) as four
// too, the missing ones clear.
template <bool Premultiplied, bool Faded = false>
void blend_row(const uint32_t* from, uint32_t* to, int32_t n, __m128i fade)
{
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Wholly clear: the frame stays; wholly opaque: the picture's own.
        if (all_clear(s))
            continue;
        if (!Faded && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha_bits), alpha_bits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), blend_four<Premultiplied, Faded>(s, d, fade));
    }
    const int32_t m = n - i;
    if (m <= 0)
        return;
    auto lane = [m](const uint32_t* p, int32_t k) { return k < m ? static_cast<int>(p[k]) : 0; };
    const __m128i s = _mm_setr_epi32(lane(from + i, 0), lane(from + i, 1), lane(from + i, 2), 0);
    if (all_clear(s))
        return;
    const __m128i d = _mm_setr_epi32(lane(to + i, 0), lane(to + i, 1), lane(to + i, 2), 0);
    __m128i out = blend_four<Premultiplied, Faded>(s, d, fade);
    for (int32_t k = 0; k < m; ++k, out = _mm_srli_si128(out, 4))
        to[i + k] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
}

// The same, eight pixels at a time, on processors with AVX2; the tail of
// one to seven pixels as eight, through masked loads and stores.
#define KELMOR_AVX2 __attribute__((target("avx2")))

KELMOR_AVX2 inline __m256i lanes_by_255_wide(__m256i c)
{
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(c, one), _mm256_srli_epi16(c, 8)), 8);
}

template <bool Premultiplied>
KELMOR_AVX2 inline __m256i over_wide(__m256i source, __m256i frame)
{
    const __m256i alpha =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    const __m256i colour = Premultiplied ? source : lanes_by_255_wide(_mm256_mullo_epi16(source, alpha));
    return _mm256_add_epi16(colour, lanes_by_255_wide(_mm256_mullo_epi16(frame, keep)));
}

template <bool Premultiplied, bool Faded>
KELMOR_AVX2 inline __m256i blend_eight(__m256i s, __m256i d, __m256i fade)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i low = _mm256_unpacklo_epi8(s, zero), high = _mm256_unpackhi_epi8(s, zero);
    if constexpr (Faded) {
        low = lanes_by_255_wide(_mm256_mullo_epi16(low, fade));
        high = lanes_by_255_wide(_mm256_mullo_epi16(high, fade));
    }
    low = over_wide<Premultiplied>(low, _mm256_unpacklo_epi8(d, zero));
    high = over_wide<Premultiplied>(high, _mm256_unpackhi_epi8(d, zero));
    return _mm256_packus_epi16(low, high);
}

KELMOR_AVX2 inline bool all_clear_wide(__m256i s)
{
    const __m256i alpha = _mm256_and_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) == -1;
}

template <bool Premultiplied, bool Faded = false>
KELMOR_AVX2 void blend_row_wide(const uint32_t* from, uint32_t* to, int32_t n, __m128i fade4)
{
    const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i fade = _mm256_broadcastsi128_si256(fade4);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        if (all_clear_wide(s))
            continue;
        if (!Faded &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alpha_bits), alpha_bits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), blend_eight<Premultiplied, Faded>(s, d, fade));
    }
    const int32_t m = n - i;
    if (m <= 0)
        return;
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(m), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(from + i), mask);
    if (all_clear_wide(s))
        return;
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(to + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(to + i), mask, blend_eight<Premultiplied, Faded>(s, d, fade));
}

#undef KELMOR_AVX2

void copy_row(const uint32_t* from, uint32_t* to, int32_t n, __m128i)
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
    // and kept; a blend only faded (as fades change from frame to frame)
    // fades each pixel as it goes.
    KPixelArea from = area;
    KPieceRect part = rect;
    const bool fadedOnly = blended && (argb & 0xFFFFFFu) == 0xFFFFFFu && argb != 0xFFFFFFFFu;
    if (argb != 0xFFFFFFFFu && !fadedOnly) {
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
    void (*row)(const uint32_t*, uint32_t*, int32_t, __m128i) = copy_row;
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    if (fadedOnly)
        row = wide ? blend_row_wide<false, true> : blend_row<false, true>;
    else if (blended && argb != 0xFFFFFFFFu)
        row = wide ? blend_row_wide<true> : blend_row<true>;
    else if (blended)
        row = wide ? blend_row_wide<false> : blend_row<false>;
    const auto fadeBy = static_cast<int16_t>(argb >> 24);
    const __m128i fade = _mm_set_epi16(fadeBy, 255, 255, 255, fadeBy, 255, 255, 255);
    auto* rows = static_cast<uint8_t*>(frame->pixels);
    for (int32_t r = 0; r < drawn.h; ++r) {
        const uint32_t* in = from.pixels + static_cast<ptrdiff_t>(fromY + r) * from.pitch + fromX;
        auto* out = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(drawn.y + r) * frame->pitch) + drawn.x;
        row(in, out, drawn.w, fade);
    }
    return true;
}

#else

} // namespace

// Other processors draw through the renderer alone.
bool blend_onto_window(const SDL_Texture*, const KPixelArea&, KPieceRect, int32_t, int32_t,
                       uint32_t, bool)
{
    return false;
}

#endif

void use_window_blends(bool on)
{
    blends_on = on;
}

bool window_blends_in_use()
{
    return blends_on;
}
