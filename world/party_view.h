// What the party sees and has seen on the map layer in play, the light of
// each cell and the regions of map layer 1. Each cell layer is [x][y].
#pragma once

#include <cstdint>

#include "world/rect.h"

// 1 once any viewer has seen the cell.
extern uint8_t explored_map[128][128];
// Region id of each cell (0 none).
extern uint8_t region_map[128][128];

// The region id under the first party entry of creature group 0 when the
// group has living members.
int party_region();

// Recomputes the light of the cells in the rectangle (in cells, clipped to
// 0..127).
void compute_light_map(const world_rect& cells);

// Smallest larger-axis distance (world units) from the point to a present,
// in-use party member on the current layer; 30000 when there is none.
int16_t nearest_party_axis_distance(int32_t x, int32_t y);

// Up to `tries` random spots about `distance` cells from (x, y) whose
// size x size square is clear and reachable in a straight line; with
// target_x above 0 the spot nearest the target wins, else the last found.
bool random_spot_near(int tries, int distance, int size, world_point& out, int32_t x, int32_t y, int32_t target_x,
                      int32_t target_y);
