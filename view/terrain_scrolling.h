// Terrain drawing and scrolling of the view.
#pragma once

#include <cstdint>

// Centres the view on a world point.
void set_view_center(int32_t x, int32_t y);

// Moves the view by a number of screen pixels.
void scroll_view(int32_t dx, int32_t dy);

// Scrolls the view while the pointer rests at a screen edge.
void edge_scroll();
