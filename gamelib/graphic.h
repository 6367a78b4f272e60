// A picture: one image held by the display and drawn by the operations below.
// Pictures are made by KFactory::CreateKGraphic once the window exists and
// deleted through the virtual destructor. The operations keep this order in
// every back-end.
#pragma once

#include <cstdint>

// The interface every back-end picture implements. KGraphicDX implements it on SDL's 2D renderer
// and passes its defaults, source alpha and one minus source alpha, to KGraphicShared.
class KGraphic {
public:
    virtual ~KGraphic() = default;
    // KGraphicDX reads the file's bytes and hands them to LoadPictureExSized. A failed read frees
    // the current picture and clears the remembered path. On success the width and height are only
    // stored as the sized dimensions; the texture keeps the decoded image's own size.
    virtual bool LoadPictureSized(const char* path, int32_t width, int32_t height) = 0;
    virtual void BlitRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) = 0;
    virtual void BlitAlphaRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy) = 0;
    virtual bool LoadPictureEx(const char* name, const void* data, uint32_t size, bool trueColor, bool withAlpha) = 0;
    virtual bool LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width, int32_t height) = 0;
    virtual bool LoadPictureWithMask(const char* path, const char* maskPath, bool trueColor) = 0;
    virtual bool LoadPictureFull(const char* path, bool trueColor, bool withAlpha) = 0;
    // KGraphicDX's destructor calls this, so deleting a picture through this base also releases
    // its texture.
    virtual void FreePicture() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual void SetTextureFilter(bool linear) = 0;
    virtual void FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void PlotPixel(float x, float y, float r, float g, float b, float a) = 0;
    virtual void BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) = 0;
    virtual void BlitRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom,
                            bool flipX, bool flipY) = 0;
    virtual void BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                                 bool flipY) = 0;
    virtual void BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                                 float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) = 0;
    virtual void BlitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) = 0;
    virtual void BlitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                             bool flipX, bool flipY) = 0;
    virtual void BlitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                bool flipY) = 0;
    virtual void BlitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                  float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) = 0;
    virtual void BlitWholeRotated(float x, float y, float angle) = 0;
    virtual void BlitArbitraryQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4,
                                   float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                   float dx4, float dy4) = 0;
    // KGraphicDX turns the stored factor pair into an SDL blend mode. Source alpha with one minus
    // source alpha is ordinary blending, source alpha with one is additive, and one with zero
    // replaces the destination. Any other pair becomes a custom mode that adds both terms for
    // colour and for alpha.
    virtual void SetBlendFactors(int32_t sourceFactor, int32_t destinationFactor) = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                             float alpha, float angle, bool flipX, bool flipY, float pivotX, float pivotY) = 0;
    virtual bool GrabScreen(int32_t mode) = 0;
    virtual bool GrabBackBuffer() = 0;
    virtual void SetColorKey(bool on, uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual void SetTextureWrap(bool wrap) = 0;
    virtual void SetBlitColor(float r, float g, float b, float a) = 0;
    virtual bool MakePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height, bool flag) = 0;
    virtual void UpdatePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height) = 0;
    virtual void Flush() = 0;
    virtual bool CopyFromBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual bool CopyFromBackBuffer256() = 0;
    // KGraphicDX records its texture as the display's last texture when it has one. With no
    // texture the last texture stays as it was.
    virtual void SelectAsTexture() = 0;
    virtual void SetZoomXY(float zx, float zy) = 0;
};
