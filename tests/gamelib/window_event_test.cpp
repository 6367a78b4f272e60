/*
 * Tests BuildWindowEvents, which turns one SDL event into at most a given number of KWindowEvent
 * records and returns how many it wrote. The caller supplies the current pointer position, which
 * is used for events that carry none, and the helper one expects exactly one record. Each record
 * keeps the SDL type in message, and records without a key use keyCode 100. A key press that
 * stands for a control character is followed by a K_EVENT_CHAR record, and typed text gives one
 * record per UTF-16 unit.
 */
#include "gamelib/input_device.h"
#include "gamelib/window_event.h"
#include "tests/support/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A mouse button event at (30, 40) with the given click count.
SDL_Event button_event(uint32_t type, uint8_t button, uint8_t clicks)
{
    return sdl_events::button(type, button, 30, 40, 0, clicks);
}

SDL_Event key_event(uint32_t type, SDL_Keycode key, SDL_Scancode scancode, uint8_t repeat = 0)
{
    SDL_Event e = sdl_events::key(type, key, scancode);
    e.key.repeat = repeat;
    return e;
}

KWindowEvent one(const SDL_Event& e)
{
    KWindowEvent out[K_MAX_EVENTS_PER_MESSAGE];
    // The pointer is passed as (7, 9), unlike any event's own position, so the tests can tell
    // which position a record used.
    int n = BuildWindowEvents(e, 7, 9, out, K_MAX_EVENTS_PER_MESSAGE);
    EXPECT_EQ(n, 1);
    return out[0];
}

TEST(WindowEvents, MouseButtons)
{
    // Left, right and middle map to buttons 1, 2 and 3. An even click count on left or right is a
    // double click and an odd one a plain press; a middle double click and the X1 button give
    // K_EVENT_NONE with button 0.
    struct { uint32_t type; uint8_t button; uint8_t clicks; uint32_t kind; uint32_t lib_button; } cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, K_EVENT_MOUSEDOWN, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, K_EVENT_MOUSEDOWN, 2},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, K_EVENT_MOUSEDOWN, 3},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, K_EVENT_MOUSEUP, 1},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, K_EVENT_MOUSEUP, 2},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, K_EVENT_MOUSEUP, 3},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, K_EVENT_DBLCLICK, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, K_EVENT_DBLCLICK, 2},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, K_EVENT_NONE, 0},  // no middle double click
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, K_EVENT_MOUSEDOWN, 1}, // a third click starts anew
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, K_EVENT_DBLCLICK, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, K_EVENT_NONE, 0},
    };
    for (auto& c : cases) {
        KWindowEvent ev = one(button_event(c.type, c.button, c.clicks));
        EXPECT_EQ(ev.type, c.kind) << int(c.button) << " clicks " << int(c.clicks);
        EXPECT_EQ(ev.button, c.lib_button) << int(c.button);
        EXPECT_EQ(ev.mouseX, 30);
        EXPECT_EQ(ev.mouseY, 40);
        EXPECT_EQ(ev.keyCode, 100u);
        EXPECT_EQ(ev.message, c.type);
        // y goes in the high 16 bits and x in the low ones: (40 << 16) | 30 = 2621470.
        EXPECT_EQ(ev.secondParam, (40 << 16) | 30);
    }
}

TEST(WindowEvents, MotionAndWheel)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 640;
    move.motion.y = 480;
    KWindowEvent ev = one(move);
    EXPECT_EQ(ev.type, K_EVENT_MOUSEMOVE);
    EXPECT_EQ(ev.mouseX, 640);
    EXPECT_EQ(ev.mouseY, 480);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    ev = one(wheel);
    EXPECT_EQ(ev.type, K_EVENT_WHEEL);
    // Each notch is 120, so -2 gives -240; a flipped direction changes the sign, and 1000 notches,
    // 120000, clamp to 32767.
    EXPECT_EQ(ev.wheelDelta, -240);
    EXPECT_EQ(ev.mouseX, 7);  // the pointer position now
    EXPECT_EQ(ev.mouseY, 9);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(one(wheel).wheelDelta, -120);
    wheel.wheel.y = 1000;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    EXPECT_EQ(one(wheel).wheelDelta, 32767);
    // A sideways scroll is not the wheel.
    wheel.wheel.y = 0;
    wheel.wheel.x = 3;
    ev = one(wheel);
    EXPECT_EQ(ev.type, K_EVENT_NONE);
    EXPECT_EQ(ev.wheelDelta, 0);
}

