// The drawing operations of the pictures on the SDL renderer: textured quads
// through SDL_RenderGeometry (one texture and a handful of states per quad,
// so that SDL can batch runs of quads of one sheet), direct copies,
// untextured rectangles, lines and points, and reading the frame back.
#include "gamelib/graphic_dx.h"

#include "gamelib/display_state.h"
#include "gamelib/tinted_pieces.h"
#include "gamelib/window_blend.h"
#include "gamelib/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Positions are kept to 1/1024 pixel, so quarter turns land on whole pixels.
float snap(float value)
{
    return std::nearbyint(value * 1024.0f) / 1024.0f;
}

SDL_FPoint to_screen(const KAffine2D& world, float x, float y)
{
    return SDL_FPoint{snap(world.MapX(x, y)), snap(world.MapY(x, y))};
}

// Sets the blend mode for the next untextured draw; modes the renderer does
// not take fall back to normal blending.
void set_draw_blend(int32_t mode)
{
    if (SDL_SetRenderDrawBlendMode(display_state.renderer, static_cast<SDL_BlendMode>(mode)) != 0) {
        mode = SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(display_state.renderer, SDL_BLENDMODE_BLEND);
    }
    display_state.currentBlend = mode;
}

const int quad_indices[6] = {0, 1, 2, 0, 2, 3};

} // namespace

bool KGraphicDX::BeginTexturedDraw(bool blended)
{
    if (!TextureReadyOrReload())
        return false;
    if (!display_state.canDraw || !display_state.renderer || sized)
        return false;
    int32_t mode = blended ? PictureBlendMode() : SDL_BLENDMODE_NONE;
    // An opaque picture at full opacity blends to itself: copied, which a
    // software renderer does many times faster. (The blend state others read
    // stays the picture's.)
    const bool copied = mode == SDL_BLENDMODE_BLEND && opaqueTexels && (VertexColour() >> 24) == 0xFF;
    if (SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(copied ? SDL_BLENDMODE_NONE : mode)) != 0) {
        mode = SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    display_state.currentBlend = mode;
    display_state.lastTexture = texture;
    drawMode = copied ? SDL_BLENDMODE_NONE : mode;
    return true;
}

namespace {

// A transform that turns by a whole number of quarter turns (not none) and
// scales both axes alike: its turn in degrees counterclockwise (90, 180 or
// 270) and its scale; 0 for any other transform.
int quarter_turns_of(const KAffine2D& m, float& scale)
{
    const float tiny = 1e-4f;
    scale = std::sqrt(m.a * m.a + m.b * m.b);
    if (scale < tiny)
        return 0;
    if (std::fabs(m.b) < tiny && std::fabs(m.c) < tiny && m.a < 0.0f && std::fabs(m.d - m.a) < tiny)
        return 180;
    if (std::fabs(m.a) < tiny && std::fabs(m.d) < tiny && std::fabs(m.b + m.c) < tiny)
        return m.b < 0.0f ? 90 : 270;
    return 0;
}

// Whether a quad of w x h showing texels (u1, v1)-(u2, v2) lands on the
// screen at whole pixels, one texel a pixel, neither turned nor flipped.
bool CopiesTexelForTexel(const KAffine2D& m, float w, float h, float u1, float v1, float u2, float v2)
{
    auto whole = [](float v) { return v == std::floor(v); };
    return m.a == 1.0f && m.d == 1.0f && m.b == 0.0f && m.c == 0.0f && whole(snap(m.MapX(0.0f, 0.0f))) &&
           whole(snap(m.MapY(0.0f, 0.0f))) && u2 > u1 && v2 > v1 && w == u2 - u1 && h == v2 - v1 && whole(u1) &&
           whole(v1) && whole(u2) && whole(v2);
}

// The texels a..b (either way round), shown along the local span p0..p1,
// cut to the texels 0..held, the span cut with them; false when none is
// left.
bool cut_to_held(float& a, float& b, float& p0, float& p1, float held)
{
    const float low = std::fmin(a, b), high = std::fmax(a, b);
    if (low >= 0.0f && high <= held)
        return true;
    if (high <= 0.0f || low >= held)
        return false;
    const float from = a, span = b - a, start = p0, length = p1 - p0;
    auto local = [&](float texel) { return start + (texel - from) / span * length; };
    a = std::clamp(a, 0.0f, held);
    b = std::clamp(b, 0.0f, held);
    p0 = local(a);
    p1 = local(b);
    return true;
}

} // namespace

