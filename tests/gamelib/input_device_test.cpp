/*
 * Tests how keys reach the game, by two paths that must agree: BuildWindowEvents turns one SDL key
 * message into KWindowEvents carrying a virtual key and a key code, while fill_virtual_key_state
 * fills the shared platform::virtual_key_state array from a scancode array, the modifiers and a
 * layout lookup, and KInputDevice::IsKeyDown then reads that array by key code. The same table of
 * key cases drives both paths, so a key seen as pressed is also seen as held. Tests leave the
 * shared key state cleared when they finish, through clear_virtual_keys or Init. The last test
 * checks the software cursor's 16 x 16 image cell by cell.
 */
#include "gamelib/input_device.h"
#include "gamelib/window_event.h"
#include "platform/virtual_keys.h"
#include "tests/support/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KeyTable, TranslateKey)
{
    // TranslateKey maps a virtual key to the game's key code; the first two expectations match the
    // "a" (0x41 to 25) and "print screen" (0x2C to 97) rows of the key table below.
    EXPECT_EQ(KInputDevice::TranslateKey(0x41), 25);
    EXPECT_EQ(KInputDevice::TranslateKey(0x2C), 97);
    EXPECT_EQ(KInputDevice::TranslateKey(0xA2), 9);
    // The generic Shift and Control keys are not in the table.
    EXPECT_EQ(KInputDevice::TranslateKey(0x10), K_KEY_NONE);
    EXPECT_EQ(KInputDevice::TranslateKey(0x11), K_KEY_NONE);
    // A number far out of range and zero both answer K_KEY_NONE.
    EXPECT_EQ(KInputDevice::TranslateKey(9999), K_KEY_NONE);
    EXPECT_EQ(KInputDevice::TranslateKey(0), K_KEY_NONE);
}

// One key as SDL reports it: the layout's symbol, the physical position and
// the modifiers, and what the game must see: the virtual key and key code.
struct KeyCase {
    // Printed with each failed expectation, so a failure names its row.
    const char* name;
    // The symbol the active layout gives the key; rows for other layouts use a bare number where
    // SDL has no named constant.
    SDL_Keycode key;
    SDL_Scancode scancode;
    // SDL's KMOD bits; Num Lock among them decides whether a keypad key is a digit or a navigation
    // key.
    uint16_t modifiers;
    // Checked in both events and, when below 256, as an index into the polled state array.
    uint32_t virtual_key;
    // 100 marks a key with no game code; such rows skip the IsKeyDown check when polled.
    uint32_t key_code;
};

// Rows with this bit have Num Lock on, so their keypad keys give the keypad's own virtual keys.
constexpr uint16_t num_on = KMOD_NUM;

