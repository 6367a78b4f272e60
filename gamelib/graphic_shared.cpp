/*
 * Supplies the back-end-neutral half of a picture: loading, remembered reload options, blend and
 * tint state, and every blit variant, built on virtual back-end hooks such as UploadTexture,
 * ReleaseTexture, BeginTexturedDraw and DrawQuad. Each picture links itself into its KPictureList
 * when constructed and unlinks itself when destroyed, so LoseAll and ReloadAll can walk every live
 * picture. Loaders record the path, mask and options only on success, which lets Reload rebuild a
 * lost texture with the same call. Transformed blits set fxWorld and effectAlpha, run the plain
 * BlitAt path, then reset both, so state only lasts for the length of one call.
 */
#include "gamelib/graphic_shared.h"

#include "gamelib/picture_decode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Whether the top-left width x height texels, in rows of `pitch` words
// (0xAARRGGBB), are all opaque.
bool area_is_opaque(const uint32_t* texels, int32_t pitch, int32_t width, int32_t height)
{
    // Empty areas, and rows wider than their pitch, count as not opaque, so a true result always
    // rests on at least one texel.
    if (width < 1 || height < 1 || width > pitch)
        return false;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if ((texels[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)] >> 24) != 0xFF)
                return false;
    return true;
}

} // namespace

namespace {

// Pictures from arrays are limited like pictures from files.
bool array_size_ok(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= k_max_picture_side && height <= k_max_picture_side;
}

} // namespace

uint8_t colour_byte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint8_t>(value * 255.0f);
}

KGraphicShared::KGraphicShared(KPictureList& list_, int32_t sourceBlend_, int32_t destinationBlend_)
    : sourceBlend(sourceBlend_), destinationBlend(destinationBlend_), list(list_)
{
    // Appends at the tail in constant time, and count tracks how many pictures are live.
    previousLive = list.last;
    if (list.last)
        list.last->nextLive = this;
    else
        list.first = this;
    list.last = this;
    ++list.count;
}

KGraphicShared::~KGraphicShared()
{
    // Joins both neighbours around this picture, moving list.first or list.last when the picture
    // sits at an end.
    if (previousLive)
        previousLive->nextLive = nextLive;
    else
        list.first = nextLive;
    if (nextLive)
        nextLive->previousLive = previousLive;
    else
        list.last = previousLive;
    --list.count;
}

void KGraphicShared::LoseAll(KPictureList& list)
{
    // Only pictures that hold a texture are marked, so a picture that was already empty stays
    // unmarked and is not reloaded later.
    for (KGraphicShared* picture = list.first; picture; picture = picture->nextLive) {
        if (picture->TextureHeld()) {
            picture->FreePicture();
            // Set after FreePicture, because FreePicture clears textureLost.
            picture->textureLost = 1;
        }
    }
}

void KGraphicShared::ReloadAll(KPictureList& list)
{
    // Every picture is rebuilt, lost or not; a picture with no remembered path, such as one made
    // from an array or a grab, is left without a texture.
    for (KGraphicShared* picture = list.first; picture; picture = picture->nextLive)
        picture->Reload();
}

void KGraphicShared::Reload()
{
    // Returning here keeps textureLost set, so TextureReadyOrReload tries again on a later draw.
    if (!DisplayReady())
        return;
    FreePicture();
    textureLost = 0;
    if (path[0]) {
        // The loaders overwrite the path fields: work on copies.
        char from[sizeof path], maskFrom[sizeof maskPath];
        // RememberPath writes into path and maskPath while loading, so passing them directly would
        // make snprintf's source and destination overlap.
        std::snprintf(from, sizeof from, "%s", path);
        std::snprintf(maskFrom, sizeof maskFrom, "%s", maskPath);
        // The sized option wins over the mask option, and a plain full load is the fallback.
        if (sized)
            LoadPictureSized(from, sizedWidth, sizedHeight);
        else if (hasMask)
            LoadPictureWithMask(from, maskFrom, true);
        else
            LoadPictureFull(from, trueColor != 0, withAlpha != 0);
    }
}

