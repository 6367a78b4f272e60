/*
 * Answers keyboard, mouse and cursor queries through SDL and the platform key layer. The window,
 * the full-screen coordinates flag, the wheel delta and the lazily made cursor picture live in
 * file-local state. Init must come first: until it stores a window, pointer queries find no
 * handle, take SDL's plain window state without any shift, and IsPointerInWindow reports false.
 * Key codes index k_key_table directly, so the table's order must match the codes. Pointer
 * positions go from SDL's window pixels through WindowToGame and then FrameToGame, and the
 * software cursor is drawn at those same coordinates.
 */
#include "gamelib/input_device.h"

#include "gamelib/factory.h"
#include "gamelib/graphic.h"
#include "gamelib/window.h"
#include "gamelib/window_sdl.h"
#include "platform/posix_tools.h"
#include "platform/stop_signals.h"
#include "platform/virtual_keys.h"

#include <SDL.h>

// Entry i must hold code i, because IsKeyDown indexes the table by code and TranslateKey stops its
// search at the entry whose code is K_KEY_NONE.
const KKeyTableEntry k_key_table[K_KEY_TABLE_SIZE] = {
    {0, 0x25}, {1, 0x26}, {2, 0x28}, {3, 0x27}, {4, 0x20}, {5, 0xA0}, {6, 0xA1}, {7, 0x0D},
    {8, 0xA3}, {9, 0xA2},
    {10, 0x70}, {11, 0x71}, {12, 0x72}, {13, 0x73}, {14, 0x74}, {15, 0x75}, {16, 0x76}, {17, 0x77},
    {18, 0x78}, {19, 0x79}, {20, 0x7A}, {21, 0x7B},
    {22, 0x08}, {23, 0x09}, {24, 0x1B},
    {25, 0x41}, {26, 0x42}, {27, 0x43}, {28, 0x44}, {29, 0x45}, {30, 0x46}, {31, 0x47}, {32, 0x48},
    {33, 0x49}, {34, 0x4A}, {35, 0x4B}, {36, 0x4C}, {37, 0x4D}, {38, 0x4E}, {39, 0x4F}, {40, 0x50},
    {41, 0x51}, {42, 0x52}, {43, 0x53}, {44, 0x54}, {45, 0x55}, {46, 0x56}, {47, 0x57}, {48, 0x58},
    {49, 0x59}, {50, 0x5A},
    {51, 0x30}, {52, 0x31}, {53, 0x32}, {54, 0x33}, {55, 0x34}, {56, 0x35}, {57, 0x36}, {58, 0x37},
    {59, 0x38}, {60, 0x39},
    {61, 0x60}, {62, 0x61}, {63, 0x62}, {64, 0x63}, {65, 0x64}, {66, 0x65}, {67, 0x66}, {68, 0x67},
    {69, 0x68}, {70, 0x69},
    {71, 0x6A}, {72, 0x6B}, {73, 0x6D}, {74, 0x6E}, {75, 0x6F},
    {76, 0x0C}, {77, 0x12}, {78, 0x5B}, {79, 0x5C}, {80, 0x90}, {81, 0x91},
    {82, 0xBA}, {83, 0xBB}, {84, 0xBC}, {85, 0xBD}, {86, 0xBE}, {87, 0xBF}, {88, 0xC0}, {89, 0xDB},
    {90, 0xDC}, {91, 0xDD}, {92, 0xDE},
    {93, 0x23}, {94, 0x24}, {95, 0x2E}, {96, 0x2D}, {97, 0x2C}, {98, 0x21}, {99, 0x22},
    {100, 9999},
};

namespace {

// Null until Init; each use checks it, so calls made before Init behave as if there were no
// window.
KWindow* input_window = nullptr;
bool full_screen_coordinates = false;
// Keeps the last stored delta; reading it with GetWheelDelta does not reset it.
int16_t wheel_delta = 0;
// Made on the first DrawCursor, held here, and deleted by FreeCursorPicture.
KGraphic* cursor_picture = nullptr;

// The arrow: white outline, black body, tip at the top-left pixel.
constexpr const char* cursor_rows[16] = {
    "WW..............", "WBW.............", "WBBW............", "WBBBW...........",
    "WBBBBW..........", "WBBBBBW.........", "WBBBBBBW........", "WBBBBBBBW.......",
    "WBBBBBBBBW......", "WBBBBBBBW.......", "WBBBBBWW........", "WBBBBBW.........",
    "WBBWBW..........", "WBW.WW..........", "WW..............", "................",
};

// Built at compile time from cursor_rows: 'W' gives opaque white, 'B' gives opaque black, and any
// other character gives a fully transparent zero word.
struct cursor_image_t {
    uint32_t pixels[16 * 16];
    constexpr cursor_image_t() : pixels()
    {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                char c = cursor_rows[y][x];
                pixels[y * 16 + x] = c == 'W' ? 0xFFFFFFFFu : c == 'B' ? 0xFF000000u : 0u;
            }
        }
    }
};
constexpr cursor_image_t cursor_image;

} // namespace

void KInputDevice::Init(KWindow* window)
{
    input_window = window;
    platform::clear_virtual_keys();
}

bool KInputDevice::IsKeyDown(KKeyCode code)
{
    // Codes outside 0..99, K_KEY_NONE among them, report the key as up without reading the table.
    if (code < 0 || code >= K_KEY_NONE)
        return false;
    return (platform::async_key_state(static_cast<int32_t>(k_key_table[code].virtualKey)) &
            platform::key_held_bit) != 0;
}

