/*
 * Tests the game's path searches by running them beside a plain reference search over graphs built
 * here, then by hand-checked and pinned routes on drawn zones. find_path, find_combat_path and the
 * waypoint searches leave their route in the globals path_result and path_result_count, which each
 * test reads back through result() right after the call. The PathFinding fixture resets the world
 * and enters exploring mode before each test, so a test that wants combat switches game_mode
 * itself. Zones come from ascii_zone::draw, from the demo scenario, or from bits written straight
 * into the pass grids.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/reference_path_search.h"
#include "tests/support/world_reset.h"
#include "script/scenario_loader.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_finding.h"
#include "world/scenario_file.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

// Copies path_result[0 .. path_result_count) into a vector, so it reflects only the most recent
// search call.
std::vector<world_point> result()
{
    return std::vector<world_point>(path_result, path_result + path_result_count);
}

// Writes each point as "(x,y)" with nothing between them; an empty route gives an empty string,
// which is how the tables below spell a refusal.
std::string str(const std::vector<world_point>& pts)
{
    std::string s;
    for (const world_point& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// The larger of the two axis distances, which is the distance the 36-cell refusal and the
// step-size choice use; (0,0) to (3,7) gives 7.
int32_t larger_axis(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// Each test starts from a reset world in exploring mode; tests that need combat set game_mode
// after SetUp.
class PathFinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        game_mode = game_mode_exploring;
    }

    // A standing character whose 64 x 64 rectangle has its top-left corner
    // at (x, y).
    static char_record& stand(int s, int32_t x, int32_t y, int16_t attitude = 0, int32_t size = 128)
    {
        // place_live_char puts the character at (x, y), then map_position_init gives it the
        // size-by-size rectangle that the pass maps see.
        char_record& c = test_chars::place_live_char(s, 1, x, y);
        c.attitude = attitude;
        map_position_init(c.pos, x, y, size, size);
        return c;
    }
};

// The exploring graph as the rules state it, for the plain search.
reference_search::graph pass_graph(int32_t gx, int32_t gy, int step, int limit, int w, int h, int walls_only)
{
    // Nodes are exploring cells of 64 world units. w and h give the footprint in cells, and
    // walls_only is passed on to cell_blocked.
    reference_search::graph g;
    // The diagonal cost of one step, read from dist_table at 16 * step on both axes, while a
    // straight step always costs 16 * step.
    const int32_t diagonal = dist_table[16 * step][16 * step];
    g.h = [=](int32_t x, int32_t y) {
        // The heuristic drops to zero once the node is within one step of the goal, matching
        // is_goal; otherwise it is fast_dist scaled by 16 to match the step costs.
        return larger_axis(x, y, gx, gy) < step ? 0 : fast_dist(x, y, gx, gy) * 16;
    };
    // With double steps the search may stop one cell short of the goal, so callers append the
    // exact goal cell when the route ends elsewhere.
    g.is_goal = [=](int32_t x, int32_t y) { return larger_axis(x, y, gx, gy) < step; };
    // Odd k are charged the diagonal cost, so neighbour_dx and neighbour_dy are taken to alternate
    // straight and diagonal moves.
    g.neighbour = [=](const reference_search::node& cur, int k, int32_t& nx, int32_t& ny, int32_t& g2) {
        nx = cur.x + neighbour_dx[k] * step;
        ny = cur.y + neighbour_dy[k] * step;
        g2 = cur.g + (k % 2 == 1 ? diagonal : 16 * step);
        // The limit is in cells of cost: with step 2 and limit 48, the 24th straight double step
        // reaches 16 * 2 * 24 / 16 = 48 and is refused. Cells outside 0..511 on either axis are
        // off the map.
        if (g2 / 16 >= limit || nx < 0 || nx > 511 || ny < 0 || ny > 511)
            return false;
        // Sweeps the box that covers the footprint at both ends of the step; for cur (3,3), next
        // (5,5) and a 2-cell footprint, every cell with x and y in 3..6 must be free.
        for (int32_t x = std::min(cur.x, nx); x <= std::max(cur.x, nx) + w - 1; ++x)
            for (int32_t y = std::min(cur.y, ny); y <= std::max(cur.y, ny) + h - 1; ++y)
                if (cell_blocked(x, y, walls_only))
                    return false;
        return true;
    };
    return g;
}

// Nodes are combat cells of 128 world units, each step is a single cell, and the goal must be
// reached exactly, so no goal is appended afterwards.
reference_search::graph combat_graph(int32_t gx, int32_t gy, int side)
{
    reference_search::graph g;
    g.h = [=](int32_t x, int32_t y) { return fast_dist(x, y, gx, gy) * 16; };
    g.is_goal = [=](int32_t x, int32_t y) { return x == gx && y == gy; };
    g.neighbour = [=](const reference_search::node& cur, int k, int32_t& nx, int32_t& ny, int32_t& g2) {
        nx = cur.x + neighbour_dx[k];
        ny = cur.y + neighbour_dy[k];
        // Straight steps cost 16 and diagonal ones 22, whatever the neighbour order.
        g2 = cur.g + (k % 2 == 1 ? 22 : 16);
        // The cost is rounded down to whole multiples of 16 before the 768 limit is applied; the
        // map here runs from cell 0 to 255 on each axis.
        if (g2 / 16 * 16 >= 768 || nx < 0 || nx > 255 || ny < 0 || ny > 255)
            return false;
        // cell_grid is indexed column first, x * 256 + y.
        const uint8_t v = cell_grid[nx * 256 + ny];
        // Any of the low four bits blocks a cell for every side, goal included.
        if ((v & 15) != 0)
            return false;
        const bool goal = nx == gx && ny == gy;
        // Bit 32 closes a cell to side 1 and bit 16 closes it to side 2, except on the goal cell
        // itself; side 0 ignores both bits.
        if (!goal && side == 1 && (v & 32) != 0)
            return false;
        if (!goal && side == 2 && (v & 16) != 0)
            return false;
        return true;
    };
    return g;
}

// A 20 x 20 cell area of random walls and glass at the map's corner.
void draw_random_zone(std::mt19937& rng, int percent)
{
    // Row strings go to ascii_zone::draw, which the tests below read as one 256-unit tile per
    // character, column as x and row as y; 20 tiles span 80 exploring cells or 40 combat cells.
    std::vector<std::string> rows(20, std::string(20, '.'));
    for (auto& row : rows)
        for (char& ch : row) {
            const int roll = static_cast<int>(rng() % 100);
            // With percent 15, a roll of 0..14 gives '#', 15..19 gives 'g', 20..22 gives 'h' and
            // 23..99 gives '.'.
            ch = roll < percent ? '#' : roll < percent + 5 ? 'g' : roll < percent + 8 ? 'h' : '.';
        }
    ascii_zone::draw(rows);
}

// The game's search and the plain one find the same routes, refusals
// included, on random zones, for each footprint and both step sizes.
TEST_F(PathFinding, ExploringSearchFindsTheRoutesOfThePlainSearch)
{
    // Fixed seeds keep every random zone and query the same from run to run, so a failing query
    // number can be replayed.
    std::mt19937 rng(7);
    int compared = 0, found = 0;
    for (int zone = 0; zone < 6; ++zone) {
        draw_random_zone(rng, 15 + zone * 4);
        for (int q = 0; q < 100; ++q) {
            // Footprints of 1 to 3 cells, starts in cells 0..75 so a footprint stays inside the 80
            // drawn cells, and goals within 35 cells of the start on each axis.
            const int size = 1 + static_cast<int>(rng() % 3);
            const int32_t sx = static_cast<int32_t>(rng() % 76), sy = static_cast<int32_t>(rng() % 76);
            const int32_t gx = sx + static_cast<int32_t>(rng() % 71) - 35, gy = sy + static_cast<int32_t>(rng() % 71) - 35;
            // Queries whose goal is off the map, whose goal cell or start footprint is blocked, or
            // whose goal is boxed in on all four sides are dropped, because the plain graph has no
            // tests of its own for them.
            if (gx < 0 || gy < 0 || any_cell_blocked(sx, sy, size, size, 1) || cell_blocked(gx, gy, 1))
                continue;
            if (cell_blocked(gx - 1, gy, 1) && cell_blocked(gx, gy - 1, 1) && cell_blocked(gx + 1, gy, 1) &&
                cell_blocked(gx, gy + 1, 1))
                continue;
            const int32_t d = larger_axis(sx, sy, gx, gy);
            if (d == 0)
                continue;
            // Same step rule as the game's exploring mode: under 5 cells single steps with limit
            // 32, otherwise double steps with limit 48.
            const int step = d < 5 ? 1 : 2;
            // The goal carries a sub-cell offset (+10, +20) that the game must drop, since the
            // expected route ends on the cell corner gx * 64, gy * 64.
            const bool ok = find_path(size, size, 1, sx * 64, sy * 64, gx * 64 + 10, gy * 64 + 20);
            const auto got = result();
            // Reference routes are in cells; an unfinished double-step route gets its goal
            // appended, then every point is scaled to world units.
            auto want = reference_search::search(pass_graph(gx, gy, step, step == 1 ? 32 : 48, size, size, 1), sx, sy);
            if (!want.empty()) {
                if (want.back().x != gx || want.back().y != gy)
                    want.push_back({gx, gy});
                for (auto& p : want)
                    p = world_point{p.x * 64, p.y * 64};
            }
            ++compared;
            ASSERT_EQ(ok, !want.empty()) << "zone " << zone << " query " << q;
            ASSERT_EQ(str(got), str(want)) << "zone " << zone << " query " << q;
            found += ok ? 1 : 0;
        }
    }
    // The counts prove that enough queries were compared and that both found and refused routes
    // occurred.
    EXPECT_GT(compared, 150);
    EXPECT_GT(found, 75);
    EXPECT_LT(found, compared);
}

TEST_F(PathFinding, CombatSearchFindsTheRoutesOfThePlainSearch)
{
    std::mt19937 rng(11);
    game_mode = game_mode_combat;
    int compared = 0, found = 0;
    for (int zone = 0; zone < 5; ++zone) {
        draw_random_zone(rng, 12 + zone * 4);
        for (int s = 8; s < 20; ++s) {
            // Twelve characters stand on random combat cells, odd slots with attitude 10;
            // rebuild_pass_maps must follow so that cell_grid reflects them.
            const int32_t x = static_cast<int32_t>(rng() % 40) * 128, y = static_cast<int32_t>(rng() % 40) * 128;
            stand(s, x, y, (s % 2) != 0 ? 10 : 0, 64);
        }
        rebuild_pass_maps(whole_map_rect);
        for (int q = 0; q < 60; ++q) {
            // q % 3 cycles the mover's side through 0, 1 and 2, so the rules for each bit of
            // cell_grid get compared.
            const int side = q % 3;
            const int32_t sx = static_cast<int32_t>(rng() % 40), sy = static_cast<int32_t>(rng() % 40);
            const int32_t gx = static_cast<int32_t>(rng() % 40), gy = static_cast<int32_t>(rng() % 40);
            // Blocked goals and zero-length queries are skipped; the plain combat graph has no
            // tests for them.
            if ((cell_grid[gx * 256 + gy] & 15) != 0 || (sx == gx && sy == gy))
                continue;
            // At 36 or more cells the game must refuse before searching, so nothing is compared
            // with the plain search.
            if (larger_axis(sx, sy, gx, gy) >= 36) {
                EXPECT_FALSE(find_combat_path(side, sx * 128, sy * 128, gx * 128, gy * 128));
                continue;
            }
            // Offsets inside the start and goal cells (+5, +100 and +64, +1) must be floored away
            // by the game, giving the cell corners the reference produces.
            const bool ok = find_combat_path(side, sx * 128 + 5, sy * 128 + 100, gx * 128 + 64, gy * 128 + 1);
            const auto got = result();
            auto want = reference_search::search(combat_graph(gx, gy, side), sx, sy);
            for (auto& p : want)
                p = world_point{p.x * 128, p.y * 128};
            ++compared;
            ASSERT_EQ(ok, !want.empty()) << "zone " << zone << " query " << q;
            ASSERT_EQ(str(got), str(want)) << "zone " << zone << " query " << q;
            found += ok ? 1 : 0;
        }
    }
    // As in the exploring test, these floors make sure both successes and refusals actually
    // happened.
    EXPECT_GT(compared, 200);
    EXPECT_GT(found, 100);
    EXPECT_LT(found, compared);
}

// The demo's zones as a first entry lays them out: their floor items and
// objects, and a character at each creature placement, every other one
// hostile.
void lay_out_demo_zone(int zone)
{
    // ASSERT macros here only leave this function, so a failed load stops the layout but not the
    // calling test.
    ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    ASSERT_TRUE(read_zone_block(zone) == scenario_read::ok);
    world.current_zone_index = static_cast<int16_t>(zone);
    place_zone_items();
    create_zone_objects();
    for (int k = 0; k < creature_placement_count; ++k) {
        const creature_placement& p = current_zone_data.creatures[k];
        if (p.creature_type < 0)
            continue;
        // One character per used creature placement, in slots from 8 upward, with odd placements
        // given attitude 10.
        char_record& c = test_chars::place_live_char(8 + k, 1);
        c.attitude = k % 2 != 0 ? 10 : 0;
        // Each 128-unit footprint starts 32 units up and left of the placement point.
        map_position_init(c.pos, p.x - 32, p.y - 32, 128, 128);
    }
    // Collision data is cleared and blockers rebuilt after every item, object and character is in
    // place, so the pass maps include them all.
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
}

// How a search on a demo zone ended, for counting: refused before searching,
// or as the plain search ended.
enum class demo_outcome { refused, found, node_limit, open_full, closed_full, open_empty, broken_chain, count };

demo_outcome outcome_of(reference_search::ending end)
{
    // The cast relies on reference_search::ending listing found, node limit, open full, closed
    // full, open empty and broken chain in the same order, starting at 0, so each lands one past
    // refused.
    return static_cast<demo_outcome>(static_cast<int>(end) + 1);
}

// find_path as the rules state it, over the plain search: the start cell
// (or the one diagonally past it) the box slides to, the goal's own tests,
// the step size, a blocked start moved to the first free neighbour.
std::vector<world_point> plain_find_path(int size, int walls_only, world_point from, world_point to,
                                         demo_outcome& outcome)
{
    outcome = demo_outcome::refused;
    // The start cell is the cell holding the exact world point; from (100, 70) that is cell (1,
    // 1), corner (64, 64).
    int32_t sx = from.x / 64, sy = from.y / 64;
    // If the footprint cannot slide from the exact start to that cell's corner, the cell
    // diagonally beyond it is tried, and the query is refused if that slide is blocked too.
    if (!box_path_clear(size * 64, size * 64, 1, from.x, from.y, sx * 64, sy * 64)) {
        ++sx;
        ++sy;
        if (!box_path_clear(size * 64, size * 64, 1, from.x, from.y, sx * 64, sy * 64))
            return {};
    }
    const int32_t gx = to.x / 64, gy = to.y / 64;
    // The goal cell's corner must lie in the zone's bounds and be free under the same walls_only
    // setting the search uses.
    if (!point_in_zone_bounds(gx * 64, gy * 64) || cell_blocked(gx, gy, walls_only))
        return {};
    // A goal with all four straight neighbours blocked is refused before any search.
    if (cell_blocked(gx - 1, gy, walls_only) && cell_blocked(gx, gy - 1, walls_only) &&
        cell_blocked(gx + 1, gy, walls_only) && cell_blocked(gx, gy + 1, walls_only))
        return {};
    const int32_t d = larger_axis(sx, sy, gx, gy);
    // d is taken before the start is moved to a free neighbour, so both the 36-cell refusal and
    // the step choice use the original start cell.
    if (d >= 36)
        return {};
    // Set before the same-cell case, so a start already on its goal counts as found.
    outcome = demo_outcome::found;
    if (sx == gx && sy == gy)
        return {{gx * 64, gy * 64}};
    // A blocked start footprint moves to the first of the eight neighbours, in
    // neighbour_dx/neighbour_dy order, whose footprint is free; with none free the query is
    // refused.
    if (any_cell_blocked(sx, sy, size, size, walls_only)) {
        int k = 0;
        while (k < 8 && any_cell_blocked(sx + neighbour_dx[k], sy + neighbour_dy[k], size, size, walls_only))
            ++k;
        if (k == 8) {
            outcome = demo_outcome::refused;
            return {};
        }
        sx += neighbour_dx[k];
        sy += neighbour_dy[k];
    }
    // Combat mode keeps single steps out to 6 cells rather than 4.
    const int step = d < 5 || (game_mode == game_mode_combat && d < 7) ? 1 : 2;
    reference_search::ending end = reference_search::ending::found;
    auto route = reference_search::search(pass_graph(gx, gy, step, step == 1 ? 32 : 48, size, size, walls_only), sx,
                                          sy, &end);
    // The outcome records why the search ended even when a route was found.
    outcome = outcome_of(end);
    if (route.empty())
        return {};
    // The same goal append and scaling to world units as in the exploring test.
    if (route.back().x != gx || route.back().y != gy)
        route.push_back({gx, gy});
    for (auto& p : route)
        p = world_point{p.x * 64, p.y * 64};
    return route;
}

// find_combat_path as the rules state it, over the plain search.
std::vector<world_point> plain_find_combat_path(int side, world_point from, world_point to, demo_outcome& outcome)
{
    outcome = demo_outcome::refused;
    // Unlike the exploring version there is no start-cell check; start and goal are simply the
    // combat cells holding the two points.
    const int32_t sx = from.x / 128, sy = from.y / 128, gx = to.x / 128, gy = to.y / 128;
    // The bounds test takes the goal point as given, not its cell corner.
    if (!point_in_zone_bounds(to.x, to.y) || (cell_grid[gx * 256 + gy] & 15) != 0 || larger_axis(sx, sy, gx, gy) >= 36)
        return {};
    outcome = demo_outcome::found;
    // Same cell: a single point and no search.
    if (sx == gx && sy == gy)
        return {{gx * 128, gy * 128}};
    reference_search::ending end = reference_search::ending::found;
    auto route = reference_search::search(combat_graph(gx, gy, side), sx, sy, &end);
    outcome = outcome_of(end);
    for (auto& p : route)
        p = world_point{p.x * 128, p.y * 128};
    return route;
}

// The game's searches against the plain ones on the demo's own zones (the
// town, the wilds, the ruins), from random points to random goals up to 40
// cells away: the same routes, the same refusals, whether a goal is found,
// enclosed, too far or the work lists fill.
TEST_F(PathFinding, SearchesOnTheDemoZonesFindTheRoutesOfThePlainSearch)
{
    // Each zone is laid out from a fresh reset, then queried first through find_path and then
    // through find_combat_path.
    std::mt19937 rng(33);
    int outcomes[static_cast<int>(demo_outcome::count)] = {};
    for (int zone : {0, 3, 4}) {
        reset_world_for_test();
        lay_out_demo_zone(zone);
        // Layer 0 bounds are in 256-unit tiles; random_point picks any world point inside them, so
        // left 2 and right 5 give x in 512..1535.
        const world_rect& b = current_zone_data.layers[0].bounds;
        auto random_point = [&] {
            return world_point{b.left * 256 + static_cast<int32_t>(rng() % ((b.right - b.left + 1) * 256)),
                               b.top * 256 + static_cast<int32_t>(rng() % ((b.bottom - b.top + 1) * 256))};
        };
        // Offsets of up to 40 cells on each axis, clamped at zero, so some goals fall past the
        // 36-cell refusal and some outside the zone.
        auto near = [&](world_point p, int32_t cell) {
            const int32_t span = 40 * cell;
            return world_point{std::max(0, p.x + static_cast<int32_t>(rng() % (2 * span + 1)) - span),
                               std::max(0, p.y + static_cast<int32_t>(rng() % (2 * span + 1)) - span)};
        };
        for (int q = 0; q < 120; ++q) {
            // Every third exploring query runs in combat mode, which changes the game's step rule.
            game_mode = q % 3 == 2 ? game_mode_combat : game_mode_exploring;
            const int size = 1 + static_cast<int>(rng() % 3), walls_only = static_cast<int>(rng() % 2);
            // walls_only is random as well, so character blocking is tested on and off.
            const world_point from = random_point(), to = near(from, 64);
            demo_outcome outcome = demo_outcome::refused;
            const auto want = plain_find_path(size, walls_only, from, to, outcome);
            const bool ok = find_path(size, size, walls_only, from.x, from.y, to.x, to.y);
            ASSERT_EQ(ok, !want.empty()) << "zone " << zone << " exploring query " << q;
            ASSERT_EQ(str(result()), str(want)) << "zone " << zone << " exploring query " << q;
            ++outcomes[static_cast<int>(outcome)];
        }
        // Combat queries use 128-unit cells, so goals reach up to 40 combat cells away.
        game_mode = game_mode_combat;
        for (int q = 0; q < 80; ++q) {
            const int side = q % 3;
            const world_point from = random_point(), to = near(from, 128);
            demo_outcome outcome = demo_outcome::refused;
            const auto want = plain_find_combat_path(side, from, to, outcome);
            const bool ok = find_combat_path(side, from.x, from.y, to.x, to.y);
            ASSERT_EQ(ok, !want.empty()) << "zone " << zone << " combat query " << q;
            ASSERT_EQ(str(result()), str(want)) << "zone " << zone << " combat query " << q;
            ++outcomes[static_cast<int>(outcome)];
        }
    }
    // Printed only when a floor below fails, to show how the outcomes were spread.
    std::string counts = "outcomes (refused, found, node limit, open full, closed full, open empty, broken chain):";
    for (int n : outcomes)
        counts += " " + std::to_string(n);
    // Floors on found, refused, closed-full and open-empty outcomes make the demo zones prove
    // these endings match, not just the common ones.
    EXPECT_GT(outcomes[static_cast<int>(demo_outcome::found)], 150) << counts;
    EXPECT_GT(outcomes[static_cast<int>(demo_outcome::refused)], 100) << counts;
    EXPECT_GT(outcomes[static_cast<int>(demo_outcome::closed_full)], 10) << counts;
    EXPECT_GT(outcomes[static_cast<int>(demo_outcome::open_empty)], 10) << counts;
}

// Ten rows of twenty tiles, walls only; the pinned routes below are drawn over it.
const std::vector<std::string> town = {
    "....................",
    "..######.######.....",
    "..#............#....",
    "..#..######....#....",
    "..#.......#....#....",
    "..#####...#....#....",
    "......#...######....",
    "......#.............",
    "......########......",
    "....................",
};

// One query and its expected route in world units; an empty route string means the search must
// refuse.
struct pinned_route {
    int32_t from_x, from_y, to_x, to_y;   // world units
    int size;                             // footprint in cells
    const char* route;
};

// Routes pinned so that no change of the search's speed can change them.
TEST_F(PathFinding, PinnedRoutes)
{
    ascii_zone::draw(town);
    // Examples: (4600,100) to itself lies in cell (71,1) and gives the single point (4544,64).
    // (1000,1100) to (1600,1100) is cell 15 to cell 25 on row 17, 10 cells away, so double steps
    // 960, 1088 .. 1600. (3000,1000) to (900,800) stops at (896,704), within one cell of the goal
    // (896,768), which is then appended.
    const pinned_route table[] = {
        {0, 0, 1100, 600, 1, ""},
        {900, 700, 3900, 1200, 2, ""},
        {1000, 1100, 1600, 1100, 1, "(960,1088)(1088,1088)(1216,1088)(1344,1088)(1472,1088)(1600,1088)"},
        {4200, 200, 4200, 2300, 2, "(4160,192)(4160,320)(4160,448)(4160,576)(4160,704)(4160,832)(4160,960)(4160,1088)(4160,1216)(4160,1344)(4160,1472)(4160,1600)(4160,1728)(4160,1856)(4160,1984)(4160,2112)(4160,2240)"},
        {800, 2000, 2900, 2300, 1, ""},
        {3000, 1000, 900, 800, 2, "(2944,960)(2944,832)(2944,704)(2816,576)(2688,576)(2560,576)(2432,576)(2304,576)(2176,576)(2048,576)(1920,576)(1792,576)(1664,576)(1536,576)(1408,576)(1280,576)(1152,576)(1024,704)(896,704)(896,768)"},
        {0, 2400, 1900, 2400, 2, "(0,2368)(128,2368)(256,2368)(384,2368)(512,2368)(640,2368)(768,2368)(896,2368)(1024,2368)(1152,2368)(1280,2368)(1408,2368)(1536,2368)(1664,2368)(1792,2368)(1856,2368)"},
        {1500, 700, 1500, 1300, 3, ""},
        {600, 600, 640, 640, 1, ""},
        {4600, 100, 4600, 100, 1, "(4544,64)"},
        {100, 100, 2048, 1600, 1, ""},
        {2100, 100, 2100, 900, 1, ""},
        {2100, 100, 2600, 1000, 2, ""},
        {4000, 1800, 2000, 1700, 2, "(3968,1792)(3840,1792)(3712,1792)(3584,1792)(3456,1792)(3328,1792)(3200,1792)(3072,1792)(2944,1792)(2816,1792)(2688,1792)(2560,1792)(2432,1792)(2304,1792)(2176,1792)(2048,1664)(1984,1664)"},
        {300, 2500, 1400, 1500, 1, ""},
        {1200, 1300, 2300, 1100, 1, ""},
        {3300, 600, 3400, 1500, 2, ""},
        {4500, 1700, 2600, 2100, 1, ""},
        {5000, 500, 4300, 2000, 2, "(4992,448)(4864,576)(4736,704)(4608,832)(4480,960)(4352,1088)(4352,1216)(4352,1344)(4352,1472)(4352,1600)(4352,1728)(4352,1856)(4352,1984)(4288,1984)"},
        {100, 1500, 1300, 2400, 2, "(64,1472)(192,1600)(320,1728)(448,1856)(576,1984)(704,2112)(832,2240)(960,2240)(1088,2240)(1216,2368)(1280,2368)"},
    };
    // Every query uses walls_only 1; no characters are placed.
    for (const pinned_route& r : table) {
        const bool ok = find_path(r.size, r.size, 1, r.from_x, r.from_y, r.to_x, r.to_y);
        // A refusal must also leave an empty route, which the next check sees through str.
        EXPECT_EQ(ok, r.route[0] != '\0') << r.from_x << "," << r.from_y << " -> " << r.to_x << "," << r.to_y;
        EXPECT_EQ(str(result()), r.route) << r.from_x << "," << r.from_y << " -> " << r.to_x << "," << r.to_y;
    }
}

TEST_F(PathFinding, GoalsThatCannotBeReachedAreRefused)
{
    ascii_zone::draw({
        "..........",
        "..........",
        "...#......",
    });
    // A free cell walled on all four sides by its neighbours.
    const int32_t cx = 60, cy = 60;
    // Sets bit x % 8 of byte (x / 8) * 512 + y in the wall bits; cell (59, 60) is bit 3 of byte 7
    // * 512 + 60.
    auto set_cell = [](int32_t x, int32_t y) { pass_bits_walls[(x / 8) * 512 + y] |= static_cast<uint8_t>(1u << (x % 8)); };
    set_cell(cx - 1, cy);
    set_cell(cx + 1, cy);
    set_cell(cx, cy - 1);
    set_cell(cx, cy + 1);
    // The goal cell is free but its four neighbours are walls, so the four-neighbour test refuses
    // it and path_result_count is left at 0.
    EXPECT_FALSE(find_path(1, 1, 1, 50 * 64, 50 * 64, cx * 64, cy * 64));
    EXPECT_EQ(path_result_count, 0);

    // Out of the zone's bounds, and onto a wall.
    current_zone_data.layers[0].bounds = world_rect{0, 0, 9, 9};
    // Bounds are tiles 0..9, so x = 10 * 256 + 8 lies in tile 10, outside them; the next goal is
    // tile (3, 2), the drawn '#'.
    EXPECT_FALSE(find_path(1, 1, 1, 0, 0, 10 * 256 + 8, 256));
    EXPECT_FALSE(find_path(1, 1, 1, 0, 0, 3 * 256 + 8, 2 * 256 + 8));
}

TEST_F(PathFinding, StartsOffTheMapAndHugeFootprintsAreRefusedWithoutOverflow)
{
    ascii_zone::draw({"."});
    // 32768 is 512 cells of 64 units, the first coordinate past the map; the extremes of int32_t
    // must be refused without wrapping.
    for (int32_t at : {-1, 32768, INT32_MAX, INT32_MIN}) {
        EXPECT_FALSE(find_path(1, 1, 1, at, 640, 640, 640)) << at;
        EXPECT_FALSE(find_path(1, 1, 1, 640, at, 640, 640)) << at;
    }
    // A footprint past the map is cut to it: no arithmetic leaves 32 bits.
    EXPECT_FALSE(find_path(33554432, 33554432, 1, 640, 640, 1280, 640));
    // 33554432 cells times 64 is 2^31, one past INT32_MAX; the refusal must leave the route empty.
    EXPECT_EQ(path_result_count, 0);
}

TEST_F(PathFinding, ThirtySixCellsAwayIsRefusedThirtyFiveSearched)
{
    ascii_zone::draw({"."});
    // Distances are measured in the larger axis, so 35 cells straight or diagonally are searched
    // while 36 on either axis are refused.
    EXPECT_TRUE(find_path(2, 2, 1, 0, 640, 35 * 64, 640));
    EXPECT_EQ(path_result[path_result_count - 1].x, 35 * 64);
    EXPECT_FALSE(find_path(2, 2, 1, 0, 640, 36 * 64, 640));
    EXPECT_TRUE(find_path(2, 2, 1, 0, 0, 35 * 64, 35 * 64));
    EXPECT_FALSE(find_path(2, 2, 1, 0, 0, 10 * 64, 36 * 64));

    game_mode = game_mode_combat;
    // Combat searches apply the same 35/36 rule to 128-unit cells.
    EXPECT_TRUE(find_combat_path(0, 0, 0, 35 * 128, 0));
    EXPECT_FALSE(find_combat_path(0, 0, 0, 36 * 128, 0));
}

// Near goals take single steps, far ones double steps; the start's own cell
// and the goal's neighbours end the search.
TEST_F(PathFinding, StepSizesAndCostLimits)
{
    ascii_zone::draw({"."});
    // 4 cells away is under 5, so single steps: five points.
    ASSERT_TRUE(find_path(1, 1, 1, 0, 0, 4 * 64, 0));
    EXPECT_EQ(str(result()), "(0,0)(64,0)(128,0)(192,0)(256,0)");
    // 9 cells takes double steps to cell 8, which is within one cell of cell 9, so the exact goal
    // (576,0) is appended.
    ASSERT_TRUE(find_path(1, 1, 1, 0, 0, 9 * 64, 0));
    EXPECT_EQ(str(result()), "(0,0)(128,0)(256,0)(384,0)(512,0)(576,0)");
    // A start already in the goal cell returns just that point.
    ASSERT_TRUE(find_path(1, 1, 1, 0, 0, 0, 0));
    EXPECT_EQ(str(result()), "(0,0)");
    // Six cells in combat mode is still a near goal.
    game_mode = game_mode_combat;
    // d = 6 is under the combat rule's 7, so single steps give 7 points.
    ASSERT_TRUE(find_path(1, 1, 1, 0, 0, 6 * 64, 0));
    EXPECT_EQ(path_result_count, 7);
    game_mode = game_mode_exploring;

    // A detour past the cost limit: a wall with its only gap far away.
    std::vector<std::string> rows(12, std::string(12, '.'));
    // Tile row 3 is a wall from column 0 to 10, with the only gap at column 11, exploring cells
    // 44..47.
    rows[3] = "###########.";
    ascii_zone::draw(rows);
    EXPECT_TRUE(find_path(1, 1, 1, 40 * 64, 8 * 64, 40 * 64, 20 * 64)) << "the gap is near";
    // From cell x = 0 the detour to the gap and back costs well over the 48-cell limit for double
    // steps.
    EXPECT_FALSE(find_path(1, 1, 1, 0, 8 * 64, 0, 20 * 64)) << "the detour costs more than 48 cells";
}

TEST_F(PathFinding, CharactersBlockUnlessWallsOnly)
{
    ascii_zone::draw({"."});
    // Six hostile characters in a column at x cell 5, each 128 units (2 cells) square, together
    // cover y cells 0..11.
    for (int s = 8; s < 14; ++s)
        stand(s, 5 * 64, (s - 8) * 128, 10);
    rebuild_pass_maps(whole_map_rect);
    // With walls_only 0 the characters block, so the route must pass below cell 11.
    ASSERT_TRUE(find_path(1, 1, 0, 0, 5 * 64, 10 * 64, 5 * 64));
    int32_t lowest = 0;
    for (const world_point& p : result())
        lowest = std::max(lowest, p.y);
    EXPECT_GE(lowest, 12 * 64) << "goes round the line of characters";
    // With walls_only 1 they are ignored, and 10 cells of open ground give straight double steps.
    ASSERT_TRUE(find_path(1, 1, 1, 0, 5 * 64, 10 * 64, 5 * 64));
    EXPECT_EQ(str(result()), "(0,320)(128,320)(256,320)(384,320)(512,320)(640,320)");
}

TEST_F(PathFinding, CombatZonesOfControl)
{
    ascii_zone::draw({"."});
    game_mode = game_mode_combat;
    // A hostile at cell (5, 3): cells (4..6, 2..4) are next to it.
    stand(8, 5 * 128 + 32, 3 * 128 + 32, 10, 64);
    // The pass maps must be rebuilt after the hostile is placed, or cell_grid would not show it.
    rebuild_pass_maps(whole_map_rect);
    // Checks every point but the last for being within one cell of (hx, hy), since a route may end
    // beside the foe.
    auto passes_near = [](int32_t hx, int32_t hy) {
        for (int i = 0; i + 1 < path_result_count; ++i)
            if (larger_axis(path_result[i].x / 128, path_result[i].y / 128, hx, hy) <= 1)
                return true;
        return false;
    };
    // Side 1 must route round the cells next to the hostile, while side 0 walks straight through,
    // 11 points from cell 0 to cell 10.
    ASSERT_TRUE(find_combat_path(1, 0, 3 * 128, 10 * 128, 3 * 128));
    EXPECT_FALSE(passes_near(5, 3));
    ASSERT_TRUE(find_combat_path(0, 0, 3 * 128, 10 * 128, 3 * 128));
    EXPECT_TRUE(passes_near(5, 3));
    EXPECT_EQ(path_result_count, 11);
    // A friendly mover may end next to the foe; a hostile mover ignores the
    // foe's own zone.
    ASSERT_TRUE(find_combat_path(1, 0, 3 * 128, 4 * 128, 3 * 128));
    // Ending at (4,3), next to the foe, is allowed for side 1 because the goal cell is exempt: 5
    // points from 0 to 4.
    EXPECT_EQ(path_result_count, 5);
    // Side 2 ignores the cells next to this foe and goes straight: 11 points.
    ASSERT_TRUE(find_combat_path(2, 0, 3 * 128, 10 * 128, 3 * 128));
    EXPECT_EQ(path_result_count, 11);
    // Onto the foe: refused.
    EXPECT_FALSE(find_combat_path(0, 0, 3 * 128, 5 * 128, 3 * 128));
}

TEST_F(PathFinding, StartCombatPathingMoveFallsBackToIgnoringZones)
{
    ascii_zone::draw({".........."});
    game_mode = game_mode_combat;
    // A corridor one cell wide along y = 1 between walls (map row 0 is open
    // ground two combat cells high): a hostile beside it closes it for side 1.
    for (int x = 0; x < 40; ++x) {
        // Rows y = 0 and y = 2 are blocked for x 0..39, leaving a one-cell corridor along y = 1.
        cell_grid[x * 256 + 0] = grid_blocked;
        cell_grid[x * 256 + 2] = grid_blocked;
    }
    // A hostile beside the corridor at (10, 2) marks corridor cells 9..11 as near-hostile, closing
    // it to side 1.
    cell_grid[10 * 256 + 2] = grid_hostile;
    for (int x = 9; x <= 11; ++x)
        cell_grid[x * 256 + 1] |= grid_near_hostile;
    // The mover in slot 0 stands in combat cell (0, 1) with attitude 0.
    char_record& c = stand(0, 0, 128, 0, 64);
    EXPECT_FALSE(find_combat_path(1, 0, 128, 20 * 128, 128));
    // find_combat_path for side 1 is refused, yet the move starts: path_index 1 and the
    // destination at the second point, (128,128), the first cell past the start.
    ASSERT_TRUE(start_combat_pathing_move(0, 20 * 128, 128));
    EXPECT_EQ(c.path_index, 1);
    EXPECT_EQ(c.dest_x, 128);
    EXPECT_EQ(c.dest_y, 128);
    // 21 points from cell 0 to cell 20, ended by an x of -1.
    EXPECT_EQ(c.path_points[20].x, 20 * 128);
    EXPECT_EQ(c.path_points[21].x, -1);

    game_mode = game_mode_exploring;
    EXPECT_FALSE(start_combat_pathing_move(0, 20 * 128, 128));
    // Out of combat the call fails and writes these three lines to the log.
    EXPECT_EQ(test_log::last_line(2), "Debug Error! Called start_combat_pathing_move not in combat!");
    EXPECT_EQ(test_log::last_line(1), "  Report this exact error message! (Creature = 0)");
    EXPECT_EQ(test_log::last_line(0), "  And please give this info too. (Overall mode = 10)");
}

TEST_F(PathFinding, PathingMoveSmoothsAndIgnoresTheMover)
{
    ascii_zone::draw({
        "..........",
        "..........",
        "...###....",
        "...#......",
        "...#......",
        "..........",
    });
    // The mover stands where it blocks its own start cells.
    char_record& c = stand(0, 256, 1024);
    // The mover is 128 units square at (256, 1024), covering cells (4..5, 16..17), so its own
    // footprint blocks its start until the move lifts it.
    rebuild_pass_maps(whole_map_rect);
    // A clear straight line leaves only the goal, so path_index is 0 and the destination is the
    // goal.
    ASSERT_TRUE(start_pathing_move(0, true, 256, 1024 + 640));
    EXPECT_EQ(c.path_points[0].x, 256) << "a clear straight line collapses to the goal";
    EXPECT_EQ(c.path_points[0].y, 1024 + 640);
    EXPECT_EQ(c.path_points[1].x, -1);
    EXPECT_EQ(c.dest_x, 256);
    EXPECT_EQ(c.path_index, 0);

    // Round the corner of the wall: a few corners, no repeats, the goal last.
    ASSERT_TRUE(start_pathing_move(0, true, 5 * 256, 3 * 256));
    // Counts waypoints up to the -1 end marker, at most 64.
    int n = 0;
    while (n < 64 && c.path_points[n].x != -1)
        ++n;
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 5);
    for (int i = 1; i < n; ++i)
        EXPECT_FALSE(c.path_points[i].x == c.path_points[i - 1].x && c.path_points[i].y == c.path_points[i - 1].y);
    EXPECT_EQ(c.path_points[n - 1].x, 5 * 256);
    EXPECT_EQ(c.path_points[n - 1].y, 3 * 256);
    // Each leg of the smoothed route must be clear for a 128-unit box with characters counted,
    // starting from the mover's own position.
    world_point from{c.pos.x, c.pos.y};
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(box_path_clear(128, 128, 0, from.x, from.y, c.path_points[i].x, c.path_points[i].y)) << i;
        from = c.path_points[i];
    }
    // not_an_obstacle is back to 0 and the mover's own cell blocks again once the move is set up.
    EXPECT_EQ(c.not_an_obstacle, 0);
    EXPECT_TRUE(cell_blocked(4, 16, 0)) << "the mover blocks again after its search";

    // An enclosed goal counts a failure.
    const uint16_t before = path_fail_total;
    // Tile (4, 2) is part of the drawn wall; the failure raises path_fail_total and the mover's
    // move_retries by one.
    EXPECT_FALSE(start_pathing_move(0, true, 4 * 256 + 64, 2 * 256 + 64));
    EXPECT_EQ(path_fail_total, before + 1);
    EXPECT_EQ(c.move_retries, 1);

    game_mode = game_mode_combat;
    // In combat this call fails and logs the error line instead.
    EXPECT_FALSE(start_pathing_move(0, true, 256, 1024 + 640));
    EXPECT_EQ(test_log::last_line(), "Debug Error! Called start_pathing_move in combat! Report this!");
}

// Waypoints in a chain along a corridor.
class FarPaths : public PathFinding {
protected:
    // Each far-path test starts on a single-tile zone; the waypoints it adds are in tile
    // coordinates.
    void SetUp() override
    {
        PathFinding::SetUp();
        ascii_zone::draw({"."});
    }
    // Marks waypoint n on layer 0 used at tile (x, y).
    static void add_waypoint(int n, int x, int y)
    {
        waypoint& w = current_zone_data.layers[0].waypoints[n];
        w.used = 1;
        w.x = x;
        w.y = y;
    }
    // Writes each end into the other's first link slot holding -1; if no slot holds -1 that side
    // is left unlinked.
    static void link(int a, int b)
    {
        // Links are followed both ways only because both lists are written.
        for (int16_t& l : current_zone_data.layers[0].waypoints[a].links)
            if (l == -1) {
                l = static_cast<int16_t>(b);
                break;
            }
        for (int16_t& l : current_zone_data.layers[0].waypoints[b].links)
            if (l == -1) {
                l = static_cast<int16_t>(a);
                break;
            }
    }
    // 0 -> 1 -> 2 -> 4 along row 2, and 0 -> 3 -> 4 round by the south.
    static void two_branches()
    {
    // The north branch runs along tile row 2 (24 tiles); the south branch detours through tile
    // (10, 12) and is longer.
    add_waypoint(0, 2, 2);
    add_waypoint(1, 10, 2);
    add_waypoint(2, 18, 2);
    add_waypoint(3, 10, 12);
    add_waypoint(4, 26, 2);
    link(0, 1);
    link(1, 2);
    link(2, 4);
    link(0, 3);
    link(3, 4);
    }
};

TEST_F(FarPaths, RouteOverTheWaypointsTakesTheCheaperBranch)
{
    // Route points are tile * 256 + 64: tile 2 gives 576 and tile 26 gives 6720.
    two_branches();
    ASSERT_TRUE(find_path_far(0, 2 * 256, 2 * 256, 26 * 256, 2 * 256));
    EXPECT_EQ(str(result()), "(576,576)(2624,576)(4672,576)(6720,576)");
    // From tile (11, 3) waypoint 1 at (10, 2) is nearest; from tile 60, outside the drawn zone, no
    // waypoint qualifies and -1 comes back.
    EXPECT_EQ(nearest_waypoint(0, 11 * 256, 3 * 256), 1);
    EXPECT_EQ(nearest_waypoint(0, 60 * 256, 3 * 256), -1);

    // Only explored waypoints when asked: the direct line is unexplored.
    explored_map[10][12] = 1;
    // Only waypoints 3, 0 and 4 are explored, so the explored-only search must take the south
    // branch: (2624,3136) is tile (10, 12).
    explored_map[2][2] = 1;
    explored_map[26][2] = 1;
    ASSERT_TRUE(find_path_far(1, 2 * 256, 2 * 256, 26 * 256, 2 * 256));
    EXPECT_EQ(str(result()), "(576,576)(2624,3136)(6720,576)");
    // During a cutscene every waypoint counts.
    cutscene_active = 1;
    // With a cutscene active the explored flags are ignored and the cheaper four-point north
    // branch returns.
    ASSERT_TRUE(find_path_far(1, 2 * 256, 2 * 256, 26 * 256, 2 * 256));
    EXPECT_EQ(path_result_count, 4);
}

// The party's far route: the waypoints it has explored while they join the
// two spots, even the long way round; else over all of them rather than
// none.
TEST_F(FarPaths, ThePartysRouteTakesUnexploredWaypointsOnlyWhenItMust)
{
    two_branches();
    // explored_only and party hold the expected routes for find_path_far(1) and
    // find_party_path_far, empty meaning refused.
    struct sight {
        std::vector<int> explored;
        const char* explored_only;   // find_path_far(1): the rule as it stands
        const char* party;
    };
    // With 0, 3 and 4 explored both searches take the south branch; with fewer the explored-only
    // search fails while the party route uses every waypoint.
    const sight sights[] = {
        {{0, 3, 4}, "(576,576)(2624,3136)(6720,576)", "(576,576)(2624,3136)(6720,576)"},
        {{0, 4}, "", "(576,576)(2624,576)(4672,576)(6720,576)"},
        {{}, "", "(576,576)(2624,576)(4672,576)(6720,576)"},
    };
    for (const sight& s : sights) {
        // The explored flags are cleared before each row so the rows do not add up.
        std::memset(explored_map, 0, sizeof explored_map);
        for (int n : s.explored) {
            const waypoint& w = current_zone_data.layers[0].waypoints[n];
            explored_map[w.x][w.y] = 1;
        }
        // The route is read only when the search succeeds, so a refusal is compared as an empty
        // string.
        EXPECT_EQ(find_path_far(1, 2 * 256, 2 * 256, 26 * 256, 2 * 256) ? str(result()) : "", s.explored_only)
            << s.explored.size() << " explored";
        EXPECT_EQ(find_party_path_far(2 * 256, 2 * 256, 26 * 256, 2 * 256) ? str(result()) : "", s.party)
            << s.explored.size() << " explored";
    }

    // A waypoint near neither spot: no route at all.
    EXPECT_FALSE(find_party_path_far(2 * 256, 2 * 256, 60 * 256, 2 * 256));
    // The refused party route leaves path_result_count at 0.
    EXPECT_EQ(path_result_count, 0);
}

TEST_F(FarPaths, NearestWaypointNeedsAClearLine)
{
    ascii_zone::draw({
        "..........",
        "....g.....",
        "....g.....",
        "..........",
    });
    add_waypoint(0, 3, 2);
    add_waypoint(1, 6, 2);
    // From (5, 2) the glass stands between it and waypoint 0: the farther
    // waypoint 1 wins the walking test... 
    EXPECT_EQ(nearest_waypoint(0, 5 * 256 + 10, 2 * 256 + 128), 1);
    // Turning waypoint 1 off leaves only waypoint 0 to be tested.
    current_zone_data.layers[0].waypoints[1].used = 0;
    // ...and without it the sight test finds waypoint 0 through the glass.
    EXPECT_EQ(nearest_waypoint(0, 5 * 256 + 10, 2 * 256 + 128), 0);
}

TEST_F(FarPaths, RoutesOfMoreThanSixtyThreePointsAreRefusedWithANotice)
{
    // Seventy waypoints chained at tiles (0..69, 5), one tile apart.
    for (int n = 0; n < 70; ++n) {
        add_waypoint(n, n, 5);
        if (n > 0)
            link(n - 1, n);
    }
    // From tile 0 to tile 62 the route has 63 points, one per waypoint.
    ASSERT_TRUE(find_path_far(0, 128, 5 * 256 + 128, 62 * 256 + 128, 5 * 256 + 128));
    EXPECT_EQ(path_result_count, 63);
    // One tile further needs 64 points and is refused, with the notice text set.
    EXPECT_FALSE(find_path_far(0, 128, 5 * 256 + 128, 63 * 256 + 128, 5 * 256 + 128));
    EXPECT_STREQ(notice_text, "This destination is too far away. Please try to move somewhere closer to where you are.");
}

TEST_F(FarPaths, BrokenLinksAreSkipped)
{
    add_waypoint(0, 2, 2);
    add_waypoint(1, 4, 2);
    // Link values 700 and -5 are skipped; only the third slot leads to waypoint 1.
    current_zone_data.layers[0].waypoints[0].links[0] = 700;
    current_zone_data.layers[0].waypoints[0].links[1] = -5;
    current_zone_data.layers[0].waypoints[0].links[2] = 1;
    ASSERT_TRUE(find_path_far(0, 2 * 256, 2 * 256, 4 * 256, 2 * 256));
    EXPECT_EQ(path_result_count, 2);

    // A waypoint whose tile lies off the map is never a stop.
    add_waypoint(2, 2147483647, 2);
    // Waypoint 2 sits at x = 2147483647, which must never be chosen: not as nearest from tile 127,
    // and the route to waypoint 1 stays 2 points.
    link(1, 2);
    EXPECT_EQ(nearest_waypoint(0, 127 * 256, 2 * 256), -1);
    ASSERT_TRUE(find_path_far(0, 2 * 256, 2 * 256, 4 * 256, 2 * 256));
    EXPECT_EQ(path_result_count, 2);
}

} // namespace