void KGraphicShared::FreePicture()
{
    // Clearing textureLost means a picture freed on purpose is never reloaded behind the caller's
    // back.
    ReleaseTexture();
    textureLost = 0;
}

bool KGraphicShared::TextureReadyOrReload()
{
    if (TextureHeld())
        return true;
    if (textureLost)
        Reload();
    // The result is false even after a successful Reload, so the caller skips this one draw and
    // the next call finds the texture held.
    return false;
}

void KGraphicShared::RememberPath(const char* from, const char* maskFrom)
{
    // A null pointer is stored as empty, and snprintf truncates names longer than the buffer.
    std::snprintf(path, sizeof path, "%s", from ? from : "");
    std::snprintf(maskPath, sizeof maskPath, "%s", maskFrom ? maskFrom : "");
}

bool KGraphicShared::MakeTexture(const KDecodedPicture& image, const KDecodedPicture* mask, bool trueColor_,
                                 bool withAlpha_)
{
    // The texture is square and may exceed the picture, and the pixel vector is passed with pitch
    // image.width.
    int32_t side = file_texture_side(image.width, image.height);
    KColorKey key{colorKeyOn != 0, keyR, keyG, keyB};
    // The picture's own texels; the back-end pads them to the texture.
    std::vector<uint32_t> pixels;
    build_texture_pixels(image, mask, key, choose_texture_format(trueColor_, withAlpha_, image.hasAlpha),
                         image.width, image.height, pixels);
    // Known before the upload, so that the back-end can give an opaque
    // picture a texture without alpha.
    opaqueTexels = area_is_opaque(pixels.data(), image.width, image.width, image.height);
    if (!UploadTexture(pixels.data(), image.width, side, side, image.width, image.height)) {
        // Cleared on failure so no stale opaque claim outlives the texture.
        opaqueTexels = false;
        return false;
    }
    pictureWidth = static_cast<float>(image.width);
    pictureHeight = static_cast<float>(image.height);
    return true;
}

bool KGraphicShared::LoadPictureFull(const char* from, bool trueColor_, bool withAlpha_)
{
    // Freeing first means a failed load leaves the picture empty; the options are set before
    // decoding so Reload repeats the same call.
    FreePicture();
    trueColor = trueColor_ ? 1 : 0;
    withAlpha = withAlpha_ ? 1 : 0;
    sized = 0;
    hasMask = 0;
    KDecodedPicture image;
    if (load_picture_file(from, image, acceptsGif != 0) && MakeTexture(image, nullptr, trueColor_, withAlpha_)) {
        RememberPath(from, "");
        return true;
    }
    // Clearing the path stops Reload from retrying a file that just failed.
    RememberPath("", "");
    return false;
}

bool KGraphicShared::LoadPictureWithMask(const char* from, const char* maskFrom, bool trueColor_)
{
    FreePicture();
    trueColor = trueColor_ ? 1 : 0;
    // A mask gives the picture its alpha: the texture keeps an alpha channel.
    withAlpha = 1;
    sized = 0;
    hasMask = 0;
    KDecodedPicture image, mask;
    // A null or empty mask path loads the picture alone, but it still gets a texture with alpha.
    bool useMask = maskFrom && *maskFrom;
    bool ok = load_picture_file(from, image, acceptsGif != 0);
    if (ok && useMask)
        ok = load_picture_file(maskFrom, mask, acceptsGif != 0) && mask.width == image.width && mask.height == image.height;
    if (ok)
        ok = MakeTexture(image, useMask ? &mask : nullptr, trueColor_, true);
    if (ok) {
        // Set only on success, so Reload takes the mask branch only for a mask that actually
        // loaded.
        hasMask = useMask ? 1 : 0;
        RememberPath(from, useMask ? maskFrom : "");
        return true;
    }
    RememberPath("", "");
    return false;
}

