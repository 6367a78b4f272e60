// The drawing operations of the pictures on the SDL renderer: textured quads
// through SDL_RenderGeometry (one texture and a handful of states per quad,
// so that SDL can batch runs of quads of one sheet), direct copies,
// untextured rectangles, lines and points, and reading the frame back.
#include "gamelib/graphic_dx.h"

#include "gamelib/display_state.h"
#include "gamelib/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

uint8_t colour_byte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint8_t>(value * 255.0f);
}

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

uint32_t KGraphicDX::VertexColour() const
{
    if (!tintOn)
        return uint32_t(colour_byte(effectAlpha)) << 24 | 0xFFFFFFu;
    return uint32_t(colour_byte(effectAlpha * tintA)) << 24 | uint32_t(colour_byte(tintR)) << 16 |
           uint32_t(colour_byte(tintG)) << 8 | colour_byte(tintB);
}

bool KGraphicDX::BeginTexturedDraw(bool blended)
{
    if (!texture) {
        if (textureLost)
            Reload();
        return false;
    }
    if (!display_state.canDraw || !display_state.renderer || sized)
        return false;
    int32_t mode = blended ? PictureBlendMode() : SDL_BLENDMODE_NONE;
    if (SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(mode)) != 0) {
        mode = SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    display_state.currentBlend = mode;
    display_state.lastTexture = texture;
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

} // namespace

void KGraphicDX::DrawQuad(const KAffine2D& world, float w, float h, float u1, float v1, float u2, float v2)
{
    KAffine2D all = world.Then(display_state.view);
    uint32_t argb = VertexColour();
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
    float tu1 = u1 / textureWidth, tv1 = v1 / textureHeight, tu2 = u2 / textureWidth, tv2 = v2 / textureHeight;
    SDL_Vertex vertices[4] = {
        {to_screen(all, 0.0f, 0.0f), colour, {tu1, tv1}},
        {to_screen(all, w, 0.0f), colour, {tu2, tv1}},
        {to_screen(all, w, h), colour, {tu2, tv2}},
        {to_screen(all, 0.0f, h), colour, {tu1, tv2}},
    };
    SDL_RenderGeometry(display_state.renderer, texture, vertices, 4, quad_indices, 6);
}

void KGraphicDX::BlitAt(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY,
                        bool blended)
{
    if (!BeginTexturedDraw(blended))
        return;
    // The source rectangle is cut to whole pixels and drawn one texel a pixel.
    float x1 = std::trunc(sx1), y1 = std::trunc(sy1), x2 = std::trunc(sx2), y2 = std::trunc(sy2);
    float u1 = x1, u2 = x2, v1 = y1, v2 = y2;
    if (flipX)
        std::swap(u1, u2);
    if (flipY)
        std::swap(v1, v2);
    DrawQuad(KAffine2D::Translation(dx, dy).Then(fxWorld), x2 - x1, y2 - y1, u1, v1, u2, v2);
}

void KGraphicDX::BlitFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                        float alpha, bool flipX, bool flipY, float pivotX, float pivotY, bool blended)
{
    if (zoom == 0.0f || (blended && !(alpha > 0.0f)))
        return;
    float cx = (sx2 - sx1) * 0.5f + pivotX, cy = (sy2 - sy1) * 0.5f + pivotY;
    fxWorld = turn_and_zoom_about(cx, cy, angle, zoom, dx + cx, dy + cy);
    effectAlpha = alpha;
    BlitAt(sx1, sy1, sx2, sy2, 0.0f, 0.0f, flipX, flipY, blended);
    effectAlpha = 1.0f;
    fxWorld = KAffine2D{};
}

void KGraphicDX::BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                            bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphicDX::BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                                 bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphicDX::BlitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphicDX::BlitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphicDX::BlitRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                            float zoom, bool flipX, bool flipY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1.0f, flipX, flipY, 0.0f, 0.0f, false);
}

void KGraphicDX::BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                                 float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, pivotX, pivotY, true);
}

void KGraphicDX::BlitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                             float zoom, bool flipX, bool flipY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1.0f, flipX, flipY, 0.0f, 0.0f, false);
}

void KGraphicDX::BlitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                  float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, pivotX, pivotY, true);
}

void KGraphicDX::BlitWholeRotated(float x, float y, float angle)
{
    BlitFx(0.0f, 0.0f, pictureWidth, pictureHeight, x, y, angle, 1.0f, 1.0f, false, false, 0.0f, 0.0f, false);
}

void KGraphicDX::BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                             float alpha, float angle, bool flipX, bool flipY, float pivotX, float pivotY)
{
    if (!texture && !textureLost)
        return;
    if (flipX)
        std::swap(sx1, sx2);
    if (flipY)
        std::swap(sy1, sy2);
    float w = dx2 - dx1, h = dy2 - dy1;
    float cx = w * 0.5f + pivotX, cy = h * 0.5f + pivotY;
    effectAlpha = alpha;
    if (BeginTexturedDraw(true))
        DrawQuad(turn_and_zoom_about(cx, cy, angle, 1.0f, dx1 + cx, dy1 + cy), w, h, sx1, sy1, sx2, sy2);
    effectAlpha = 1.0f;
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
    float tw = textureWidth, th = textureHeight;
    SDL_Vertex vertices[4] = {
        {to_screen(view, dx1, dy1), colour, {su1 / tw, sv1 / th}},
        {to_screen(view, dx2, dy2), colour, {su2 / tw, sv2 / th}},
        {to_screen(view, dx3, dy3), colour, {su3 / tw, sv3 / th}},
        {to_screen(view, dx4, dy4), colour, {su4 / tw, sv4 / th}},
    };
    SDL_RenderGeometry(display_state.renderer, texture, vertices, 4, quad_indices, 6);
}