void KGraphicDX::DrawQuad(const KAffine2D& local, float w, float h, float u1, float v1, float u2, float v2)
{
    // Only the picture's texels are held: the part of the quad beyond them
    // (transparent texels) is left out.
    float x0 = 0.0f, y0 = 0.0f, x1 = w, y1 = h;
    if (!cut_to_held(u1, u2, x0, x1, static_cast<float>(heldWidth)) ||
        !cut_to_held(v1, v2, y0, y1, static_cast<float>(heldHeight)))
        return;
    const KAffine2D world = x0 != 0.0f || y0 != 0.0f ? KAffine2D::Translation(x0, y0).Then(local) : local;
    w = x1 - x0;
    h = y1 - y0;
    KAffine2D all = world.Then(display_state.view);
    uint32_t argb = VertexColour();
    if (!draw_goes_ahead({0xD1u, StampLow(), StampHigh(), input_bits(all.a), input_bits(all.b), input_bits(all.c),
                          input_bits(all.d), input_bits(all.tx), input_bits(all.ty), input_bits(w), input_bits(h),
                          input_bits(u1), input_bits(v1), input_bits(u2), input_bits(v2), argb,
                          static_cast<uint32_t>(drawMode), static_cast<uint32_t>(filter)}))
        return;
    SDL_Color colour{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                     static_cast<uint8_t>(argb >> 24)};
    float scale = 1.0f;
    if (int turn = quarter_turns_of(all, scale)) {
        // Quarter turns are copied turned, texel for texel, rather than
        // sampled across two triangles.
        SDL_Rect source{static_cast<int>(std::fmin(u1, u2)), static_cast<int>(std::fmin(v1, v2)),
                        static_cast<int>(std::fabs(u2 - u1)), static_cast<int>(std::fabs(v2 - v1))};
        int flip = (u2 < u1 ? SDL_FLIP_HORIZONTAL : 0) | (v2 < v1 ? SDL_FLIP_VERTICAL : 0);
        if (w < 0.0f)
            flip ^= SDL_FLIP_HORIZONTAL;
        if (h < 0.0f)
            flip ^= SDL_FLIP_VERTICAL;
        float dw = std::fabs(w) * scale, dh = std::fabs(h) * scale;
        SDL_FPoint centre = to_screen(all, w * 0.5f, h * 0.5f);
        SDL_FRect destination{centre.x - dw * 0.5f, centre.y - dh * 0.5f, dw, dh};
        SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(texture, colour.a);
        // SDL turns clockwise.
        SDL_RenderCopyExF(display_state.renderer, texture, &source, &destination, -static_cast<double>(turn),
                          nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (CopiesTexelForTexel(all, w, h, u1, v1, u2, v2)) {
        // Unscaled and unturned: a plain copy, which a software renderer
        // does row by row instead of rasterising two triangles.
        const SDL_FPoint at = to_screen(all, 0.0f, 0.0f);
        CopyTexels(u1, v1, u2, v2, static_cast<int>(at.x), static_cast<int>(at.y), argb);
        return;
    }
    const auto heldW = static_cast<float>(heldWidth), heldH = static_cast<float>(heldHeight);
    float tu1 = u1 / heldW, tv1 = v1 / heldH, tu2 = u2 / heldW, tv2 = v2 / heldH;
    SDL_Vertex vertices[4] = {
        {to_screen(all, 0.0f, 0.0f), colour, {tu1, tv1}},
        {to_screen(all, w, 0.0f), colour, {tu2, tv1}},
        {to_screen(all, w, h), colour, {tu2, tv2}},
        {to_screen(all, 0.0f, h), colour, {tu1, tv2}},
    };
    SDL_RenderGeometry(display_state.renderer, texture, vertices, 4, quad_indices, 6);
}

void KGraphicDX::CopyTexels(float u1, float v1, float u2, float v2, int x, int y, uint32_t argb)
{
    SDL_Rect source{static_cast<int>(u1), static_cast<int>(v1), static_cast<int>(u2 - u1), static_cast<int>(v2 - v1)};
    const SDL_Rect destination{x, y, source.w, source.h};
    SDL_Texture* drawn = texture;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    const KPixelArea area{heldPixels, heldPitch, heldWidth, heldHeight};
    if (heldPixels != nullptr && window_blends_in_use() &&
        (mode == SDL_BLENDMODE_BLEND || (mode == SDL_BLENDMODE_NONE && argb != 0xFFFFFFFFu))) {
        // The software renderer's blends, several pixels at a time, straight
        // onto the window.
        if (blend_onto_window(texture, area, KPieceRect{source.x, source.y, source.w, source.h}, x, y, argb,
                              mode == SDL_BLENDMODE_BLEND))
            return;
    }
    if (argb != 0xFFFFFFFFu && heldPixels != nullptr && tinted_pieces_in_use() &&
        (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE)) {
        // Elsewhere (into textures, on a frame scaled to the window) the
        // software renderer's tinted or faded copies are slow: the piece with
        // its tint applied is drawn plain instead.
        if (SDL_Texture* piece = tinted_piece(display_state.renderer, texture, area,
                                              KPieceRect{source.x, source.y, source.w, source.h}, argb)) {
            drawn = piece;
            source.x = source.y = 0;
            SDL_SetTextureBlendMode(piece, mode);
            argb = 0xFFFFFFFFu;
        }
    }
    SDL_SetTextureColorMod(drawn, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb));
    SDL_SetTextureAlphaMod(drawn, static_cast<uint8_t>(argb >> 24));
    SDL_RenderCopy(display_state.renderer, drawn, &source, &destination);
}

void KGraphicDX::BlitArbitraryQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4,
                                   float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                   float dx4, float dy4)
{
    if (!BeginTexturedDraw(true))
        return;
    const KAffine2D& view = display_state.view;
    uint32_t argb = VertexColour();
    SDL_Color colour{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                     static_cast<uint8_t>(argb >> 24)};
    // Texels beyond the picture's are not held: the quad takes its edge
    // there.
    const auto tw = static_cast<float>(heldWidth), th = static_cast<float>(heldHeight);
    auto held = [&](float u, float v) { return SDL_FPoint{std::clamp(u / tw, 0.0f, 1.0f), std::clamp(v / th, 0.0f, 1.0f)}; };
    SDL_Vertex vertices[4] = {
        {to_screen(view, dx1, dy1), colour, held(su1, sv1)},
        {to_screen(view, dx2, dy2), colour, held(su2, sv2)},
        {to_screen(view, dx3, dy3), colour, held(su3, sv3)},
        {to_screen(view, dx4, dy4), colour, held(su4, sv4)},
    };
    if (!draw_goes_ahead({0xD2u, StampLow(), StampHigh(), input_bits(su1), input_bits(sv1), input_bits(su2),
                          input_bits(sv2), input_bits(su3), input_bits(sv3), input_bits(su4), input_bits(sv4),
                          input_bits(vertices[0].position.x), input_bits(vertices[0].position.y),
                          input_bits(vertices[1].position.x), input_bits(vertices[1].position.y),
                          input_bits(vertices[2].position.x), input_bits(vertices[2].position.y),
                          input_bits(vertices[3].position.x), input_bits(vertices[3].position.y), argb,
                          static_cast<uint32_t>(drawMode), static_cast<uint32_t>(filter)}))
        return;
    SDL_RenderGeometry(display_state.renderer, texture, vertices, 4, quad_indices, 6);
}

