// The picture back-end on the SDL renderer (the default display back-end):
// each picture is one square texture drawn as textured quads through the
// view transform. Every picture is in the list of live pictures from
// construction to destruction, so that a display set up anew can rebuild
// them from their files.
#pragma once

#include "gamelib/affine2d.h"
#include "gamelib/graphic.h"

#include <cstdint>

struct SDL_Texture;
struct KDecodedPicture;

class KGraphicDX : public KGraphic {
public:
    KGraphicDX();
    ~KGraphicDX() override;
    KGraphicDX(const KGraphicDX&) = delete;
    KGraphicDX& operator=(const KGraphicDX&) = delete;

    // Rebuilds every live picture from its file, in list order, after the
    // display was set up again.
    static void ReloadAll();
    // Releases the texture of every live picture and marks it lost (the
    // display goes away with the textures it made); a lost picture is
    // rebuilt by ReloadAll or by its next draw, which it then skips.
    static void LoseAllTextures();
    // Number of live pictures.
    static int32_t LiveCount();

    bool LoadPictureSized(const char* path, int32_t width, int32_t height) override;
    void BlitRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) override;
    void BlitAlphaRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) override;
    bool LoadPictureEx(const char* name, const void* data, uint32_t size, bool trueColor, bool withAlpha) override;
    bool LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width, int32_t height) override;
    bool LoadPictureWithMask(const char* path, const char* maskPath, bool trueColor) override;
    bool LoadPictureFull(const char* path, bool trueColor, bool withAlpha) override;
    void FreePicture() override;
    float GetWidth() override;
    float GetHeight() override;
    void SetTextureFilter(bool linear) override;
    void FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void PlotPixel(float x, float y, float r, float g, float b, float a) override;
    void BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
    void BlitRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom, bool flipX, bool flipY) override;
    void BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
    void BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) override;
    void BlitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void BlitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, bool flipX, bool flipY) override;
    void BlitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void BlitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) override;
    void BlitWholeRotated(float x, float y, float angle) override;
    void BlitArbitraryQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4, float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void SetBlendFactors(int32_t sourceFactor, int32_t destinationFactor) override;
    void SetBlendMode(int32_t mode) override;
    void BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2, float alpha, float angle, bool flipX, bool flipY, float pivotX, float pivotY) override;
    bool GrabScreen(int32_t mode) override;
    bool GrabBackBuffer() override;
    void SetColorKey(bool on, uint8_t r, uint8_t g, uint8_t b) override;
    void SetTextureWrap(bool wrap) override;
    void SetBlitColor(float r, float g, float b, float a) override;
    bool MakePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height, bool flag) override;
    void UpdatePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height) override;
    void Flush() override;
    bool CopyFromBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool CopyFromBackBuffer256() override;
    void SelectAsTexture() override;
    void SetZoomXY(float zx, float zy) override;

    // Rebuilds this picture from its file (one step of ReloadAll).
    void Reload();
    bool HasTexture() const { return texture != nullptr; }
    bool IsTextureLost() const { return textureLost != 0; }
    float GetTextureWidth() const { return textureWidth; }
    float GetTextureHeight() const { return textureHeight; }
    const char* GetPath() const { return path; }

private:
    // Shared by the file and memory loaders: makes the texture from the
    // decoded image (and mask); false leaves the picture empty.
    bool MakeTexture(const KDecodedPicture& image, const KDecodedPicture* mask, bool trueColor, bool withAlpha);
    // A texture of side x side ARGB words, or of the image's own size.
    bool UploadTexture(const uint32_t* pixels, int32_t textureW, int32_t textureH);
    void RememberPath(const char* from, const char* maskFrom);
    // Common steps before a textured draw; false when nothing may be drawn.
    bool BeginTexturedDraw(bool blended);
    // One textured quad: the local rectangle (0, 0)-(w, h) through `world`
    // and the view, sampling the source rectangle (u1, v1)-(u2, v2).
    void DrawQuad(const KAffine2D& world, float w, float h, float u1, float v1, float u2, float v2);
    void BlitAt(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY,
                bool blended);
    void BlitFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                float alpha, bool flipX, bool flipY, float pivotX, float pivotY, bool blended);
    void DirectCopy(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool keyed);
    // The SDL blend mode of this picture's blend factors.
    int32_t PictureBlendMode() const;
    uint32_t VertexColour() const;

    uint8_t hasMask = 0;
    char path[260] = {};
    char maskPath[260] = {};
    int32_t sourceBlend;
    int32_t destinationBlend;
    SDL_Texture* texture = nullptr;
    uint8_t sized = 0;
    int32_t sizedWidth = 0;
    int32_t sizedHeight = 0;
    int32_t filter = 1;  // point 1, linear 2
    int32_t wrap = 3;    // clamp 3, wrap 1
    uint8_t trueColor = 0;
    uint8_t withAlpha = 0;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    float pictureHeight = 0.0f;
    float pictureWidth = 0.0f;
    uint8_t colorKeyOn = 0;
    uint8_t wrapFlag = 0;
    uint8_t linearFlag = 0;
    uint8_t keyR = 0, keyG = 0, keyB = 0;
    uint8_t tintOn = 0;
    float tintR = 1.0f, tintG = 1.0f, tintB = 1.0f, tintA = 1.0f;
    float effectAlpha = 1.0f;
    float zoomX = 1.0f, zoomY = 1.0f;
    // The turn and zoom of the effect blit in progress (identity otherwise).
    KAffine2D fxWorld;
    // Released with its display and not rebuilt yet.
    uint8_t textureLost = 0;
    // The list of live pictures, in construction order.
    KGraphicDX* previousLive = nullptr;
    KGraphicDX* nextLive = nullptr;
};
