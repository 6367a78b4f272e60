// The save and load window: the 20 slots, the save name and the load
// sequence.
#pragma once

#include "world/rect.h"

// Opens the window for saving (loading 0) or loading (1); saved_mode is the
// interface mode to go back to.
void open_save_load_window(int saved_mode, int loading);

// Its click routine (100 OK, 101 Cancel).
void handle_save_load_click(int key, int x, int y);

// The load sequence of a slot (also the quick-load key).
void load_saved_game(int slot);

// Draws the window into its rectangle.
void draw_save_load_window(rect window);
