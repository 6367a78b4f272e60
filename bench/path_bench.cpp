// Route searches across the demo's large zone, the Sunken Ruins (zone 4), as
// a first entry lays it out with its objects and creatures, over its own
// waypoints (when the demo data cannot be read: a 128 x 128 zone of walled
// rooms built here). Each search has a yardstick in the same binary: a
// textbook A* (a binary heap with stale entries skipped, cost and closed
// arrays) over the same graph with the same neighbour tests in the same
// order (cheap ones first), costs and estimate. Each pair also shows the
// nodes a search takes from its open list: the game's rules (a neighbour of
// equal cost replaces the known entry and reopens a closed node) make it
// take more than the textbook, which only takes strictly better ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "script/scenario_loader.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/footprint_steps.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/path_finding.h"
#include "world/world_state.h"
#include "world/scenario_file.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

constexpr int terrain_wall = 1;
constexpr int terrain_tree = 2;

void set_block(terrain_type& t, int32_t top, int32_t left, int32_t bottom, int32_t right, int blockage)
{
    t.tr_block_rect1_top = top;
    t.tr_block_rect1_left = left;
    t.tr_block_rect1_bottom = bottom;
    t.tr_block_rect1_right = right;
    t.tr_blockage_type1 = static_cast<int16_t>(blockage);
}


// Rooms of 6 x 6 cells whose walls have one or two door gaps each, trees,
// creatures; waypoints at the room centres linked to the rooms around.
void build_rooms()
{
    bench::init_world();
    game_mode = game_mode_exploring;
    set_block(terrain_types[terrain_wall], 0, 0, 256, 256, blockage_both);
    set_block(terrain_types[terrain_tree], 64, 64, 192, 192, blockage_both);
    layer_map& m = current_zone_data.layers[0];
    m.bounds = world_rect{0, 0, 127, 127};
    game_srand(33);
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y) {
            if (x % 6 == 0 || y % 6 == 0)
                m.terrain[x][y] = terrain_wall;
            else if (game_rand() % 100 < 6)
                m.terrain[x][y] = terrain_tree;
        }
    for (int rx = 0; rx < zone_cells; rx += 6)
        for (int ry = 0; ry < zone_cells; ry += 6) {
            // A door in the west wall and one in the north wall of each room,
            // two cells wide; some rooms lose one.
            const int dy = ry + 1 + game_rand() % 4, dx = rx + 1 + game_rand() % 4;
            if (game_rand() % 5 != 0 && dy + 1 < zone_cells) {
                m.terrain[rx][dy] = 0;
                m.terrain[rx][dy + 1] = 0;
            }
            if (game_rand() % 5 != 0 && dx + 1 < zone_cells) {
                m.terrain[dx][ry] = 0;
                m.terrain[dx + 1][ry] = 0;
            }
        }
    for (int s = 8; s < 48; ++s)
        bench::put_char(s, (game_rand() % 120 + 4) * 256 + 64, (game_rand() % 120 + 4) * 256 + 64, 12, 128);
    int n = 0;
    for (int x = 3; x < zone_cells; x += 6)
        for (int y = 3; y < zone_cells; y += 6) {
            waypoint& w = m.waypoints[n++];
            w.used = 1;
            w.x = x;
            w.y = y;
        }
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
    // Links: the waypoints of the eight rooms around (the doors between
    // them are left to the walk).
    for (int a = 0; a < n; ++a) {
        waypoint& w = m.waypoints[a];
        int k = 0;
        for (int b = 0; b < n && k < waypoint_link_count; ++b) {
            const waypoint& o = m.waypoints[b];
            if (b != a && std::abs(o.x - w.x) <= 6 && std::abs(o.y - w.y) <= 6)
                w.links[k++] = static_cast<int16_t>(b);
        }
    }
}

