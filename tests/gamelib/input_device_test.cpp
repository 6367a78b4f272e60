#include "gamelib/input_device.h"
#include "platform/virtual_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KeyTable, CodesInOrderWithTheirVirtualKeys)
{
    for (int i = 0; i < K_KEY_TABLE_SIZE; ++i)
        EXPECT_EQ(k_key_table[i].code, i);
    EXPECT_EQ(k_key_table[100].virtualKey, 9999u);
    struct { KKeyCode code; uint32_t vk; } samples[] = {
        {0, 0x25}, {1, 0x26}, {2, 0x28}, {3, 0x27}, {4, 0x20}, {5, 0xA0}, {6, 0xA1}, {7, 0x0D},
        {8, 0xA3}, {9, 0xA2}, {10, 0x70}, {21, 0x7B}, {22, 0x08}, {23, 0x09}, {24, 0x1B}, {25, 0x41},
        {50, 0x5A}, {51, 0x30}, {60, 0x39}, {61, 0x60}, {70, 0x69}, {71, 0x6A}, {72, 0x6B}, {73, 0x6D},
        {74, 0x6E}, {75, 0x6F}, {76, 0x0C}, {77, 0x12}, {78, 0x5B}, {79, 0x5C}, {80, 0x90}, {81, 0x91},
        {82, 0xBA}, {88, 0xC0}, {89, 0xDB}, {92, 0xDE}, {93, 0x23}, {94, 0x24}, {95, 0x2E}, {96, 0x2D},
        {97, 0x2C}, {98, 0x21}, {99, 0x22},
    };
    for (auto& s : samples)
        EXPECT_EQ(k_key_table[s.code].virtualKey, s.vk) << s.code;
}

TEST(KeyTable, TranslateKey)
{
    EXPECT_EQ(KInputDevice::TranslateKey(0x41), 25);
    EXPECT_EQ(KInputDevice::TranslateKey(0x2C), 97);
    EXPECT_EQ(KInputDevice::TranslateKey(0xA2), 9);
    // The generic Shift and Control keys are not in the table.
    EXPECT_EQ(KInputDevice::TranslateKey(0x10), K_KEY_NONE);
    EXPECT_EQ(KInputDevice::TranslateKey(0x11), K_KEY_NONE);
    EXPECT_EQ(KInputDevice::TranslateKey(9999), K_KEY_NONE);
    EXPECT_EQ(KInputDevice::TranslateKey(0), K_KEY_NONE);
}

