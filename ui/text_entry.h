// The text entry box: names, amounts and typed commands.
#pragma once

#include "world/rect.h"

// Opens the box (kind 0 a placeholder text, as for typed commands; 1 a name, 2 empty, 3 and 4 an
// amount of the stack in item slot) returning to mode.
void open_text_entry(int item_slot, int mode, int kind);

// Its click routine (100 OK, 101 Cancel).
void handle_text_entry(int key, int x, int y);

// Draws the window into its rectangle.
void draw_text_entry_window(rect window);
