#include "world/path_finding.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/footprint_steps.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_open_order.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"

path_node path_open_list[path_list_size];
int16_t path_open_count = 0;
path_node path_closed_list[path_list_size];
int16_t path_closed_count = 0;
int32_t path_nodes_taken = 0;
world_point path_result[path_result_size];
int16_t path_result_count = 0;
uint16_t path_fail_total = 0;

namespace {

// Where a search keeps its nodes in the table below: a window of cells
// around its start, in steps of the search (an exploring search's nodes all
// lie a whole number of steps from its start). The cost limits keep every
// node inside: an exploring node fewer than 48 cells (32 for single steps)
// from the start on both axes, a combat node fewer than 48 grid cells.
// Waypoints are their numbers. A node's key is
// ((x - origin_x) >> shift) + (((y - origin_y) >> shift) << row_bits).
struct node_window {
    int32_t origin_x = 0, origin_y = 0;
    int shift = 0, row_bits = 0;

    int key(int32_t x, int32_t y) const
    {
        return ((x - origin_x) >> shift) + (((y - origin_y) >> shift) << row_bits);
    }
};
constexpr int node_key_count = 128 * 128;
static_assert(waypoint_count <= node_key_count);

// Where each node stands in the work lists (place: -1 in neither, 0..639
// its open entry, -2 - i closed entry i; a node is in at most one list, once)
// and the g of that entry, so the search compares a neighbour's cost without
// reading the entry. Kept in step with the lists; the nodes of the previous
// search are forgotten when the next one starts, so no search clears the
// whole table.
struct node_slot {
    int32_t g;
    int16_t place;
};
node_slot node_slots[node_key_count];
node_window window_now;   // the window of the last search

// The order of the open entries: a heap for the exploring and waypoint
// searches, whose open lists stay short, buckets of totals for the combat
// grid's longer ones.
open_heap heap_order;
open_buckets grid_order;

void forget_lists()
{
    for (int i = 0; i < path_open_count; ++i)
        node_slots[path_open_list[i].key].place = -1;
    for (int i = 0; i < path_closed_count; ++i)
        node_slots[path_closed_list[i].key].place = -1;
    path_open_count = 0;
    path_closed_count = 0;
}

// Appends an entry for node (x, y), written field by field: a whole entry
// built elsewhere and copied in would be read back before its fields are
// stored.
template <class Order>
void open_append(Order& order, int key, int32_t x, int32_t y, int32_t parent_x, int32_t parent_y, int32_t h,
                 int32_t g, int32_t passable_steps)
{
    const int entry = path_open_count++;
    path_node& n = path_open_list[entry];
    n.x = x;
    n.y = y;
    n.parent_x = parent_x;
    n.parent_y = parent_y;
    n.h = h;
    n.g = g;
    n.f = g + h;
    n.passable_steps = passable_steps;
    n.key = key;
    node_slots[key].place = static_cast<int16_t>(entry);
    node_slots[key].g = g;
    order.add(entry, n.f);
}

// Takes the open entry with the smallest f (first stored among equals); the
// last entry moves into its place.
template <class Order>
path_node open_take_best(Order& order)
{
    const int entry = order.take_best();
    const path_node best = path_open_list[entry];
    node_slots[best.key].place = -1;
    const int last = path_open_count - 1;
    if (entry != last) {
        path_open_list[entry] = path_open_list[last];
        node_slots[path_open_list[entry].key].place = static_cast<int16_t>(entry);
        order.renumber(last, entry, path_open_list[entry].f);
    }
    path_open_count = static_cast<int16_t>(last);
    return best;
}

void closed_remove(int entry)
{
    node_slots[path_closed_list[entry].key].place = -1;
    const int last = path_closed_count - 1;
    if (entry != last) {
        path_closed_list[entry] = path_closed_list[last];
        node_slots[path_closed_list[entry].key].place = static_cast<int16_t>(-2 - entry);
    }
    path_closed_count = static_cast<int16_t>(last);
}

const path_node* find_entry(int32_t x, int32_t y)
{
    const int place = node_slots[window_now.key(x, y)].place;
    if (place <= -2)
        return &path_closed_list[-2 - place];
    if (place >= 0)
        return &path_open_list[place];
    return nullptr;
}

// Walks the parents back from the goal entry to the start and writes the
// chain, start first, into path_result with `scale` x + `offset` on both
// axes. `room` is how many points the chain may have; with `too_far` given,
// a longer chain is told to the player and marked there.
bool build_route(const path_node& goal, int32_t start_x, int32_t start_y, int room, int32_t scale, int32_t offset,
                 bool* too_far)
{
    static world_point chain[path_route_step_limit + 2];
    int count = 0;
    chain[count++] = world_point{goal.x, goal.y};
    path_node at = goal;
    while (at.x != start_x || at.y != start_y) {
        if (count > path_route_step_limit)
            return false;
        const path_node* parent = find_entry(at.parent_x, at.parent_y);
        if (parent == nullptr)
            return false;
        at = *parent;
        chain[count++] = world_point{at.x, at.y};
    }
    if (count > room) {
        if (too_far != nullptr) {
            show_notice("This destination is too far away. Please try to move somewhere closer to where you are.", 1);
            *too_far = true;
        }
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const world_point& p = chain[count - 1 - i];
        path_result[i] = world_point{p.x * scale + offset, p.y * scale + offset};
    }
    path_result_count = static_cast<int16_t>(count);
    return true;
}

// The common search. The graph gives:
//   window(x, y)        where a search from node (x, y) keeps its nodes
//   h(x, y)             the estimate
//   is_goal(x, y)       whether taking this node ends the search
//   steps(cur)          the directions k (bit k) worth trying: those whose
//                       neighbour passes the graph's tests that can be worked
//                       out once per node, kept in its entry (also while the
//                       node is reopened)
//   neighbour(cur, k, key, nx, ny, g2)
//                       neighbour k of the current node, its key and its
//                       cost so far; false when it fails the graph's other
//                       tests (the cost limit)
// and returns the goal entry through `reached`. Neighbours are visited in
// direction order, as all the tests that reject one are. `order` keeps the
// open entries' order; a total it cannot keep fails the search.
template <class Graph, class Order>
bool run_search(Graph& graph, Order& order, int32_t start_x, int32_t start_y, path_node& reached)
{
    forget_lists();
    window_now = graph.window(start_x, start_y);
    order.clear();
    path_result_count = 0;
    path_nodes_taken = 0;
    const int32_t h0 = graph.h(start_x, start_y);
    if (!order.holds(h0))
        return false;
    open_append(order, window_now.key(start_x, start_y), start_x, start_y, start_x, start_y, h0, 0, -1);
    int entered = 0;
    for (;;) {
        if (entered >= path_node_limit)
            return false;
        const path_node cur = open_take_best(order);
        ++path_nodes_taken;
        if (graph.is_goal(cur.x, cur.y)) {
            reached = cur;
            return true;
        }
        // Kept apart from cur until cur is stored whole, so that copy never
        // reads a field written on its own just before.
        const int32_t steps = cur.passable_steps >= 0 ? cur.passable_steps : graph.steps(cur);
        for (uint32_t left = static_cast<uint32_t>(steps); left != 0; left &= left - 1) {
            const int k = std::countr_zero(left);
            int key = 0;
            int32_t nx = 0, ny = 0, g2 = 0;
            if (!graph.neighbour(cur, k, key, nx, ny, g2))
                continue;
            const node_slot slot = node_slots[key];
            const int place = slot.place;
            if (place != -1 && slot.g < g2)
                continue;
            ++entered;
            if (place >= 0) {
                // h is the node's own, and g' is never above the entry's g:
                // f can only fall (mostly it stays, only the parent changes).
                path_node& e = path_open_list[place];
                const int32_t was = e.f;
                e.parent_x = cur.x;
                e.parent_y = cur.y;
                e.g = g2;
                e.f = g2 + e.h;
                node_slots[key].g = g2;
                if (e.f != was)
                    order.lower(place, was, e.f);
                if (path_open_count >= path_list_size)
                    return false;
                continue;
            }
            int32_t h2 = 0, known_steps = -1;
            if (place <= -2) {
                // Reopened: its estimate and its neighbours' tests are the
                // ones it was closed with.
                h2 = path_closed_list[-2 - place].h;
                known_steps = path_closed_list[-2 - place].passable_steps;
                closed_remove(-2 - place);
            } else {
                h2 = graph.h(nx, ny);
                if (!order.holds(g2 + h2))
                    return false;
            }
            if (path_open_count >= path_list_size)
                return false;
            open_append(order, key, nx, ny, cur.x, cur.y, h2, g2, known_steps);
        }
        if (path_closed_count >= path_list_size) {
            if (path_open_count < path_list_size)
                open_append(order, cur.key, cur.x, cur.y, cur.parent_x, cur.parent_y, cur.h, cur.g, steps);
            return false;
        }
        const int entry = path_closed_count++;
        path_closed_list[entry] = cur;
        path_closed_list[entry].passable_steps = steps;
        node_slots[cur.key].place = static_cast<int16_t>(-2 - entry);
        if (path_open_count == 0)
            return false;
    }
}

int64_t larger_axis(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// A waypoint's tile on the map (0..127 both ways).
bool waypoint_on_map(const waypoint& w)
{
    return w.x >= 0 && w.x < zone_cells && w.y >= 0 && w.y < zone_cells;
}

// fast_dist of two cells: near cells (nearly all a search meets) straight
// from the table.
inline int32_t cell_fast_dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t a = std::abs(x1 - x2), b = std::abs(y1 - y2);
    if (a < 128 && b < 128)
        return dist_table[a][b];
    return fast_dist(x1, y1, x2, y2);
}

// The 64-unit cells while exploring.
struct pass_cell_graph {
    int32_t goal_x, goal_y;
    int32_t step;
    int32_t cost_limit;            // in sixteenths: g' / 16 below the limit in cells
    footprint_steps footprint;
    int32_t offset_x[8] = {}, offset_y[8] = {}, cost[8] = {}, key_offset[8] = {};

