// Character creation, training and statistics.
#pragma once

#include "world/rect.h"

// Opens the window of a kind (0 creation, 1 training, 3 statistics) for a
// character.
void open_char_creation_window(int kind, int c);

// Its click routine (100 OK, 101 Cancel).
void handle_char_creation_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_char_creation_window(rect window);
