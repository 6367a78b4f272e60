// The shop window.
#pragma once

#include "world/rect.h"

// Opens shop 0..99 with a cost adjustment below 7 and its two texts.
void begin_shop_mode(int shop, int cost_adjustment, const char* first, const char* second);

// The shop window's click routine.
void handle_shop_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_shop_window(rect window);