bool KGraphicShared::LoadPictureEx(const char* name, const void* data, uint32_t size, bool trueColor_,
                                   bool withAlpha_)
{
    FreePicture();
    trueColor = trueColor_ ? 1 : 0;
    withAlpha = withAlpha_ ? 1 : 0;
    sized = 0;
    hasMask = 0;
    KDecodedPicture image;
    // The bytes are decoded from memory, and name is what decode_picture receives and what is
    // remembered as the path.
    if (decode_picture(name, data, size, image, acceptsGif != 0) && MakeTexture(image, nullptr, trueColor_, withAlpha_)) {
        RememberPath(name, "");
        return true;
    }
    RememberPath("", "");
    return false;
}

bool KGraphicShared::MakePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height, bool /*flag*/)
{
    FreePicture();
    // No path is kept, so Reload frees this picture and leaves it empty.
    RememberPath("", "");
    sized = 0;
    hasMask = 0;
    if (!pixels || !array_size_ok(width, height))
        return false;
    int32_t side = array_texture_side(width, height);
    std::vector<uint32_t> converted(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < converted.size(); ++i)
        converted[i] = array_word_to_argb(pixels[i]);
    // Set without scanning, so the back-end always keeps an alpha channel for arrays.
    opaqueTexels = false;
    if (!UploadTexture(converted.data(), width, side, side, width, height))
        return false;
    pictureWidth = static_cast<float>(width);
    pictureHeight = static_cast<float>(height);
    return true;
}

float KGraphicShared::GetWidth()
{
    return pictureWidth;
}

float KGraphicShared::GetHeight()
{
    return pictureHeight;
}

void KGraphicShared::SetTextureFilter(bool linear)
{
    linearFlag = linear ? 1 : 0;
    // Only a texture that is currently held is updated here.
    filter = linear ? 2 : 1;
    if (TextureHeld())
        ApplyTextureFilter();
}

void KGraphicShared::SetTextureWrap(bool wrap_)
{
    wrapFlag = wrap_ ? 1 : 0;
    // Only stored; unlike the filter, no held texture is updated here.
    wrap = wrap_ ? 1 : 3;
}

void KGraphicShared::SetColorKey(bool on, uint8_t r, uint8_t g, uint8_t b)
{
    colorKeyOn = on ? 1 : 0;
    keyR = r;
    keyG = g;
    keyB = b;
}

void KGraphicShared::SetBlitColor(float r, float g, float b, float a)
{
    // Exactly opaque white turns the tint off. Otherwise values below 0 clamp to 0 and values
    // above 1 are kept, leaving the upper clamp to colour_byte.
    if (r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f) {
        tintOn = 0;
        return;
    }
    tintOn = 1;
    tintR = r < 0.0f ? 0.0f : r;
    tintG = g < 0.0f ? 0.0f : g;
    tintB = b < 0.0f ? 0.0f : b;
    tintA = a < 0.0f ? 0.0f : a;
}

void KGraphicShared::SetZoomXY(float zx, float zy)
{
    zoomX = zx;
    zoomY = zy;
}

void KGraphicShared::SetBlendFactors(int32_t sourceFactor, int32_t destinationFactor)
{
    sourceBlend = sourceFactor;
    destinationBlend = destinationFactor;
}

void KGraphicShared::SetBlendMode(int32_t mode)
{
    static const Factor factors[7][2] = {
        {Factor::SourceAlpha, Factor::DestinationAlpha},
        {Factor::SourceAlpha, Factor::OneMinusSourceAlpha},
        {Factor::One, Factor::OneMinusSourceAlpha},
        {Factor::Zero, Factor::OneMinusSourceAlpha},
        {Factor::SourceAlpha, Factor::One},
        {Factor::One, Factor::Zero},
        {Factor::OneMinusSourceAlpha, Factor::One},
    };
    // Modes outside 0..6 leave the current factors untouched.
    if (mode < 0 || mode > 6)
        return;
    // Each entry of the table is translated through BackEndFactor before it is stored.
    SetBlendFactors(BackEndFactor(factors[mode][0]), BackEndFactor(factors[mode][1]));
}