void KGraphicDX::DirectCopy(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool keyed)
{
    if (!TextureReadyOrReload() || !display_state.canDraw || !display_state.renderer)
        return;
    SDL_Rect source{static_cast<int>(sx1), static_cast<int>(sy1), static_cast<int>(sx2) - static_cast<int>(sx1),
                    static_cast<int>(sy2) - static_cast<int>(sy1)};
    // Drawn at 0 when placed before the screen's edge, the source unmoved;
    // cut where it passes the screen's right or bottom edge.
    int x = dx < 0 ? 0 : dx, y = dy < 0 ? 0 : dy;
    // Texels beyond the picture's are transparent: left out.
    if (source.x < 0) {
        x -= source.x;
        source.w += source.x;
        source.x = 0;
    }
    if (source.y < 0) {
        y -= source.y;
        source.h += source.y;
        source.y = 0;
    }
    source.w = std::min(source.w, heldWidth - source.x);
    source.h = std::min(source.h, heldHeight - source.y);
    if (x + source.w > display_state.width)
        source.w = display_state.width - x;
    if (y + source.h > display_state.height)
        source.h = display_state.height - y;
    if (source.w <= 0 || source.h <= 0)
        return;
    SDL_Rect destination{x, y, source.w, source.h};
    if (!draw_goes_ahead({0xD3u, StampLow(), StampHigh(), static_cast<uint32_t>(source.x),
                          static_cast<uint32_t>(source.y), static_cast<uint32_t>(source.w),
                          static_cast<uint32_t>(source.h), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                          keyed ? 1u : 0u}))
        return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    display_state.lastTexture = texture;
    SDL_RenderCopy(display_state.renderer, texture, &source, &destination);
}

