#include "ui/map_window.h"

// Not built yet: the map frame.
void draw_map_frame(rect) {}

// Not built yet: a click on the map frame.
bool move_map_window(int, int) { return false; }

// Not built yet: the zone map.
void draw_map_window(rect) {}

// Not built yet: a click on the zone map.
bool click_map_window(int, int) { return false; }
