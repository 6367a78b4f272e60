/*
 * Draws the game through an OpenGL context made on the SDL window that KWindowSDL creates and
 * owns. KWindowSDL asks BackEndWindowFlags for the flags before the window exists, then calls
 * SetupDisplay, which makes the context, sizes the picture layer and runs RunDriverChecks.
 * ReleaseDisplay drops the pictures' textures before the context goes, and RecoverLostDisplay
 * reloads them into a new one. SetWorldView builds each frame's projection and view, FrameBox
 * places the frame in the drawable area when it is letterboxed, and FlipBackBuffer draws the fade,
 * swaps, handles events and paces the frame.
 */
#include "gamelib/window_gl.h"

#include "gamelib/graphic_gl.h"
#include "gamelib/input_device.h"
#include "gamelib/screenshot.h"
#include "gamelib/software_gl.h"
#include "gamelib/timer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sets the attributes the next GL context uses: double buffered, with 16 depth bits or none. They
// stay in effect until set again, so SetupDisplay's fallback and IsAccelerated's probe each set
// their own.
void set_context_attributes(bool depthBits)
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits ? 16 : 0);
}

} // namespace

KWindowGL::KWindowGL(bool depthBuffer_) : KWindowSDL(depthBuffer_) {}

// Frees the cursor picture and drops the context here; the base destructor then runs and destroys
// the window itself.
KWindowGL::~KWindowGL()
{
    KInputDevice::FreeCursorPicture();
    KInputDevice::ShowPointer();
    ReleaseDisplay();
    KInputDevice::SetFullScreenCoordinates(false);
    quitFlag = 1;
}

uint32_t KWindowGL::BackEndWindowFlags() const
{
    // The pixel format is chosen with the window: ask for the depth bits now.
    set_context_attributes(depthBuffer != 0);
    return SDL_WINDOW_OPENGL;
}

