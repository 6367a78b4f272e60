// Terrain drawing and scrolling of the view.
#pragma once

#include <cstdint>

// Centres the view on a world point.
void set_view_center(int32_t x, int32_t y);
