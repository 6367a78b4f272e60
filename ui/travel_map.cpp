#include "ui/travel_map.h"

// Not built yet: opens the travel map over the world.
void open_travel_map() {}

// Not built yet: the map picture with the zones' icons.
void draw_travel_map(rect) {}

// Not built yet: travel to the zone whose icon is under the point.
void handle_travel_map_click(int, int) {}