void KGraphicDX::BlitRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy)
{
    DirectCopy(sx1, sy1, sx2, sy2, dx, dy, false);
}

void KGraphicDX::BlitAlphaRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy)
{
    DirectCopy(sx1, sy1, sx2, sy2, dx, dy, true);
}

namespace {

// Untextured draws: only while the display can draw; they reset the
// texture cache.
bool begin_untextured_draw(uint32_t kind, int32_t blendMode, float r, float g, float b, float a,
                           std::initializer_list<float> where)
{
    if (!display_state.canDraw || !display_state.renderer)
        return false;
    const KAffine2D& v = display_state.view;
    uint64_t place = 0;
    for (float f : where)
        place = (place ^ input_bits(f)) * 0x100000001B3ull;
    if (!draw_goes_ahead({kind, static_cast<uint32_t>(blendMode), static_cast<uint32_t>(display_state.currentBlend),
                          input_bits(r), input_bits(g), input_bits(b), input_bits(a), input_bits(v.a),
                          input_bits(v.b), input_bits(v.c), input_bits(v.d), input_bits(v.tx), input_bits(v.ty),
                          static_cast<uint32_t>(place), static_cast<uint32_t>(place >> 32)})) {
        // Only noted: the blend state moves on as if drawn, so that the
        // draws after it are noted alike either way.
        set_draw_blend(blendMode);
        return false;
    }
    display_state.lastTexture = nullptr;
    set_draw_blend(blendMode);
    SDL_SetRenderDrawColor(display_state.renderer, colour_byte(r), colour_byte(g), colour_byte(b), colour_byte(a));
    return true;
}

} // namespace

