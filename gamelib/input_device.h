// Input devices: the library's key codes and their virtual keys, key-state
// polling, the mouse position in window coordinates, the mouse buttons,
// showing and hiding the system pointer, and the library's own software
// cursor drawn by FlipBackBuffer when it is switched on.
#pragma once

#include <cstdint>

class KGraphic;
class KWindow;

// Key codes 0..99 name keys; 100 means none.
using KKeyCode = int32_t;
constexpr KKeyCode K_KEY_NONE = 100;

struct KKeyTableEntry {
    KKeyCode code;
    uint32_t virtualKey;
};

// The key codes and their virtual keys in code order, ending with {100, 9999}.
constexpr int K_KEY_TABLE_SIZE = 101;
extern const KKeyTableEntry k_key_table[K_KEY_TABLE_SIZE];

class KInputDevice {
public:
    // Remembers the window and clears the keyboard state (all keys up).
    static void Init(KWindow* window);

    // True while the code's key is held (as of the last refresh of the keys).
    static bool IsKeyDown(KKeyCode code);

    // Returns once the key is no longer held, pumping window events 1 ms
    // apart; presses that come meanwhile are dropped, releases are kept for
    // the next ProcessEvents.
    static void WaitKeyRelease(KKeyCode code);

    // The code of the first table entry with that virtual key; 100 when none.
    static KKeyCode TranslateKey(uint32_t virtualKey);

    // A point in the window's own pixels (as SDL reports the pointer) in
    // the coordinates GetMouseX and GetMouseY give.
    static void WindowToGame(int* x, int* y);
    // A point already in the frame's pixels (as pointer messages carry it
    // once mapped) in the coordinates GetMouseX and GetMouseY give.
    static void FrameToGame(int* x, int* y);

    // The pointer position in the window's coordinates (screen coordinates
    // while the full-screen coordinates flag is set), as 16-bit values.
    static int16_t GetMouseX();
    static int16_t GetMouseY();
    // The pointer's own position in the window's pixels, before the frame's
    // scaling (the same spot whatever frame size is drawn).
    static void GetWindowPointer(int* x, int* y);
    // The pointer is over the window, and the window has the keyboard (a
    // full-screen window always does). Windows of the video drivers that show
    // nothing (dummy, offscreen) count as having the pointer.
    static bool IsPointerInWindow();

    static bool IsLeftButtonDown();
    static bool IsRightButtonDown();

    static void ShowPointer();
    static void HidePointer();

    // Draws the software cursor at the pointer, making its picture first when
    // it has none.
    static void DrawCursor();
    static void FreeCursorPicture();

    // The library's cursor image: 16 x 16 pixels, red in the low byte.
    static const uint32_t* GetCursorImage();
    // The cursor picture; null until the first DrawCursor.
    static KGraphic* GetCursorPicture();

    // While set, mouse positions are screen positions.
    static void SetFullScreenCoordinates(bool on);

    // The last wheel movement the window reported (120 per notch).
    static void StoreWheelDelta(int16_t delta);
    static int16_t GetWheelDelta();

    // Refills the key state from the keyboard and mouse (once per frame,
    // after the window's events were pumped).
    static void UpdateKeyState();
};
