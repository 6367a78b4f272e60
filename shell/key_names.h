// Key codes and key names: how a pressed key matches a stored shortcut, the
// name a shortcut is shown by, and the character a key types.
#pragma once

#include <cstddef>
#include <cstdint>

// Library key codes the game names.
constexpr int32_t key_space = 4;
constexpr int32_t key_return = 7;
constexpr int32_t key_f1 = 10;
constexpr int32_t key_backspace = 22;
constexpr int32_t key_escape = 24;
constexpr int32_t key_a = 25;
constexpr int32_t key_z = 50;
constexpr int32_t key_digit_0 = 51;
constexpr int32_t key_pad_0 = 61;
constexpr int32_t key_delete = 95;

// Shortcut modifiers as stored with each binding.
constexpr uint16_t shortcut_mod_none = 0, shortcut_mod_shift = 1, shortcut_mod_control = 2,
                   shortcut_mod_alt = 3, shortcut_mod_any = 4;

// The shown name of each command 0..79: empty for a command the player can't
// bind, null past the last named one (59).
extern const char* const key_command_names[80];

// Whether the library key is one the binding code names, with the modifier
// the binding asks (0: no Shift, Control or Alt held; 4 and up: any).
bool key_matches_shortcut(uint16_t code, int32_t key, uint16_t mod);

// The shown name of a binding: the modifier's prefix and the key's name
// ("Shift+A", "Pg Up", "F13"); empty for a code that names no key.
void shortcut_name(uint16_t code, uint16_t mod, char* out, size_t size);

// Whether the virtual key was down in the last poll of the key state: held
// then, or pressed (and maybe already let go) since the poll before.
bool key_down_in_poll(uint32_t virtual_key);

// While a key press is handled, the modifiers held at that press (K_MOD_*
// bits of its window event); -1 between presses. A quick Shift+letter, or a
// Shift let go just before the next key, falls within one frame, so the
// polled table alone would give the letter the wrong case.
extern int key_press_modifiers;

// Either Shift key held: at the key press being handled, else in the polled
// key table.
bool shift_down();
// Either Control key held.
bool control_down();
// The Alt key held.
bool alt_down();

// Whether the key types c: ' ', '=', 'a'..'z', '0'..'9' (row or keypad).
bool key_is_char(int32_t key, char c);

// The character the key types ('A'..'Z' with Shift held), or 255 for none.
uint8_t key_to_char(int32_t key);
