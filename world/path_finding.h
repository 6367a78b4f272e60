// Route searches: the 64-unit cells of the passability bit maps (walking
// while exploring), the 128-unit combat grid with zones of control (walking
// in combat) and the waypoints of the layer in play (long routes); and the two
// functions that turn a search result into a character's walking path.
//
// All three searches are one best-first search over an open and a closed
// list of 640 entries each, with a 10000-node work limit. Among open entries
// of equal total cost the one stored first is taken; taking an entry moves
// the last open entry into its place. The searches share the work tables and
// the result below, so a result must be copied out before the next search.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int path_list_size = 640;
constexpr int path_node_limit = 10000;
constexpr int path_result_size = 64;
constexpr int path_route_step_limit = 100;
constexpr int32_t path_far_distance = 2560;    // targets farther go through the waypoints
constexpr int path_max_cell_distance = 36;     // cells (larger axis) refused at once

// One entry of the work lists: the node (cell, or waypoint number and 0),
// its parent, the estimate h, the cost so far g and the total f = g + h, in
// sixteenths of a step (waypoints: in tiles), and what the graph has found
// out about its neighbours.
struct path_node {
    int32_t x, y;
    int32_t parent_x, parent_y;
    int32_t h, g, f;
    // The graph's own: the directions k whose neighbour passes its tests
    // other than the cost limit (bit k), -1 until worked out; kept while the
    // node is reopened.
    int32_t passable_steps;
    // Where the search keeps the node (its place and g).
    int32_t key;
};

extern path_node path_open_list[path_list_size];
extern int16_t path_open_count;
extern path_node path_closed_list[path_list_size];
extern int16_t path_closed_count;

// Nodes the last search took from the open list (its work, which the
// benchmarks show beside its time).
extern int32_t path_nodes_taken;

// The route of the last successful search in world units, start first.
extern world_point path_result[path_result_size];
extern int16_t path_result_count;

// Failed path moves of every character (never reset by the searches).
extern uint16_t path_fail_total;

// Walking while exploring: a width x height box of 64-unit cells from the
// world point (from_x, from_y) to (to_x, to_y); walls_only 0 lets standing
// characters block. Steps of 1 cell (and a 32-cell cost limit) for goals
// fewer than 5 cells away (7 in combat), else 2 cells (48). Points are the
// cells' corners.
bool find_path(int width, int height, int walls_only, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);

// Walking in combat over the 128-unit combat grid: side 1 (friendly mover)
// never passes next to a hostile character, side 2 (hostile mover) never
// next to a friendly one, side 0 ignores both; the goal itself is exempt.
bool find_combat_path(int side, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);

// A long route over the waypoints of the layer in play, from the waypoint
// nearest the start to the one nearest the goal; each point is a waypoint's
// tile x 256 + 64. explored_only keeps to explored tiles (not during a
// cutscene). A route of more than 63 points is refused with a notice.
bool find_path_far(int explored_only, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);

// The party's long route: over the waypoints it has explored when they join
// the two points; else, rather than refuse a walk to a spot the party may
// just have come from, over every waypoint (the net's links need not follow
// the ways the party walked). A route too long for the table is refused
// with the notice, without a second search.
bool find_party_path_far(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);

// The used waypoint nearest the point among those fewer than 9 tiles away
// with a clear walking line from their tile centre to it (failing that, a
// clear sight line); -1 when none.
int nearest_waypoint(int explored_only, int32_t x, int32_t y);

// Plans a character's exploring walk to (x, y): the search with the mover
// not in its own way, the route smoothed to the farthest points its box can
// slide to in turn and repeated points removed, into path_points; dest is
// the first point. A failure counts in path_fail_total and move_retries.
bool start_pathing_move(int c, bool chars_block, int32_t x, int32_t y);

// Plans a character's combat walk to (x, y), first keeping out of the other
// side's zones of control, then ignoring them; dest is route point 1.
bool start_combat_pathing_move(int c, int32_t x, int32_t y);

// Both work lists and the result emptied (reset).
void clear_path_search();