uint32_t KGraphicShared::VertexColour() const
{
    // For example, with no tint and effectAlpha 0.5 the result is 0x7FFFFFFF.
    if (!tintOn)
        return uint32_t(colour_byte(effectAlpha)) << 24 | 0xFFFFFFu;
    // With a tint, the alpha multiplies effectAlpha by tintA, so tintA 0.5 under effectAlpha 0.5
    // gives byte 63.
    return uint32_t(colour_byte(effectAlpha * tintA)) << 24 | uint32_t(colour_byte(tintR)) << 16 |
           uint32_t(colour_byte(tintG)) << 8 | colour_byte(tintB);
}

void KGraphicShared::BlitAt(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY,
                            bool blended)
{
    if (!BeginTexturedDraw(blended))
        return;
    // The source rectangle is cut to whole pixels and drawn one texel a pixel.
    float x1 = std::trunc(sx1), y1 = std::trunc(sy1), x2 = std::trunc(sx2), y2 = std::trunc(sy2);
    float u1 = x1, u2 = x2, v1 = y1, v2 = y2;
    // Flips swap the texture coordinates only, so the quad keeps the same place on screen.
    if (flipX)
        std::swap(u1, u2);
    if (flipY)
        std::swap(v1, v2);
    // fxWorld is the identity outside BlitFx, so plain blits are just translated by dx, dy.
    DrawQuad(KAffine2D::Translation(dx, dy).Then(fxWorld), x2 - x1, y2 - y1, u1, v1, u2, v2);
}

void KGraphicShared::BlitFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                            float alpha, bool flipX, bool flipY, float pivotX, float pivotY, bool blended)
{
    // Non-blended calls ignore alpha; blended calls draw nothing when alpha is 0, negative or NaN.
    if (zoom == 0.0f || (blended && !(alpha > 0.0f)))
        return;
    // Turning is about the source rectangle's centre moved by the pivot; for a 64-wide source with
    // pivot 0, cx is 32, and aiming at dx + 32 keeps the unturned picture's left edge at dx.
    float cx = (sx2 - sx1) * 0.5f + pivotX, cy = (sy2 - sy1) * 0.5f + pivotY;
    fxWorld = turn_and_zoom_about(cx, cy, angle, zoom, dx + cx, dy + cy);
    // The per-axis zoom applies only to blended draws, and only when blendedFxUsesZoomXY is set.
    if (blended && blendedFxUsesZoomXY && (zoomX != 1.0f || zoomY != 1.0f)) {
        // The per-axis zoom stretches the picture about the same point.
        KAffine2D stretch;
        stretch.a = zoomX;
        stretch.d = zoomY;
        // The stretch is applied about the centre, and the turn and zoom come after it.
        fxWorld = KAffine2D::Translation(-cx, -cy).Then(stretch).Then(KAffine2D::Translation(cx, cy)).Then(fxWorld);
    }
    effectAlpha = alpha;
    // The destination is 0,0 because the placement already lives in fxWorld; both fields are reset
    // afterwards so later plain blits are neither transformed nor faded.
    BlitAt(sx1, sy1, sx2, sy2, 0.0f, 0.0f, flipX, flipY, blended);
    effectAlpha = 1.0f;
    fxWorld = KAffine2D{};
}

void KGraphicShared::BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                                bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphicShared::BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                                     bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphicShared::BlitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                               bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphicShared::BlitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                    bool flipY)
{
    BlitAt(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphicShared::BlitRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                                float zoom, bool flipX, bool flipY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1.0f, flipX, flipY, 0.0f, 0.0f, false);
}

void KGraphicShared::BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                     float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                                     float pivotY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, pivotX, pivotY, true);
}

void KGraphicShared::BlitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                 float zoom, bool flipX, bool flipY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1.0f, flipX, flipY, 0.0f, 0.0f, false);
}

void KGraphicShared::BlitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                      float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY)
{
    BlitFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, pivotX, pivotY, true);
}

