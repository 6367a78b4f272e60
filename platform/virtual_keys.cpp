/*
 * Turns SDL keyboard and mouse input into a 256-entry table of virtual keys, plus a queue of mouse
 * button changes for each button. While events are pumped, note_key_press marks each key or button
 * pressed and queues every button change with its position and a running serial.
 * refresh_virtual_keys then rebuilds the held bits from SDL's live state and adds a pressed bit
 * for everything noted since forget_key_presses last ran. Serials let a caller take a mark with
 * button_changes_noted and later drop the presses that came after it. drop_pending_presses throws
 * away presses still waiting in SDL's own queue.
 */
#include "platform/virtual_keys.h"

#include "platform/posix_tools.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

// Each entry has key_held_bit while the key is down and key_pressed_bit when it went down since
// the last forget_key_presses; refresh_virtual_keys rewrites the whole table.
uint16_t virtual_key_state[256];

namespace {

// Keys and buttons that went down since the state was last read.
uint8_t pressed_since_read[256];
// Whether serial a came before serial b (serials wrap round).
bool noted_before(uint32_t a, uint32_t b)
{
    // The signed difference copes with wrap-round: a = 0xFFFFFFFF, b = 1 gives 0xFFFFFFFE, which
    // is -2 as int32_t, so a counts as before b.
    return static_cast<int32_t>(a - b) < 0;
}

// The mouse buttons' changes not yet taken, oldest first, by virtual key
// (1..6). A queue that is full gives way from its oldest end.
struct change_queue {
    static constexpr int capacity = 32;
    button_change changes[capacity];
    // Entries live at (first + i) % capacity for i below count; first is the oldest.
    int first = 0, count = 0;

    void push(const button_change& c)
    {
        // Full queue: with first = 5 and count = 32 the oldest slot is freed (first 6, count 31),
        // and the new change lands at (6 + 31) % 32 = 5, the slot just freed.
        if (count == capacity) {
            first = (first + 1) % capacity;
            --count;
        }
        changes[(first + count) % capacity] = c;
        ++count;
    }
    void pop()
    {
        // Popping an empty queue does nothing.
        if (count == 0)
            return;
        first = (first + 1) % capacity;
        --count;
    }
    // Keeps the releases, and unless `all` the presses noted before serial
    // `since`, in their order; with `keep_let_go`, also the presses whose
    // release is queued after them.
    void drop_presses(bool all, uint32_t since, bool keep_let_go = false)
    {
        // The survivors are gathered in order and copied back from index 0, so the ring starts at
        // slot 0 again.
        button_change kept[capacity];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const button_change& c = changes[(first + i) % capacity];
            bool let_go = false;
            // Any later release in the same queue counts, not only the next change.
            for (int j = i + 1; keep_let_go && j < count && !let_go; ++j)
                let_go = !changes[(first + j) % capacity].down;
            // Example: [down 10, up 11, down 12] with since = 10 and keep_let_go keeps down 10
            // (its release follows) and up 11, and drops down 12; without keep_let_go down 10 goes
            // too, since 10 is not before 10.
            if (!c.down || (!all && noted_before(c.serial, since)) || let_go)
                kept[n++] = c;
        }
        std::copy(kept, kept + n, changes);
        first = 0;
        count = n;
    }
};
// One queue per virtual key number; only the mouse button keys are filled.
change_queue button_queues[8];
// The serial of the next change noted.
uint32_t next_serial = 0;

change_queue* queue_of(uint32_t virtual_key)
{
    // Keys beyond the array give nullptr, which the readers take as an empty queue.
    return virtual_key < sizeof button_queues / sizeof button_queues[0] ? &button_queues[virtual_key] : nullptr;
}

int button_virtual_key(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return vk_lbutton;
    case SDL_BUTTON_RIGHT: return vk_rbutton;
    case SDL_BUTTON_MIDDLE: return vk_mbutton;
    case SDL_BUTTON_X1: return vk_xbutton1;
    case SDL_BUTTON_X2: return vk_xbutton2;
    // Any other button number gives 0, which note_key_press ignores.
    default: return 0;
    }
}

struct key_pair {
    SDL_Keycode keycode;
    uint32_t virtual_key;
};

