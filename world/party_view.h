// What the party sees and has seen on the map layer in play, how bright each
// cell is, and the regions that split map layer 1 into separate spaces; with
// the distance and placement queries other rules make against the party.
//
// Each cell layer is [x][y] over the 128 x 128 cells of the layer in play.
// On map layer 1 a cell counts for sight, exploration, drawing and the map
// window only when its region id equals party_region().
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int view_radius = 12;           // cells each way around a viewer
constexpr int light_reach = 9;            // a lit object lights cells closer than this (larger axis)
constexpr int16_t no_party_distance = 30000;
constexpr int32_t far_from_party = 32000;

// 0 not seen now, 1 partly seen (a corner in view), 2 seen (its centre in view).
extern uint8_t visible_map[128][128];
// The new visible values while compute_party_view runs.
extern uint8_t view_work_map[128][128];
// 1 once any viewer has seen the cell.
extern uint8_t explored_map[128][128];
// Light level 0..4.
extern uint8_t light_map[128][128];
// Region id of each cell (0 none).
extern uint8_t region_map[128][128];

// Every cell layer to 0 (program start).
void clear_party_view();

// Region ids from the 24 region rectangles of map layer 1 (in cells,
// inclusive, cut to the map; later rectangles overwrite earlier ones).
void build_region_map();

// The region id under the first party entry of creature group 0 when the
// group has living members; 0 otherwise.
int party_region();

// A viewer: present on the layer in play and a party slot or a character
// under the player's control.
bool char_is_viewer(int slot);

// Recomputes visible_map from the 25 x 25 cells around every viewer and
// marks what they see explored; true when any visible value changed.
bool compute_party_view();

// 0 unless the viewer is present on the layer in play; else
// tile_visible_from_rect from its rectangle.
int tile_seen_by(int viewer, int x, int y);

// 2 when the sight line from the rectangle's centre to the cell's centre is
// clear; else 1 when a line to a point just outside one of the cell's corners
// is; else 0.
int tile_visible_from_rect(int x, int y, const world_rect& from);

// visible_map value; 0 outside the map or, on map layer 1, outside the
// party's region.
int tile_visibility(int x, int y);
// explored_map value; 0 outside the map or, on map layer 1, outside the
// party's region.
int tile_explored(int x, int y);
// explored_map value without the region test; 1 outside the map.
int tile_explored_raw(int x, int y);

// Whether the party watches a spot: its cell seen whole, or partly seen and
// a viewer with a clear sight line from its position to the rectangle's
// centre.
bool point_watched(const world_rect& r, int x, int y);

// The smallest rect_gap from r to a present party member; 32000 when r's
// right edge is below 1 or nobody is present.
int32_t dist_to_party(const world_rect& r);

// Smallest larger-axis distance (world units) from the point to a present
// party member on the layer in play; 30000 when there is none.
int16_t nearest_party_axis_distance(int32_t x, int32_t y);

// The same with fast_dist.
int32_t party_dist_to_nav(int32_t x, int32_t y);

// Recomputes the light of the cells in the rectangle (in cells, clipped to
// 0..127): the layer's base light plus what lit objects in sight give.
void compute_light_map(const world_rect& cells);

// 4 when the layer is not dark; else the cell's light, at least 3 while a
// present party member carries a light (status 24).
int light_at_tile(int x, int y);

// True outside the map or under a roof (flag bits 2, 5 or 6).
bool tile_blocks_weather(int x, int y);

// Up to `tries` random spots about (x, y) pushed out by `distance` cells,
// kept when strictly inside the zone bounds, a size x size square there is
// clear and the walk line to it is clear. With target_x above 0 the kept
// spot nearest the target wins, else the last kept one; out is set only
// when one is kept. False when none.
bool random_spot_near(int tries, int distance, int size, world_point& out, int32_t x, int32_t y, int32_t target_x,
                      int32_t target_y);

// "A random free spot within n of the point": n tries of a size x size spot
// two cells out from (x, y) (random_spot_near with n tries, distance 2, no
// target), so the character lands beside the point, never n cells off.
bool random_free_spot_within(int n, int size, world_point& out, int32_t x, int32_t y);

// The wall piece (a, b) of a wall cell (floor 59) from its wall neighbours.
void wall_neighbour_kind(int x, int y, int& a, int& b);

// The points of a path of the layer in play before the first with x < 0 (at
// most 24); -1 for an undefined path.
int route_point_count(int path);

// The length (in cells) of a path from its point i to its end.
int32_t route_distance_from(int i, int path);
