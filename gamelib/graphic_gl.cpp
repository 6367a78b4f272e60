/*
 * OpenGL picture back-end. Each picture's pixels go into the top-left corner of a power-of-two
 * texture, and the rest of the texture is cleared to transparent. Pictures are drawn with
 * immediate-mode quads, lines and points using fixed-function blending. Textured draws run through
 * BeginTexturedDraw, which binds the texture, applies filter and wrap, sets blending and the tint;
 * DrawQuad or BlitArbitraryQuad then emits the vertices. Untextured draws switch texturing off
 * first. File-wide state is the live-picture list handed to the shared base, the screen size from
 * SetScreenSize, and the last blend factors, which PlotPixel reuses.
 */
#include "gamelib/graphic_gl.h"

#include "gamelib/system_tools.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Shared with the base by each KGraphicGL the constructor makes; LoseAllTextures, ReloadAll and
// LiveCount work on this list.
KPictureList live_pictures;
// Set by SetScreenSize, checked by the constructor, and reported by ReadFrame as the frame's size.
int32_t screen_width = 0;
int32_t screen_height = 0;
// The factors of the last draw; points are plotted with them.
GLenum current_source = GL_SRC_ALPHA;
GLenum current_destination = GL_ONE_MINUS_SRC_ALPHA;

// Most entry points test this first and do nothing, or fail, when no context is current.
bool context_current()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

// Example: 100 doubles 1, 2, 4 … up to 128; 128 stays 128; 0 or a negative side gives 1.
int32_t power_of_two_at_least(int32_t side)
{
    int32_t result = 1;
    while (result < side)
        result *= 2;
    return result;
}

// Blending on with the factors, or off (factors one and zero).
void use_blending(bool on, GLenum source, GLenum destination)
{
    // The factors are recorded so PlotPixel can repeat them; "off" records one and zero, which
    // PlotPixel reads as blending off.
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
        current_source = source;
        current_destination = destination;
    } else {
        glDisable(GL_BLEND);
        current_source = GL_ONE;
        current_destination = GL_ZERO;
    }
}

void set_colour(float r, float g, float b, float a)
{
    glColor4ub(colour_byte(r), colour_byte(g), colour_byte(b), colour_byte(a));
}

// Untextured draws need a context and the screen size.
bool begin_untextured_draw()
{
    if (!context_current())
        return false;
    glDisable(GL_TEXTURE_2D);
    return true;
}

} // namespace

// The texture target is fixed to GL_TEXTURE_2D. A missing screen size only raises a message box;
// the picture is still made.
KGraphicGL::KGraphicGL() : KGraphicShared(live_pictures, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), target(GL_TEXTURE_2D)
{
    blendedFxUsesZoomXY = 1;
    acceptsGif = 1;
    if (screen_width < 1 || screen_height < 1)
        KSystemTools::MessageBox("Screen Dimensions not specified, you will not see anything",
                                 "KGraphicGL::SetScreenSize Not Called!");
}

KGraphicGL::~KGraphicGL()
{
    FreePicture();
}

// The size applies to every picture and should be set before the first one is constructed.
void KGraphicGL::SetScreenSize(int32_t width, int32_t height)
{
    screen_width = width;
    screen_height = height;
}

void KGraphicGL::LoseAllTextures()
{
    LoseAll(live_pictures);
}

void KGraphicGL::ReloadAll()
{
    KGraphicShared::ReloadAll(live_pictures);
}

int32_t KGraphicGL::LiveCount()
{
    return live_pictures.count;
}

bool KGraphicGL::DisplayReady() const
{
    return context_current();
}

void KGraphicGL::ReleaseTexture()
{
    // Deleting a texture needs the context; without one, the name is only forgotten.
    if (textureName && context_current()) {
        GLuint name = textureName;
        glDeleteTextures(1, &name);
    }
    textureName = 0;
}