// Keys whose SDL code is not a printable character.
constexpr key_pair special_keys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09}, {SDLK_CLEAR, 0x0C}, {SDLK_KP_CLEAR, 0x0C},
    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_RETURN2, 0x0D},
    {SDLK_LSHIFT, vk_shift}, {SDLK_RSHIFT, vk_shift}, {SDLK_LCTRL, vk_control}, {SDLK_RCTRL, vk_control},
    {SDLK_LALT, vk_menu}, {SDLK_RALT, vk_menu}, {SDLK_PAUSE, 0x13}, {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23}, {SDLK_HOME, 0x24}, {SDLK_LEFT, 0x25}, {SDLK_UP, 0x26}, {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28}, {SDLK_SELECT, 0x29}, {SDLK_EXECUTE, 0x2B}, {SDLK_PRINTSCREEN, vk_snapshot},
    {SDLK_INSERT, 0x2D}, {SDLK_DELETE, 0x2E}, {SDLK_HELP, 0x2F},
    {SDLK_LGUI, 0x5B}, {SDLK_RGUI, 0x5C}, {SDLK_APPLICATION, 0x5D}, {SDLK_SLEEP, 0x5F},
    {SDLK_KP_0, 0x60}, {SDLK_KP_1, 0x61}, {SDLK_KP_2, 0x62}, {SDLK_KP_3, 0x63}, {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65}, {SDLK_KP_6, 0x66}, {SDLK_KP_7, 0x67}, {SDLK_KP_8, 0x68}, {SDLK_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DECIMAL, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_F1, 0x70}, {SDLK_F2, 0x71}, {SDLK_F3, 0x72}, {SDLK_F4, 0x73}, {SDLK_F5, 0x74},
    {SDLK_F6, 0x75}, {SDLK_F7, 0x76}, {SDLK_F8, 0x77}, {SDLK_F9, 0x78}, {SDLK_F10, 0x79},
    {SDLK_F11, 0x7A}, {SDLK_F12, 0x7B}, {SDLK_F13, 0x7C}, {SDLK_F14, 0x7D}, {SDLK_F15, 0x7E},
    {SDLK_F16, 0x7F}, {SDLK_F17, 0x80}, {SDLK_F18, 0x81}, {SDLK_F19, 0x82}, {SDLK_F20, 0x83},
    {SDLK_F21, 0x84}, {SDLK_F22, 0x85}, {SDLK_F23, 0x86}, {SDLK_F24, 0x87},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_AC_BACK, 0xA6}, {SDLK_AC_FORWARD, 0xA7}, {SDLK_AC_REFRESH, 0xA8}, {SDLK_AC_STOP, 0xA9},
    {SDLK_AC_SEARCH, 0xAA}, {SDLK_AC_BOOKMARKS, 0xAB}, {SDLK_AC_HOME, 0xAC},
    {SDLK_MUTE, 0xAD}, {SDLK_VOLUMEDOWN, 0xAE}, {SDLK_VOLUMEUP, 0xAF},
    {SDLK_AUDIONEXT, 0xB0}, {SDLK_AUDIOPREV, 0xB1}, {SDLK_AUDIOSTOP, 0xB2}, {SDLK_AUDIOPLAY, 0xB3},
    {SDLK_MAIL, 0xB4}, {SDLK_MEDIASELECT, 0xB5},
};

// Printable keys of a US layout: the punctuation keys have their own numbers.
constexpr key_pair punctuation_keys[] = {
    {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB}, {SDLK_COMMA, 0xBC}, {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE}, {SDLK_SLASH, 0xBF}, {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE}, {SDLK_LESS, 0xE2},
};

// The keys of a US layout by position, for keys whose symbol has no virtual
// key of its own.
struct position_pair {
    SDL_Scancode scancode;
    uint32_t virtual_key;
};

// Scancodes name the physical key, so these hold under any layout; the non-US hash key shares 0xDC
// with backslash.
constexpr position_pair us_positions[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_NONUSHASH, 0xDC}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// The navigation keys printed under the keypad's digits and point.
constexpr key_pair keypad_navigation[] = {
    {SDLK_KP_0, 0x2D}, {SDLK_KP_1, 0x23}, {SDLK_KP_2, 0x28}, {SDLK_KP_3, 0x22}, {SDLK_KP_4, 0x25},
    {SDLK_KP_5, 0x0C}, {SDLK_KP_6, 0x27}, {SDLK_KP_7, 0x24}, {SDLK_KP_8, 0x26}, {SDLK_KP_9, 0x21},
    {SDLK_KP_PERIOD, 0x2E}, {SDLK_KP_DECIMAL, 0x2E},
};

