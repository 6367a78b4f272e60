/*
 * Holds the window state and message handling that the display back-ends share: creating and
 * replacing the SDL window, switching full screen, letterboxing, turning SDL messages into the
 * library's window events, screenshots and frame pacing. Back-ends supply the window flags,
 * display setup and release, lost-display recovery and frame placement through virtual methods;
 * CreateGameWindow calls these as flags, setup, then recovery when replacing. A back-end's flip
 * calls ProcessEvents and PaceFrame once per frame. lastPresent and the screenshot counter are
 * static, shared by every window in the process.
 */
#include "gamelib/window_sdl.h"

#include "gamelib/input_device.h"
#include "gamelib/system_tools.h"
#include "gamelib/timer.h"
#include "gamelib/tinted_pieces.h"
#include "gamelib/window_blend.h"
#include "gamelib/window_event.h"
#include "gamelib/window_icon.h"
#include "platform/posix_tools.h"
#include "platform/stop_signals.h"
#include "platform/virtual_keys.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Time of the last present, used by PaceFrame; ResetProcessState sets it back to 0.
uint32_t KWindowSDL::lastPresent = 0;
int32_t KWindowSDL::screenshotCounter = 0;

namespace {

// The key under which each SDL window holds a pointer to its KWindowSDL. It is cleared before the
// window is destroyed.
const char* const window_data_name = "KWindow";

// Clamps a channel to a byte. NaN and values at or below 0 give 0, and 1 or more gives 255. Values
// between are truncated, so 0.5 gives 127.
uint32_t channel_byte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint32_t>(value * 255.0f);
}

} // namespace

// Matches SDL's dummy and offscreen drivers. HasFocus counts windows on them as focused without
// reading their input-focus flag.
bool video_driver_without_focus()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Resets the process-wide pacing time and screenshot numbering, and turns tinted pieces and window
// blends back on. It touches no window.
void KWindowSDL::ResetProcessState()
{
    lastPresent = 0;
    screenshotCounter = 0;
    use_tinted_pieces(true);
    use_window_blends(true);
}

KWindowSDL::KWindowSDL(bool depthBuffer_) : depthBuffer(depthBuffer_ ? 1 : 0) {}

// Back-end destructors have already run by now. Input is detached before the window goes, and
// video is quit only if this object started it.
KWindowSDL::~KWindowSDL()
{
    KInputDevice::Init(nullptr);
    if (window) {
        SDL_SetWindowData(window, window_data_name, nullptr);
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Packed as 0xAARRGGBB, the layout the back-ends unpack when clearing.
void KWindowSDL::SetClearColor(float r, float g, float b, float a)
{
    clearColor = (channel_byte(a) << 24) | (channel_byte(r) << 16) | (channel_byte(g) << 8) | channel_byte(b);
}

bool KWindowSDL::CreateGameWindow(int32_t width_, int32_t height_, int32_t depth_, bool windowed,
                                  const char* title_)
{
    // Video is started once per object; videoStarted decides whether the destructor quits it.
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        videoStarted = true;
    }
    // A second creation replaces the window: the first one and its display
    // go, and the pictures are rebuilt on the new display.
    bool replacing = window != nullptr;
    if (replacing)
        DestroyWindow();
    // The idle count starts from zero for the new window.
    idleSecondStart = SDL_GetTicks();
    idleSeconds = 0;
    width = static_cast<int16_t>(width_);
    height = static_cast<int16_t>(height_);
    depth = depth_;
    fullScreen = windowed ? 0 : 1;
    // The title is truncated to the buffer and always terminated; a null title becomes empty.
    std::snprintf(title, sizeof title, "%s", title_ ? title_ : "");

    // Letterboxing starts off; EnterFullScreen or a later size change turns it on.
    letterboxed = 0;
    onDesktopSize = 0;
    // The window is made hidden so its icon and full-screen mode are set before it first appears.
    // BackEndWindowFlags runs before creation, and the GL back-end sets its context attributes
    // there.
    uint32_t flags = BackEndWindowFlags() | SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window)
        return false;
    SDL_SetWindowData(window, window_data_name, this);
    SetIcon();
    if (fullScreen)
        EnterFullScreen();
    SDL_ShowWindow(window);
    KInputDevice::Init(this);
    // A window whose display can't be set up (a size the renderer refuses)
    // is no window: it goes, and the caller may try another size.
    if (!SetupDisplay()) {
        DestroyWindow();
        return false;
    }
    KInputDevice::Init(this);
    ApplyScreenSaverRule();
    // Only a replacement recovers, since the pictures' textures went with the old display in
    // DestroyWindow.
    if (replacing)
        RecoverLostDisplay();
    return true;
}