void KGraphicDX::DirectCopy(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool keyed)
{
    if (!texture) {
        if (textureLost)
            Reload();
        return;
    }
    if (!display_state.canDraw || !display_state.renderer)
        return;
    SDL_Rect source{static_cast<int>(sx1), static_cast<int>(sy1), static_cast<int>(sx2) - static_cast<int>(sx1),
                    static_cast<int>(sy2) - static_cast<int>(sy1)};
    // Drawn at 0 when placed before the screen's edge, the source unmoved;
    // cut where it passes the screen's right or bottom edge.
    int x = dx < 0 ? 0 : dx, y = dy < 0 ? 0 : dy;
    if (x + source.w > display_state.width)
        source.w = display_state.width - x;
    if (y + source.h > display_state.height)
        source.h = display_state.height - y;
    if (source.w <= 0 || source.h <= 0)
        return;
    SDL_Rect destination{x, y, source.w, source.h};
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
bool begin_untextured_draw(int32_t blendMode, float r, float g, float b, float a)
{
    if (!display_state.canDraw || !display_state.renderer)
        return false;
    display_state.lastTexture = nullptr;
    set_draw_blend(blendMode);
    SDL_SetRenderDrawColor(display_state.renderer, colour_byte(r), colour_byte(g), colour_byte(b), colour_byte(a));
    return true;
}

} // namespace

void KGraphicDX::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (!begin_untextured_draw(PictureBlendMode(), r, g, b, a))
        return;
    const KAffine2D& view = display_state.view;
    SDL_Color colour{colour_byte(r), colour_byte(g), colour_byte(b), colour_byte(a)};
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
    if (!begin_untextured_draw(PictureBlendMode(), r, g, b, a))
        return;
    SDL_FPoint from = to_screen(display_state.view, x1, y1), to = to_screen(display_state.view, x2, y2);
    SDL_RenderDrawLineF(display_state.renderer, from.x, from.y, to.x, to.y);
}

void KGraphicDX::PlotPixel(float x, float y, float r, float g, float b, float a)
{
    if (!begin_untextured_draw(display_state.currentBlend, r, g, b, a))
        return;
    SDL_FPoint at = to_screen(display_state.view, x, y);
    SDL_RenderDrawPointF(display_state.renderer, at.x, at.y);
}

namespace {

// The whole frame as ARGB words (width x height of the screen, top row
// first, opaque). When the frame is scaled to fit the output between bars,
// the fitted box is read and taken back to the frame's size.
bool read_frame(std::vector<uint32_t>& pixels)
{
    SDL_Renderer* renderer = display_state.renderer;
    int w = display_state.width, h = display_state.height;
    if (!renderer || w < 1 || h < 1)
        return false;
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
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        int fromY = static_cast<int>(static_cast<int64_t>(y) * box.h / h);
        for (int x = 0; x < w; ++x) {
            int fromX = static_cast<int>(static_cast<int64_t>(x) * box.w / w);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                read[static_cast<size_t>(fromY) * static_cast<size_t>(box.w) + static_cast<size_t>(fromX)] |
                0xFF000000u;
        }
    }
    return true;
}

} // namespace

bool KGraphicDX::GrabScreen(int32_t /*mode*/)
{
    FreePicture();
    RememberPath("", "");
    sized = 0;
    hasMask = 0;
    std::vector<uint32_t> pixels;
    if (!read_frame(pixels) || !UploadTexture(pixels.data(), display_state.width, display_state.height))
        return false;
    pictureWidth = static_cast<float>(display_state.width);
    pictureHeight = static_cast<float>(display_state.height);
    return true;
}

bool KGraphicDX::GrabBackBuffer()
{
    return GrabScreen(0);
}

bool KGraphicDX::CopyFromBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!texture || !display_state.canDraw)
        return false;
    SDL_Rect area{x, y, width, height};
    SDL_Rect screen{0, 0, display_state.width, display_state.height};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&area, &screen, &inside))
        return false;
    inside.w = std::min(inside.w, static_cast<int>(textureWidth));
    inside.h = std::min(inside.h, static_cast<int>(textureHeight));
    std::vector<uint32_t> frame;
    if (!read_frame(frame))
        return false;
    SDL_Rect target{0, 0, inside.w, inside.h};
    const uint32_t* first =
        &frame[static_cast<size_t>(inside.y) * static_cast<size_t>(display_state.width) + static_cast<size_t>(inside.x)];
    return SDL_UpdateTexture(texture, &target, first, display_state.width * 4) == 0;
}

bool KGraphicDX::CopyFromBackBuffer256()
{
    return CopyFromBackBuffer(0, 0, 256, 256);
}

void KGraphicDX::Flush()
{
    if (display_state.renderer)
        SDL_RenderFlush(display_state.renderer);
}