TEST(WindowEvents, Keys)
{
    KWindowEvent ev = one(key_event(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    EXPECT_EQ(ev.type, K_EVENT_KEYDOWN);
    EXPECT_EQ(ev.virtualKey, 0x41u);
    EXPECT_EQ(ev.keyCode, 25u);
    EXPECT_EQ(ev.keyData, SDL_SCANCODE_A);
    EXPECT_EQ(ev.mouseX, 7);

    ev = one(key_event(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5, 1));
    EXPECT_EQ(ev.keyCode, 14u);
    // A repeat sets 0x4000 in keyData, and secondParam puts keyData in its high 16 bits above a
    // repeat count of 1.
    EXPECT_EQ(ev.keyData, SDL_SCANCODE_F5 | 0x4000);  // held down and repeating
    EXPECT_EQ(ev.secondParam, ((SDL_SCANCODE_F5 | 0x4000) << 16) | 1);

    ev = one(key_event(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP));
    EXPECT_EQ(ev.type, K_EVENT_KEYUP);
    EXPECT_EQ(ev.keyCode, 1u);
    EXPECT_EQ(ev.keyData, 0x26);
    // A release sets 0xC000 in the high half instead.
    EXPECT_EQ(ev.secondParam, static_cast<int32_t>(((SDL_SCANCODE_UP | 0xC000u) << 16) | 1u));

    // Shift and Control keys arrive as their generic keys, which have no code.
    for (SDL_Keycode k : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL}) {
        ev = one(key_event(SDL_KEYDOWN, k, SDL_SCANCODE_UNKNOWN));
        EXPECT_EQ(ev.type, K_EVENT_KEYDOWN);
        EXPECT_EQ(ev.keyCode, 100u);
    }
    EXPECT_EQ(one(key_event(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT)).keyCode, 77u);
    ev = one(key_event(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP));
    EXPECT_EQ(ev.type, K_EVENT_KEYDOWN);
    EXPECT_EQ(ev.keyCode, 100u);  // a key outside the table
}

TEST(WindowEvents, ControlKeysTypeTheirCharacterAfterThePress)
{
    // A press with a control meaning types that character: return and keypad enter give 13,
    // backspace 8, tab 9 and escape 27, and Control with a letter gives the letter's place in the
    // alphabet (a 1, c 3, z 26). The letter comes from the key code, not the scancode, so the
    // French layout case still gives 1. A plain letter, a digit with Control, or any press with
    // Alt gives none.
    struct { const char* name; SDL_Keycode key; SDL_Scancode scancode; uint16_t mod; uint16_t character; } cases[] = {
        {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, 13},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, 9},
        {"shift tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, 9},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27},
        {"control a", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, 1},
        {"control z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, 26},
        {"control shift c", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT, 3},
        {"control a on a French layout", SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL, 1},
        // No control character: plain letters come as text, Alt makes a system key.
        {"a", SDLK_a, SDL_SCANCODE_A, 0, 0},
        {"control 1", SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, 0},
        {"alt return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 0},
        {"control alt a", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL | KMOD_LALT, 0},
        {"control", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, 0},
    };
    for (auto& c : cases) {
        SDL_Event press = key_event(SDL_KEYDOWN, c.key, c.scancode);
        press.key.keysym.mod = c.mod;
        KWindowEvent out[K_MAX_EVENTS_PER_MESSAGE];
        int n = BuildWindowEvents(press, 7, 9, out, K_MAX_EVENTS_PER_MESSAGE);
        // Two records when a character follows the press, one otherwise.
        ASSERT_EQ(n, c.character ? 2 : 1) << c.name;
        EXPECT_EQ(out[0].type, K_EVENT_KEYDOWN) << c.name;
        if (!c.character)
            continue;
        EXPECT_EQ(out[1].type, K_EVENT_CHAR) << c.name;
        EXPECT_EQ(out[1].keyData, c.character) << c.name;
        EXPECT_EQ(out[1].keyCode, 100u) << c.name;
        EXPECT_EQ(out[1].virtualKey, 0u) << c.name;
        // The character record has no key code or virtual key but carries the passed pointer
        // position.
        EXPECT_EQ(out[1].mouseX, 7) << c.name;
        // A repeating key types again.
        press.key.repeat = 1;
        ASSERT_EQ(BuildWindowEvents(press, 7, 9, out, K_MAX_EVENTS_PER_MESSAGE), 2) << c.name;
        EXPECT_EQ(out[1].keyData, c.character) << c.name;
        // Releases type nothing; without room for two records the press comes alone.
        press.type = SDL_KEYUP;
        EXPECT_EQ(BuildWindowEvents(press, 7, 9, out, K_MAX_EVENTS_PER_MESSAGE), 1) << c.name;
        press.type = SDL_KEYDOWN;
        // With room for one record, only the press is kept and the character is dropped.
        EXPECT_EQ(BuildWindowEvents(press, 7, 9, out, 1), 1) << c.name;
        EXPECT_EQ(out[0].type, K_EVENT_KEYDOWN) << c.name;
    }
}

TEST(WindowEvents, TypedTextGivesOneCharacterPerUnit)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text holds a 1-byte, a 2-byte and a 4-byte UTF-8 sequence; the last one needs two UTF-16
    // units, the pair checked below, so there are four records.
    std::strcpy(text.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");  // a, e-acute, a face beyond 16 bits
    KWindowEvent out[K_MAX_EVENTS_PER_MESSAGE];
    int n = BuildWindowEvents(text, 1, 2, out, K_MAX_EVENTS_PER_MESSAGE);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0].type, K_EVENT_CHAR);
    EXPECT_EQ(out[0].keyData, 'a');
    EXPECT_EQ(out[1].keyData, 0xE9);
    EXPECT_EQ(out[2].keyData, 0xD83D);
    EXPECT_EQ(out[3].keyData, 0xDE00);
    EXPECT_EQ(out[3].keyCode, 100u);

    // Broken sequences are skipped; the capacity is respected.
    std::strcpy(text.text.text, "\xC3x\xFFy");
    // 0xC3 starts a two-byte sequence but 'x' is no continuation byte, and 0xFF starts none, so
    // both are skipped and only x and y remain.
    n = BuildWindowEvents(text, 1, 2, out, K_MAX_EVENTS_PER_MESSAGE);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[0].keyData, 'x');
    EXPECT_EQ(out[1].keyData, 'y');
    std::strcpy(text.text.text, "abc");
    // A capacity of 2 keeps the first two of three characters, and a capacity of 0 writes nothing.
    EXPECT_EQ(BuildWindowEvents(text, 1, 2, out, 2), 2);
    EXPECT_EQ(BuildWindowEvents(text, 1, 2, out, 0), 0);
}

TEST(WindowEvents, FocusAndOtherMessages)
{
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Focus gained and lost map to activation events. Close and quit map to K_EVENT_NONE, yet
    // still carry the SDL type, key code 100, button 0 and the passed pointer position.
    EXPECT_EQ(one(focus).type, K_EVENT_ACTIVATED);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(one(focus).type, K_EVENT_DEACTIVATED);
    focus.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(one(focus).type, K_EVENT_NONE);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    KWindowEvent ev = one(quit);
    EXPECT_EQ(ev.type, K_EVENT_NONE);
    EXPECT_EQ(ev.message, static_cast<uint32_t>(SDL_QUIT));
    EXPECT_EQ(ev.keyCode, 100u);
    EXPECT_EQ(ev.button, 0u);
    EXPECT_EQ(ev.mouseX, 7);
}

} // namespace
