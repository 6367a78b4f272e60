#include "gamelib/graphic_dx.h"

#include "gamelib/display_state.h"
#include "gamelib/picture_decode.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {

KGraphicDX* first_live = nullptr;
KGraphicDX* last_live = nullptr;
int32_t live_count = 0;

// Pictures from arrays are limited like pictures from files.
bool array_size_ok(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= k_max_picture_side && height <= k_max_picture_side;
}

bool renderer_takes_side(int32_t w, int32_t h)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(display_state.renderer, &info) != 0)
        return false;
    return (info.max_texture_width == 0 || w <= info.max_texture_width) &&
           (info.max_texture_height == 0 || h <= info.max_texture_height);
}

} // namespace

KGraphicDX::KGraphicDX()
    : sourceBlend(SDL_BLENDFACTOR_SRC_ALPHA), destinationBlend(SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)
{
    previousLive = last_live;
    if (last_live)
        last_live->nextLive = this;
    else
        first_live = this;
    last_live = this;
    ++live_count;
}

KGraphicDX::~KGraphicDX()
{
    FreePicture();
    if (previousLive)
        previousLive->nextLive = nextLive;
    else
        first_live = nextLive;
    if (nextLive)
        nextLive->previousLive = previousLive;
    else
        last_live = previousLive;
    --live_count;
}

int32_t KGraphicDX::LiveCount()
{
    return live_count;
}

void KGraphicDX::LoseAllTextures()
{
    for (KGraphicDX* picture = first_live; picture; picture = picture->nextLive) {
        if (picture->texture) {
            picture->FreePicture();
            picture->textureLost = 1;
        }
    }
    display_state.lastTexture = nullptr;
}

void KGraphicDX::ReloadAll()
{
    for (KGraphicDX* picture = first_live; picture; picture = picture->nextLive)
        picture->Reload();
}

void KGraphicDX::Reload()
{
    if (!display_state.canDraw)
        return;
    FreePicture();
    textureLost = 0;
    if (path[0]) {
        // The loaders overwrite the path fields: work on copies.
        char from[sizeof path], maskFrom[sizeof maskPath];
        std::snprintf(from, sizeof from, "%s", path);
        std::snprintf(maskFrom, sizeof maskFrom, "%s", maskPath);
        if (sized)
            LoadPictureSized(from, sizedWidth, sizedHeight);
        else if (hasMask)
            LoadPictureWithMask(from, maskFrom, true);
        else
            LoadPictureFull(from, trueColor != 0, withAlpha != 0);
    }
    display_state.lastTexture = nullptr;
}

void KGraphicDX::FreePicture()
{
    if (texture) {
        if (display_state.lastTexture == texture)
            display_state.lastTexture = nullptr;
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    textureLost = 0;
}

void KGraphicDX::RememberPath(const char* from, const char* maskFrom)
{
    std::snprintf(path, sizeof path, "%s", from ? from : "");
    std::snprintf(maskPath, sizeof maskPath, "%s", maskFrom ? maskFrom : "");
}

bool KGraphicDX::UploadTexture(const uint32_t* pixels, int32_t textureW, int32_t textureH)
{
    if (!display_state.renderer || !renderer_takes_side(textureW, textureH))
        return false;
    SDL_Texture* made = SDL_CreateTexture(display_state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, textureW, textureH);
    if (!made)
        return false;
    if (SDL_UpdateTexture(made, nullptr, pixels, textureW * 4) != 0) {
        SDL_DestroyTexture(made);
        return false;
    }
    SDL_SetTextureScaleMode(made, filter == 2 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture = made;
    textureWidth = static_cast<float>(textureW);
    textureHeight = static_cast<float>(textureH);
    return true;
}

bool KGraphicDX::MakeTexture(const KDecodedPicture& image, const KDecodedPicture* mask, bool trueColor_,
                             bool withAlpha_)
{
    int32_t side = file_texture_side(image.width, image.height);
    KColorKey key{colorKeyOn != 0, keyR, keyG, keyB};
    std::vector<uint32_t> pixels;
    build_texture_pixels(image, mask, key, choose_texture_format(trueColor_, withAlpha_, image.hasAlpha), side,
                         pixels);
    if (!UploadTexture(pixels.data(), side, side))
        return false;
    pictureWidth = static_cast<float>(image.width);
    pictureHeight = static_cast<float>(image.height);
    return true;
}

bool KGraphicDX::LoadPictureFull(const char* from, bool trueColor_, bool withAlpha_)
{
    FreePicture();
    trueColor = trueColor_ ? 1 : 0;
    withAlpha = withAlpha_ ? 1 : 0;
    sized = 0;
    hasMask = 0;
    KDecodedPicture image;
    if (load_picture_file(from, image) && MakeTexture(image, nullptr, trueColor_, withAlpha_)) {
        RememberPath(from, "");
        return true;
    }
    RememberPath("", "");
    return false;
}

bool KGraphicDX::LoadPictureWithMask(const char* from, const char* maskFrom, bool trueColor_)
{
    FreePicture();
    trueColor = trueColor_ ? 1 : 0;
    // A mask gives the picture its alpha: the texture keeps an alpha channel.
    withAlpha = 1;
    sized = 0;
    hasMask = 0;
    KDecodedPicture image, mask;
    bool useMask = maskFrom && *maskFrom;
    bool ok = load_picture_file(from, image);
    if (ok && useMask)
        ok = load_picture_file(maskFrom, mask) && mask.width == image.width && mask.height == image.height;
    if (ok)
        ok = MakeTexture(image, useMask ? &mask : nullptr, trueColor_, true);
    if (ok) {
        hasMask = useMask ? 1 : 0;
        RememberPath(from, useMask ? maskFrom : "");
        return true;
    }
    RememberPath("", "");
    return false;
}

bool KGraphicDX::LoadPictureEx(const char* name, const void* data, uint32_t size, bool trueColor_,
                               bool withAlpha_)
{
    FreePicture();
    trueColor = trueColor_ ? 1 : 0;
    withAlpha = withAlpha_ ? 1 : 0;
    sized = 0;
    hasMask = 0;
    KDecodedPicture image;
    if (decode_picture(name, data, size, image) && MakeTexture(image, nullptr, trueColor_, withAlpha_)) {
        RememberPath(name, "");
        return true;
    }
    RememberPath("", "");
    return false;
}

namespace {

// A plain surface in the screen's format: the image at its own size, opaque
// but for the colour key.
std::vector<uint32_t> plain_surface_pixels(const KDecodedPicture& image, KColorKey key)
{
    KDecodedPicture opaque = image;
    opaque.hasAlpha = false;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &image.rgba[i * 4u];
        bool keyed = key.on && p[0] == key.r && p[1] == key.g && p[2] == key.b;
        pixels[i] = (keyed ? 0u : 0xFF000000u) | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return pixels;
}

} // namespace

bool KGraphicDX::LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width,
                                    int32_t height)
{
    FreePicture();
    sized = 0;
    hasMask = 0;
    KDecodedPicture image;
    bool ok = decode_picture(name, data, size, image);
    if (ok) {
        std::vector<uint32_t> pixels = plain_surface_pixels(image, KColorKey{colorKeyOn != 0, keyR, keyG, keyB});
        ok = UploadTexture(pixels.data(), image.width, image.height);
    }
    if (!ok) {
        RememberPath("", "");
        return false;
    }
    pictureWidth = static_cast<float>(image.width);
    pictureHeight = static_cast<float>(image.height);
    sized = 1;
    sizedWidth = width;
    sizedHeight = height;
    RememberPath(name, "");
    return true;
}

bool KGraphicDX::LoadPictureSized(const char* from, int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes;
    if (!read_picture_file(from, bytes)) {
        FreePicture();
        RememberPath("", "");
        return false;
    }
    return LoadPictureExSized(from, bytes.data(), static_cast<uint32_t>(bytes.size()), width, height);
}

bool KGraphicDX::MakePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height, bool /*flag*/)
{
    FreePicture();
    RememberPath("", "");
    sized = 0;
    hasMask = 0;
    if (!pixels || !array_size_ok(width, height))
        return false;
    int32_t side = array_texture_side(width, height);
    std::vector<uint32_t> converted(static_cast<size_t>(side) * static_cast<size_t>(side), 0u);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The array holds red in the low byte; the texture holds blue there.
            uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            converted[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] =
                (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
        }
    }
    if (!UploadTexture(converted.data(), side, side))
        return false;
    pictureWidth = static_cast<float>(width);
    pictureHeight = static_cast<float>(height);
    return true;
}

