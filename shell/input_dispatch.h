// Keys and the mouse: the key commands, clicks on the windows and the map,
// the thing under the pointer and the drag rectangle of the selection.
#pragma once

#include <cstdint>

#include "world/rect.h"

// The state of every virtual key this frame.
extern uint16_t key_state[256];

// Modifier keys held this frame.
extern uint8_t tab_held;
extern uint8_t shift_held;
extern uint8_t ctrl_held;
extern uint8_t alt_held;

// A button went down and is not yet released, and where it went down.
struct press_point {
    int16_t x;
    int16_t y;
};
extern uint8_t left_button_down;
extern uint8_t right_button_down;
extern press_point left_press_point;
extern press_point right_press_point;
// The left button's press point in world units (the drag rectangle follows
// the ground while the view scrolls).
extern world_point left_press_world;

// The left button is drawing a selection rectangle, and the rectangle on
// screen.
extern uint8_t drag_select_active;
extern rect drag_rect;


// The Quick Load key was pressed once.
extern uint8_t quickload_armed;

// The key commands (indices into the settings' key bindings).
enum key_command : int {
    key_cmd_use_ability = 1,
    key_cmd_character = 2,
    key_cmd_inventory = 3,
    key_cmd_get_item = 5,
    key_cmd_journal = 6,
    key_cmd_start_combat = 7,
    key_cmd_end_combat = 8,
    key_cmd_quick_spell_1 = 9,
    key_cmd_quick_item_4 = 16,
    key_cmd_game_menu = 17,
    key_cmd_instructions = 18,
    key_cmd_switch_weapon = 21,
    key_cmd_quick_save = 23,
    key_cmd_quick_load = 24,
    key_cmd_wait = 25,
    key_cmd_select_char_1 = 26,
    key_cmd_select_char_5 = 30,
    key_cmd_select_key_a = 35,
    key_cmd_select_key_o = 49,
    key_cmd_text_console = 59,
};

// Whether the library key presses key command k with its bound modifier.
bool key_command_pressed(int k, int32_t key);

// Dispatches one key press by game mode and interface mode.
void handle_key_down(int32_t key);

// Ctrl+S opens the save window, Ctrl+O the load window; true when taken.
bool handle_ctrl_key(int32_t key);

// Reads the keys and buttons once per frame and turns presses into clicks:
// each poll takes the oldest change of each button waiting since the last
// ones it took, so no press or release is lost or merged with another.
void poll_mouse_and_modifiers();

// Mouse presses made while a loading screen was shown are dropped, until
// the frame loop shows a frame again (their releases stay, so no button is
// left held). A click made while the game was stuck for more than a second
// between two passes (a save, a long script run, a busy machine) counts:
// the world stood still meanwhile, so it was made on what the last frame
// showed. A button still held when the stuck game reads the clock again
// counts only once it has been let go.
//
// Presses from now on are dropped until the frame loop shows a frame (a
// loading screen is up).
void ignore_presses_until_frame_shown();

// The frame clock's reading at the start of a pass, once the window's
// messages are taken in: a long pause since the last reading drops the
// presses taken in since the last pass ended whose button is still held.
void read_clock_at_pass_start();

// The frame loop has shown a frame: presses taken in from now on count.
void frame_shown();

// The end of a pass: the presses the next pass takes in were made after it.
void end_input_pass();

// Where a button went down or came up, when the poll took such a change.
struct button_moves {
    bool pressed = false, released = false;
    int press_x = 0, press_y = 0, release_x = 0, release_y = 0;
};

// The button part of the poll: the buttons' state and the pointer. A press
// and a release within 30 pixels on both axes is a click. A press or release
// taken from the queue counts where it was made, not where the pointer has
// gone since.
void track_mouse_buttons(bool left_pressed, bool right_pressed, int x, int y, const button_moves& left = {},
                         const button_moves& right = {});

// Clicks at a screen point.
void handle_left_click(int x, int y);
void handle_right_click(int x, int y);

// Clicks on the map with the point on screen and in world units; true when
// handled.
bool map_left_click(int sx, int sy, int32_t wx, int32_t wy);
bool map_right_click(int sx, int sy, int32_t wx, int32_t wy);

// The thing under a screen point: a creature 0..229, 1000 + an object
// index, or -1.
int find_thing_at_point(int x, int y);

// The screen rectangle of the character's sprite, cut to its lowest 60
// pixels.
rect char_screen_box(int c);
// The character's figure on the screen as a pointer finds it: from its feet
// up by its height as drawn, as wide as its footprint.
rect char_figure_box(int c);

// The drag rectangle from the press point to the pointer (in combat it only
// stops the drag).
void update_drag_rect(int pointer_x, int pointer_y);

// The selection becomes every present character under the player's control
// whose screen box overlaps the drag rectangle.
void finish_drag_select();

// hover_thing := the thing under the mouse; or none.
void update_hover_thing();
void clear_hover_thing();

// Puts the key, button and selection-drag state back to nothing held.
void reset_input_dispatch();
