// The game's one window: the abstract interface every display back-end
// implements, the event record handed to the game's callback, and the
// callback types. The operations keep this order in every back-end.
#pragma once

#include <cstdint>

struct SDL_Window;
union SDL_Event;

// The platform's window handle.
using KWindowHandle = SDL_Window*;

// Event kinds (KWindowEvent::type).
constexpr uint32_t K_EVENT_NONE = 0;
constexpr uint32_t K_EVENT_MOUSEMOVE = 1;
constexpr uint32_t K_EVENT_MOUSEUP = 2;
constexpr uint32_t K_EVENT_MOUSEDOWN = 3;
constexpr uint32_t K_EVENT_CHAR = 5;
constexpr uint32_t K_EVENT_KEYDOWN = 6;
constexpr uint32_t K_EVENT_KEYUP = 7;
constexpr uint32_t K_EVENT_DBLCLICK = 8;
constexpr uint32_t K_EVENT_WHEEL = 11;
constexpr uint32_t K_EVENT_CONTEXTMENU = 12;
constexpr uint32_t K_EVENT_ACTIVATED = 13;
constexpr uint32_t K_EVENT_DEACTIVATED = 14;
constexpr uint32_t K_EVENT_MONITORPOWER = 15;

// One record per platform message, filled afresh each time.
struct KWindowEvent {
    uint32_t type;         // event kind above; 0 when the message is none of them
    int32_t mouseX;        // pointer position in window coordinates at the message
    int32_t mouseY;
    uint32_t button;       // 1 left, 2 right, 3 middle; 0 otherwise
    int16_t wheelDelta;    // 120 per notch, positive away from the user
    uint16_t keyData;      // key down: scan code (bit 14: repeat); key up: virtual key; character: one UTF-16 unit
    uint32_t virtualKey;   // key down and key up: the virtual key
    uint32_t message;      // the platform message number (the SDL event type)
    uint32_t keyCode;      // KKeyCode of the virtual key; 100 when not a key message or not in the table
    int32_t secondParam;   // mouse: y << 16 | x; key down and up: key data << 16 | repeat count; else 0
    uint16_t modifiers;    // key down and up: K_MOD_* bits held at that press or release; else 0
};

// Modifier bits of a key event.
constexpr uint16_t K_MOD_SHIFT = 1;
constexpr uint16_t K_MOD_CONTROL = 2;
constexpr uint16_t K_MOD_ALT = 4;

// Returns false to swallow the event (no default handling).
using KEventCallback = bool (*)(KWindowEvent* event);
// Called for every platform message before its event is built; false swallows it.
using KWindowProcHook = bool (*)(KWindowHandle window, const SDL_Event* message);

// One display mode, shared by every call of a mode callback.
struct KDisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;
    uint32_t refreshRate;
};
// Returns false to stop the listing.
using KDisplayModeCallback = bool (*)(KDisplayMode* mode);

class KWindow {
public:
    virtual void SetDefaultWorldView() = 0;
    virtual void SetWorldView(float x, float y, float angle, float zoom, bool clear) = 0;
    virtual void SetClearColor(float r, float g, float b, float a) = 0;
    virtual ~KWindow() = default;
    virtual bool CreateGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed, const char* title) = 0;
    virtual void SetParentWindow(KWindowHandle parent) = 0;
    virtual void Terminate() = 0;
    virtual bool ToggleFullScreen(bool fullScreen) = 0;
    virtual bool HasFocus() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void FlipBackBuffer(bool waitWhileInactive, bool resetView) = 0;
    virtual void ProcessEvents() = 0;
    virtual bool IsQuitRequested() = 0;
    virtual void SetQuitFlag(bool quit) = 0;
    virtual KWindowHandle GetWindowHandle() = 0;
    virtual void SetMaxFrameRate(int32_t rate) = 0;
    virtual bool ApplyTextureQuality() = 0;
    virtual bool IsAccelerated() = 0;
    virtual void SetTextureQuality(bool high) = 0;
    virtual void SetFadeAmount(float amount) = 0;
    virtual int16_t GetWidth() = 0;
    virtual int16_t GetHeight() = 0;
    virtual void Restore() = 0;
    virtual void Minimize() = 0;
    virtual void SetSoftwareCursor(bool on) = 0;
    virtual void SaveBackBuffer(const char* path, int32_t format, int32_t width, int32_t height) = 0;
    virtual void SetClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void SetWindowProcHook(KWindowProcHook hook) = 0;
    virtual void SetEventCallback(KEventCallback callback) = 0;
    virtual void EnumerateDisplayModes(KDisplayModeCallback callback) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    virtual bool IsFullScreen() = 0;
    // A kept layer: what is drawn first on a cleared frame (the ground of the
    // world) is kept from one frame to the next and shown again, instead of
    // drawn again, while its draws are the very draws of the last time. The
    // caller draws the layer once with BeginKeptLayer true, when its draws
    // are only noted; when KeptLayerUnchanged then says the kept layer was
    // shown, it is done, else it draws the layer again (onto the frame) and
    // calls EndKeptLayer, which keeps it. BeginKeptLayer false:
    // the layer is drawn once, as any other draws (the back-ends that keep
    // no layer, or something was drawn on the frame already).
    virtual bool BeginKeptLayer() { return false; }
    virtual bool KeptLayerUnchanged() { return false; }
    virtual void EndKeptLayer() {}
    // A frame the same as the one on screen is neither drawn nor presented.
    // The caller begins every frame with BeginFrameTest; when it gives true
    // (the frame on screen has stood still), the frame's draws are only
    // noted, and FrameUnchanged then says whether they are the very draws of
    // the frame on screen: FlipBackBuffer then presents nothing. When it
    // gives false, the caller draws the frame again, for real. Back-ends that
    // test nothing give false to both: every frame is drawn once.
    virtual bool BeginFrameTest() { return false; }
    virtual bool FrameUnchanged() { return false; }
    // Waits up to `ms` for a window message, and handles one that comes as
    // ProcessEvents handles it: an idle game sleeps without being slow to
    // answer the player.
    virtual void WaitForEvents(uint32_t ms) = 0;
};
