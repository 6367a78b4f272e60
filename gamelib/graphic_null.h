// The null picture: every operation does nothing, every load and grab
// fails, and the size is 0 x 0. The OpenGL pictures use it until they are
// built.
#pragma once

#include "gamelib/graphic.h"

// Derives from KGraphic rather than KGraphicShared, so it never joins a KPictureList, and
// KGraphicShared::LoseAll and ReloadAll never reach it.
class KGraphicNull : public KGraphic {
public:
    // The path and the requested size are both ignored.
    bool LoadPictureSized(const char* path, int32_t width, int32_t height) override;
    void BlitRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) override;
    void BlitAlphaRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) override;
    // Neither the name nor the data is decoded.
    bool LoadPictureEx(const char* name, const void* data, uint32_t size, bool trueColor, bool withAlpha) override;
    bool LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width, int32_t height) override;
    bool LoadPictureWithMask(const char* path, const char* maskPath, bool trueColor) override;
    bool LoadPictureFull(const char* path, bool trueColor, bool withAlpha) override;
    // Also ends the picture's life as a resource, with nothing to release.
    void FreePicture() override;
    float GetWidth() override;
    float GetHeight() override;
    // The linear flag is not kept, so the picture has no filter state to read back.
    void SetTextureFilter(bool linear) override;
    void FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void PlotPixel(float x, float y, float r, float g, float b, float a) override;
    // Flips do nothing, since nothing is drawn.
    void BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
    void BlitRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom, bool flipX, bool flipY) override;
    void BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
    // Angle, zoom, alpha and pivot are all ignored, and no temporary transform is built or
    // restored.
    void BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) override;
    void BlitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void BlitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, bool flipX, bool flipY) override;
    void BlitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void BlitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) override;
    void BlitWholeRotated(float x, float y, float angle) override;
    void BlitArbitraryQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4, float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    // The factors are dropped, so a later blit has no blend setting to use.
    void SetBlendFactors(int32_t sourceFactor, int32_t destinationFactor) override;
    void SetBlendMode(int32_t mode) override;
    void BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2, float alpha, float angle, bool flipX, bool flipY, float pivotX, float pivotY) override;
    // The screen is never read, and the result is always false.
    bool GrabScreen(int32_t mode) override;
    bool GrabBackBuffer() override;
    // The colour key is not remembered for any later load.
    void SetColorKey(bool on, uint8_t r, uint8_t g, uint8_t b) override;
    void SetTextureWrap(bool wrap) override;
    void SetBlitColor(float r, float g, float b, float a) override;
    // The pixel array is not read, even when the width and height would be acceptable.
    bool MakePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height, bool flag) override;
    void UpdatePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height) override;
    // No queued drawing exists, so there is nothing to flush.
    void Flush() override;
    bool CopyFromBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool CopyFromBackBuffer256() override;
    // No texture is bound, so draws that follow use whatever the caller bound before.
    void SelectAsTexture() override;
    // The zoom factors are not stored, so they can affect no later blit.
    void SetZoomXY(float zx, float zy) override;
};
