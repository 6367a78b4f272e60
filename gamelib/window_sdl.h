// The part of a window that both display back-ends share: the window's
// fields, creation of the SDL window, the event pump and the window
// procedure, focus, frame pacing, waiting while minimised or in the
// background, the quit request and the screenshot key. The back-ends add how
// the display is set up, cleared, presented and faded.
#pragma once

#include "gamelib/window.h"

#include <cstdint>

class KWindowSDL : public KWindow {
public:
    explicit KWindowSDL(bool depthBuffer);
    ~KWindowSDL() override;

    void SetClearColor(float r, float g, float b, float a) override;
    bool CreateGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed, const char* title) override;
    void SetParentWindow(KWindowHandle parent) override;
    void Terminate() override;
    bool HasFocus() override;
    void SetTitle(const char* title) override;
    void ProcessEvents() override;
    void WaitForEvents(uint32_t ms) override;
    bool IsQuitRequested() override;
    void SetQuitFlag(bool quit) override;
    KWindowHandle GetWindowHandle() override;
    void SetMaxFrameRate(int32_t rate) override;
    void SetFadeAmount(float amount) override;
    int16_t GetWidth() override;
    int16_t GetHeight() override;
    void Restore() override;
    void Minimize() override;
    void SetSoftwareCursor(bool on) override;
    void SetWindowProcHook(KWindowProcHook hook) override;
    void SetEventCallback(KEventCallback callback) override;
    void EnumerateDisplayModes(KDisplayModeCallback callback) override;
    void SetVisible(bool visible) override;
    bool IsVisible() override;
    bool IsFullScreen() override;

    // The window procedure: hook, event records, callback, default handling.
    void HandleMessage(const SDL_Event& message);

    // True while the frame is drawn scaled to fit a window of another size:
    // a full-screen desktop of another size (the display lists no mode of
    // the frame's size), or a window given another size from outside (a
    // tiling window manager).
    bool IsLetterboxed() const { return letterboxed != 0; }
    // Turns a point in the window into the frame's pixels (outside the frame
    // in the bars around it).
    void WindowToFrame(int32_t* x, int32_t* y) const;

    // The packed clear colour (ARGB).
    uint32_t GetClearColor() const { return clearColor; }
    // Seconds of full-screen play without input.
    uint32_t GetIdleSeconds() const { return idleSeconds; }

    // Puts the process-wide window state (time of the last present,
    // screenshot counter, the software renderer's fast draws switched on)
    // back to its start.
    static void ResetProcessState();

protected:
    // SDL window flags the back-end needs besides the shared ones.
    virtual uint32_t BackEndWindowFlags() const = 0;
    // Sets up the display on the new window; false when it can't.
    virtual bool SetupDisplay() = 0;
    // Releases the display objects (before the window goes).
    virtual void ReleaseDisplay() = 0;
    // Rebuilds a lost display and its pictures (ProcessEvents step 5).
    virtual void RecoverLostDisplay() {}
    // Whether the screenshot key also answers to F12 alone.
    virtual bool ScreenshotOnF12() const { return false; }
    // Whether ProcessEvents waits while the window is minimised.
    virtual bool WaitsWhileMinimized() const { return true; }

    // Gives the window the program's icon.
    void SetIcon();
    // Releases the display and destroys the window (which must exist).
    void DestroyWindow();
    // Pumps every pending message through the window procedure and refreshes
    // the key state.
    void PumpPendingMessages();
    // Blocks (`ms` at most) for one message and handles it.
    void WaitForMessage(uint32_t ms = 100);
    // Waits until a whole frame period has passed since the last present
    // (`now` is the clock read just before the present): sleeps until about
    // a millisecond before, then watches the clock.
    void PaceFrame(uint32_t now);
    // Waits in the background until the window has the focus again (or the
    // quit request), then skips the time spent waiting.
    void WaitWhileInactive();
    // Counts idle seconds in full screen (FlipBackBuffer step 4).
    void CountIdleSecond();
    // Screen saver off in full screen, on (as the desktop wants) in a window.
    void ApplyScreenSaverRule();
    // Switches the window in place between full screen and a window.
    void SwitchFullScreen(bool toFullScreen);
    // Sets the display mode of width x height (closest depth and refresh)
    // when the display lists that size; false when it doesn't.
    bool ChooseFullScreenMode();
    // Full screen in the listed mode, else scaled to fit the desktop.
    void EnterFullScreen();
    // Scales the frame to fit the window whenever the window is not the
    // frame's size, and no more once it is again.
    void FollowWindowSize();
    // Makes the display follow the letterbox flag (scaling the frame to fit
    // the window, or not).
    virtual void ApplyFramePlacement() {}
    // Takes the screenshot when its keys are held (ProcessEvents step 1).
    // A back-end whose back buffer holds nothing once presented takes it only
    // while a whole frame is drawn and not yet presented; until then the keys
    // stay held and the next frame is taken.
    void CheckScreenshotKey();
    bool ScreenshotKeysHeld() const;
    bool presentDiscardsFrame = false;
    // A window message came (uncovered, resized, shown): the next frame is
    // drawn even when it is the same as the last.
    bool redrawWanted = true;
    bool frameDrawn = false;
    // Fade alpha 0..255 for the current fade amount (0: no fade).
    uint8_t FadeAlpha() const;

    // Fields shared by the back-ends.
    uint8_t createdVisible = 1;
    uint32_t idleSeconds = 0;
    uint32_t idleSecondStart = 0;
    uint8_t softwareCursor = 0;
    char title[257] = {};
    KWindowHandle parentWindow = nullptr;
    KWindowHandle window = nullptr;
    uint32_t clearColor = 0;
    KWindowProcHook hook = nullptr;
    KEventCallback callback = nullptr;
    int32_t framePeriod = 0;
    uint8_t depthBuffer = 0;
    float fadeAmount = 1.0f;
    uint8_t fullScreen = 0;
    int16_t width = 0;
    int16_t height = 0;
    int32_t depth = 0;
    uint8_t quitFlag = 0;
    // Set while the frame is scaled to fit the window.
    uint8_t letterboxed = 0;
    // Set while in full screen on the desktop (no listed mode of the size).
    uint8_t onDesktopSize = 0;
    // Set when the display reports that it lost its contents.
    uint8_t displayLost = 0;
    bool videoStarted = false;

    // Process-wide: the time of the last present and the screenshot counter.
    static uint32_t lastPresent;
    static int32_t screenshotCounter;
};

// Where a frame of frameWidth x frameHeight lies when scaled to fit an area,
// keeping its shape, centred: its top-left corner, size and scale.
struct KFrameBox {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
    float scale;
};
KFrameBox fit_frame(int32_t areaWidth, int32_t areaHeight, int32_t frameWidth, int32_t frameHeight);

// True under the video drivers that never give a window the focus (dummy,
// offscreen): such a window counts as focused.
bool video_driver_without_focus();
