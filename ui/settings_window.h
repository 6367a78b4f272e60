// The settings and keyboard window (window type 38, ui_mode 33): a working
// copy of the settings record edited on two pages, the options and the
// keyboard shortcuts. OK puts the copy in use and writes the settings file;
// Cancel drops it.
#pragma once

#include <cstdint>

#include "world/game_modes.h"
#include "world/rect.h"
#include "world/settings_record.h"

constexpr int settings_window_type = 38;
constexpr int16_t settings_page_options = 0;
constexpr int16_t settings_page_keyboard = 1;
constexpr int keyboard_command_rows = 50;
constexpr int keyboard_restore_row = 52;
constexpr int keyboard_settings_row = 53;

extern int16_t settings_page;
extern settings_record settings_working_copy;
// The command waiting for its new key, -1 none.
extern int16_t settings_waiting_command;
extern int16_t settings_difficulty_at_open;
// The command shown on each keyboard row 0..49.
extern const int16_t keyboard_row_commands[keyboard_command_rows];

// Opens the window on a page (0 options, 1 keyboard) with a copy of the
// settings in use.
void open_settings_window(int page);

// Closes the window; unless cancelled the copy goes into use, the game area
// is worked out again, the settings file written, the background sounds
// follow their option and a changed difficulty re-levels the creatures.
// Cancelled, the difficulty of the world goes back to the one at opening.
void close_settings_window(bool cancelled);

// Its click routine: 100 OK, 101 Cancel (on the keyboard page, while a
// command waits, Escape removes that command's shortcut), -1 a click at the
// window-relative point.
void handle_settings_click(int key, int x, int y);

// Offers a pressed key to the command waiting for a new shortcut.
void capture_shortcut_key(int key);

// Draws the window into its rectangle.
void draw_settings_window(rect window);
