// The medals window (window type 35, ui_mode 17): the 15 medals of the game
// in three rows of five, earned ones at full strength and the others faded,
// with each medal's name and description under the pointer. The medals
// earned live in the settings record, so they belong to the machine.
#pragma once

#include <cstdint>

#include "world/game_modes.h"
#include "world/rect.h"

constexpr int medals_window_type = 35;
constexpr int medals_picture = 141;
constexpr int medals_cell_count = 15;
// The cells' medals, five per row.
extern const int16_t medal_cell_order[medals_cell_count];
// The mode the window returns to.
extern int16_t medals_saved_mode;

// Opens the window over whatever is up and loads its picture.
void open_medals_window();

// Closes the medals window and resumes play.
void close_medals_window();

// Any key, or a click (the window manager tests the OK button), closes the
// window with the click sound.
void handle_medals_click(int key, int x, int y);

// The cell (0..14) of the window at its rectangle under the screen point, or
// -1; cell k shows medal medal_cell_order[k].
int medal_cell_at(rect window, int x, int y);

// The name and description shown for cell k's medal (text library 3,
// strings 2m and 2m + 1); the last four cells say "Secret medal." until
// their medal is earned. Each out buffer holds 512 bytes.
void medal_cell_texts(int cell, char* name, char* description);

// The mouseover box beside cell k of the window at its rectangle: the medal's
// name as the title, its description below.
void show_medal_mouseover(rect window, int cell);

// Draws the window into its rectangle.
void draw_medals_window(rect window);

// Frees the medals picture and forgets the saved mode (start-up and tests).
void reset_medals_window();