void KGraphicShared::BlitWholeRotated(float x, float y, float angle)
{
    // The whole picture is drawn at zoom 1, with no flips and the default pivot.
    BlitFx(0.0f, 0.0f, pictureWidth, pictureHeight, x, y, angle, 1.0f, 1.0f, false, false, 0.0f, 0.0f, false);
}

void KGraphicShared::BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                 float dy2, float alpha, float angle, bool flipX, bool flipY, float pivotX,
                                 float pivotY)
{
    // A lost texture still goes ahead here, leaving BeginTexturedDraw to decide whether anything
    // can be drawn.
    if (!TextureHeld() && !textureLost)
        return;
    if (flipX)
        std::swap(sx1, sx2);
    if (flipY)
        std::swap(sy1, sy2);
    // Unlike BlitAt, the size comes from the destination rectangle and the source corners are not
    // truncated, so the picture can stretch.
    float w = dx2 - dx1, h = dy2 - dy1;
    float cx = w * 0.5f + pivotX, cy = h * 0.5f + pivotY;
    effectAlpha = alpha;
    if (BeginTexturedDraw(true))
        DrawQuad(turn_and_zoom_about(cx, cy, angle, 1.0f, dx1 + cx, dy1 + cy), w, h, sx1, sy1, sx2, sy2);
    effectAlpha = 1.0f;
}

void frame_pixels_from_box(const std::vector<uint32_t>& read, int32_t boxW, int32_t boxH, int32_t w, int32_t h,
                           std::vector<uint32_t>& pixels)
{
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        // Nearest-neighbour scaling: with boxH 600 and h 300, row 5 reads source row 10. The
        // product is taken in 64 bits so it cannot overflow.
        int32_t fromY = static_cast<int32_t>(static_cast<int64_t>(y) * boxH / h);
        for (int32_t x = 0; x < w; ++x) {
            int32_t fromX = static_cast<int32_t>(static_cast<int64_t>(x) * boxW / w);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                read[static_cast<size_t>(fromY) * static_cast<size_t>(boxW) + static_cast<size_t>(fromX)] |
                0xFF000000u;
        }
    }
}

bool KGraphicShared::GrabScreen(int32_t /*mode*/)
{
    FreePicture();
    RememberPath("", "");
    sized = 0;
    hasMask = 0;
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    opaqueTexels = false;
    // The texture is exactly the frame size, with no padding, and the mode argument is ignored.
    if (!ReadFrame(pixels, w, h) || !UploadTexture(pixels.data(), w, w, h, w, h))
        return false;
    pictureWidth = static_cast<float>(w);
    pictureHeight = static_cast<float>(h);
    return true;
}

bool KGraphicShared::GrabBackBuffer()
{
    return GrabScreen(0);
}

bool KGraphicShared::CopyFromBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The copy only fills an existing texture, and never creates one.
    if (!TextureHeld() || !DisplayReady())
        return false;
    std::vector<uint32_t> frame;
    int32_t w = 0, h = 0;
    if (!ReadFrame(frame, w, h))
        return false;
    // The area inside the screen, no larger than the texture.
    int64_t x1 = x < 0 ? 0 : x, y1 = y < 0 ? 0 : y;
    int64_t x2 = std::min<int64_t>(int64_t(x) + width, w), y2 = std::min<int64_t>(int64_t(y) + height, h);
    if (x2 <= x1 || y2 <= y1)
        return false;
    // The area is also capped to the texture's size, and the frame width is passed as the row
    // pitch.
    auto insideW = static_cast<int32_t>(std::min<int64_t>(x2 - x1, static_cast<int64_t>(textureWidth)));
    auto insideH = static_cast<int32_t>(std::min<int64_t>(y2 - y1, static_cast<int64_t>(textureHeight)));
    const uint32_t* first = &frame[static_cast<size_t>(y1) * static_cast<size_t>(w) + static_cast<size_t>(x1)];
    return UpdateTextureArea(first, insideW, insideH, w);
}

bool KGraphicShared::CopyFromBackBuffer256()
{
    // Always copies the 256 x 256 area at the screen's top-left corner.
    return CopyFromBackBuffer(0, 0, 256, 256);
}
