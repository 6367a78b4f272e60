// The picture back-end on the SDL renderer (the default display back-end):
// each picture is one texture drawn as textured quads through the view
// transform. Its texture counts as the square of the file loaders' (the
// side a power of two) for the coordinates of draws, but SDL holds only the
// picture's own texels: those beyond it would be transparent, so the part of
// a draw that shows them is left out. Every picture is in the list of live pictures from
// construction to destruction, so that a display set up anew can rebuild
// them from their files.
#pragma once

#include "gamelib/graphic_shared.h"

#include <cstdint>
#include <vector>

struct SDL_Texture;

class KGraphicDX : public KGraphicShared {
public:
    KGraphicDX();
    ~KGraphicDX() override;

    // Rebuilds every live picture from its file, in list order, after the
    // display was set up again.
    static void ReloadAll();
    // Releases the texture of every live picture and marks it lost (the
    // display goes away with the textures it made); a lost picture is
    // rebuilt by ReloadAll or by its next draw, which it then skips.
    static void LoseAllTextures();
    // Number of live pictures.
    static int32_t LiveCount();
    // Bytes of texels the live pictures' textures hold.
    static int64_t HeldBytes();

    bool LoadPictureSized(const char* path, int32_t width, int32_t height) override;
    void BlitRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) override;
    void BlitAlphaRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) override;
    bool LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width, int32_t height) override;
    void FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void PlotPixel(float x, float y, float r, float g, float b, float a) override;
    void BlitArbitraryQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4, float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void UpdatePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height) override;
    void Flush() override;
    void SelectAsTexture() override;

protected:
    bool UploadTexture(const uint32_t* pixels, int32_t pitch, int32_t textureW, int32_t textureH, int32_t pictureW,
                       int32_t pictureH) override;
    void ReleaseTexture() override;
    bool TextureHeld() const override { return texture != nullptr; }
    bool DisplayReady() const override;
    void ApplyTextureFilter() override;
    int32_t BackEndFactor(Factor factor) const override;
    bool ReadFrame(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) override;
    bool UpdateTextureArea(const uint32_t* first, int32_t width, int32_t height, int32_t pitch) override;
    bool BeginTexturedDraw(bool blended) override;
    void DrawQuad(const KAffine2D& world, float w, float h, float u1, float v1, float u2, float v2) override;

private:
    void DirectCopy(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool keyed);
    // The SDL blend mode of this picture's blend factors.
    int32_t PictureBlendMode() const;

    // Draws the texels (u1, v1)-(u2, v2) one texel a pixel at (x, y) in the
    // colour `argb`.
    void CopyTexels(float u1, float v1, float u2, float v2, int x, int y, uint32_t argb);

    static uint64_t next_content_stamp();
    // The draw's inputs that say which pixels the texture holds now.
    uint32_t StampLow() const { return static_cast<uint32_t>(contentStamp); }
    uint32_t StampHigh() const { return static_cast<uint32_t>(contentStamp >> 32); }

    SDL_Texture* texture = nullptr;
    // Changes whenever the texture's pixels do (never the same for two
    // textures, even at one address).
    uint64_t contentStamp = 0;
    // The blend mode of the textured draw in progress.
    int32_t drawMode = 1;
    // The size of the SDL texture: the texels held.
    int32_t heldWidth = 0;
    int32_t heldHeight = 0;
    // On a software renderer, the texture's own pixels in memory (rows of
    // `heldPitch` words), from which tinted pieces are cut and blends drawn
    // straight onto the window; null elsewhere.
    const uint32_t* heldPixels = nullptr;
    int32_t heldPitch = 0;
};