uint32_t virtual_key_of_symbol(int32_t keycode)
{
    // Letters map to their capitals: 'q' gives 'q' - 'a' + 0x41 = 0x51. Digits keep their ASCII
    // code, then punctuation and then the special keys are searched.
    if (keycode >= 'a' && keycode <= 'z')
        return static_cast<uint32_t>(keycode - 'a' + 0x41);
    if (keycode >= '0' && keycode <= '9')
        return static_cast<uint32_t>(keycode);
    for (const key_pair& p : punctuation_keys) {
        if (p.keycode == keycode)
            return p.virtual_key;
    }
    for (const key_pair& p : special_keys) {
        if (p.keycode == keycode)
            return p.virtual_key;
    }
    return 0;
}

uint32_t virtual_key_of_position(int32_t scancode)
{
    // Used last, when the layout's symbol maps to none of the tables.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint32_t>(scancode - SDL_SCANCODE_A + 0x41);
    for (const position_pair& p : us_positions) {
        if (p.scancode == scancode)
            return p.virtual_key;
    }
    return 0;
}

int32_t sdl_keycode_of_scancode(int32_t scancode)
{
    // SDL translates the position through the current keyboard layout.
    return SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
}

} // namespace

uint32_t virtual_key_of(int32_t keycode, int32_t scancode, uint16_t modifiers)
{
    // Without NumLock the keypad's navigation meaning comes first: keypad 8 gives 0x26, the same
    // as the up arrow in special_keys, not 0x68.
    if (!(modifiers & KMOD_NUM)) {
        for (const key_pair& p : keypad_navigation) {
            if (p.keycode == keycode)
                return p.virtual_key;
        }
    }
    // Top-row digits go by position, whatever symbol the layout puts on the key; SDL numbers 1..9
    // in a row, with 0 after 9, hence the separate test.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint32_t>(scancode - SDL_SCANCODE_1 + 0x31);
    if (scancode == SDL_SCANCODE_0)
        return 0x30;
    if (uint32_t vk = virtual_key_of_symbol(keycode); vk != 0)
        return vk;
    // Reached only when the symbol has no virtual key.
    return virtual_key_of_position(scancode);
}

uint32_t side_virtual_key_of_keycode(int32_t keycode)
{
    // The side-specific codes are set alongside the generic shift, control and menu codes, never
    // instead of them.
    switch (keycode) {
    case SDLK_LSHIFT: return vk_lshift;
    case SDLK_RSHIFT: return vk_rshift;
    case SDLK_LCTRL: return vk_lcontrol;
    case SDLK_RCTRL: return vk_rcontrol;
    case SDLK_LALT: return vk_lmenu;
    case SDLK_RALT: return vk_rmenu;
    default: return 0;
    }
}

void fill_virtual_key_state(const uint8_t* keys, int count, uint16_t modifiers, uint32_t mouse_buttons,
                            keycode_of_scancode_fn keycode_of, uint16_t out[256])
{
    // Zeroing also drops the pressed bits; refresh_virtual_keys puts them back after this call.
    std::memset(out, 0, 256 * sizeof out[0]);
    // With no key array, only the mouse buttons are filled in.
    for (int scancode = 0; keys && scancode < count; ++scancode) {
        if (!keys[scancode])
            continue;
        int32_t keycode = keycode_of(scancode);
        // 0 means the key has no virtual key; anything above 255 would fall outside the table.
        if (uint32_t vk = virtual_key_of(keycode, scancode, modifiers); vk > 0 && vk < 256)
            out[vk] = key_held_bit;
        if (uint32_t side = side_virtual_key_of_keycode(keycode); side != 0)
            out[side] = key_held_bit;
    }
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
        out[vk_lbutton] = key_held_bit;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        out[vk_rbutton] = key_held_bit;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        out[vk_mbutton] = key_held_bit;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_X1))
        out[vk_xbutton1] = key_held_bit;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_X2))
        out[vk_xbutton2] = key_held_bit;
}

