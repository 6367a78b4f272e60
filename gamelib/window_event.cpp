#include "gamelib/window_event.h"

#include "gamelib/input_device.h"
#include "platform/virtual_keys.h"

#include <SDL.h>

#include <cstring>

namespace {

KWindowEvent blank_event(const SDL_Event& message, int32_t mouseX, int32_t mouseY)
{
    KWindowEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = K_EVENT_NONE;
    event.mouseX = mouseX;
    event.mouseY = mouseY;
    event.message = message.type;
    event.keyCode = static_cast<uint32_t>(K_KEY_NONE);
    return event;
}

int32_t pack_position(int32_t x, int32_t y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// The library's button numbers: 1 left, 2 right, 3 middle.
uint32_t library_button(uint8_t sdl_button)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

// Decodes one UTF-8 sequence at `text`; returns its length (0 at the end,
// 1 for a byte that starts no valid sequence, with `code` set to 0).
int decode_utf8(const unsigned char* text, uint32_t* code)
{
    unsigned char c = text[0];
    if (c == 0)
        return 0;
    *code = 0;
    int length;
    uint32_t value;
    if (c < 0x80) {
        *code = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        value = c & 0x07;
    } else {
        return 1;
    }
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 1;
        value = (value << 6) | (text[i] & 0x3F);
    }
    static constexpr uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 1;
    *code = value;
    return length;
}

// The character a key press types besides the text the layout gives: the
// control characters of Return, Backspace, Tab and Escape, and Control with
// a letter (1 for A to 26 for Z). None (0) while Alt is held, which makes the
// press a system key.
uint16_t control_character(uint32_t virtual_key, uint16_t modifiers)
{
    if (modifiers & KMOD_ALT)
        return 0;
    switch (virtual_key) {
    case 0x0D: return 13;
    case 0x08: return 8;
    case 0x09: return 9;
    case 0x1B: return 27;
    default: break;
    }
    if ((modifiers & KMOD_CTRL) && virtual_key >= 0x41 && virtual_key <= 0x5A)
        return static_cast<uint16_t>(virtual_key - 0x40);
    return 0;
}

} // namespace

int BuildWindowEvents(const SDL_Event& message, int32_t mouseX, int32_t mouseY, KWindowEvent* out, int capacity)
{
    if (!out || capacity < 1)
        return 0;
    KWindowEvent event = blank_event(message, mouseX, mouseY);

    switch (message.type) {
    case SDL_MOUSEMOTION:
        event.type = K_EVENT_MOUSEMOVE;
        event.mouseX = message.motion.x;
        event.mouseY = message.motion.y;
        event.secondParam = pack_position(event.mouseX, event.mouseY);
        break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        event.mouseX = message.button.x;
        event.mouseY = message.button.y;
        event.secondParam = pack_position(event.mouseX, event.mouseY);
        uint32_t button = library_button(message.button.button);
        if (button == 0)
            break;
        if (message.type == SDL_MOUSEBUTTONUP) {
            event.type = K_EVENT_MOUSEUP;
            event.button = button;
        } else if (message.button.clicks >= 2 && message.button.clicks % 2 == 0) {
            // Every second click of a quick series is a double click; the
            // middle button has no double-click event.
            if (button != 3) {
                event.type = K_EVENT_DBLCLICK;
                event.button = button;
            }
        } else {
            event.type = K_EVENT_MOUSEDOWN;
            event.button = button;
        }
        break;
    }

    case SDL_MOUSEWHEEL: {
        // Only the vertical wheel is the wheel; a sideways scroll is no event
        // of ours (and a smooth scroll counts once it adds up to a notch).
        int32_t notches = message.wheel.y;
        if (notches == 0)
            break;
        if (message.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        int32_t delta = notches * 120;
        if (delta > 32767)
            delta = 32767;
        if (delta < -32768)
            delta = -32768;
        event.type = K_EVENT_WHEEL;
        event.wheelDelta = static_cast<int16_t>(delta);
        break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t vk = platform::virtual_key_of(message.key.keysym.sym, message.key.keysym.scancode,
                                               message.key.keysym.mod);
        event.virtualKey = vk;
        event.keyCode = static_cast<uint32_t>(KInputDevice::TranslateKey(vk));
        const uint16_t mod = message.key.keysym.mod;
        event.modifiers = static_cast<uint16_t>(((mod & KMOD_SHIFT) ? K_MOD_SHIFT : 0) |
                                                ((mod & KMOD_CTRL) ? K_MOD_CONTROL : 0) |
                                                ((mod & KMOD_ALT) ? K_MOD_ALT : 0));
        if (message.type == SDL_KEYDOWN) {
            event.type = K_EVENT_KEYDOWN;
            uint16_t data = static_cast<uint16_t>(message.key.keysym.scancode & 0xFF);
            if (message.key.repeat)
                data |= 0x4000;
            event.keyData = data;
            event.secondParam = static_cast<int32_t>((static_cast<uint32_t>(data) << 16) | 1u);
            // The key's control character follows its press as a character
            // record (typed text arrives as text events of its own).
            uint16_t character = control_character(vk, message.key.keysym.mod);
            if (character != 0 && capacity >= 2) {
                out[0] = event;
                out[1] = event;
                out[1].type = K_EVENT_CHAR;
                out[1].keyData = character;
                out[1].virtualKey = 0;
                out[1].keyCode = static_cast<uint32_t>(K_KEY_NONE);
                return 2;
            }
        } else {
            // A release carries the same key data as its press, marked as
            // previously down (bit 14) and released (bit 15).
            event.type = K_EVENT_KEYUP;
            event.keyData = static_cast<uint16_t>(vk);
            uint32_t data = (static_cast<uint32_t>(message.key.keysym.scancode) & 0xFFu) | 0xC000u;
            event.secondParam = static_cast<int32_t>((data << 16) | 1u);
        }
        break;
    }

    case SDL_TEXTINPUT: {
        const unsigned char* text = reinterpret_cast<const unsigned char*>(message.text.text);
        int count = 0;
        size_t at = 0;
        while (at < sizeof message.text.text) {
            uint32_t code = 0;
            int used = decode_utf8(text + at, &code);
            if (used == 0)
                break;
            at += static_cast<size_t>(used);
            if (code == 0)
                continue;
            uint16_t units[2];
            int unit_count = 1;
            if (code >= 0x10000) {
                code -= 0x10000;
                units[0] = static_cast<uint16_t>(0xD800 + (code >> 10));
                units[1] = static_cast<uint16_t>(0xDC00 + (code & 0x3FF));
                unit_count = 2;
            } else {
                units[0] = static_cast<uint16_t>(code);
            }
            for (int u = 0; u < unit_count && count < capacity; ++u) {
                out[count] = event;
                out[count].type = K_EVENT_CHAR;
                out[count].keyData = units[u];
                ++count;
            }
        }
        if (count > 0)
            return count;
        break;
    }

    case SDL_WINDOWEVENT:
        if (message.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            event.type = K_EVENT_ACTIVATED;
        else if (message.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            event.type = K_EVENT_DEACTIVATED;
        break;

    default:
        break;
    }
    out[0] = event;
    return 1;
}