// The ruins as a first entry lays them out; false when the demo data is
// missing.
bool build_ruins()
{
    constexpr int ruins_zone = 4;
    bench::init_world();
    bench::use_demo_data();
    load_scen_data();
    if (scen_data_loaded != 1 || read_scenario_header() != scenario_read::ok ||
        read_zone_block(ruins_zone) != scenario_read::ok)
        return false;
    game_mode = game_mode_exploring;
    world.current_zone_index = ruins_zone;
    place_zone_items();
    create_zone_objects();
    for (int k = 0; k < creature_placement_count; ++k) {
        const creature_placement& p = current_zone_data.creatures[k];
        if (p.creature_type >= 0)
            bench::put_char(8 + k, p.x - 32, p.y - 32, 12, 128);
    }
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
    return true;
}

void build_zone()
{
    if (!build_ruins())
        build_rooms();
}

struct query {
    int32_t from_x, from_y, to_x, to_y;
    // The cell the game's search starts from (a start whose footprint is
    // blocked moves to a free neighbour first), found once before timing:
    // the textbook searches from it too.
    int32_t start_x, start_y;
};

// A graph for the textbook A*: the estimate, the goal test, the cheap tests
// of neighbour k of a node (x, y, its cost so far g, k -> nx, ny, step cost:
// the cost limit and the map's edges) and the costly ones (the swept box,
// through the game's own footprint_steps), inlined like the game's own. The
// search runs the costly tests last, after a closed or no better neighbour
// is dropped, as the game's search does.
template <class H, class G, class N, class P>
struct textbook_graph {
    H h;
    G is_goal;
    N neighbour;
    P passable;
};
template <class H, class G, class N, class P>
textbook_graph<H, G, N, P> make_graph(H h, G is_goal, N neighbour, P passable)
{
    return {h, is_goal, neighbour, passable};
}

int32_t tb_g[pass_cells * pass_cells];
uint8_t tb_closed[pass_cells * pass_cells];
int32_t tb_parent[pass_cells * pass_cells];
std::vector<int> tb_touched;
std::vector<std::pair<int32_t, int32_t>> tb_open;   // f, key: a min-heap
int tb_expanded = 0;                                // nodes taken by the last search

// The textbook A* over one graph, with stale heap entries skipped. Its heap
// and tables are kept from one search to the next, as the game's are.
template <class Graph>
int textbook_astar(Graph graph, int32_t sx, int32_t sy)
{
    for (int key : tb_touched) {
        tb_g[key] = INT_MAX;
        tb_closed[key] = 0;
    }
    tb_touched.clear();
    tb_open.clear();
    tb_expanded = 0;
    const auto later = std::greater<std::pair<int32_t, int32_t>>();
    const int start = sx + sy * pass_cells;
    tb_g[start] = 0;
    tb_parent[start] = start;
    tb_touched.push_back(start);
    tb_open.emplace_back(graph.h(sx, sy), start);
    while (!tb_open.empty()) {
        std::pop_heap(tb_open.begin(), tb_open.end(), later);
        const int key = tb_open.back().second;
        tb_open.pop_back();
        if (tb_closed[key] != 0)
            continue;
        tb_closed[key] = 1;
        ++tb_expanded;
        const int32_t x = key % pass_cells, y = key / pass_cells;
        if (graph.is_goal(x, y)) {
            int length = 1;
            for (int at = key; at != start; at = tb_parent[at])
                ++length;
            return length;
        }
        const int32_t g = tb_g[key];
        for (int k = 0; k < 8; ++k) {
            int32_t nx = 0, ny = 0, cost = 0;
            if (!graph.neighbour(x, y, g, k, nx, ny, cost))
                continue;
            const int nkey = nx + ny * pass_cells;
            const int32_t g2 = g + cost;
            if (tb_closed[nkey] != 0 || g2 >= tb_g[nkey] || !graph.passable(x, y, k, nx, ny))
                continue;
            tb_touched.push_back(nkey);
            tb_g[nkey] = g2;
            tb_parent[nkey] = key;
            tb_open.emplace_back(g2 + graph.h(nx, ny), nkey);
            std::push_heap(tb_open.begin(), tb_open.end(), later);
        }
    }
    return 0;
}

