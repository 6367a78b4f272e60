// The medals window.
#pragma once

#include "world/rect.h"

// Closes the medals window.
void close_medals_window();

// Draws the window into its rectangle.
void draw_medals_window(rect window);