// One table feeds both KeyMapping tests, so the event path and the polling path are held to the
// same answers.
const KeyCase key_cases[] = {
    // A US layout.
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, num_on, 0x25, 0},
    {"up", SDLK_UP, SDL_SCANCODE_UP, 0, 0x26, 1},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0x28, 2},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 0x27, 3},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0x20, 4},
    {"left shift (generic, no code)", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0x10, 100},
    {"right control (generic, no code)", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 0x11, 100},
    {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0x0D, 7},
    {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 0x0D, 7},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, 0x70, 10},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, 0x7B, 21},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 0x08, 22},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, 0x09, 23},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 0x1B, 24},
    {"a", SDLK_a, SDL_SCANCODE_A, 0, 0x41, 25},
    {"shifted z", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, 0x5A, 50},
    {"0", SDLK_0, SDL_SCANCODE_0, 0, 0x30, 51},
    {"9", SDLK_9, SDL_SCANCODE_9, 0, 0x39, 60},
    {"keypad 0, Num Lock on", SDLK_KP_0, SDL_SCANCODE_KP_0, num_on, 0x60, 61},
    {"keypad 8, Num Lock on", SDLK_KP_8, SDL_SCANCODE_KP_8, num_on, 0x68, 69},
    {"keypad 9, Num Lock and Shift", SDLK_KP_9, SDL_SCANCODE_KP_9, num_on | KMOD_LSHIFT, 0x69, 70},
    {"keypad multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, 0x6A, 71},
    {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 0x6B, 72},
    {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, num_on, 0x6D, 73},
    {"keypad point, Num Lock on", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, num_on, 0x6E, 74},
    {"keypad divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, 0x6F, 75},
    {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, 0x12, 77},
    {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, 0x12, 77},
    {"left windows", SDLK_LGUI, SDL_SCANCODE_LGUI, 0, 0x5B, 78},
    {"right windows", SDLK_RGUI, SDL_SCANCODE_RGUI, 0, 0x5C, 79},
    {"num lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0, 0x90, 80},
    {"scroll lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0, 0x91, 81},
    {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 0xBA, 82},
    {"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 0xBB, 83},
    {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 0xBD, 85},
    {"back quote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 0xC0, 88},
    {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 0xDE, 92},
    {"end", SDLK_END, SDL_SCANCODE_END, 0, 0x23, 93},
    {"home", SDLK_HOME, SDL_SCANCODE_HOME, 0, 0x24, 94},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 0x2E, 95},
    {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, 0x2D, 96},
    {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, 0x2C, 97},
    {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 0x21, 98},
    {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, 0x22, 99},
    {"volume up (no code)", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0, 0xAF, 100},
    {"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0, 100},
    // The keypad with Num Lock off gives the keys printed under its digits.
    {"keypad 8, Num Lock off", SDLK_KP_8, SDL_SCANCODE_KP_8, 0, 0x26, 1},
    {"keypad 2, Num Lock off", SDLK_KP_2, SDL_SCANCODE_KP_2, 0, 0x28, 2},
    {"keypad 4, Num Lock off", SDLK_KP_4, SDL_SCANCODE_KP_4, 0, 0x25, 0},
    {"keypad 6, Num Lock off", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_LSHIFT, 0x27, 3},
    {"keypad 7, Num Lock off", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, 0x24, 94},
    {"keypad 1, Num Lock off", SDLK_KP_1, SDL_SCANCODE_KP_1, 0, 0x23, 93},
    {"keypad 9, Num Lock off", SDLK_KP_9, SDL_SCANCODE_KP_9, 0, 0x21, 98},
    {"keypad 3, Num Lock off", SDLK_KP_3, SDL_SCANCODE_KP_3, 0, 0x22, 99},
    {"keypad 0, Num Lock off", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, 0x2D, 96},
    {"keypad point, Num Lock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 0x2E, 95},
    {"keypad 5, Num Lock off", SDLK_KP_5, SDL_SCANCODE_KP_5, 0, 0x0C, 76},
    {"keypad plus, Num Lock off", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 0x6B, 72},
    // A German layout: keys without a US symbol count by their position.
    {"o umlaut", 0xF6, SDL_SCANCODE_SEMICOLON, 0, 0xBA, 82},
    {"a umlaut", 0xE4, SDL_SCANCODE_APOSTROPHE, 0, 0xDE, 92},
    {"u umlaut", 0xFC, SDL_SCANCODE_LEFTBRACKET, 0, 0xDB, 89},
    {"sharp s", 0xDF, SDL_SCANCODE_MINUS, 0, 0xBD, 85},
    {"plus", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 0, 0xDD, 91},
    {"hash", SDLK_HASH, SDL_SCANCODE_NONUSHASH, 0, 0xDC, 90},
    {"circumflex", SDLK_CARET, SDL_SCANCODE_GRAVE, 0, 0xC0, 88},
    {"acute accent", 0xB4, SDL_SCANCODE_EQUALS, 0, 0xBB, 83},
    {"z where US has y", SDLK_z, SDL_SCANCODE_Y, 0, 0x5A, 50},
    // A French layout: letters by their labels, the number row by its digits.
    {"a where US has q", SDLK_a, SDL_SCANCODE_Q, 0, 0x41, 25},
    {"ampersand on 1", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, 0x31, 52},
    {"e acute on 2", 0xE9, SDL_SCANCODE_2, 0, 0x32, 53},
    {"quote on 4", SDLK_QUOTE, SDL_SCANCODE_4, 0, 0x34, 55},
    {"u grave", 0xF9, SDL_SCANCODE_APOSTROPHE, 0, 0xDE, 92},
    {"comma where US has m", SDLK_COMMA, SDL_SCANCODE_M, 0, 0xBC, 84},
    // A Russian layout: Cyrillic letters count as the US letter in place.
    {"ef where US has a", 0x444, SDL_SCANCODE_A, 0, 0x41, 25},
};

SDL_Event key_message(uint32_t type, const KeyCase& c)
{
    // Press and release are built from the same case, differing only in the message type.
    return sdl_events::key(type, c.key, c.scancode, c.modifiers);
}

TEST(KeyMapping, KeyEventsCarryTheVirtualKeyAndKeyCode)
{
    for (const KeyCase& c : key_cases) {
        KWindowEvent out[K_MAX_EVENTS_PER_MESSAGE];
        // A press must give at least one event with the key event first; the release below must
        // give exactly one.
        ASSERT_GE(BuildWindowEvents(key_message(SDL_KEYDOWN, c), 0, 0, out, K_MAX_EVENTS_PER_MESSAGE), 1);
        EXPECT_EQ(out[0].type, K_EVENT_KEYDOWN) << c.name;
        EXPECT_EQ(out[0].virtualKey, c.virtual_key) << c.name;
        EXPECT_EQ(out[0].keyCode, c.key_code) << c.name;
        // The release names the same key.
        ASSERT_EQ(BuildWindowEvents(key_message(SDL_KEYUP, c), 0, 0, out, K_MAX_EVENTS_PER_MESSAGE), 1);
        EXPECT_EQ(out[0].type, K_EVENT_KEYUP) << c.name;
        EXPECT_EQ(out[0].virtualKey, c.virtual_key) << c.name;
        EXPECT_EQ(out[0].keyCode, c.key_code) << c.name;
    }
}

// Holds one key on a keyboard whose layout is given by the case.
const KeyCase* held_case = nullptr;
// Stands in for the keyboard layout: only the held case's scancode has a symbol, every other
// scancode answers SDLK_UNKNOWN.
int32_t layout_of_held_case(int32_t scancode)
{
    return held_case && scancode == held_case->scancode ? held_case->key : SDLK_UNKNOWN;
}

TEST(KeyMapping, HeldKeysArePolledByTheSameMapping)
{
    for (const KeyCase& c : key_cases) {
        // The unknown case has no physical key to mark as held.
        if (c.scancode == SDL_SCANCODE_UNKNOWN)
            continue;
        // A fresh array per case, so exactly one key is down each time.
        uint8_t keys[SDL_NUM_SCANCODES] = {};
        keys[c.scancode] = 1;
        // Set before the call because the lookup is a plain function and reads the case through
        // this global.
        held_case = &c;
        platform::fill_virtual_key_state(keys, SDL_NUM_SCANCODES, c.modifiers, 0, layout_of_held_case,
                                         platform::virtual_key_state);
        // The state array is only indexed below 256, matching async_key_state answering 0 for 256.
        if (c.virtual_key < 256) {
            EXPECT_EQ(platform::virtual_key_state[c.virtual_key], platform::key_held_bit) << c.name;
        }
        // Keys without a code (100) can never be reported held.
        if (c.key_code != 100) {
            EXPECT_TRUE(KInputDevice::IsKeyDown(static_cast<KKeyCode>(c.key_code))) << c.name;
        }
    }
    // Cleared so the lookup answers unknown for anything after this loop.
    held_case = nullptr;
    // Keypad 8 with Num Lock off is Up and not the keypad's 8.
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    keys[SDL_SCANCODE_KP_8] = 1;
    // Every scancode reports the keypad-8 symbol here, with no modifiers, so Num Lock is off.
    platform::fill_virtual_key_state(keys, SDL_NUM_SCANCODES, 0, 0, [](int32_t) -> int32_t { return SDLK_KP_8; },
                                     platform::virtual_key_state);
    // Key code 1 is Up and 69 is keypad 8, as in the table's rows; with Num Lock off only Up is
    // held.
    EXPECT_TRUE(KInputDevice::IsKeyDown(1));
    EXPECT_FALSE(KInputDevice::IsKeyDown(69));
    // Leaves the shared state empty for later tests.
    platform::clear_virtual_keys();
}

TEST(InputDevice, IsKeyDownReadsTheVirtualKeyState)
{
    // Earlier tests may leave bits set in the shared array.
    platform::clear_virtual_keys();
    // Setting the array directly skips the SDL path; IsKeyDown must find these by key code, 5 and
    // 97.
    platform::virtual_key_state[0xA0] = platform::key_held_bit;
    platform::virtual_key_state[0x2C] = platform::key_held_bit;
    EXPECT_TRUE(KInputDevice::IsKeyDown(5));
    EXPECT_TRUE(KInputDevice::IsKeyDown(97));
    EXPECT_FALSE(KInputDevice::IsKeyDown(6));
    // Negative and too-large key codes answer false rather than indexing the array.
    EXPECT_FALSE(KInputDevice::IsKeyDown(-1));
    EXPECT_FALSE(KInputDevice::IsKeyDown(100));   // "none" is never held
    EXPECT_FALSE(KInputDevice::IsKeyDown(12345));
    // async_key_state returns the array entry itself for 0 to 255, and 0 for anything outside.
    EXPECT_EQ(platform::async_key_state(0xA0), platform::key_held_bit);
    EXPECT_EQ(platform::async_key_state(256), 0);
    EXPECT_EQ(platform::async_key_state(-3), 0);
    KInputDevice::Init(nullptr);  // Init clears the keyboard state
    EXPECT_FALSE(KInputDevice::IsKeyDown(5));
}

TEST(SoftwareCursor, ImageIsTheOutlinedArrow)
{
    // Sixteen rows of sixteen pixels, row after row, read at y * 16 + x.
    const uint32_t* image = KInputDevice::GetCursorImage();
    const char* rows[16] = {
        "WW..............", "WBW.............", "WBBW............", "WBBBW...........",
        "WBBBBW..........", "WBBBBBW.........", "WBBBBBBW........", "WBBBBBBBW.......",
        "WBBBBBBBBW......", "WBBBBBBBW.......", "WBBBBBWW........", "WBBBBBW.........",
        "WBBWBW..........", "WBW.WW..........", "WW..............", "................",
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // W cells must be 0xFFFFFFFF, B cells 0xFF000000, and '.' cells zero.
            uint32_t expected = rows[y][x] == 'W' ? 0xFFFFFFFFu : rows[y][x] == 'B' ? 0xFF000000u : 0u;
            EXPECT_EQ(image[y * 16 + x], expected) << x << "," << y;
        }
    }
}

} // namespace