    pass_cell_graph(int32_t gx, int32_t gy, int32_t s, int32_t limit_cells, const footprint_steps& fp,
                    int32_t diagonal)
        : goal_x(gx), goal_y(gy), step(s), cost_limit(limit_cells * 16), footprint(fp)
    {
        for (int k = 0; k < 8; ++k) {
            offset_x[k] = neighbour_dx[k] * step;
            offset_y[k] = neighbour_dy[k] * step;
            cost[k] = (k & 1) != 0 ? diagonal : 16 * step;
            key_offset[k] = neighbour_dx[k] + neighbour_dy[k] * 64;
        }
    }

    // Nodes fewer than 32 steps from the start on both axes (the cost limit).
    node_window window(int32_t x, int32_t y) const { return {x - 32 * step, y - 32 * step, step == 2 ? 1 : 0, 6}; }
    int32_t h(int32_t x, int32_t y) const
    {
        if (larger_axis(x, y, goal_x, goal_y) < step)
            return 0;
        return cell_fast_dist(x, y, goal_x, goal_y) * 16;
    }
    bool is_goal(int32_t x, int32_t y) const { return larger_axis(x, y, goal_x, goal_y) < step; }
    // No cell of the box swept from the current footprint to the new one is
    // blocked; cells past the map are, so a step off the map is never clear.
    int32_t steps(const path_node& cur) const { return footprint.clear_steps(cur.x, cur.y); }
    bool neighbour(const path_node& cur, int k, int& key, int32_t& nx, int32_t& ny, int32_t& g2) const
    {
        g2 = cur.g + cost[k];
        if (g2 >= cost_limit)
            return false;
        nx = cur.x + offset_x[k];
        ny = cur.y + offset_y[k];
        key = cur.key + key_offset[k];
        return true;
    }
};

// The 128-unit combat grid.
struct combat_cell_graph {
    int32_t goal_x, goal_y;
    uint8_t zone_mark;             // the other side's zone of control, 0 none
    static constexpr int32_t cost[8] = {16, 22, 16, 22, 16, 22, 16, 22};
    static constexpr int key_offset[8] = {-128, -129, -1, 127, 128, 129, 1, -127};