bool KGraphicGL::UploadTexture(const uint32_t* pixels, int32_t pitch, int32_t textureW, int32_t textureH,
                               int32_t pictureW, int32_t pictureH)
{
    // Rejects empty sizes, a picture larger than its texture, and rows (pitch, in words) shorter
    // than the picture.
    if (!context_current() || textureW < 1 || textureH < 1 || pictureW < 1 || pictureH < 1 ||
        pictureW > textureW || pictureH > textureH || pitch < pictureW)
        return false;
    // Power-of-two sides; the pixels fill the top-left corner.
    int32_t sideW = power_of_two_at_least(textureW), sideH = power_of_two_at_least(textureH);
    // Example: a 300x200 texture request becomes 512x256, and fails if either side exceeds
    // GL_MAX_TEXTURE_SIZE.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (sideW > largest || sideH > largest)
        return false;
    // Drains earlier errors so that the check after the upload sees only this upload's.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return false;
    glBindTexture(target, name);
    // Texels are 32-bit words; a row length of 0 means rows are as long as the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Cleared to transparent black, then the picture's texels in place.
    std::vector<uint32_t> clear;
    // With a 300x200 picture, pitch 300, in a 512x256 square: 131072 zero words are uploaded, then
    // the 300x200 texels are placed at the corner.
    const bool whole = sideW == pictureW && sideH == pictureH && pitch == pictureW;
    if (!whole)
        clear.assign(static_cast<size_t>(sideW) * static_cast<size_t>(sideH), 0u);
    glTexImage2D(target, 0, GL_RGBA8, sideW, sideH, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 whole ? pixels : clear.data());
    if (!whole) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
        glTexSubImage2D(target, 0, 0, 0, pictureW, pictureH, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        // Reset so that later uploads assume tightly packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    // On failure the new texture is deleted and textureName keeps its old value.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return false;
    }
    textureName = name;
    // The square's sides are the divisors for texture coordinates: texel 300 of 512 maps to about
    // 0.586.
    textureWidth = static_cast<float>(sideW);
    textureHeight = static_cast<float>(sideH);
    BindTexture();
    return true;
}

void KGraphicGL::BindTexture()
{
    glBindTexture(target, textureName);
    // Filter 2 means linear, anything else nearest; wrap 1 means repeat, anything else clamp to
    // edge.
    GLint filterValue = filter == 2 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filterValue);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filterValue);
    GLint wrapValue = wrap == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapValue);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapValue);
}

void KGraphicGL::ApplyTextureFilter()
{
    if (context_current())
        BindTexture();
}

// No context or texture check here; UpdatePictureFromArray checks before calling. Writes from the
// top-left, with pitch counted in words.
bool KGraphicGL::UpdateTextureArea(const uint32_t* first, int32_t width, int32_t height, int32_t pitch)
{
    glBindTexture(target, textureName);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    glTexSubImage2D(target, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR;
}

// Any factor not listed maps to GL_ONE.
int32_t KGraphicGL::BackEndFactor(Factor factor) const
{
    switch (factor) {
    case Factor::Zero: return GL_ZERO;
    case Factor::One: return GL_ONE;
    case Factor::SourceAlpha: return GL_SRC_ALPHA;
    case Factor::OneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Factor::DestinationAlpha: return GL_DST_ALPHA;
    }
    return GL_ONE;
}

bool KGraphicGL::LoadPictureSized(const char* from, int32_t width, int32_t height)
{
    bool loaded = LoadPictureFull(from, true, true);
    // The picture is marked sized even when loading fails.
    sized = 1;
    sizedWidth = width;
    sizedHeight = height;
    return loaded;
}

bool KGraphicGL::LoadPictureExSized(const char* name, const void* data, uint32_t size, int32_t width,
                                    int32_t height)
{
    bool loaded = LoadPictureEx(name, data, size, true, true);
    sized = 1;
    sizedWidth = width;
    sizedHeight = height;
    return loaded;
}

void KGraphicGL::UpdatePictureFromArray(const uint32_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || !TextureHeld() || !context_current() || width < 1 || height < 1)
        return;
    // Clipped to the texture's square sides; each word is converted by array_word_to_argb into a
    // tightly packed buffer.
    width = std::min(width, static_cast<int32_t>(textureWidth));
    height = std::min(height, static_cast<int32_t>(textureHeight));
    std::vector<uint32_t> converted(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < converted.size(); ++i)
        converted[i] = array_word_to_argb(pixels[i]);
    UpdateTextureArea(converted.data(), width, height, width);
}

bool KGraphicGL::BeginTexturedDraw(bool blended)
{
    if (!TextureReadyOrReload() || !context_current())
        return false;
    // Modulate mode makes the vertex colour tint the texels; the ARGB word is reordered into RGBA
    // bytes for glColor4ub.
    glEnable(GL_TEXTURE_2D);
    BindTexture();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    use_blending(blended, static_cast<GLenum>(sourceBlend), static_cast<GLenum>(destinationBlend));
    uint32_t argb = VertexColour();
    glColor4ub(static_cast<GLubyte>(argb >> 16), static_cast<GLubyte>(argb >> 8), static_cast<GLubyte>(argb),
               static_cast<GLubyte>(argb >> 24));
    return true;
}

