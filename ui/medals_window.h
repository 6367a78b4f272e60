// The medals window.
#pragma once

#include "world/rect.h"

// Opens the medals window.
void open_medals_window();

// Closes the medals window.
void close_medals_window();

// Draws the window into its rectangle.
void draw_medals_window(rect window);
