// The travel map between zones.
#pragma once

#include "world/rect.h"

// Opens the travel map.
void open_travel_map();
// The travel map and its click at the window-relative point.
void draw_travel_map(rect window);
void handle_travel_map_click(int x, int y);
