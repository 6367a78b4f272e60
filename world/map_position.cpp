#include "world/map_position.h"

// Not built yet: sets the point, its cell, no polar offset and the rectangle.
void map_position_init(map_position&, int32_t, int32_t, int32_t, int32_t) {}

// Not built yet: moves the point, its cell and both rectangles.
void map_position_move(map_position&, int32_t, int32_t) {}