bool KWindowGL::SetupDisplay()
{
    ReleaseDisplay();
    context = SDL_GL_CreateContext(window);
    // When a context with depth bits can't be made, it tries once more without them; the
    // attributes stay depth-less afterwards.
    if (!context && depthBuffer) {
        set_context_attributes(false);
        context = SDL_GL_CreateContext(window);
    }
    if (!context)
        return false;
    // The context must be current before any gl call below, including RunDriverChecks, which reads
    // GL_RENDERER.
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    KGraphicGL::SetScreenSize(width, height);
    KInputDevice::SetFullScreenCoordinates(fullScreen != 0);
    RunDriverChecks();
    glDisable(GL_LIGHTING);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void KWindowGL::ReleaseDisplay()
{
    // Does nothing without a context, so a second call, as from DestroyWindow and then the
    // destructor, changes nothing.
    if (!context)
        return;
    // The textures go with the context: the pictures let theirs go first.
    KGraphicGL::LoseAllTextures();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    context = nullptr;
}

void KWindowGL::RecoverLostDisplay()
{
    // A new context has no textures: rebuild every live picture from its file.
    if (context)
        KGraphicGL::ReloadAll();
}

void KWindowGL::RunDriverChecks()
{
    // Sets the swap interval to the value it already has. A result of 0 shows the driver lets the
    // interval change, and FlipBackBuffer and SetMaxFrameRate only change it when that is so.
    swapControl = SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0 ? 1 : 0;
    textureRectangle = (SDL_GL_ExtensionSupported("GL_ARB_texture_rectangle") ||
                        SDL_GL_ExtensionSupported("GL_EXT_texture_rectangle") ||
                        SDL_GL_ExtensionSupported("GL_NV_texture_rectangle"))
                           ? 1
                           : 0;
    // Drawing done on the processor (Mesa's software rasterisers) is not
    // accelerated.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    // accelerated is 0 when the renderer string names a software rasteriser, else 1.
    accelerated = names_software_rasteriser(reinterpret_cast<const char*>(renderer)) ? 0 : 1;
    driverChecked = 1;
}

void KWindowGL::SetDefaultWorldView()
{
    SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
}

// Example of the row flip: a box with y 250 and h 500 in a drawable 1001 rows high becomes y 1001
// - 250 - 500 = 251, because fit_frame's halving puts the odd row in the bottom bar.
KFrameBox KWindowGL::FrameBox() const
{
    // In GL's own coordinates: rows count from the bottom.
    if (!letterboxed)
        return KFrameBox{0, 0, width, height, 1.0f};
    // glViewport works in drawable pixels, which SDL reports apart from the window size.
    int drawable_width = 0, drawable_height = 0;
    SDL_GL_GetDrawableSize(window, &drawable_width, &drawable_height);
    KFrameBox box = fit_frame(drawable_width, drawable_height, width, height);
    box.y = drawable_height - box.y - box.h;
    return box;
}

// Both matrices are reset on each call, so views never build up. Zoom and rotation act about the
// frame's centre. The shift (x, y) is applied inside the scale, so it is divided by zoom to move
// the picture by x and y screen pixels: with zoom 2, angle 0 and x 10, drawing moves 10 pixels
// right.
void KWindowGL::SetWorldView(float x, float y, float angle, float zoom, bool clear)
{
    if (!context)
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Screen pixels, rows counted from the top like the pictures' rows.
    glOrtho(0.0, width, height, 0.0, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    KFrameBox box = FrameBox();
    glViewport(box.x, box.y, box.w, box.h);
    float cx = width * 0.5f, cy = height * 0.5f;
    glTranslatef(cx, cy, 0.0f);
    // Counterclockwise on the screen, whose rows run down.
    glRotatef(-angle, 0.0f, 0.0f, 1.0f);
    glScalef(zoom, zoom, 1.0f);
    glTranslatef(-cx, -cy, 0.0f);
    // With zoom 0 everything collapses to the centre, and the shift is left out so nothing is
    // divided by zero.
    if (zoom != 0.0f)
        glTranslatef(x / zoom, y / zoom, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DITHER);
    if (clear) {
        // The whole drawable is cleared to black first, then the scissor limits the second clear
        // to the frame's box.
        if (letterboxed) {
            // The bars stay black; the clear colour fills the frame.
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            KFrameBox box = FrameBox();
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x, box.y, box.w, box.h);
        }
        // clearColor holds bytes as 0xAARRGGBB, the layout SetClearColor packs.
        glClearColor(((clearColor >> 16) & 0xFF) / 255.0f, ((clearColor >> 8) & 0xFF) / 255.0f,
                     (clearColor & 0xFF) / 255.0f, ((clearColor >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor is turned off again so later drawing isn't clipped; SetClipRect turns it
        // back on when asked.
        glDisable(GL_SCISSOR_TEST);
    }
}

// The software cursor and the fade go onto the back buffer before the swap, events are handled
// after it, and PaceFrame measures from the time read before the swap.
void KWindowGL::FlipBackBuffer(bool waitWhileInactive, bool resetView)
{
    if (!context)
        return;
    if (softwareCursor)
        KInputDevice::DrawCursor();
    uint32_t now = KTimer::GetMilliseconds();
    // Any rate limit of 0 or more asks for swaps synced to the display when the driver allows it;
    // SetMaxFrameRate turns syncing off for a negative rate.
    if (framePeriod >= 0 && swapControl)
        SDL_GL_SetSwapInterval(1);
    // Covers the frame with black at the fade's alpha. Both matrices are pushed and popped so the
    // game's view survives. The quad uses rows from the bottom, which makes no difference for a
    // full cover.
    if (uint8_t alpha = FadeAlpha(); alpha > 0) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, width, 0.0, height, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(0, 0, 0, alpha);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(static_cast<float>(width), 0.0f);
        glVertex2f(static_cast<float>(width), static_cast<float>(height));
        glVertex2f(0.0f, static_cast<float>(height));
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    SDL_GL_SwapWindow(window);
    if (resetView)
        SetDefaultWorldView();
    ProcessEvents();
    PaceFrame(now);
    if (waitWhileInactive)
        WaitWhileInactive();
}

void KWindowGL::SetMaxFrameRate(int32_t rate)
{
    KWindowSDL::SetMaxFrameRate(rate);
    if (rate < 0 && swapControl && context)
        SDL_GL_SetSwapInterval(0);
}

bool KWindowGL::ToggleFullScreen(bool toFullScreen)
{
    // Switches only when a window exists and the state differs; it returns the state afterwards
    // either way.
    if (window && (fullScreen != 0) != toFullScreen) {
        SwitchFullScreen(toFullScreen);
        KInputDevice::SetFullScreenCoordinates(toFullScreen);
    }
    return fullScreen != 0;
}

// The base class calls this when letterboxing changes; SetWorldView's viewport depends on it.
void KWindowGL::ApplyFramePlacement()
{
    if (context)
        SetDefaultWorldView();
}

bool KWindowGL::ApplyTextureQuality()
{
    return textureRectangle != 0;
}

// This can be asked before any window exists. In that case a hidden 640 x 480 GL window and its
// context are made only to run RunDriverChecks, then destroyed. If either can't be made,
// driverChecked stays 0 and the answer is false.
bool KWindowGL::IsAccelerated()
{
    if (!driverChecked) {
        // Run the checks on a small window of its own.
        if (!videoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            videoStarted = true;
        set_context_attributes(false);
        SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (probe) {
            SDL_GLContext probeContext = SDL_GL_CreateContext(probe);
            if (probeContext) {
                RunDriverChecks();
                SDL_GL_DeleteContext(probeContext);
            }
            SDL_DestroyWindow(probe);
        }
        quitFlag = 0;
    }
    return accelerated != 0;
}

void KWindowGL::SetTextureQuality(bool high)
{
    textureQuality = high ? 1 : 0;
}

void KWindowGL::SaveBackBuffer(const char* path, int32_t format, int32_t outWidth, int32_t outHeight)
{
    // Reads the frame's box from the back buffer as RGBA and reverses the rows, since GL returns
    // the bottom row first. It then hands the pixels to save_frame_pixels with the requested
    // output size.
    if (!context || width < 1 || height < 1)
        return;
    // The frame's pixels on the output: scaled to fit when letterboxed.
    KFrameBox box = FrameBox();
    if (box.w < 1 || box.h < 1)
        return;
    // When letterboxed with no output size given, the saved picture is brought back to the frame's
    // own size, not its scaled one.
    if (letterboxed && (outWidth < 1 || outHeight < 1)) {
        outWidth = width;
        outHeight = height;
    }
    size_t row = static_cast<size_t>(box.w) * 4u;
    std::vector<uint8_t> bottom_up(row * static_cast<size_t>(box.h));
    // Rows are packed without padding, so each row is exactly w * 4 bytes, as the buffers assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(box.x, box.y, box.w, box.h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<uint8_t> top_down(bottom_up.size());
    for (int32_t y = 0; y < box.h; ++y)
        std::memcpy(&top_down[static_cast<size_t>(y) * row], &bottom_up[static_cast<size_t>(box.h - 1 - y) * row], row);
    save_frame_pixels(path, format, top_down.data(), box.w, box.h, outWidth, outHeight);
}

// Takes a rectangle in frame pixels, rows from the top, and turns it into a scissor box in
// drawable pixels, rows from the bottom. Example: height 480, y1 100, y2 200, scale 1 gives bottom
// 280 and height 100. A rectangle that is empty or reversed gets zero width or height and clips
// everything.
void KWindowGL::SetClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!context)
        return;
    KFrameBox box = FrameBox();
    auto scaled = [&](int32_t v) { return static_cast<GLint>(std::lround(v * box.scale)); };
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x + scaled(x1), box.y + scaled(height - y2), x2 > x1 ? scaled(x2 - x1) : 0,
              y2 > y1 ? scaled(y2 - y1) : 0);
}
