// Operations of the game library that the window, the factory and the
// cursor already call but that are not built yet. Each is an empty stand-in
// until its real version lands.
#include "gamelib/graphic_dx.h"
#include "gamelib/graphic_gl.h"

// Not built yet: adds the picture to the list of live pictures.
KGraphicDX::KGraphicDX() {}
// Not built yet: frees the texture and leaves the list of live pictures.
KGraphicDX::~KGraphicDX() {}
// Not built yet: reloads every live picture from its file, in list order.
void KGraphicDX::ReloadAll() {}
// Not built yet: loads a picture file into a plain surface of its own size.
bool KGraphicDX::LoadPictureSized(const char*, int32_t, int32_t) { return false; }
// Not built yet: copies the picture to the frame without blending.
void KGraphicDX::BlitRect(float, float, float, float, int16_t, int16_t) { }
// Not built yet: copies the picture to the frame with its colour key.
void KGraphicDX::BlitAlphaRect(float, float, float, float, int16_t, int16_t) { }
// Not built yet: decodes a picture from memory by the type its name shows.
bool KGraphicDX::LoadPictureEx(const char*, const void*, uint32_t, bool, bool) { return false; }
// Not built yet: decodes a picture from memory into a plain surface.
bool KGraphicDX::LoadPictureExSized(const char*, const void*, uint32_t, int32_t, int32_t) { return false; }
// Not built yet: loads a picture file with a second file as its alpha mask.
bool KGraphicDX::LoadPictureWithMask(const char*, const char*, bool) { return false; }
// Not built yet: loads a picture file into a texture.
bool KGraphicDX::LoadPictureFull(const char*, bool, bool) { return false; }
// Not built yet: releases the texture.
void KGraphicDX::FreePicture() { }
// Not built yet: the picture width in pixels.
float KGraphicDX::GetWidth() { return 0.0f; }
// Not built yet: the picture height in pixels.
float KGraphicDX::GetHeight() { return 0.0f; }
// Not built yet: chooses linear or point filtering.
void KGraphicDX::SetTextureFilter(bool) { }
// Not built yet: fills a rectangle with a colour.
void KGraphicDX::FillRect(float, float, float, float, float, float, float, float) { }
// Not built yet: draws a line in a colour.
void KGraphicDX::DrawLine(float, float, float, float, float, float, float, float) { }
// Not built yet: plots one point in a colour.
void KGraphicDX::PlotPixel(float, float, float, float, float, float) { }
// Not built yet: draws a source rectangle opaque at a point.
void KGraphicDX::BlitRectAt(float, float, float, float, int16_t, int16_t, bool, bool) { }
// Not built yet: draws a source rectangle turned and zoomed about its centre.
void KGraphicDX::BlitRectFx(float, float, float, float, int16_t, int16_t, float, float, bool, bool) { }
// Not built yet: draws a source rectangle blended at a point.
void KGraphicDX::BlitAlphaRectAt(float, float, float, float, int16_t, int16_t, bool, bool) { }
// Not built yet: draws a source rectangle blended, turned and zoomed.
void KGraphicDX::BlitAlphaRectFx(float, float, float, float, int16_t, int16_t, float, float, float, bool, bool, float, float) { }
// Not built yet: draws a source rectangle opaque at a fractional point.
void KGraphicDX::BlitRectF(float, float, float, float, float, float, bool, bool) { }
// Not built yet: draws a source rectangle turned and zoomed at a fractional point.
void KGraphicDX::BlitRectFxF(float, float, float, float, float, float, float, float, bool, bool) { }
// Not built yet: draws a source rectangle blended at a fractional point.
void KGraphicDX::BlitAlphaRectF(float, float, float, float, float, float, bool, bool) { }
// Not built yet: draws a source rectangle blended, turned and zoomed at a fractional point.
void KGraphicDX::BlitAlphaRectFxF(float, float, float, float, float, float, float, float, float, bool, bool, float, float) { }
// Not built yet: draws the whole picture turned about its centre.
void KGraphicDX::BlitWholeRotated(float, float, float) { }
// Not built yet: draws a source quadrilateral onto a destination quadrilateral.
void KGraphicDX::BlitArbitraryQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float, float, float) { }
// Not built yet: sets the raw blend factors.
void KGraphicDX::SetBlendFactors(int32_t, int32_t) { }
// Not built yet: sets one of the seven blend modes.
void KGraphicDX::SetBlendMode(int32_t) { }
// Not built yet: draws a source rectangle stretched into a destination rectangle.
void KGraphicDX::BlitShapeFx(float, float, float, float, float, float, float, float, float, float, bool, bool, float, float) { }
// Not built yet: copies the frame into the picture.
bool KGraphicDX::GrabScreen(int32_t) { return false; }
// Not built yet: copies the frame into the picture.
bool KGraphicDX::GrabBackBuffer() { return false; }
// Not built yet: sets the colour made transparent by the next load.
void KGraphicDX::SetColorKey(bool, uint8_t, uint8_t, uint8_t) { }
// Not built yet: chooses wrapped or clamped addressing.
void KGraphicDX::SetTextureWrap(bool) { }
// Not built yet: sets the tint of the following draws.
void KGraphicDX::SetBlitColor(float, float, float, float) { }
// Not built yet: makes the picture from an array of 32-bit pixels.
bool KGraphicDX::MakePictureFromArray(const uint32_t*, int32_t, int32_t, bool) { return false; }
// Not built yet: does nothing on this back-end.
void KGraphicDX::UpdatePictureFromArray(const uint32_t*, int32_t, int32_t) { }
// Not built yet: finishes every queued draw.
void KGraphicDX::Flush() { }
// Not built yet: copies a rectangle of the frame into the texture.
bool KGraphicDX::CopyFromBackBuffer(int32_t, int32_t, int32_t, int32_t) { return false; }
// Not built yet: copies the top-left 256 x 256 of the frame into the texture.
bool KGraphicDX::CopyFromBackBuffer256() { return false; }
// Not built yet: makes the texture the current one.
void KGraphicDX::SelectAsTexture() { }
// Not built yet: keeps a zoom per axis.
void KGraphicDX::SetZoomXY(float, float) { }