// fast_dist of two cells, read straight from the table when near (as the
// game's cell searches read it).
inline int32_t tb_cell_dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t a = std::abs(x1 - x2), b = std::abs(y1 - y2);
    return a < 128 && b < 128 ? dist_table[a][b] : fast_dist(x1, y1, x2, y2);
}

// The exploring graph (steps of `step` cells, a w x w footprint, walls only).
auto exploring_graph(int32_t gx, int32_t gy, int step, int w)
{
    const int32_t diagonal = dist_table[16 * step][16 * step];
    const int limit = step == 1 ? 32 : 48;
    auto h = [=](int32_t x, int32_t y) {
        return std::max(std::abs(x - gx), std::abs(y - gy)) < step ? 0 : tb_cell_dist(x, y, gx, gy) * 16;
    };
    auto is_goal = [=](int32_t x, int32_t y) { return std::max(std::abs(x - gx), std::abs(y - gy)) < step; };
    auto neighbour = [=](int32_t x, int32_t y, int32_t g, int k, int32_t& nx, int32_t& ny, int32_t& cost) {
        nx = x + neighbour_dx[k] * step;
        ny = y + neighbour_dy[k] * step;
        cost = k % 2 == 1 ? diagonal : 16 * step;
        return (g + cost) / 16 < limit && nx >= 0 && ny >= 0 && nx < pass_cells && ny < pass_cells;
    };
    // A node's steps are worked out when its first neighbour needs them.
    auto passable = [steps = footprint_steps(pass_bits_walls, step, w, w), at = -1,
                     clear = uint8_t{0}](int32_t x, int32_t y, int k, int32_t, int32_t) mutable {
        if (at != x + y * pass_cells) {
            at = x + y * pass_cells;
            clear = steps.clear_steps(x, y);
        }
        return (clear >> k & 1) != 0;
    };
    return make_graph(h, is_goal, neighbour, passable);
}

auto combat_graph(int32_t gx, int32_t gy)
{
    auto h = [=](int32_t x, int32_t y) { return tb_cell_dist(x, y, gx, gy) * 16; };
    auto is_goal = [=](int32_t x, int32_t y) { return x == gx && y == gy; };
    auto neighbour = [=](int32_t x, int32_t y, int32_t g, int k, int32_t& nx, int32_t& ny, int32_t& cost) {
        nx = x + neighbour_dx[k];
        ny = y + neighbour_dy[k];
        cost = k % 2 == 1 ? 22 : 16;
        return (g + cost) / 16 * 16 < 768 && nx >= 0 && ny >= 0 && nx < grid_cells && ny < grid_cells;
    };
    auto passable = [=](int32_t, int32_t, int, int32_t nx, int32_t ny) {
        const uint8_t v = cell_grid[nx * grid_cells + ny];
        return (v & 15) == 0 && ((v & grid_near_hostile) == 0 || (nx == gx && ny == gy));
    };
    return make_graph(h, is_goal, neighbour, passable);
}

auto waypoint_graph(int goal)
{
    const waypoint* wp = current_zone_data.layers[0].waypoints;
    auto h = [=](int32_t n, int32_t) { return fast_dist(wp[n].x, wp[n].y, wp[goal].x, wp[goal].y); };
    auto is_goal = [=](int32_t n, int32_t) { return n == goal; };
    auto neighbour = [=](int32_t n, int32_t, int32_t, int k, int32_t& nx, int32_t& ny, int32_t& cost) {
        const int link = wp[n].links[k];
        if (link < 0)
            return false;
        nx = link;
        ny = 0;
        cost = fast_dist(wp[n].x, wp[n].y, wp[link].x, wp[link].y);
        return true;
    };
    auto passable = [](int32_t, int32_t, int, int32_t, int32_t) { return true; };
    return make_graph(h, is_goal, neighbour, passable);
}