void KInputDevice::WaitKeyRelease(KKeyCode code)
{
    // A stop signal ends the wait: the game is to end, key held or not.
    while (IsKeyDown(code) && platform::stop_signal() == 0) {
        // Each pass drops queued presses, refreshes the key state and checks again before
        // sleeping, so a release seen in the refresh returns without the extra 1 ms wait.
        platform::drop_pending_presses();
        UpdateKeyState();
        if (!IsKeyDown(code))
            break;
        platform::sleep_ms(1);
    }
}

KKeyCode KInputDevice::TranslateKey(uint32_t virtualKey)
{
    for (const KKeyTableEntry& entry : k_key_table) {
        // The K_KEY_NONE entry ends the search, so its virtual key never matches; if two entries
        // share a virtual key, the lower code wins.
        if (entry.code == K_KEY_NONE)
            break;
        if (entry.virtualKey == virtualKey)
            return entry.code;
    }
    return K_KEY_NONE;
}

namespace {

void mouse_position(int* x, int* y)
{
    // With no window, with the pointer over the window, or when video_driver_without_focus holds,
    // SDL's own window-relative state is used.
    KWindowHandle handle = input_window ? input_window->GetWindowHandle() : nullptr;
    if (handle && SDL_GetMouseFocus() != handle && !video_driver_without_focus()) {
        // The pointer is outside the window: its desktop position less the
        // window's (the window's own record stops where the pointer left).
        int gx = 0, gy = 0, wx = 0, wy = 0;
        // Example: the pointer at desktop (500, 300) and the window at (100, 50) give (400, 250)
        // before WindowToGame.
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(handle, &wx, &wy);
        *x = gx - wx;
        *y = gy - wy;
    } else {
        SDL_GetMouseState(x, y);
    }
    // Both branches yield window pixels, so both go through the same mapping to game coordinates.
    KInputDevice::WindowToGame(x, y);
}

} // namespace

void KInputDevice::WindowToGame(int* x, int* y)
{
    // Only an SDL window maps its pixels to the frame; any other window passes the point on
    // unchanged.
    if (auto* sdl_window = dynamic_cast<KWindowSDL*>(input_window))
        sdl_window->WindowToFrame(x, y);
    FrameToGame(x, y);
}

void KInputDevice::FrameToGame(int* x, int* y)
{
    KWindowHandle handle = input_window ? input_window->GetWindowHandle() : nullptr;
    // Example: with the flag set and the window at (100, 50), frame point (10, 20) becomes (110,
    // 70).
    if (full_screen_coordinates && handle) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(handle, &wx, &wy);
        *x += wx;
        *y += wy;
    }
}

int16_t KInputDevice::GetMouseX()
{
    int x = 0, y = 0;
    // Each call samples the pointer anew, so GetMouseX and GetMouseY called in turn may come from
    // different moments.
    mouse_position(&x, &y);
    return static_cast<int16_t>(x);
}

int16_t KInputDevice::GetMouseY()
{
    int x = 0, y = 0;
    mouse_position(&x, &y);
    return static_cast<int16_t>(y);
}

void KInputDevice::GetWindowPointer(int* x, int* y)
{
    // Neither the frame mapping nor the full-screen offset is applied here.
    SDL_GetMouseState(x, y);
}

bool KInputDevice::IsPointerInWindow()
{
    KWindowHandle handle = input_window ? input_window->GetWindowHandle() : nullptr;
    if (!handle)
        return false;
    // Checked before mouse focus, so such drivers report true even when SDL gives the window no
    // mouse focus.
    if (video_driver_without_focus())
        return true;
    if (SDL_GetMouseFocus() != handle)
        return false;
    // Mouse focus alone is not enough: a windowed game also needs keyboard focus.
    return input_window->IsFullScreen() || input_window->HasFocus();
}

bool KInputDevice::IsLeftButtonDown()
{
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
}

bool KInputDevice::IsRightButtonDown()
{
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
}

void KInputDevice::ShowPointer()
{
    SDL_ShowCursor(SDL_ENABLE);
}

void KInputDevice::HidePointer()
{
    SDL_ShowCursor(SDL_DISABLE);
}

void KInputDevice::DrawCursor()
{
    // If creation fails, the pointer stays null and the next call tries again.
    if (!cursor_picture) {
        cursor_picture = KFactory::CreateKGraphic();
        if (!cursor_picture)
            return;
        cursor_picture->MakePictureFromArray(cursor_image.pixels, 16, 16, false);
    }
    // The picture's top-left goes at the pointer, because the arrow's tip is its top-left pixel.
    cursor_picture->BlitAlphaRectAt(0, 0, 16, 16, GetMouseX(), GetMouseY(), false, false);
}

void KInputDevice::FreeCursorPicture()
{
    delete cursor_picture;
    // Nulled so that a later DrawCursor builds a new picture instead of drawing with the deleted
    // one.
    cursor_picture = nullptr;
}

const uint32_t* KInputDevice::GetCursorImage()
{
    return cursor_image.pixels;
}

KGraphic* KInputDevice::GetCursorPicture()
{
    return cursor_picture;
}

void KInputDevice::SetFullScreenCoordinates(bool on)
{
    full_screen_coordinates = on;
}

void KInputDevice::StoreWheelDelta(int16_t delta)
{
    wheel_delta = delta;
}

int16_t KInputDevice::GetWheelDelta()
{
    return wheel_delta;
}

void KInputDevice::UpdateKeyState()
{
    platform::refresh_virtual_keys();
}