    // Nodes fewer than 48 cells from the start on both axes (the cost limit).
    static node_window window(int32_t x, int32_t y) { return {x - 64, y - 64, 0, 7}; }
    int32_t h(int32_t x, int32_t y) const { return cell_fast_dist(x, y, goal_x, goal_y) * 16; }
    bool is_goal(int32_t x, int32_t y) const { return x == goal_x && y == goal_y; }
    // On the grid, neither blocked nor occupied, and out of the other
    // side's zone of control unless it is the goal.
    int32_t steps(const path_node& cur) const
    {
        int32_t out = 0;
        for (int k = 0; k < 8; ++k) {
            const int32_t nx = cur.x + neighbour_dx[k], ny = cur.y + neighbour_dy[k];
            if (static_cast<uint32_t>(nx) >= grid_cells || static_cast<uint32_t>(ny) >= grid_cells)
                continue;
            const uint8_t v = cell_grid[nx * grid_cells + ny];
            if ((v & (grid_blocked | grid_friendly | grid_hostile | grid_neutral)) == 0 &&
                ((v & zone_mark) == 0 || is_goal(nx, ny)))
                out |= 1 << k;
        }
        return out;
    }
    bool neighbour(const path_node& cur, int k, int& key, int32_t& nx, int32_t& ny, int32_t& g2) const
    {
        g2 = cur.g + cost[k];
        // g' rounded down to a multiple of 16 below 768 (g' is never negative).
        if (g2 >= 768)
            return false;
        nx = cur.x + neighbour_dx[k];
        ny = cur.y + neighbour_dy[k];
        key = cur.key + key_offset[k];
        return true;
    }
};

const layer_map& layer_in_play()
{
    return current_zone_data.layers[world.current_layer == 1 ? 1 : 0];
}

// The waypoints of the layer in play.
struct waypoint_graph {
    const layer_map* layer;
    int32_t goal;
    bool explored_only;

