// Virtual keys in place of the desktop's: a table from SDL key codes to the
// virtual key numbers the library's key codes are defined on, and the state
// of all 256 virtual keys, filled once per frame from SDL's keyboard and
// mouse state (bit 0x8000 set while a key or button is held, bit 0x0001 when
// it went down since the game last read the state, so a press and release
// between two reads still counts once).
#pragma once

#include <cstdint>

union SDL_Event;

namespace platform {

// Virtual keys with a name in this file.
constexpr uint32_t vk_lbutton = 0x01, vk_rbutton = 0x02, vk_mbutton = 0x04, vk_xbutton1 = 0x05,
                   vk_xbutton2 = 0x06;
constexpr uint32_t vk_shift = 0x10, vk_control = 0x11, vk_menu = 0x12;
constexpr uint32_t vk_lshift = 0xA0, vk_rshift = 0xA1, vk_lcontrol = 0xA2, vk_rcontrol = 0xA3,
                   vk_lmenu = 0xA4, vk_rmenu = 0xA5;
constexpr uint32_t vk_snapshot = 0x2C;
constexpr uint16_t key_held_bit = 0x8000;
constexpr uint16_t key_pressed_bit = 0x0001;

// The virtual key of one key as key messages carry it, from the symbol the
// layout puts on it (`keycode`), its physical position (`scancode`) and the
// modifier state (SDL's KMOD_* bits; only Num Lock matters):
// - keypad keys with Num Lock off are the navigation keys printed under
//   their digits (keypad 8 is Up, keypad 0 Insert, the keypad point Delete);
// - the number row gives its digits whatever the layout prints on it;
// - letters follow the layout (the key labelled A is A);
// - a key whose symbol has no key of a US layout (such as a, ss or o with
//   marks) counts as the US key in its position, so every key has a virtual
//   key;
// - the Shift, Control and Alt keys give the generic 0x10, 0x11, 0x12.
// 0 when the key has none.
uint32_t virtual_key_of(int32_t keycode, int32_t scancode, uint16_t modifiers);

// The side-specific virtual key of a modifier key code (left and right Shift,
// Control, Alt); 0 for any other key.
uint32_t side_virtual_key_of_keycode(int32_t keycode);

using keycode_of_scancode_fn = int32_t (*)(int32_t scancode);

// Fills `out` from SDL's scancode-indexed key state, the modifier state and
// the mouse button mask. Keys are mapped as virtual_key_of does, through the
// current layout (`keycode_of`). Held modifiers set both their generic and
// their side-specific virtual key.
void fill_virtual_key_state(const uint8_t* keys, int count, uint16_t modifiers, uint32_t mouse_buttons,
                            keycode_of_scancode_fn keycode_of, uint16_t out[256]);

// The process-wide state (what GetAsyncKeyState answered on the desktop).
extern uint16_t virtual_key_state[256];

// Notes a key or mouse button that went down (SDL_KEYDOWN or
// SDL_MOUSEBUTTONDOWN; other messages are ignored): it reads as pressed
// until forget_key_presses. Every time a mouse button goes down or comes up
// is also queued for button_change, with where the pointer was then, (x, y)
// in the game's pixels.
void note_key_press(const SDL_Event& message, int x = 0, int y = 0);

// A mouse button going down or coming up, where the pointer was then, and
// its place in the order of all the buttons' changes noted.
struct button_change {
    bool down = false;
    int x = 0, y = 0;
    uint32_t serial = 0;
};

// The mouse buttons' changes wait in the order they came, each to be read
// once: however many presses and releases come between two reads of the
// state (a slow frame, a double click), none is lost or merged with another.
// The oldest change of the button still waiting; false when none waits.
bool next_button_change(uint32_t virtual_key, button_change& out);

// The oldest change of the button is read: it leaves the queue.
void take_button_change(uint32_t virtual_key);

// How many button changes have been noted: the serial the next one gets.
uint32_t button_changes_noted();

// Drops the button presses waiting in the queues; the releases stay (a
// button let go is not left held). The second form drops only those noted
// from serial `first` on; the third, of those, only the presses whose
// release has not come yet (a button still held).
void drop_button_presses();
void drop_button_presses_since(uint32_t first);
void drop_held_button_presses_since(uint32_t first);

// Refills virtual_key_state from SDL (after its events were pumped): the
// held keys, and the pressed bit of every press noted and not yet forgotten.
void refresh_virtual_keys();

// The reader of the state has seen the presses: they are cleared (the mouse
// buttons' changes wait until each is taken).
void forget_key_presses();

// The state of one virtual key; 0 for numbers outside 0..255.
uint16_t async_key_state(int32_t virtual_key);

// For waits that ignore the player: drops the key and button presses (with
// the typing, wheel and motion that come with them) waiting in SDL's queue
// and in the button queues, and leaves the releases queued for the next
// event pump, so a key let go during a wait is not left held. Everything
// else stays queued too.
void drop_pending_presses();

// One pass of a wait that ignores the player (pauses, loading): takes in
// the window system's messages so the desktop sees the program alive, drops
// the presses among them as drop_pending_presses does, and sleeps 1 ms.
void pump_while_waiting();

// All keys up, no press noted (start-up and tests).
void clear_virtual_keys();

} // namespace platform