// Only key presses are noted: whether a key is held comes from SDL's live state. Each button
// change, down or up, is queued with the point it happened at and takes the next serial.
void note_key_press(const SDL_Event& message, int x, int y)
{
    if (message.type == SDL_KEYDOWN) {
        const SDL_Keysym& k = message.key.keysym;
        if (uint32_t vk = virtual_key_of(k.sym, k.scancode, k.mod); vk > 0 && vk < 256)
            pressed_since_read[vk] = 1;
        if (uint32_t side = side_virtual_key_of_keycode(k.sym); side != 0)
            pressed_since_read[side] = 1;
    } else if (message.type == SDL_MOUSEBUTTONDOWN || message.type == SDL_MOUSEBUTTONUP) {
        const int vk = button_virtual_key(message.button.button);
        if (vk == 0)
            return;
        const bool down = message.type == SDL_MOUSEBUTTONDOWN;
        if (down)
            pressed_since_read[vk] = 1;
        button_queues[vk].push(button_change{down, x, y, next_serial++});
    }
}

bool next_button_change(uint32_t virtual_key, button_change& out)
{
    const change_queue* q = queue_of(virtual_key);
    if (q == nullptr || q->count == 0)
        return false;
    // Only a look at the oldest change; take_button_change removes it, so callers read first and
    // then take.
    out = q->changes[q->first];
    return true;
}

void take_button_change(uint32_t virtual_key)
{
    if (change_queue* q = queue_of(virtual_key))
        q->pop();
}

uint32_t button_changes_noted()
{
    // A mark for drop_button_presses_since: presses noted from now on get serials at or after it.
    return next_serial;
}

void drop_button_presses_since(uint32_t first)
{
    // Releases and presses from before `first` stay.
    for (change_queue& q : button_queues)
        q.drop_presses(false, first);
}

void drop_held_button_presses_since(uint32_t first)
{
    // Presses from `first` on whose release is already queued stay as well, so a whole click
    // survives.
    for (change_queue& q : button_queues)
        q.drop_presses(false, first, true);
}

void drop_button_presses()
{
    // Only releases are left, so a button held across the drop can still be seen let go.
    for (change_queue& q : button_queues)
        q.drop_presses(true, 0);
}

void refresh_virtual_keys()
{
    int count = 0;
    // This state reflects the events SDL has pumped so far.
    const uint8_t* keys = SDL_GetKeyboardState(&count);
    uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    auto modifiers = static_cast<uint16_t>(SDL_GetModState());
    fill_virtual_key_state(keys, count, modifiers, buttons, sdl_keycode_of_scancode, virtual_key_state);
    // A press released again within the same pump still shows as pressed, even though its held bit
    // is clear.
    for (int vk = 0; vk < 256; ++vk) {
        if (pressed_since_read[vk] != 0)
            virtual_key_state[vk] |= key_pressed_bit;
    }
}

void forget_key_presses()
{
    std::memset(pressed_since_read, 0, sizeof pressed_since_read);
    // Held bits stay; only the pressed marks go.
    for (uint16_t& state : virtual_key_state)
        state &= static_cast<uint16_t>(~key_pressed_bit);
}

uint16_t async_key_state(int32_t virtual_key)
{
    // Numbers outside the table read as 0.
    if (virtual_key < 0 || virtual_key > 255)
        return 0;
    return virtual_key_state[virtual_key];
}

void drop_pending_presses()
{
    forget_key_presses();
    drop_button_presses();
    SDL_PumpEvents();
    // Everything is taken out and put back in order, less the presses.
    int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (count <= 0)
        return;
    std::vector<SDL_Event> queued(static_cast<size_t>(count));
    // This call's own count is used below, since it may return fewer than the peek counted.
    count = SDL_PeepEvents(queued.data(), count, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<SDL_Event> kept;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& e = queued[static_cast<size_t>(i)];
        // The input range takes in keys, text, mouse, joystick, controller, touch and gesture
        // events. Releases and keymap changes are kept, so held state can still end and the layout
        // stays current.
        bool input = e.type >= SDL_KEYDOWN && e.type <= SDL_MULTIGESTURE;
        bool release = e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYMAPCHANGED;
        if (!input || release)
            kept.push_back(e);
    }
    if (!kept.empty())
        SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
}

void pump_while_waiting()
{
    drop_pending_presses();
    // The wait goes through sleep_ms, so a sleep function set by tests applies here too.
    sleep_ms(1);
}

void clear_virtual_keys()
{
    std::memset(virtual_key_state, 0, sizeof virtual_key_state);
    std::memset(pressed_since_read, 0, sizeof pressed_since_read);
    // next_serial is not reset, so marks taken earlier still compare in order with new serials.
    for (change_queue& q : button_queues)
        q = {};
}

} // namespace platform