    const waypoint& at(int32_t n) const { return layer->waypoints[n]; }
    static node_window window(int32_t, int32_t) { return {}; }
    int32_t h(int32_t n, int32_t) const { return fast_dist(at(n).x, at(n).y, at(goal).x, at(goal).y); }
    bool is_goal(int32_t n, int32_t) const { return n == goal; }
    // Every neighbour slot is tried; a slot holding no waypoint on the map
    // (explored, when asked) is skipped as it is read.
    static int32_t steps(const path_node&) { return (1 << waypoint_link_count) - 1; }
    bool neighbour(const path_node& cur, int k, int& key, int32_t& nx, int32_t& ny, int32_t& g2) const
    {
        const int link = at(cur.x).links[k];
        if (link < 0 || link >= waypoint_count || !waypoint_on_map(at(link)) ||
            (explored_only && tile_explored(at(link).x, at(link).y) == 0))
            return false;
        key = link;
        nx = link;
        ny = 0;
        g2 = cur.g + fast_dist(at(cur.x).x, at(cur.x).y, at(link).x, at(link).y);
        return true;
    }
};

int32_t diagonal_step_cost(int32_t step)
{
    return dist_table[16 * step][16 * step];
}

} // namespace


void clear_path_search()
{
    std::fill(std::begin(node_slots), std::end(node_slots), node_slot{0, -1});
    window_now = node_window{};
    path_open_count = 0;
    path_closed_count = 0;
    heap_order.clear();
    grid_order.clear();
    path_nodes_taken = 0;
    path_result_count = 0;
    path_fail_total = 0;
}