void KGraphicGL::DrawQuad(const KAffine2D& world, float w, float h, float u1, float v1, float u2, float v2)
{
    // Local corners (0,0)-(w,h) go through `world` only; texel coordinates are divided by the
    // square's sides.
    const float corners[4][4] = {
        {0.0f, 0.0f, u1, v1}, {w, 0.0f, u2, v1}, {w, h, u2, v2}, {0.0f, h, u1, v2}};
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        glTexCoord2f(corner[2] / textureWidth, corner[3] / textureHeight);
        glVertex2f(world.MapX(corner[0], corner[1]), world.MapY(corner[0], corner[1]));
    }
    glEnd();
}

void KGraphicGL::BlitRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy)
{
    BlitRectAt(sx1, sy1, sx2, sy2, dx, dy, false, false);
}

void KGraphicGL::BlitAlphaRect(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy)
{
    BlitAlphaRectAt(sx1, sy1, sx2, sy2, dx, dy, false, false);
}

void KGraphicGL::BlitArbitraryQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4,
                                   float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                   float dx4, float dy4)
{
    if (!BeginTexturedDraw(true))
        return;
    // Destination corners are sent as given, with no transform applied.
    const float corners[4][4] = {
        {dx1, dy1, su1, sv1}, {dx2, dy2, su2, sv2}, {dx3, dy3, su3, sv3}, {dx4, dy4, su4, sv4}};
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        glTexCoord2f(corner[2] / textureWidth, corner[3] / textureHeight);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
}

void KGraphicGL::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (!begin_untextured_draw())
        return;
    // Opaque at full alpha, else normal blending, whatever the picture's factors.
    use_blending(a != 1.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    set_colour(r, g, b, a);
    // Truncation goes toward zero: 3.7 becomes 3 and -0.5 becomes 0.
    x1 = std::trunc(x1);
    y1 = std::trunc(y1);
    x2 = std::trunc(x2);
    y2 = std::trunc(y2);
    glBegin(GL_QUADS);
    glVertex2f(x1, y1);
    glVertex2f(x2, y1);
    glVertex2f(x2, y2);
    glVertex2f(x1, y2);
    glEnd();
}

void KGraphicGL::DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (!begin_untextured_draw())
        return;
    // Lines always blend, using the picture's own factors.
    use_blending(true, static_cast<GLenum>(sourceBlend), static_cast<GLenum>(destinationBlend));
    set_colour(r, g, b, a);
    // Through the pixels' centres, both ends drawn.
    glBegin(GL_LINES);
    // Offsetting by half a pixel puts the line through pixel centres; the rasteriser leaves out a
    // line's last pixel, so the end is plotted separately as a point.
    glVertex2f(x1 + 0.5f, y1 + 0.5f);
    glVertex2f(x2 + 0.5f, y2 + 0.5f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2f(x2 + 0.5f, y2 + 0.5f);
    glEnd();
}

void KGraphicGL::PlotPixel(float x, float y, float r, float g, float b, float a)
{
    if (!begin_untextured_draw())
        return;
    // Repeats the factors of the last draw; blending stays off only when those were one and zero.
    use_blending(current_source != GL_ONE || current_destination != GL_ZERO, current_source, current_destination);
    set_colour(r, g, b, a);
    glBegin(GL_POINTS);
    glVertex2f(x + 0.5f, y + 0.5f);
    glEnd();
}

// The frame is read from the back buffer inside the viewport (the frame's
// box when it is scaled to fit), bottom row first, and taken to the
// screen's size.
bool KGraphicGL::ReadFrame(std::vector<uint32_t>& pixels, int32_t& w, int32_t& h)
{
    w = screen_width;
    h = screen_height;
    if (!context_current() || w < 1 || h < 1)
        return false;
    GLint box[4] = {};
    // Reads the viewport, which is the frame's box when the frame is scaled to fit.
    glGetIntegerv(GL_VIEWPORT, box);
    if (box[2] < 1 || box[3] < 1)
        return false;
    std::vector<uint32_t> bottomUp(static_cast<size_t>(box[2]) * static_cast<size_t>(box[3]));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(box[0], box[1], box[2], box[3], GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<uint32_t> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(box[2]);
    // GL's row 0 is the bottom row. With a height of 3, topDown row 0 takes bottomUp row 2.
    for (GLint y = 0; y < box[3]; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(box[3] - 1 - y) * row],
                    row * sizeof(uint32_t));
    frame_pixels_from_box(topDown, box[2], box[3], w, h, pixels);
    return true;
}

void KGraphicGL::Flush()
{
    // glFinish blocks until every queued GL command has completed.
    if (context_current())
        glFinish();
}

void KGraphicGL::SelectAsTexture()
{
    if (!TextureHeld() || !context_current())
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(target, textureName);
    // Forces repeat on this texture; the next BindTexture sets the picture's own wrap again.
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}
