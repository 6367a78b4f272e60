/*
 * Implements pictures on SDL's 2D renderer. Every KGraphicDX passes a file-wide list to
 * KGraphicShared, and LiveCount reports that list's count; a running byte total tracks the
 * textures held. Through that list the whole set can be lost together and reloaded. Loading
 * decodes the image, packs it into 32-bit pixels with the colour key made transparent, and hands
 * them to UploadTexture, which picks the texture's format and access for the renderer in use.
 * display_state carries the state shared with the drawing code: the renderer, whether it is SDL's
 * software renderer, and the last texture drawn with. This code clears that last texture whenever
 * it may point at a texture that is gone.
 */
#include "gamelib/graphic_dx.h"

#include "gamelib/display_state.h"
#include "gamelib/picture_decode.h"
#include "gamelib/tinted_pieces.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {

KPictureList live_pictures;
int64_t held_bytes = 0;

bool renderer_takes_size(int32_t w, int32_t h)
{
    // A renderer whose info can't be read counts as refusing the size. A maximum of 0 means there
    // is no limit on that side.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(display_state.renderer, &info) != 0)
        return false;
    return (info.max_texture_width == 0 || w <= info.max_texture_width) &&
           (info.max_texture_height == 0 || h <= info.max_texture_height);
}

} // namespace

KGraphicDX::KGraphicDX()
    : KGraphicShared(live_pictures, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)
{
}

KGraphicDX::~KGraphicDX()
{
    FreePicture();
}

// Stamps start at 1 and rise by one with each upload, so a stamp of 0 never marks uploaded
// content.
uint64_t KGraphicDX::next_content_stamp()
{
    static uint64_t last = 0;
    return ++last;
}

int32_t KGraphicDX::LiveCount()
{
    return live_pictures.count;
}

int64_t KGraphicDX::HeldBytes()
{
    return held_bytes;
}

void KGraphicDX::LoseAllTextures()
{
    forget_all_tinted_pieces();
    LoseAll(live_pictures);
    // The cache is emptied so the next draw sets its texture again instead of trusting a pointer
    // from before the loss.
    display_state.lastTexture = nullptr;
}

void KGraphicDX::ReloadAll()
{
    KGraphicShared::ReloadAll(live_pictures);
    display_state.lastTexture = nullptr;
}

bool KGraphicDX::DisplayReady() const
{
    return display_state.canDraw;
}

void KGraphicDX::ReleaseTexture()
{
    if (texture) {
        // The cache is cleared so that no later draw skips setting a texture just because it
        // matches this freed pointer; a new texture could get the same address.
        if (display_state.lastTexture == texture)
            display_state.lastTexture = nullptr;
        forget_tinted_pieces(texture);
        SDL_DestroyTexture(texture);
        texture = nullptr;
        // heldWidth and heldHeight still hold the sizes counted at upload, so the total drops by
        // exactly what was added: 256 x 128 x 4 = 131072 bytes.
        held_bytes -= int64_t{heldWidth} * heldHeight * 4;
    }
    heldWidth = heldHeight = 0;
    heldPixels = nullptr;
    heldPitch = 0;
}

bool KGraphicDX::UploadTexture(const uint32_t* pixels, int32_t pitch, int32_t textureW, int32_t textureH,
                               int32_t pictureW, int32_t pictureH)
{
    // The picture must fit inside the stated texture size, and the pitch, counted in pixels, must
    // cover a whole row; a pictureW of 300 with a pitch of 256 is refused. Nothing is created when
    // the upload is refused.
    if (!display_state.renderer || pictureW < 1 || pictureH < 1 || pictureW > textureW || pictureH > textureH ||
        pitch < pictureW || !renderer_takes_size(pictureW, pictureH))
        return false;
    // An opaque picture on the software renderer takes the window's own
    // format, which it copies to as plain rows instead of converting each
    // pixel.
    const bool software = display_state.softwareRenderer;
    const bool plainRows = opaqueTexels && software;
    // The software renderer's texture is pixels in memory, and locking a
    // streaming one hands out those very pixels (they stay where they are
    // until the texture goes): they are written once through the lock and
    // read from there, never copied.
    SDL_Texture* made = SDL_CreateTexture(display_state.renderer,
                                          plainRows ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                          software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                          pictureW, pictureH);
    if (!made)
        return false;
    void* locked = nullptr;
    int lockedPitch = 0;
    // lockedPitch is in bytes, and dividing by 4 turns it into pixels, so each row lands at its
    // own offset even when SDL pads the rows. If the lock fails, the code falls back to
    // SDL_UpdateTexture and heldPixels stays null.
    if (software && SDL_LockTexture(made, nullptr, &locked, &lockedPitch) == 0) {
        for (int32_t y = 0; y < pictureH; ++y)
            std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), pictureW,
                        static_cast<uint32_t*>(locked) + static_cast<size_t>(y) * static_cast<size_t>(lockedPitch / 4));
        SDL_UnlockTexture(made);
        heldPixels = static_cast<const uint32_t*>(locked);
        heldPitch = lockedPitch / 4;
    } else if (SDL_UpdateTexture(made, nullptr, pixels, pitch * 4) != 0) {
        SDL_DestroyTexture(made);
        return false;
    }
    texture = made;
    heldWidth = pictureW;
    heldHeight = pictureH;
    // held_bytes counts the picture's size, while textureWidth and textureHeight record the
    // caller's texture size, which may be larger.
    held_bytes += int64_t{heldWidth} * heldHeight * 4;
    contentStamp = next_content_stamp();
    ApplyTextureFilter();
    textureWidth = static_cast<float>(textureW);
    textureHeight = static_cast<float>(textureH);
    return true;
}

