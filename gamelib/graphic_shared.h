// What the picture back-ends share: the picture's state, loading files,
// memory and arrays into one texture (the back-end makes the texture), the
// list of live pictures that lets a display set up anew rebuild them from
// their files, and the blits, which become textured quads through the
// effect's turn and zoom (the back-end draws the quad).
#pragma once

#include "gamelib/affine2d.h"
#include "gamelib/graphic.h"

#include <cstdint>
#include <vector>

struct KDecodedPicture;
class KGraphicShared;

// The live pictures of one back-end, in construction order.
struct KPictureList {
    KGraphicShared* first = nullptr;
    KGraphicShared* last = nullptr;
    int32_t count = 0;
};

class KGraphicShared : public KGraphic {
public:
    ~KGraphicShared() override;
    KGraphicShared(const KGraphicShared&) = delete;
    KGraphicShared& operator=(const KGraphicShared&) = delete;

    bool LoadPictureEx(const char* name, const void* data, uint32_t size, bool trueColor, bool withAlpha) override;
    bool LoadPictureWithMask(const char* path, const char* maskPath, bool trueColor) override;
    bool LoadPictureFull(const char* path, bool trueColor, bool withAlpha) override;
    bool MakePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height, bool flag) override;
    void FreePicture() override;
    float GetWidth() override;
    float GetHeight() override;
    void SetTextureFilter(bool linear) override;
    void SetTextureWrap(bool wrap) override;
    void SetColorKey(bool on, uint8_t r, uint8_t g, uint8_t b) override;
    void SetBlitColor(float r, float g, float b, float a) override;
    void SetZoomXY(float zx, float zy) override;
    void SetBlendFactors(int32_t sourceFactor, int32_t destinationFactor) override;
    void SetBlendMode(int32_t mode) override;
    void BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
    void BlitRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom, bool flipX, bool flipY) override;
    void BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
    void BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) override;
    void BlitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void BlitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, bool flipX, bool flipY) override;
    void BlitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void BlitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX, float pivotY) override;
    void BlitWholeRotated(float x, float y, float angle) override;
    void BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2, float alpha, float angle, bool flipX, bool flipY, float pivotX, float pivotY) override;
    bool GrabScreen(int32_t mode) override;
    bool GrabBackBuffer() override;
    bool CopyFromBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool CopyFromBackBuffer256() override;

    // Rebuilds this picture from its file (one step of a reload of all).
    void Reload();
    bool HasTexture() const { return TextureHeld(); }
    bool IsTextureLost() const { return textureLost != 0; }
    float GetTextureWidth() const { return textureWidth; }
    float GetTextureHeight() const { return textureHeight; }
    const char* GetPath() const { return path; }

protected:
    // Joins `list`; the blend factors start as normal blending in the
    // back-end's own factor values.
    KGraphicShared(KPictureList& list, int32_t sourceBlend, int32_t destinationBlend);

    // Releases the texture of every picture of `list` and marks it lost; a
    // lost picture is rebuilt by ReloadAll or by its next draw, which it
    // then skips.
    static void LoseAll(KPictureList& list);
    // Rebuilds every picture of `list` from its file, in list order.
    static void ReloadAll(KPictureList& list);

    // The back-end's part.
    // A texture of textureW x textureH texels whose top-left pictureW x
    // pictureH are the picture's (`pixels`: ARGB words, top row first, in
    // rows of `pitch` words) and the rest transparent black; sets the
    // texture size. A back-end may hold only the picture's own texels.
    // False leaves the picture without a texture. When `opaqueTexels` is set
    // every texel of the picture is opaque.
    virtual bool UploadTexture(const uint32_t* pixels, int32_t pitch, int32_t textureW, int32_t textureH,
                               int32_t pictureW, int32_t pictureH) = 0;
    virtual void ReleaseTexture() = 0;
    virtual bool TextureHeld() const = 0;
    // Whether textures can be made now.
    virtual bool DisplayReady() const = 0;
    // Gives the texture the filter of `filter`.
    virtual void ApplyTextureFilter() = 0;
    // The back-end's value of a blend factor.
    enum class Factor { Zero, One, SourceAlpha, OneMinusSourceAlpha, DestinationAlpha };
    virtual int32_t BackEndFactor(Factor factor) const = 0;
    // The whole frame as ARGB words (screen width x height, top row first,
    // opaque); false when it can't be read.
    virtual bool ReadFrame(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) = 0;
    // Replaces the texels from (0, 0) to (width, height) with rows of
    // `pitch` words (those the back-end holds).
    virtual bool UpdateTextureArea(const uint32_t* first, int32_t width, int32_t height, int32_t pitch) = 0;
    // Common steps before a textured draw; false when nothing may be drawn.
    virtual bool BeginTexturedDraw(bool blended) = 0;
    // One textured quad: the local rectangle (0, 0)-(w, h) through `world`
    // and the view, sampling the source rectangle (u1, v1)-(u2, v2) in texels.
    virtual void DrawQuad(const KAffine2D& world, float w, float h, float u1, float v1, float u2, float v2) = 0;

    // False when there is no texture to draw with; a lost texture is
    // rebuilt first (and the draw skipped).
    bool TextureReadyOrReload();
    // Shared by the file and memory loaders: makes the texture from the
    // decoded image (and mask); false leaves the picture empty.
    bool MakeTexture(const KDecodedPicture& image, const KDecodedPicture* mask, bool trueColor, bool withAlpha);
    void RememberPath(const char* from, const char* maskFrom);
    // The vertex colour of textured draws: the tint and the effect's alpha
    // as ARGB bytes.
    uint32_t VertexColour() const;
    void BlitAt(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY,
                bool blended);
    void BlitFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                float alpha, bool flipX, bool flipY, float pivotX, float pivotY, bool blended);

    uint8_t hasMask = 0;
    char path[260] = {};
    char maskPath[260] = {};
    int32_t sourceBlend;
    int32_t destinationBlend;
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
    // Every texel of the picture is opaque (a picture file without
    // transparency): drawn at full opacity with normal blending it is copied.
    bool opaqueTexels = false;
    uint8_t colorKeyOn = 0;
    uint8_t wrapFlag = 0;
    uint8_t linearFlag = 0;
    uint8_t keyR = 0, keyG = 0, keyB = 0;
    uint8_t tintOn = 0;
    float tintR = 1.0f, tintG = 1.0f, tintB = 1.0f, tintA = 1.0f;
    float effectAlpha = 1.0f;
    float zoomX = 1.0f, zoomY = 1.0f;
    // Whether the loaders take GIF files too.
    uint8_t acceptsGif = 0;
    // Whether the blended effect blits also scale by (zoomX, zoomY).
    uint8_t blendedFxUsesZoomXY = 0;
    // The turn and zoom of the effect blit in progress (identity otherwise).
    KAffine2D fxWorld;
    // Released with its display and not rebuilt yet.
    uint8_t textureLost = 0;

private:
    KPictureList& list;
    KGraphicShared* previousLive = nullptr;
    KGraphicShared* nextLive = nullptr;
};

// A colour component 0..1 as a byte (below 0: 0, from 1: 255).
uint8_t colour_byte(float value);

// Pixels read from a box of boxW x boxH (top row first) taken to the frame's
// size w x h (nearest pixel) and made opaque.
void frame_pixels_from_box(const std::vector<uint32_t>& read, int32_t boxW, int32_t boxH, int32_t w, int32_t h,
                           std::vector<uint32_t>& pixels);

// A picture array word (red in the low byte) as an ARGB word.
inline uint32_t array_word_to_argb(uint32_t p)
{
    return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}