void KGraphicDX::UpdatePictureFromArray(const uint32_t*, int32_t, int32_t) {}

float KGraphicDX::GetWidth()
{
    return pictureWidth;
}

float KGraphicDX::GetHeight()
{
    return pictureHeight;
}

void KGraphicDX::SetTextureFilter(bool linear)
{
    linearFlag = linear ? 1 : 0;
    filter = linear ? 2 : 1;
    if (texture)
        SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// Kept for the picture's state: SDL's 2D renderer always clamps, and the
// blits sample only inside their source rectangle.
void KGraphicDX::SetTextureWrap(bool wrap_)
{
    wrapFlag = wrap_ ? 1 : 0;
    wrap = wrap_ ? 1 : 3;
}

void KGraphicDX::SetColorKey(bool on, uint8_t r, uint8_t g, uint8_t b)
{
    colorKeyOn = on ? 1 : 0;
    keyR = r;
    keyG = g;
    keyB = b;
}

void KGraphicDX::SetBlitColor(float r, float g, float b, float a)
{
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

void KGraphicDX::SetZoomXY(float zx, float zy)
{
    zoomX = zx;
    zoomY = zy;
}

void KGraphicDX::SetBlendFactors(int32_t sourceFactor, int32_t destinationFactor)
{
    sourceBlend = sourceFactor;
    destinationBlend = destinationFactor;
}

void KGraphicDX::SetBlendMode(int32_t mode)
{
    static const int32_t factors[7][2] = {
        {SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_DST_ALPHA},
        {SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA},
        {SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA},
        {SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA},
        {SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE},
        {SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO},
        {SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE},
    };
    if (mode < 0 || mode > 6)
        return;
    SetBlendFactors(factors[mode][0], factors[mode][1]);
}

int32_t KGraphicDX::PictureBlendMode() const
{
    if (sourceBlend == SDL_BLENDFACTOR_SRC_ALPHA && destinationBlend == SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)
        return SDL_BLENDMODE_BLEND;
    if (sourceBlend == SDL_BLENDFACTOR_SRC_ALPHA && destinationBlend == SDL_BLENDFACTOR_ONE)
        return SDL_BLENDMODE_ADD;
    if (sourceBlend == SDL_BLENDFACTOR_ONE && destinationBlend == SDL_BLENDFACTOR_ZERO)
        return SDL_BLENDMODE_NONE;
    auto source = static_cast<SDL_BlendFactor>(sourceBlend);
    auto destination = static_cast<SDL_BlendFactor>(destinationBlend);
    return SDL_ComposeCustomBlendMode(source, destination, SDL_BLENDOPERATION_ADD, source, destination,
                                      SDL_BLENDOPERATION_ADD);
}

void KGraphicDX::SelectAsTexture()
{
    if (texture)
        display_state.lastTexture = texture;
}