// Not built yet: makes an empty OpenGL picture.
KGraphicGL::KGraphicGL() {}
// Not built yet: deletes the picture's texture.
KGraphicGL::~KGraphicGL() {}
// Not built yet: loads a picture file into a plain surface of its own size.
bool KGraphicGL::LoadPictureSized(const char*, int32_t, int32_t) { return false; }
// Not built yet: copies the picture to the frame without blending.
void KGraphicGL::BlitRect(float, float, float, float, int16_t, int16_t) { }
// Not built yet: copies the picture to the frame with its colour key.
void KGraphicGL::BlitAlphaRect(float, float, float, float, int16_t, int16_t) { }
// Not built yet: decodes a picture from memory by the type its name shows.
bool KGraphicGL::LoadPictureEx(const char*, const void*, uint32_t, bool, bool) { return false; }
// Not built yet: decodes a picture from memory into a plain surface.
bool KGraphicGL::LoadPictureExSized(const char*, const void*, uint32_t, int32_t, int32_t) { return false; }
// Not built yet: loads a picture file with a second file as its alpha mask.
bool KGraphicGL::LoadPictureWithMask(const char*, const char*, bool) { return false; }
// Not built yet: loads a picture file into a texture.
bool KGraphicGL::LoadPictureFull(const char*, bool, bool) { return false; }
// Not built yet: releases the texture.
void KGraphicGL::FreePicture() { }
// Not built yet: the picture width in pixels.
float KGraphicGL::GetWidth() { return 0.0f; }
// Not built yet: the picture height in pixels.
float KGraphicGL::GetHeight() { return 0.0f; }
// Not built yet: chooses linear or point filtering.
void KGraphicGL::SetTextureFilter(bool) { }
// Not built yet: fills a rectangle with a colour.
void KGraphicGL::FillRect(float, float, float, float, float, float, float, float) { }
// Not built yet: draws a line in a colour.
void KGraphicGL::DrawLine(float, float, float, float, float, float, float, float) { }
// Not built yet: plots one point in a colour.
void KGraphicGL::PlotPixel(float, float, float, float, float, float) { }
// Not built yet: draws a source rectangle opaque at a point.
void KGraphicGL::BlitRectAt(float, float, float, float, int16_t, int16_t, bool, bool) { }
// Not built yet: draws a source rectangle turned and zoomed about its centre.
void KGraphicGL::BlitRectFx(float, float, float, float, int16_t, int16_t, float, float, bool, bool) { }
// Not built yet: draws a source rectangle blended at a point.
void KGraphicGL::BlitAlphaRectAt(float, float, float, float, int16_t, int16_t, bool, bool) { }
// Not built yet: draws a source rectangle blended, turned and zoomed.
void KGraphicGL::BlitAlphaRectFx(float, float, float, float, int16_t, int16_t, float, float, float, bool, bool, float, float) { }
// Not built yet: draws a source rectangle opaque at a fractional point.
void KGraphicGL::BlitRectF(float, float, float, float, float, float, bool, bool) { }
// Not built yet: draws a source rectangle turned and zoomed at a fractional point.
void KGraphicGL::BlitRectFxF(float, float, float, float, float, float, float, float, bool, bool) { }
// Not built yet: draws a source rectangle blended at a fractional point.
void KGraphicGL::BlitAlphaRectF(float, float, float, float, float, float, bool, bool) { }
// Not built yet: draws a source rectangle blended, turned and zoomed at a fractional point.
void KGraphicGL::BlitAlphaRectFxF(float, float, float, float, float, float, float, float, float, bool, bool, float, float) { }
// Not built yet: draws the whole picture turned about its centre.
void KGraphicGL::BlitWholeRotated(float, float, float) { }
// Not built yet: draws a source quadrilateral onto a destination quadrilateral.
void KGraphicGL::BlitArbitraryQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float, float, float) { }
// Not built yet: sets the raw blend factors.
void KGraphicGL::SetBlendFactors(int32_t, int32_t) { }
// Not built yet: sets one of the seven blend modes.
void KGraphicGL::SetBlendMode(int32_t) { }
// Not built yet: draws a source rectangle stretched into a destination rectangle.
void KGraphicGL::BlitShapeFx(float, float, float, float, float, float, float, float, float, float, bool, bool, float, float) { }
// Not built yet: copies the frame into the picture.
bool KGraphicGL::GrabScreen(int32_t) { return false; }
// Not built yet: copies the frame into the picture.
bool KGraphicGL::GrabBackBuffer() { return false; }
// Not built yet: sets the colour made transparent by the next load.
void KGraphicGL::SetColorKey(bool, uint8_t, uint8_t, uint8_t) { }
// Not built yet: chooses wrapped or clamped addressing.
void KGraphicGL::SetTextureWrap(bool) { }
// Not built yet: sets the tint of the following draws.
void KGraphicGL::SetBlitColor(float, float, float, float) { }
// Not built yet: makes the picture from an array of 32-bit pixels.
bool KGraphicGL::MakePictureFromArray(const uint32_t*, int32_t, int32_t, bool) { return false; }
// Not built yet: does nothing on this back-end.
void KGraphicGL::UpdatePictureFromArray(const uint32_t*, int32_t, int32_t) { }
// Not built yet: finishes every queued draw.
void KGraphicGL::Flush() { }
// Not built yet: copies a rectangle of the frame into the texture.
bool KGraphicGL::CopyFromBackBuffer(int32_t, int32_t, int32_t, int32_t) { return false; }
// Not built yet: copies the top-left 256 x 256 of the frame into the texture.
bool KGraphicGL::CopyFromBackBuffer256() { return false; }
// Not built yet: makes the texture the current one.
void KGraphicGL::SelectAsTexture() { }
// Not built yet: keeps a zoom per axis.
void KGraphicGL::SetZoomXY(float, float) { }