TEST(VirtualKeys, SdlKeyCodesMapToVirtualKeys)
{
    struct { SDL_Keycode key; uint32_t vk; } cases[] = {
        {SDLK_a, 0x41}, {SDLK_z, 0x5A}, {SDLK_0, 0x30}, {SDLK_9, 0x39}, {SDLK_LEFT, 0x25},
        {SDLK_UP, 0x26}, {SDLK_RIGHT, 0x27}, {SDLK_DOWN, 0x28}, {SDLK_SPACE, 0x20}, {SDLK_RETURN, 0x0D},
        {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B}, {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},
        {SDLK_F1, 0x70}, {SDLK_F12, 0x7B}, {SDLK_KP_0, 0x60}, {SDLK_KP_9, 0x69}, {SDLK_KP_MULTIPLY, 0x6A},
        {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},
        {SDLK_LSHIFT, 0x10}, {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11}, {SDLK_RCTRL, 0x11},
        {SDLK_LALT, 0x12}, {SDLK_RALT, 0x12}, {SDLK_LGUI, 0x5B}, {SDLK_RGUI, 0x5C},
        {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91}, {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},
        {SDLK_COMMA, 0xBC}, {SDLK_MINUS, 0xBD}, {SDLK_PERIOD, 0xBE}, {SDLK_SLASH, 0xBF},
        {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE}, {SDLK_END, 0x23}, {SDLK_HOME, 0x24},
        {SDLK_DELETE, 0x2E}, {SDLK_INSERT, 0x2D}, {SDLK_PRINTSCREEN, 0x2C}, {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22}, {SDLK_CLEAR, 0x0C}, {SDLK_UNKNOWN, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::virtual_key_of_keycode(c.key), c.vk) << SDL_GetKeyName(c.key);
}

// A layout where the key in the 'Q' position types 'a' (as on AZERTY).
int32_t azerty_like(int32_t scancode)
{
    if (scancode == SDL_SCANCODE_Q)
        return SDLK_a;
    if (scancode == SDL_SCANCODE_LSHIFT)
        return SDLK_LSHIFT;
    if (scancode == SDL_SCANCODE_RCTRL)
        return SDLK_RCTRL;
    if (scancode == SDL_SCANCODE_LALT)
        return SDLK_LALT;
    return SDLK_UNKNOWN;
}

TEST(VirtualKeys, StateIsFilledFromKeysAndButtons)
{
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    keys[SDL_SCANCODE_Q] = 1;
    keys[SDL_SCANCODE_LSHIFT] = 1;
    keys[SDL_SCANCODE_RCTRL] = 1;
    keys[SDL_SCANCODE_LALT] = 1;
    uint16_t state[256];
    std::memset(state, 0xFF, sizeof state);
    platform::fill_virtual_key_state(keys, SDL_NUM_SCANCODES, SDL_BUTTON(SDL_BUTTON_LEFT), azerty_like, state);
    EXPECT_EQ(state[0x41], platform::key_held_bit);  // the key labelled A
    EXPECT_EQ(state[0x51], 0);                       // not Q
    EXPECT_EQ(state[0x10], platform::key_held_bit);
    EXPECT_EQ(state[0xA0], platform::key_held_bit);
    EXPECT_EQ(state[0xA1], 0);
    EXPECT_EQ(state[0x11], platform::key_held_bit);
    EXPECT_EQ(state[0xA3], platform::key_held_bit);
    EXPECT_EQ(state[0x12], platform::key_held_bit);
    EXPECT_EQ(state[0xA4], platform::key_held_bit);
    EXPECT_EQ(state[0x01], platform::key_held_bit);
    EXPECT_EQ(state[0x02], 0);
    int held = 0;
    for (uint16_t s : state)
        held += s != 0;
    EXPECT_EQ(held, 8);
}

TEST(InputDevice, IsKeyDownReadsTheVirtualKeyState)
{
    platform::clear_virtual_keys();
    platform::virtual_key_state[0xA0] = platform::key_held_bit;
    platform::virtual_key_state[0x2C] = platform::key_held_bit;
    EXPECT_TRUE(KInputDevice::IsKeyDown(5));
    EXPECT_TRUE(KInputDevice::IsKeyDown(97));
    EXPECT_FALSE(KInputDevice::IsKeyDown(6));
    EXPECT_FALSE(KInputDevice::IsKeyDown(-1));
    EXPECT_FALSE(KInputDevice::IsKeyDown(100));   // "none" is never held
    EXPECT_FALSE(KInputDevice::IsKeyDown(12345));
    EXPECT_EQ(platform::async_key_state(0xA0), platform::key_held_bit);
    EXPECT_EQ(platform::async_key_state(256), 0);
    EXPECT_EQ(platform::async_key_state(-3), 0);
    KInputDevice::Init(nullptr);  // Init clears the keyboard state
    EXPECT_FALSE(KInputDevice::IsKeyDown(5));
}

TEST(SoftwareCursor, ImageIsTheOutlinedArrow)
{
    const uint32_t* image = KInputDevice::GetCursorImage();
    const char* rows[16] = {
        "WW..............", "WBW.............", "WBBW............", "WBBBW...........",
        "WBBBBW..........", "WBBBBBW.........", "WBBBBBBW........", "WBBBBBBBW.......",
        "WBBBBBBBBW......", "WBBBBBBBW.......", "WBBBBBWW........", "WBBBBBW.........",
        "WBBWBW..........", "WBW.WW..........", "WW..............", "................",
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint32_t expected = rows[y][x] == 'W' ? 0xFFFFFFFFu : rows[y][x] == 'B' ? 0xFF000000u : 0u;
            EXPECT_EQ(image[y * 16 + x], expected) << x << "," << y;
        }
    }
}

} // namespace
