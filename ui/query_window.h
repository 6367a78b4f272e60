// The query window (disarming, opening, choices).
#pragma once

#include "world/rect.h"

// Opens the query window of a kind with its argument and text.
void open_query_window(int kind, int arg, const char* text);

// The query window's click routine (100 + n picks row n, 101 cancels).
void handle_query_window_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_query_window(rect window);
