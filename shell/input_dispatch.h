// Keys and the mouse: the key commands, clicks and the party selection.
#pragma once

#include <cstdint>

// The state of every virtual key this frame.
extern uint16_t key_state[256];

// Modifier keys held this frame.
extern uint8_t tab_held;
extern uint8_t shift_held;
extern uint8_t ctrl_held;
extern uint8_t alt_held;

// Dispatches one key press by game mode and interface mode.
void handle_key_down(int32_t key);

// Reads the keys and buttons once per frame and turns presses into clicks.
void poll_mouse_and_modifiers();

// Puts the key and modifier state back to nothing held.
void reset_input_dispatch();