// Start and goal pairs 28 to 35 cells apart whose routes are long (at least
// `min_points` points), found once before timing.
std::vector<query> long_queries(bool combat, int count, int min_points)
{
    std::vector<query> out;
    const int32_t cell = combat ? grid_cell_size : pass_cell_size;
    const int cells = combat ? grid_cells : pass_cells;
    game_srand(5);
    for (int tries = 0; tries < 200000 && static_cast<int>(out.size()) < count; ++tries) {
        const int32_t sx = game_rand() % (cells - 40) + 4, sy = game_rand() % (cells - 40) + 4;
        const int32_t gx = sx + 28 + game_rand() % 7, gy = sy + game_rand() % 30;
        query q{sx * cell, sy * cell, gx * cell, gy * cell, 0, 0};
        const bool ok = combat ? find_combat_path(1, q.from_x, q.from_y, q.to_x, q.to_y)
                               : find_path(2, 2, 1, q.from_x, q.from_y, q.to_x, q.to_y);
        if (!ok || path_result_count < min_points)
            continue;
        q.start_x = path_result[0].x / cell;
        q.start_y = path_result[0].y / cell;
        out.push_back(q);
    }
    return out;
}

// The exploring and combat searches of one query, the game's and the
// textbook's: the nodes each took from its open list, and whether it found
// a route.
struct search_work {
    int nodes;
    bool found;
};

search_work game_search(bool combat, const query& q)
{
    const bool found = combat ? find_combat_path(1, q.from_x, q.from_y, q.to_x, q.to_y)
                              : find_path(2, 2, 1, q.from_x, q.from_y, q.to_x, q.to_y);
    return {path_nodes_taken, found};
}

search_work textbook_search(bool combat, const query& q)
{
    const int length = combat ? textbook_astar(combat_graph(q.to_x / 128, q.to_y / 128), q.start_x, q.start_y)
                              : textbook_astar(exploring_graph(q.to_x / 64, q.to_y / 64, 2, 2), q.start_x, q.start_y);
    return {tb_expanded, length > 0};
}

// Nodes taken per search, on average over the queries, and the routes found
// (outside the timing), so the work each search does shows beside its time
// and both are seen to find every route.
template <class Search>
void count_nodes(benchmark::State& state, bool combat, const std::vector<query>& qs, Search search)
{
    double total = 0, found = 0;
    for (const query& q : qs) {
        const search_work work = search(combat, q);
        total += work.nodes;
        found += work.found ? 1 : 0;
    }
    state.counters["routes"] = static_cast<double>(qs.size());
    state.counters["found"] = found;
    state.counters["nodes"] = qs.empty() ? 0.0 : total / static_cast<double>(qs.size());
}

void run_long(benchmark::State& state, bool combat, bool textbook)
{
    build_zone();
    if (combat)
        game_mode = game_mode_combat;
    const auto qs = long_queries(combat, 16, combat ? 30 : 18);
    std::fill(std::begin(tb_g), std::end(tb_g), INT_MAX);
    size_t i = 0;
    for (auto _ : state) {
        const query& q = qs[i++ % qs.size()];
        benchmark::DoNotOptimize(textbook ? textbook_search(combat, q).nodes : game_search(combat, q).nodes);
    }
    count_nodes(state, combat, qs, textbook ? textbook_search : game_search);
}

// Exploring searches of 28 to 35 cells in steps of 2 with a 2 x 2 footprint.
void BM_find_path_long(benchmark::State& state)
{
    run_long(state, false, false);
}
BENCHMARK(BM_find_path_long)->Unit(benchmark::kMicrosecond);

void BM_find_path_long_textbook(benchmark::State& state)
{
    run_long(state, false, true);
}
BENCHMARK(BM_find_path_long_textbook)->Unit(benchmark::kMicrosecond);

// Combat searches of a friendly mover, 28 to 35 cells, routes of 30 points
// or more.
void BM_find_combat_path_long(benchmark::State& state)
{
    run_long(state, true, false);
}
BENCHMARK(BM_find_combat_path_long)->Unit(benchmark::kMicrosecond);

