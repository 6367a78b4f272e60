// The picture back-end on OpenGL 1.1 (made when the window was made with
// OpenGL): each picture is one texture of the window's OpenGL context, drawn
// as immediate-mode quads under the window's view. The window tells the
// pictures the screen size, and lets their textures go (and has them rebuilt
// from their files) when its context is made anew.
#pragma once

#include "gamelib/graphic_shared.h"

#include <cstdint>

class KGraphicGL : public KGraphicShared {
public:
    KGraphicGL();
    ~KGraphicGL() override;

    // The screen size the pictures draw on (told by the window).
    static void SetScreenSize(int32_t width, int32_t height);
    // Releases the texture of every live picture and marks it lost (before
    // the context goes).
    static void LoseAllTextures();
    // Rebuilds every live picture from its file (once a new context is current).
    static void ReloadAll();
    static int32_t LiveCount();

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
    bool TextureHeld() const override { return textureName != 0; }
    bool DisplayReady() const override;
    void ApplyTextureFilter() override;
    int32_t BackEndFactor(Factor factor) const override;
    bool ReadFrame(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) override;
    bool UpdateTextureArea(const uint32_t* first, int32_t width, int32_t height, int32_t pitch) override;
    bool BeginTexturedDraw(bool blended) override;
    void DrawQuad(const KAffine2D& world, float w, float h, float u1, float v1, float u2, float v2) override;

private:
    // Binds the texture with its filter and wrap.
    void BindTexture();

    uint32_t textureName = 0;
    uint32_t target;
};
