// The yes/no box and the game menu.
#pragma once

#include "world/rect.h"

// Opens the yes/no box asking question `kind` (3: quit to the title while
// exploring).
void open_confirm_window(int kind);

// Opens the yes/no box asking to leave the game (question 4) straight from
// combat.
void open_leave_game_box();

// Opens the game menu (exploring or combat with no interface mode).
void open_game_menu();

// The click routines of the yes/no box and the game menu (key -1 a click at
// the window-relative point, 100 OK, 101 Cancel).
void handle_confirm_click(int key, int x, int y);
void handle_game_menu_click(int key, int x, int y);

// Draw the yes/no box and the game menu into their rectangles.
void draw_confirm_window(rect window);
void draw_game_menu(rect window);