void BM_find_combat_path_long_textbook(benchmark::State& state)
{
    run_long(state, true, true);
}
BENCHMARK(BM_find_combat_path_long_textbook)->Unit(benchmark::kMicrosecond);

// The two used waypoints whose route over the waypoints has the most points
// (routes of more than 63 are refused), as world points at their tile
// centres.
std::array<world_point, 2> far_ends()
{
    const waypoint* wp = current_zone_data.layers[0].waypoints;
    auto centre = [&](int n) { return world_point{wp[n].x * 256 + 128, wp[n].y * 256 + 128}; };
    std::array<world_point, 2> best{};
    int most = 0;
    for (int a = 0; a < waypoint_count; ++a)
        for (int b = a + 1; b < waypoint_count; ++b)
            if (wp[a].used != 0 && wp[b].used != 0 &&
                find_path_far(0, centre(a).x, centre(a).y, centre(b).x, centre(b).y) && path_result_count > most) {
                most = path_result_count;
                best = {centre(a), centre(b)};
            }
    return best;
}

// Across the zone over the waypoints, the longest route there is.
void BM_find_path_far_across(benchmark::State& state)
{
    build_zone();
    const world_point a = far_ends()[0], b = far_ends()[1];
    for (auto _ : state)
        benchmark::DoNotOptimize(find_path_far(0, a.x, a.y, b.x, b.y));
    state.counters["points"] = path_result_count;
    state.counters["nodes"] = path_nodes_taken;
}
BENCHMARK(BM_find_path_far_across)->Unit(benchmark::kMicrosecond);

// The yardstick does the same job: it finds the start and goal waypoints
// with the game's own look-up, then searches.
void BM_find_path_far_textbook(benchmark::State& state)
{
    build_zone();
    const world_point a = far_ends()[0], b = far_ends()[1];
    std::fill(std::begin(tb_g), std::end(tb_g), INT_MAX);
    for (auto _ : state) {
        const int start = nearest_waypoint(0, a.x, a.y);
        const int goal = nearest_waypoint(0, b.x, b.y);
        benchmark::DoNotOptimize(textbook_astar(waypoint_graph(goal), start, 0));
    }
    state.counters["nodes"] = tb_expanded;
}
BENCHMARK(BM_find_path_far_textbook)->Unit(benchmark::kMicrosecond);

// 20 creatures each plan a walk toward a spot 20 to 35 cells away in one
// tick (the mover's own rectangle taken out of and back into the pass maps,
// the route smoothed).
void BM_replan_twenty_creatures(benchmark::State& state)
{
    build_zone();
    const auto qs = long_queries(false, 20, 10);
    for (int i = 0; i < 20; ++i)
        map_position_init(chars[8 + i].pos, qs[i].from_x, qs[i].from_y, 128, 128);
    rebuild_pass_maps(whole_map_rect);
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(start_pathing_move(8 + i, false, qs[i].to_x, qs[i].to_y));
}
BENCHMARK(BM_replan_twenty_creatures)->Unit(benchmark::kMicrosecond);

void BM_replan_twenty_searches_only(benchmark::State& state)
{
    build_zone();
    const auto qs = long_queries(false, 20, 10);
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(find_path(2, 2, 1, qs[i].from_x, qs[i].from_y, qs[i].to_x, qs[i].to_y));
}
BENCHMARK(BM_replan_twenty_searches_only)->Unit(benchmark::kMicrosecond);

void BM_replan_twenty_textbook(benchmark::State& state)
{
    build_zone();
    const auto qs = long_queries(false, 20, 10);
    std::fill(std::begin(tb_g), std::end(tb_g), INT_MAX);
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(textbook_search(false, qs[i]).nodes);
}
BENCHMARK(BM_replan_twenty_textbook)->Unit(benchmark::kMicrosecond);

} // namespace