bool find_path(int width, int height, int walls_only, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y)
{
    path_result_count = 0;
    // A footprint never exceeds the map, and a search starts on the map.
    width = std::clamp(width, 1, pass_cells);
    height = std::clamp(height, 1, pass_cells);
    if (from_x < 0 || from_x >= map_world_size || from_y < 0 || from_y >= map_world_size)
        return false;
    int32_t sx = from_x / pass_cell_size, sy = from_y / pass_cell_size;
    const int32_t w_units = width * pass_cell_size, h_units = height * pass_cell_size;
    if (!box_path_clear(w_units, h_units, 1, from_x, from_y, sx * pass_cell_size, sy * pass_cell_size)) {
        ++sx;
        ++sy;
        if (!box_path_clear(w_units, h_units, 1, from_x, from_y, sx * pass_cell_size, sy * pass_cell_size))
            return false;
    }

    const int32_t gx = to_x / pass_cell_size, gy = to_y / pass_cell_size;
    if (!point_in_zone_bounds(gx * pass_cell_size, gy * pass_cell_size) || cell_blocked(gx, gy, walls_only))
        return false;
    if (cell_blocked(gx - 1, gy, walls_only) && cell_blocked(gx, gy - 1, walls_only) &&
        cell_blocked(gx + 1, gy, walls_only) && cell_blocked(gx, gy + 1, walls_only))
        return false;

    const int32_t d = larger_axis(sx, sy, gx, gy);
    const bool fine = d < 5 || (game_mode == game_mode_combat && d < 7);
    if (d >= path_max_cell_distance)
        return false;

    if (sx == gx && sy == gy) {
        path_result[0] = world_point{gx * pass_cell_size, gy * pass_cell_size};
        path_result_count = 1;
        return true;
    }

    if (any_cell_blocked(sx, sy, width, height, walls_only)) {
        int k = 0;
        while (k < 8 && any_cell_blocked(sx + neighbour_dx[k], sy + neighbour_dy[k], width, height, walls_only))
            ++k;
        if (k == 8)
            return false;
        sx += neighbour_dx[k];
        sy += neighbour_dy[k];
    }
    // A start off the map has no node (the neighbours' own tests keep every
    // later node on it).
    if (sx < 0 || sx >= pass_cells || sy < 0 || sy >= pass_cells)
        return false;

    const int32_t step = fine ? 1 : 2;
    pass_cell_graph graph{gx, gy, step, fine ? 32 : 48,
                          footprint_steps(walls_only != 0 ? pass_bits_walls : pass_bits_all, step, width, height),
                          diagonal_step_cost(step)};
    path_node reached{};
    if (!run_search(graph, heap_order, sx, sy, reached))
        return false;
    const bool add_goal = reached.x != gx || reached.y != gy;
    if (!build_route(reached, sx, sy, path_result_size - (add_goal ? 1 : 0), pass_cell_size, 0, nullptr))
        return false;
    if (add_goal)
        path_result[path_result_count++] = world_point{gx * pass_cell_size, gy * pass_cell_size};
    return true;
}

bool find_combat_path(int side, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y)
{
    path_result_count = 0;
    const int32_t sx = from_x / grid_cell_size, sy = from_y / grid_cell_size;
    const int32_t gx = to_x / grid_cell_size, gy = to_y / grid_cell_size;
    if (!point_in_zone_bounds(to_x, to_y) || gx < 0 || gx >= grid_cells || gy < 0 || gy >= grid_cells)
        return false;
    if ((cell_grid[gx * grid_cells + gy] & (grid_blocked | grid_friendly | grid_hostile | grid_neutral)) != 0)
        return false;
    if (larger_axis(sx, sy, gx, gy) >= path_max_cell_distance)
        return false;
    if (sx == gx && sy == gy) {
        path_result[0] = world_point{gx * grid_cell_size, gy * grid_cell_size};
        path_result_count = 1;
        return true;
    }
    if (sx < 0 || sx >= grid_cells || sy < 0 || sy >= grid_cells)
        return false;
    const uint8_t zone = side == 1 ? grid_near_hostile : side == 2 ? grid_near_friendly : 0;
    combat_cell_graph graph{gx, gy, zone};
    path_node reached{};
    if (!run_search(graph, grid_order, sx, sy, reached))
        return false;
    return build_route(reached, sx, sy, path_result_size, grid_cell_size, 0, nullptr);
}