namespace {

// A plain surface in the screen's format: the image at its own size, opaque
// but for the colour key.
std::vector<uint32_t> plain_surface_pixels(const KDecodedPicture& image, KColorKey key)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &image.rgba[i * 4u];
        bool keyed = key.on && p[0] == key.r && p[1] == key.g && p[2] == key.b;
        // Each pixel is packed as 0xAARRGGBB with alpha 0xFF, or 0 where the key matches; the
        // source alpha is not used. With the key set to magenta, an RGBA pixel (255, 0, 255, 255)
        // becomes 0x00FF00FF.
        pixels[i] = (keyed ? 0u : 0xFF000000u) | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return pixels;
}

} // namespace

bool KGraphicDX::LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width,
                                    int32_t height)
{
    // The old picture is freed first, so a failed load leaves no picture rather than the previous
    // one.
    FreePicture();
    sized = 0;
    hasMask = 0;
    KDecodedPicture image;
    bool ok = decode_picture(name, data, size, image);
    // opaqueTexels is cleared so this upload never takes the RGB888 path, which would drop the
    // zero alpha of keyed pixels.
    opaqueTexels = false;
    if (ok) {
        std::vector<uint32_t> pixels = plain_surface_pixels(image, KColorKey{colorKeyOn != 0, keyR, keyG, keyB});
        // The image's width serves as the pitch, the texture width and the picture width, because
        // the rows are packed and the texture is exactly the size of the image.
        ok = UploadTexture(pixels.data(), image.width, image.width, image.height, image.width, image.height);
    }
    if (!ok) {
        RememberPath("", "");
        return false;
    }
    pictureWidth = static_cast<float>(image.width);
    pictureHeight = static_cast<float>(image.height);
    // The requested width and height are only stored; the upload used the decoded image's own
    // size.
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

void KGraphicDX::UpdatePictureFromArray(const uint32_t*, int32_t, int32_t) {}

void KGraphicDX::ApplyTextureFilter()
{
    // A filter value of 2 means linear scaling; every other value means nearest.
    SDL_SetTextureScaleMode(texture, filter == 2 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

int32_t KGraphicDX::BackEndFactor(Factor factor) const
{
    switch (factor) {
    case Factor::Zero: return SDL_BLENDFACTOR_ZERO;
    case Factor::One: return SDL_BLENDFACTOR_ONE;
    case Factor::SourceAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case Factor::OneMinusSourceAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case Factor::DestinationAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
    }
    // Each listed Factor returns from the switch above, so only a value outside the enum reaches
    // this line and becomes one.
    return SDL_BLENDFACTOR_ONE;
}

int32_t KGraphicDX::PictureBlendMode() const
{
    if (sourceBlend == SDL_BLENDFACTOR_SRC_ALPHA && destinationBlend == SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)
        return SDL_BLENDMODE_BLEND;
    if (sourceBlend == SDL_BLENDFACTOR_SRC_ALPHA && destinationBlend == SDL_BLENDFACTOR_ONE)
        return SDL_BLENDMODE_ADD;
    if (sourceBlend == SDL_BLENDFACTOR_ONE && destinationBlend == SDL_BLENDFACTOR_ZERO)
        return SDL_BLENDMODE_NONE;
    // A pair that is none of the three named ones, for example one with one, becomes a custom mode
    // that computes source plus destination.
    auto source = static_cast<SDL_BlendFactor>(sourceBlend);
    auto destination = static_cast<SDL_BlendFactor>(destinationBlend);
    return SDL_ComposeCustomBlendMode(source, destination, SDL_BLENDOPERATION_ADD, source, destination,
                                      SDL_BLENDOPERATION_ADD);
}

void KGraphicDX::SelectAsTexture()
{
    // Without a texture, the cache keeps whatever texture it had before.
    if (texture)
        display_state.lastTexture = texture;
}