void KGraphicDX::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (!begin_untextured_draw(0xD4u, PictureBlendMode(), r, g, b, a, {x1, y1, x2, y2}))
        return;
    const KAffine2D& view = display_state.view;
    SDL_Color colour{colour_byte(r), colour_byte(g), colour_byte(b), colour_byte(a)};
    const SDL_FPoint from = to_screen(view, x1, y1), to = to_screen(view, x2, y2);
    auto whole = [](float v) { return v == std::floor(v); };
    if (view.b == 0.0f && view.c == 0.0f && view.a > 0.0f && view.d > 0.0f && whole(from.x) && whole(from.y) &&
        whole(to.x) && whole(to.y)) {
        // A rectangle on whole pixels is filled as one, not rasterised as
        // two triangles; an opaque colour blends to itself, so it is written
        // straight.
        if (colour.a == 255 && display_state.currentBlend == SDL_BLENDMODE_BLEND)
            SDL_SetRenderDrawBlendMode(display_state.renderer, SDL_BLENDMODE_NONE);
        const SDL_FRect box{std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fabs(to.x - from.x),
                            std::fabs(to.y - from.y)};
        SDL_RenderFillRectF(display_state.renderer, &box);
        SDL_SetRenderDrawBlendMode(display_state.renderer, static_cast<SDL_BlendMode>(display_state.currentBlend));
        return;
    }
    SDL_Vertex vertices[4] = {
        {to_screen(view, x1, y1), colour, {0.0f, 0.0f}},
        {to_screen(view, x2, y1), colour, {0.0f, 0.0f}},
        {to_screen(view, x2, y2), colour, {0.0f, 0.0f}},
        {to_screen(view, x1, y2), colour, {0.0f, 0.0f}},
    };
    SDL_RenderGeometry(display_state.renderer, nullptr, vertices, 4, quad_indices, 6);
}

void KGraphicDX::DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (!begin_untextured_draw(0xD5u, PictureBlendMode(), r, g, b, a, {x1, y1, x2, y2}))
        return;
    SDL_FPoint from = to_screen(display_state.view, x1, y1), to = to_screen(display_state.view, x2, y2);
    SDL_RenderDrawLineF(display_state.renderer, from.x, from.y, to.x, to.y);
}

void KGraphicDX::PlotPixel(float x, float y, float r, float g, float b, float a)
{
    if (!begin_untextured_draw(0xD6u, display_state.currentBlend, r, g, b, a, {x, y}))
        return;
    SDL_FPoint at = to_screen(display_state.view, x, y);
    SDL_RenderDrawPointF(display_state.renderer, at.x, at.y);
}

// When the frame is scaled to fit the output between bars, the fitted box is
// read and taken back to the frame's size.
bool KGraphicDX::ReadFrame(std::vector<uint32_t>& pixels, int32_t& w, int32_t& h)
{
    SDL_Renderer* renderer = display_state.renderer;
    w = display_state.width;
    h = display_state.height;
    if (!renderer || w < 1 || h < 1)
        return false;
    settle_frame_clear();
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    SDL_Rect box{0, 0, w, h};
    if (logicalW > 0) {
        int outputW = 0, outputH = 0;
        SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
        KFrameBox fitted = fit_frame(outputW, outputH, w, h);
        box = SDL_Rect{fitted.x, fitted.y, fitted.w, fitted.h};
        if (box.w < 1 || box.h < 1)
            return false;
    }
    std::vector<uint32_t> read(static_cast<size_t>(box.w) * static_cast<size_t>(box.h));
    if (SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888, read.data(), box.w * 4) != 0)
        return false;
    frame_pixels_from_box(read, box.w, box.h, w, h, pixels);
    return true;
}

bool KGraphicDX::UpdateTextureArea(const uint32_t* first, int32_t width, int32_t height, int32_t pitch)
{
    opaqueTexels = false;
    forget_tinted_pieces(texture);
    contentStamp = next_content_stamp();
    // Only the texels held take the new pixels.
    const SDL_Rect target{0, 0, std::min(width, heldWidth), std::min(height, heldHeight)};
    if (target.w < 1 || target.h < 1)
        return true;
    return SDL_UpdateTexture(texture, &target, first, pitch * 4) == 0;
}

void KGraphicDX::Flush()
{
    if (display_state.renderer)
        SDL_RenderFlush(display_state.renderer);
}