int nearest_waypoint(int explored_only, int32_t x, int32_t y)
{
    const layer_map& layer = layer_in_play();
    const int32_t tx = x / 256, ty = y / 256;
    for (int pass = 0; pass < 2; ++pass) {
        int best = -1;
        int64_t best_d2 = 0;
        for (int n = 0; n < waypoint_count; ++n) {
            const waypoint& w = layer.waypoints[n];
            if (w.used == 0 || !waypoint_on_map(w) || larger_axis(w.x, w.y, tx, ty) >= 9)
                continue;
            if (explored_only != 0 && tile_explored(w.x, w.y) <= 0)
                continue;
            const int32_t cx = w.x * 256 + 128, cy = w.y * 256 + 128;
            if (segment_blocked(0, pass == 0 ? line_move : line_sight, 0, 0, cx, cy, x, y))
                continue;
            const int64_t dx = static_cast<int64_t>(cx) - x, dy = static_cast<int64_t>(cy) - y;
            const int64_t d2 = dx * dx + dy * dy;
            if (best < 0 || d2 < best_d2) {
                best = n;
                best_d2 = d2;
            }
        }
        if (best >= 0)
            return best;
    }
    return -1;
}

namespace {

enum class far_result { found, none, too_long };

far_result search_far(bool explored_only, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y)
{
    path_result_count = 0;
    const int start = nearest_waypoint(explored_only ? 1 : 0, from_x, from_y);
    const int goal = nearest_waypoint(explored_only ? 1 : 0, to_x, to_y);
    if (start < 0 || goal < 0)
        return far_result::none;
    const layer_map& layer = layer_in_play();
    if (start == goal) {
        path_result[0] = world_point{layer.waypoints[start].x * 256 + 64, layer.waypoints[start].y * 256 + 64};
        path_result_count = 1;
        return far_result::found;
    }
    waypoint_graph graph{&layer, goal, explored_only};
    path_node reached{};
    if (!run_search(graph, heap_order, start, 0, reached))
        return far_result::none;
    bool too_far = false;
    if (!build_route(reached, start, 0, path_result_size - 1, 1, 0, &too_far))
        return too_far ? far_result::too_long : far_result::none;
    for (int i = 0; i < path_result_count; ++i) {
        const waypoint& w = layer.waypoints[path_result[i].x];
        path_result[i] = world_point{w.x * 256 + 64, w.y * 256 + 64};
    }
    return far_result::found;
}

} // namespace

bool find_path_far(int explored_only, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y)
{
    if (cutscene_active != 0)
        explored_only = 0;
    return search_far(explored_only != 0, from_x, from_y, to_x, to_y) == far_result::found;
}

bool find_party_path_far(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y)
{
    const far_result seen = search_far(cutscene_active == 0, from_x, from_y, to_x, to_y);
    if (seen != far_result::none || cutscene_active != 0)
        return seen == far_result::found;
    return search_far(false, from_x, from_y, to_x, to_y) == far_result::found;
}

namespace {

void count_path_failure(char_record& c)
{
    ++path_fail_total;
    ++c.move_retries;
}

void clear_path_points(char_record& c)
{
    for (path_point& p : c.path_points)
        p = path_point{-1, -1};
}

bool same_point(const path_point& a, const path_point& b)
{
    return a.x == b.x && a.y == b.y;
}

// Drops each point equal to the one before it, shifting the rest down.
void remove_repeated_points(char_record& c)
{
    for (int pass = 0; pass < 100; ++pass) {
        bool removed = false;
        for (int i = 1; i < char_path_point_count && c.path_points[i].x != -1; ++i) {
            if (!same_point(c.path_points[i], c.path_points[i - 1]))
                continue;
            std::copy(c.path_points + i + 1, c.path_points + char_path_point_count, c.path_points + i);
            c.path_points[char_path_point_count - 1] = path_point{-1, -1};
            removed = true;
        }
        if (!removed)
            break;
    }
}

bool smooth_route(char_record& c, int width, int height, bool chars_block);

} // namespace

