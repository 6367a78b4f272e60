// The map window: its frame and the zone map.
#pragma once

#include "world/rect.h"

// The map frame and its click (true when taken; starts moving the map).
void draw_map_frame(rect window);
bool move_map_window(int x, int y);
// The zone map and its click at the window-relative point.
void draw_map_window(rect window);
bool click_map_window(int x, int y);
