// The yes/no box and the game menu.
#pragma once

#include <cstdint>

#include "world/rect.h"

class KGraphic;

// The question of the open yes/no box: string `confirm_kind` of the dialogue
// texts. Kinds of 100 and more are notices with an OK button only.
extern int16_t confirm_kind;
constexpr int16_t first_notice_kind = 100;

// The game menu's rows (picture 203, loaded while the menu is open), its
// page flag (set: rows do nothing) and the row under the pointer (-1 none).
extern KGraphic* game_menu_picture;
extern uint8_t game_menu_page_flag;
extern int16_t game_menu_hover_row;

// Opens the yes/no box asking question `kind` (3: save before quitting, with
// the saved game's header filled first).
void open_confirm_window(int kind);
// The notice of a scenario data script whose error stopped it: which file
// and line, and which definitions were therefore not read (the text of
// scen_data_problem). OK only; OK forgets the problem.
constexpr int16_t scen_data_notice_kind = 900;
// Opens that notice when the scenario data scripts were read with an error
// not yet shown; nothing otherwise. Called once play has begun.
void show_scen_data_problem();

// Opens the yes/no box asking to leave the game (question 4) straight from
// combat.
void open_leave_game_box();
// Back to the mode the box was opened from; the box's window closed.
void close_confirm_window();
// Opens the game menu (exploring or combat with no interface mode).
void open_game_menu();
void close_game_menu();
// The click routines of the yes/no box and the game menu (key -1 a click at
// the window-relative point, 100 OK, 101 Cancel; 100 + n presses menu row n).
void handle_confirm_click(int key, int x, int y);
void handle_game_menu_click(int key, int x, int y);
// Draw the yes/no box and the game menu into their rectangles.
void draw_confirm_window(rect window);
void draw_game_menu(rect window);
// The OK and Cancel pieces of the small windows, drawn at the window's
// top-left (the text entry box has the same buttons).
void draw_small_window_buttons(rect window, bool with_cancel);