bool start_pathing_move(int slot, bool chars_block, int32_t x, int32_t y)
{
    char_record* c = char_at(slot);
    if (c == nullptr)
        return false;
    if (game_mode == game_mode_combat) {
        add_string_to_log("Debug Error! Called start_pathing_move in combat! Report this!", 0);
        return false;
    }
    if (x < 0)
        return false;
    const creature_type* type = char_creature_type(*c);
    if (type == nullptr)
        return false;
    const int width = std::max(1, type->cr_size[0] / pass_cell_size);
    const int height = std::max(1, type->cr_size[1] / pass_cell_size);

    const uint16_t was = c->not_an_obstacle;
    c->not_an_obstacle = 1;
    rebuild_pass_maps(c->pos.world_area);
    const bool found = find_path(width, height, chars_block ? 0 : 1, c->pos.x, c->pos.y, x, y);
    // The mover stays out of its own way while the route is smoothed too:
    // every line of the smoothing that starts at its own place would
    // otherwise run into its own rectangle.
    const bool planned = found && path_result_count >= 2 && smooth_route(*c, width, height, chars_block);
    c->not_an_obstacle = was;
    rebuild_pass_maps(c->pos.world_area);
    if (!found || path_result_count < 2) {
        count_path_failure(*c);
        return false;
    }
    if (!planned)
        return false;
    c->dest_x = c->path_points[0].x;
    c->dest_y = c->path_points[0].y;
    c->path_index = 0;
    return true;
}

namespace {

bool smooth_route(char_record& c, int width, int height, bool chars_block)
{

    // From each point, on to the farthest route point the box can slide to
    // in a straight line; repeated points dropped.
    clear_path_points(c);
    width = std::clamp(width, 1, pass_cells);
    height = std::clamp(height, 1, pass_cells);
    const int32_t w_units = width * pass_cell_size, h_units = height * pass_cell_size;
    const int chars = chars_block ? 1 : 0;
    int next = path_result[0].x == c.pos.x && path_result[0].y == c.pos.y ? 1 : 0;
    world_point from{c.pos.x, c.pos.y};
    int written = 0, tests = 0;
    while (next < path_result_count && written < char_path_point_count - 1) {
        int j = next;
        while (j < path_result_count) {
            if (++tests > 100)
                return false;
            if (!box_path_clear(w_units, h_units, chars, from.x, from.y, path_result[j].x, path_result[j].y))
                break;
            ++j;
        }
        const int chosen = std::max(next, j - 1);
        c.path_points[written++] = path_result[chosen];
        from = path_result[chosen];
        next = chosen + 1;
    }
    remove_repeated_points(c);
    return true;
}

} // namespace

bool start_combat_pathing_move(int slot, int32_t x, int32_t y)
{
    char_record* c = char_at(slot);
    if (c == nullptr)
        return false;
    if (game_mode != game_mode_combat) {
        add_string_to_log("Debug Error! Called start_combat_pathing_move not in combat!", 1);
        add_formatted_to_log_kind("  Report this exact error message! (Creature = ", "", "", "", slot, ")", 1);
        add_formatted_to_log_kind("  And please give this info too. (Overall mode = ", "", "", "", game_mode, ")", 1);
        return false;
    }
    const int side = attitude_class(slot) == 2 ? 2 : 1;
    if (!find_combat_path(side, c->pos.x, c->pos.y, x, y) && !find_combat_path(0, c->pos.x, c->pos.y, x, y)) {
        count_path_failure(*c);
        return false;
    }
    if (path_result_count < 2)
        return false;
    clear_path_points(*c);
    std::copy(path_result, path_result + path_result_count, c->path_points);
    c->dest_x = c->path_points[1].x;
    c->dest_y = c->path_points[1].y;
    c->path_index = 1;
    return true;
}