// Wraps the icon's static pixels in a surface without copying them, hands it to the window, then
// frees the surface. If the surface can't be made, the window keeps its default icon.
void KWindowSDL::SetIcon()
{
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(window_icon_pixels()),
                                                           K_WINDOW_ICON_SIZE, K_WINDOW_ICON_SIZE, 32,
                                                           K_WINDOW_ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The cursor picture and the back-end's display go while the window still exists; then the window
// is unhooked and destroyed.
void KWindowSDL::DestroyWindow()
{
    KInputDevice::FreeCursorPicture();
    ReleaseDisplay();
    SDL_SetWindowData(window, window_data_name, nullptr);
    SDL_DestroyWindow(window);
    window = nullptr;
}

// Asks for the display mode nearest the frame's size: RGB565 for depth 16 or below 1, RGB888 for
// any other. It succeeds only when that mode has exactly the frame's size and SDL accepts it.
bool KWindowSDL::ChooseFullScreenMode()
{
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0)
        display = 0;
    SDL_DisplayMode wanted{};
    wanted.format = (depth >= 1 && depth != 16) ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest) || closest.w != width || closest.h != height)
        return false;
    return SDL_SetWindowDisplayMode(window, &closest) == 0;
}

void KWindowSDL::EnterFullScreen()
{
    // A size the display lists becomes the display mode; any other size is
    // drawn scaled to fit the desktop, with black bars where its shape
    // differs, so the frame never sits in a corner of a larger mode.
    bool listed = ChooseFullScreenMode();
    // onDesktopSize marks the desktop-size case, which FollowWindowSize always treats as scaled.
    onDesktopSize = listed ? 0 : 1;
    letterboxed = onDesktopSize;
    SDL_SetWindowFullscreen(window, listed ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The frame is scaled on the desktop size or whenever the window's size differs from the frame's;
// a zero size from SDL counts as unscaled. ApplyFramePlacement runs only when that state flips. A
// 640 x 480 window reported at 800 x 600 turns letterboxing on once, and further sizes that differ
// don't call it again.
void KWindowSDL::FollowWindowSize()
{
    if (!window)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const uint8_t scaled = onDesktopSize || (w > 0 && h > 0 && (w != width || h != height)) ? 1 : 0;
    if (scaled == letterboxed)
        return;
    letterboxed = scaled;
    ApplyFramePlacement();
}

// fullScreen is recorded even without a window. Back in a window, the scaling flags are cleared
// and the window returns to the frame's size, centred.
void KWindowSDL::SwitchFullScreen(bool toFullScreen)
{
    fullScreen = toFullScreen ? 1 : 0;
    if (!window)
        return;
    if (toFullScreen) {
        EnterFullScreen();
    } else {
        letterboxed = 0;
        onDesktopSize = 0;
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Frame placement and the screen-saver rule follow the new state in both directions.
    ApplyFramePlacement();
    ApplyScreenSaverRule();
}

KFrameBox fit_frame(int32_t areaWidth, int32_t areaHeight, int32_t frameWidth, int32_t frameHeight)
{
    KFrameBox box{0, 0, areaWidth, areaHeight, 1.0f};
    if (areaWidth < 1 || areaHeight < 1 || frameWidth < 1 || frameHeight < 1)
        return box;
    double frame_shape = static_cast<double>(frameWidth) / frameHeight;
    double area_shape = static_cast<double>(areaWidth) / areaHeight;
    if (std::fabs(frame_shape - area_shape) < 0.0001) {
        box.scale = static_cast<float>(areaWidth) / static_cast<float>(frameWidth);
    } else if (frame_shape > area_shape) {
        // Wider than the area: bars above and below.
        box.scale = static_cast<float>(areaWidth) / static_cast<float>(frameWidth);
        box.h = static_cast<int32_t>(std::floor(frameHeight * box.scale));
        box.y = (areaHeight - box.h) / 2;
    } else {
        // Narrower: bars left and right.
        box.scale = static_cast<float>(areaHeight) / static_cast<float>(frameHeight);
        box.w = static_cast<int32_t>(std::floor(frameWidth * box.scale));
        box.x = (areaWidth - box.w) / 2;
    }
    return box;
}

// Undoes fit_frame's box on window coordinates: subtract the bar, divide by the scale, round down.
// Example: box x 240, scale 2.25, window x 465 gives frame x 100. Points on a bar map outside the
// frame, for example to negative values.
void KWindowSDL::WindowToFrame(int32_t* x, int32_t* y) const
{
    if (!letterboxed || !window)
        return;
    int window_width = 0, window_height = 0;
    SDL_GetWindowSize(window, &window_width, &window_height);
    KFrameBox box = fit_frame(window_width, window_height, width, height);
    *x = static_cast<int32_t>(std::floor((*x - box.x) / box.scale));
    *y = static_cast<int32_t>(std::floor((*y - box.y) / box.scale));
}

// The screen saver is held off only in full screen.
void KWindowSDL::ApplyScreenSaverRule()
{
    if (fullScreen)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void KWindowSDL::SetParentWindow(KWindowHandle parent)
{
    parentWindow = parent;
}

void KWindowSDL::Terminate()
{
    quitFlag = 1;
}

bool KWindowSDL::HasFocus()
{
    // A minimized window never has focus, even on the dummy or offscreen drivers.
    if (!window)
        return false;
    uint32_t flags = SDL_GetWindowFlags(window);
    if (flags & SDL_WINDOW_MINIMIZED)
        return false;
    if (video_driver_without_focus())
        return true;
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void KWindowSDL::SetTitle(const char* title_)
{
    if (window)
        SDL_SetWindowTitle(window, title_ ? title_ : "");
}

// The window bookkeeping runs before the hook, so a message the hook swallows by returning false
// still marks a lost display, a wanted redraw or a size change.
void KWindowSDL::HandleMessage(const SDL_Event& message)
{
    if (message.type == SDL_RENDER_DEVICE_RESET || message.type == SDL_RENDER_TARGETS_RESET)
        displayLost = 1;
    // Uncovered, shown again or resized: the frame on screen is drawn anew,
    // scaled to the window's new size.
    if (message.type == SDL_WINDOWEVENT)
        redrawWanted = true;
    if (message.type == SDL_WINDOWEVENT && message.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        FollowWindowSize();
    if (hook && !hook(window, &message))
        return;
    // Pointer messages in the frame's pixels when it is scaled to fit.
    SDL_Event mapped = message;
    if (letterboxed) {
        if (mapped.type == SDL_MOUSEMOTION)
            WindowToFrame(&mapped.motion.x, &mapped.motion.y);
        else if (mapped.type == SDL_MOUSEBUTTONDOWN || mapped.type == SDL_MOUSEBUTTONUP)
            WindowToFrame(&mapped.button.x, &mapped.button.y);
    }
    if (mapped.type == SDL_MOUSEBUTTONDOWN || mapped.type == SDL_MOUSEBUTTONUP) {
        // Where the button went down or up, not where the pointer is by the
        // time the game looks.
        int x = mapped.button.x, y = mapped.button.y;
        KInputDevice::FrameToGame(&x, &y);
        platform::note_key_press(message, x, y);
    } else {
        platform::note_key_press(message);
    }
    // 32 records is the most BuildWindowEvents gives for one message.
    KWindowEvent events[K_MAX_EVENTS_PER_MESSAGE];
    int count = BuildWindowEvents(mapped, KInputDevice::GetMouseX(), KInputDevice::GetMouseY(), events,
                                  K_MAX_EVENTS_PER_MESSAGE);
    for (int i = 0; i < count; ++i) {
        KWindowEvent& event = events[i];
        // A callback that returns false takes the record over, and none of the default handling
        // below runs for it.
        if (callback && !callback(&event))
            continue;
        // Default handling.
        if (message.type == SDL_QUIT ||
            (message.type == SDL_WINDOWEVENT && message.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // A quit or close message gives one record. Unless the callback refuses it, that
            // record sets the quit flag.
            quitFlag = 1;
            continue;
        }
        // The idle count resets on wheel turns, key presses, typed characters, pointer moves and
        // left-button presses. Other buttons and releases leave it as it is.
        switch (event.type) {
        case K_EVENT_WHEEL:
            KInputDevice::StoreWheelDelta(event.wheelDelta);
            idleSeconds = 0;
            break;
        case K_EVENT_KEYDOWN:
        case K_EVENT_CHAR:
        case K_EVENT_MOUSEMOVE:
            idleSeconds = 0;
            break;
        case K_EVENT_MOUSEDOWN:
            if (event.button == 1)
                idleSeconds = 0;
            break;
        case K_EVENT_MOUSEUP:
            // Releasing the right button asks for the context menu.
            if (event.button == 2 && callback) {
                KWindowEvent menu = event;
                menu.type = K_EVENT_CONTEXTMENU;
                menu.button = 0;
                // The context-menu record is passed after the release itself, and the callback's
                // answer to it is ignored.
                callback(&menu);
            }
            break;
        default:
            break;
        }
    }
}

// Handles every queued message, then updates the key state once for all of them.
void KWindowSDL::PumpPendingMessages()
{
    SDL_Event message;
    while (SDL_PollEvent(&message))
        HandleMessage(message);
    KInputDevice::UpdateKeyState();
}

void KWindowSDL::WaitForMessage(uint32_t ms)
{
    // Given the event to fill, SDL waits on the display's connection and
    // hands over what woke it; the rest stays queued for the next pump.
    SDL_Event message;
    // SDL takes an int timeout, so larger waits are clamped to INT32_MAX.
    if (SDL_WaitEventTimeout(&message, static_cast<int>(std::min<uint32_t>(ms, INT32_MAX))))
        HandleMessage(message);
    KInputDevice::UpdateKeyState();
}

void KWindowSDL::WaitForEvents(uint32_t ms)
{
    WaitForMessage(ms);
}

// Either keys 5 and 97 held together, or key 21 when the back-end's ScreenshotOnF12 allows it.
bool KWindowSDL::ScreenshotKeysHeld() const
{
    return (KInputDevice::IsKeyDown(5) && KInputDevice::IsKeyDown(97)) ||
           (ScreenshotOnF12() && KInputDevice::IsKeyDown(21));
}

void KWindowSDL::CheckScreenshotKey()
{
    if (!ScreenshotKeysHeld())
        return;
    const bool shift_print = KInputDevice::IsKeyDown(5) && KInputDevice::IsKeyDown(97);
    // Skipped while presentDiscardsFrame is set and frameDrawn is not. The keys are still held, so
    // a later call tries again.
    if (presentDiscardsFrame && !frameDrawn)
        return;
    // Numbering goes on from the first free number, so no screenshot of an
    // earlier run is overwritten.
    std::string path;
    // Example: with screenshot1.tga and screenshot2.tga present, the counter steps 1, 2, 3 and
    // saves screenshot3.tga. The counter stays past the last number used, and at INT32_MAX nothing
    // more is saved.
    do {
        if (screenshotCounter == INT32_MAX)
            return;
        ++screenshotCounter;
        char name[40];
        std::snprintf(name, sizeof name, "screenshot%d.tga", static_cast<int>(screenshotCounter));
        path = KSystemTools::MakeFilePath(name);
    } while (KSystemTools::FileExists(path.c_str()));
    SaveBackBuffer(path.c_str(), 2, 0, 0);
    // Waits for release so that one hold gives one screenshot.
    if (shift_print) {
        KInputDevice::WaitKeyRelease(97);
        KInputDevice::WaitKeyRelease(5);
    } else {
        KInputDevice::WaitKeyRelease(21);
    }
}

void KWindowSDL::ProcessEvents()
{
    CheckScreenshotKey();
    PumpPendingMessages();
    // For back-ends that wait while minimized, this blocks until the window is restored, quit is
    // asked for or a stop signal arrives, then calls KTimer::SkipElapsed.
    if (WaitsWhileMinimized() && window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) {
        while (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) && !quitFlag &&
               platform::stop_signal() == 0)
            WaitForMessage();
        KTimer::SkipElapsed();
    }
    // Recovery runs after the pump, so a reset message from this pump is handled in the same
    // frame, but never once quitting.
    if (displayLost && !quitFlag)
        RecoverLostDisplay();
}

// now is the time read before presenting, and the wait runs only when the last present is at most
// one period back. Example: period 16 and last present at 1000 with the clock at 1005: it sleeps
// 10 ms, then polls until 1016. A period of 0 or -1 never waits, and lastPresent is updated every
// call.
void KWindowSDL::PaceFrame(uint32_t now)
{
    auto period = static_cast<uint32_t>(framePeriod);
    if (framePeriod > 0 && now - lastPresent <= period) {
        // Sleep until about a millisecond before the frame is due, then
        // watch the clock for the rest, so waiting never burns a core.
        for (uint32_t elapsed = KTimer::GetMilliseconds() - lastPresent; elapsed < period;
             elapsed = KTimer::GetMilliseconds() - lastPresent) {
            if (period - elapsed > 1)
                platform::sleep_ms(period - elapsed - 1);
        }
    }
    lastPresent = KTimer::GetMilliseconds();
}

void KWindowSDL::WaitWhileInactive()
{
    // Returns at once when there is no window or it already has focus, so SkipElapsed runs only
    // after a real wait.
    if (!window || HasFocus())
        return;
    while (window && !HasFocus() && !quitFlag && platform::stop_signal() == 0)
        WaitForMessage();
    KTimer::SkipElapsed();
}

// Adds one idle second each time at least 1000 ms have passed since the last count, so a gap of
// 3500 ms still adds only one. HandleMessage resets the count on input.
void KWindowSDL::CountIdleSecond()
{
    uint32_t ticks = SDL_GetTicks();
    if (ticks - idleSecondStart >= 1000) {
        idleSecondStart = ticks;
        ++idleSeconds;
    }
}

uint8_t KWindowSDL::FadeAlpha() const
{
    // An amount of 1 or more, or NaN, means no fade. Below that, the cover grows darker as the
    // amount falls: 0.5 gives alpha 127 and 0 gives 255.
    if (!(fadeAmount < 1.0f))
        return 0;
    float alpha = (1.0f - fadeAmount) * 255.0f;
    if (alpha >= 255.0f)
        return 255;
    return static_cast<uint8_t>(alpha);
}

bool KWindowSDL::IsQuitRequested()
{
    return quitFlag != 0;
}

void KWindowSDL::SetQuitFlag(bool quit)
{
    quitFlag = quit ? 1 : 0;
}

KWindowHandle KWindowSDL::GetWindowHandle()
{
    return window;
}

void KWindowSDL::SetMaxFrameRate(int32_t rate)
{
    // A positive rate becomes a whole-millisecond period, so 60 gives 16. Zero gives period 0,
    // which means no pacing wait. Any negative rate gives -1.
    framePeriod = rate > 0 ? 1000 / rate : (rate == 0 ? 0 : -1);
}

void KWindowSDL::SetFadeAmount(float amount)
{
    // An amount that is no number means no fade.
    if (std::isnan(amount))
        amount = 1.0f;
    // Negative amounts clamp to 0, full black. Amounts above 1 are kept, and FadeAlpha treats them
    // as no fade.
    fadeAmount = amount < 0.0f ? 0.0f : amount;
}

int16_t KWindowSDL::GetWidth()
{
    return width;
}

int16_t KWindowSDL::GetHeight()
{
    return height;
}

void KWindowSDL::Restore()
{
    if (window)
        SDL_RestoreWindow(window);
}

void KWindowSDL::Minimize()
{
    if (window)
        SDL_MinimizeWindow(window);
}

void KWindowSDL::SetSoftwareCursor(bool on)
{
    softwareCursor = on ? 1 : 0;
}

void KWindowSDL::SetWindowProcHook(KWindowProcHook hook_)
{
    hook = hook_;
}

void KWindowSDL::SetEventCallback(KEventCallback callback_)
{
    callback = callback_;
}

void KWindowSDL::EnumerateDisplayModes(KDisplayModeCallback modeCallback)
{
    if (!modeCallback)
        return;
    // Starts video only if nobody has. videoStarted then makes this object quit video later.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        videoStarted = true;
    }
    // One static record is rewritten for each mode, so a callback that keeps a mode must copy it.
    // Returning false stops the listing.
    static KDisplayMode shared;
    // Lists the window's display, or display 0 when there is no window or SDL gives no index.
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0)
        display = 0;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0)
            break;
        shared.width = static_cast<uint32_t>(mode.w);
        shared.height = static_cast<uint32_t>(mode.h);
        // Modes of four bytes per pixel count as 32-bit whatever their padding.
        shared.bitsPerPixel = static_cast<uint32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8u;
        shared.refreshRate = static_cast<uint32_t>(mode.refresh_rate);
        if (!modeCallback(&shared))
            break;
    }
}

void KWindowSDL::SetVisible(bool visible)
{
    // Without a window only createdVisible is recorded.
    if (!window) {
        createdVisible = visible ? 1 : 0;
        return;
    }
    if (visible)
        SDL_ShowWindow(window);
    else
        SDL_HideWindow(window);
}

bool KWindowSDL::IsVisible()
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

bool KWindowSDL::IsFullScreen()
{
    return fullScreen != 0;
}
