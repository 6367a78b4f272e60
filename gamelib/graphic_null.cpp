/*
 * Gives KGraphicNull, the picture that holds nothing, by defining each of its operations as an
 * empty body or a constant result. Loads, grabs and copies return false, the sizes are 0.0f, and
 * every setter and draw call drops its arguments. No method keeps any state, so the order of calls
 * never matters and a failed load leaves nothing behind to free.
 */
#include "gamelib/graphic_null.h"

// Not built yet: the OpenGL pictures (KGraphicGL) will load files and arrays
// into OpenGL textures and draw them as immediate-mode quads; until then they
// are null pictures that hold nothing and draw nothing.

bool KGraphicNull::LoadPictureSized(const char*, int32_t, int32_t) { return false; }
// Draws nothing, so the screen is left exactly as it was before the call.
void KGraphicNull::BlitRect(float, float, float, float, int16_t, int16_t) {}
void KGraphicNull::BlitAlphaRect(float, float, float, float, int16_t, int16_t) {}
// The bytes at data are never read, so any pointer and size give the same false.
bool KGraphicNull::LoadPictureEx(const char*, const void*, uint32_t, bool, bool) { return false; }
bool KGraphicNull::LoadPictureExSized(const char*, const void*, uint32_t, int32_t, int32_t) { return false; }
bool KGraphicNull::LoadPictureWithMask(const char*, const char*, bool) { return false; }
bool KGraphicNull::LoadPictureFull(const char*, bool, bool) { return false; }
// There is no texture to release, so freeing any number of times is harmless.
void KGraphicNull::FreePicture() {}
// Since both sizes are 0.0f, a full-picture rectangle built from them is empty.
float KGraphicNull::GetWidth() { return 0.0f; }
float KGraphicNull::GetHeight() { return 0.0f; }
// Neither the filter nor the wrap is stored, so no later call can observe them.
void KGraphicNull::SetTextureFilter(bool) {}
void KGraphicNull::FillRect(float, float, float, float, float, float, float, float) {}
void KGraphicNull::DrawLine(float, float, float, float, float, float, float, float) {}
void KGraphicNull::PlotPixel(float, float, float, float, float, float) {}
void KGraphicNull::BlitRectAt(float, float, float, float, int16_t, int16_t, bool, bool) {}
void KGraphicNull::BlitRectFx(float, float, float, float, int16_t, int16_t, float, float, bool, bool) {}
void KGraphicNull::BlitAlphaRectAt(float, float, float, float, int16_t, int16_t, bool, bool) {}
void KGraphicNull::BlitAlphaRectFx(float, float, float, float, int16_t, int16_t, float, float, float, bool, bool, float, float) {}
void KGraphicNull::BlitRectF(float, float, float, float, float, float, bool, bool) {}
void KGraphicNull::BlitRectFxF(float, float, float, float, float, float, float, float, bool, bool) {}
void KGraphicNull::BlitAlphaRectF(float, float, float, float, float, float, bool, bool) {}
void KGraphicNull::BlitAlphaRectFxF(float, float, float, float, float, float, float, float, float, bool, bool, float, float) {}
void KGraphicNull::BlitWholeRotated(float, float, float) {}
void KGraphicNull::BlitArbitraryQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float, float, float) {}
// The blend factors are dropped, and SetBlendMode below drops its mode the same way.
void KGraphicNull::SetBlendFactors(int32_t, int32_t) {}
void KGraphicNull::SetBlendMode(int32_t) {}
void KGraphicNull::BlitShapeFx(float, float, float, float, float, float, float, float, float, float, bool, bool, float, float) {}
// Nothing is read back, so a grab never gives this picture a size.
bool KGraphicNull::GrabScreen(int32_t) { return false; }
bool KGraphicNull::GrabBackBuffer() { return false; }
void KGraphicNull::SetColorKey(bool, uint8_t, uint8_t, uint8_t) {}
void KGraphicNull::SetTextureWrap(bool) {}
void KGraphicNull::SetBlitColor(float, float, float, float) {}
// The array is never read, so a null pointer fails the same way as a valid one.
bool KGraphicNull::MakePictureFromArray(const uint32_t*, int32_t, int32_t, bool) { return false; }
void KGraphicNull::UpdatePictureFromArray(const uint32_t*, int32_t, int32_t) {}
void KGraphicNull::Flush() {}
// The area is never checked, because there is no texture to copy into.
bool KGraphicNull::CopyFromBackBuffer(int32_t, int32_t, int32_t, int32_t) { return false; }
bool KGraphicNull::CopyFromBackBuffer256() { return false; }
void KGraphicNull::SelectAsTexture() {}
void KGraphicNull::SetZoomXY(float, float) {}
