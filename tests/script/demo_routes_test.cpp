// Walking in the demo world: a long route across the wild zone over its
// waypoints, the party through the inn's door and across the town to its
// gate, and the town crier walking his round as his script tells him.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_finding.h"
#include "world/scenario_file.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

class DemoRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
        game_mode = game_mode_exploring;
    }

    void TearDown() override
    {
        free_all_scripts();
        scen_data_loaded = 0;
        forget_folder_listings();
        set_data_folder("Kelmor Files");
    }

    // The zone's layer 0 in play, all of it explored, no objects.
    static void enter(int zone)
    {
        ASSERT_TRUE(read_zone_block(zone) == scenario_read::ok);
        world.current_layer = 0;
        world.current_zone_index = static_cast<uint16_t>(zone);
        std::memset(explored_map, 1, sizeof explored_map);
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
    }

    static char_record& stand(int slot, int16_t type, int cell_x, int cell_y, int32_t inset = 0)
    {
        char_record& c = test_chars::place_live_char(slot, type, cell_x * 256 + inset, cell_y * 256 + inset);
        load_creature_from_type(true, c);
        c.health = 10;
        set_anim_idle(c.anim);
        clear_move_points(c);
        const creature_type* t = char_creature_type(c);
        map_position_init(c.pos, cell_x * 256 + inset, cell_y * 256 + inset, t->cr_size[0], t->cr_size[1]);
        rebuild_pass_maps(whole_map_rect);
        return c;
    }

    // The party (slot 0) standing in the middle of the cell, as a walk there
    // leaves it.
    static char_record& stand_in(cell_point cell)
    {
        char_record& c = stand(0, 1, cell.x, cell.y, 64);
        c.party_state = party_state_in_party;
        return c;
    }

    static int walk(int slot, int limit)
    {
        int ticks = 0;
        while (ticks < limit && chars[slot].action_kind >= 1 && chars[slot].action_kind <= 10) {
            update_creature_motion();
            ++ticks;
        }
        return ticks;
    }

    // Every cell a walker can stand on that a walk from one of the zone's
    // entry points reaches, a step along an axis at a time.
    // A cell a walker stands on: in the zone, its middle clear.
    static bool open(int x, int y)
    {
        return x >= 0 && y >= 0 && x < zone_cells && y < zone_cells &&
               point_in_zone_bounds(x * 256 + 128, y * 256 + 128) &&
               rect_is_clear(nullptr, 0, world_rect{y * 256 + 64, x * 256 + 64, y * 256 + 192, x * 256 + 192});
    }

    static std::vector<cell_point> reachable_cells()
    {
        std::vector<char> seen(zone_cells * zone_cells, 0);
        std::vector<cell_point> todo, reached;
        for (const cell_point& e : current_zone_data.entry_points)
            if (open(e.x, e.y) && !seen[e.x * zone_cells + e.y]) {
                seen[e.x * zone_cells + e.y] = 1;
                todo.push_back(e);
            }
        while (!todo.empty()) {
            const cell_point c = todo.back();
            todo.pop_back();
            reached.push_back(c);
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : steps) {
                const int x = c.x + d[0], y = c.y + d[1];
                if (!open(x, y) || seen[x * zone_cells + y])
                    continue;
                seen[x * zone_cells + y] = 1;
                todo.push_back(cell_point{x, y});
            }
        }
        return reached;
    }

    // The cells of a shortest walk from one cell to another, a step along an
    // axis at a time over cells a walker can stand on; empty when none.
    static std::vector<cell_point> walk_between(cell_point from, cell_point to)
    {
        std::vector<int> came_from(zone_cells * zone_cells, -2);
        std::vector<cell_point> todo{from};
        came_from[from.x * zone_cells + from.y] = -1;
        for (std::size_t k = 0; k < todo.size() && came_from[to.x * zone_cells + to.y] == -2; ++k) {
            const cell_point c = todo[k];
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : steps) {
                const int x = c.x + d[0], y = c.y + d[1];
                if (!open(x, y) || came_from[x * zone_cells + y] != -2)
                    continue;
                came_from[x * zone_cells + y] = c.x * zone_cells + c.y;
                todo.push_back(cell_point{x, y});
            }
        }
        std::vector<cell_point> path;
        if (came_from[to.x * zone_cells + to.y] == -2)
            return path;
        for (int at = to.x * zone_cells + to.y; at != -1; at = came_from[at])
            path.insert(path.begin(), cell_point{at / zone_cells, at % zone_cells});
        return path;
    }

    // The party (slot 0) walking the cells one by one, looking round as it
    // goes every other cell: what it sees is explored.
    static void look_along(const std::vector<cell_point>& walk)
    {
        for (std::size_t k = 0; k < walk.size(); k += 2) {
            stand_in(walk[k]);
            compute_party_view();
        }
        if (!walk.empty()) {
            stand_in(walk.back());
            compute_party_view();
        }
    }

    // One click of the player on the middle of cell `to`, the party standing
    // on `from`: "" when the party sets off and arrives, else what went wrong.
    static std::string click_and_walk(cell_point from, cell_point to)
    {
        char_record& c = stand_in(from);
        clear_selection_list();
        selection_list[0] = 0;
        notice_text[0] = 0;
        order_move_to(to.x * 256 + 128, to.y * 256 + 128);
        const std::string leg = "(" + std::to_string(from.x) + "," + std::to_string(from.y) + ") to (" +
                                std::to_string(to.x) + "," + std::to_string(to.y) + ")";
        if (c.action_kind == 0)
            return " " + leg + ": " + notice_text;
        walk(0, 20000);
        if (max_axis_distance(c.pos.x / 256, c.pos.y / 256, to.x, to.y) > 1)
            return " " + leg + ": stopped at (" + std::to_string(c.pos.x / 256) + "," + std::to_string(c.pos.y / 256) +
                   ")";
        return "";
    }
};

// From the west gate to the chief's walled corner: far beyond one search,
// so the route goes over the waypoints; without them the order is refused.
TEST_F(DemoRoutes, WildZoneLongRouteNeedsTheWaypoints)
{
    enter(3);
    char_record& c = stand(0, 1, 3, 23);
    const int32_t goal_x = 39 * 256, goal_y = 12 * 256;
    ASSERT_TRUE(start_creature_move_to(0, true, 1, true, -1, goal_x, goal_y));
    int stops = 0;
    while (stops < 64 && c.route_points[stops].x != -1)
        ++stops;
    EXPECT_GE(stops, 4) << "several waypoints on the way";
    walk(0, 20000);
    EXPECT_EQ(c.action_kind, 0);
    EXPECT_EQ(c.pos.x, goal_x);
    EXPECT_EQ(c.pos.y, goal_y);

    // The same order with the waypoints gone.
    enter(3);
    for (waypoint& w : current_zone_data.layers[0].waypoints)
        w.used = 0;
    char_record& d = stand(0, 1, 3, 23);
    EXPECT_FALSE(start_creature_move_to(0, true, 1, true, -1, goal_x, goal_y));
    EXPECT_EQ(d.action_kind, 0);
}

// Into the Tired Boar from the street: its door (object 0 in the doorway of
// cell (8, 10)) bars the way until it is open; then out through it again and
// across the town to the east gate.
TEST_F(DemoRoutes, TownInnDoorIsTheWayInAndOutToTheGate)
{
    enter(0);
    create_zone_objects();
    rebuild_blockers(whole_map_rect);
    char_record& c = stand(0, 1, 8, 12);
    const int32_t inside_x = 8 * 256, inside_y = 7 * 256;
    int door = -1;
    for (int i = 0; i < zone_object_count; ++i)
        if (zone_objects[i].type == 0 && zone_objects[i].pos.x / 256 == 8 && zone_objects[i].pos.y / 256 == 10)
            door = i;
    ASSERT_GE(door, 0);
    EXPECT_FALSE(start_pathing_move(0, false, inside_x, inside_y)) << "the closed door";

    zone_objects[door].blockage = 0;   // opened
    rebuild_blockers(whole_map_rect);
    ASSERT_TRUE(start_creature_move_to(0, true, 1, true, -1, inside_x, inside_y));
    EXPECT_TRUE(c.action_kind == 1 || c.action_kind == 2);
    walk(0, 2000);
    EXPECT_EQ(c.pos.x, inside_x);
    EXPECT_EQ(c.pos.y, inside_y);

    // From inside the inn the party's move orders take it back out through
    // the door to the street and on across the town to the east gate, which
    // asks whether to leave the zone.
    link_waypoints();   // as entering the town does
    test_presentation::recorder shown;
    shown.install();
    clear_selection_list();
    selection_list[0] = 0;
    const auto order = [&](int32_t x, int32_t y) {
        order_move_to(x, y);
        EXPECT_NE(c.action_kind, 0) << "the order to " << x << "," << y << " was taken: " << notice_text;
        bool through_door = false;
        for (int ticks = 0; ticks < 4000 && c.action_kind != 0 && shown->confirms.empty(); ++ticks) {
            update_creature_motion();
            through_door = through_door || (c.pos.x / 256 == 8 && c.pos.y / 256 == 10);
        }
        return through_door;
    };
    EXPECT_TRUE(order(8 * 256 + 128, 14 * 256 + 128)) << "the way out is the door's cell";
    EXPECT_EQ(c.pos.y / 256, 14);
    const world_rect& gate = current_zone_data.layers[0].regions[0];
    const int32_t gate_x = gate.left * 256 + 128, gate_y = (gate.top + 1) * 256 + 128;
    order(gate_x, gate_y);
    ASSERT_EQ(shown->confirms, std::vector<int>{8}) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(ui_mode, ui_mode_confirm);
    EXPECT_LE(max_axis_distance(c.pos.x, c.pos.y, gate_x, gate_y), 256);
}

// A click farther than one search reaches goes over the waypoints, from the
// one nearest the walker to the one nearest the spot clicked, along the links
// that entering the zone makes: in the town, the wilds and the ruins each
// cell a party can walk to from the entries (with every door open) has a
// waypoint within reach of it, and the waypoints are linked into one net, or
// a click there from afar says "Move: Can't get there from where you are."
// (so it did for the town's storeroom door, the wilds' bear den and west
// exit, and all over the ruins, whose net fell apart on entry).
TEST_F(DemoRoutes, EveryCellThePartyCanReachHasAWaypointNearIt)
{
    for (int zone : {0, 3, 4}) {
        enter(zone);
        const std::vector<cell_point> reached = reachable_cells();
        ASSERT_FALSE(reached.empty()) << "zone " << zone;
        std::string far_cells;
        const int cells = static_cast<int>(reached.size());
        for (const cell_point& c : reached)
            if (nearest_waypoint(0, c.x * 256 + 128, c.y * 256 + 128) < 0)
                far_cells += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        EXPECT_GT(cells, 100) << "zone " << zone;
        EXPECT_EQ(far_cells, "") << "zone " << zone << ": cells with no waypoint near them";

        // The net as entering the zone links it: every waypoint reached from
        // the first over the links.
        link_waypoints();
        const waypoint* w = current_zone_data.layers[0].waypoints;
        std::vector<char> linked(waypoint_count, 0);
        std::vector<int> next{0};
        linked[0] = 1;
        while (!next.empty()) {
            const int n = next.back();
            next.pop_back();
            for (int16_t l : w[n].links)
                if (l >= 0 && l < waypoint_count && !linked[l]) {
                    linked[l] = 1;
                    next.push_back(l);
                }
        }
        std::string apart;
        for (int n = 0; n < waypoint_count; ++n)
            if (w[n].used != 0 && !linked[n])
                apart += " " + std::to_string(n) + " (" + std::to_string(w[n].x) + "," + std::to_string(w[n].y) + ")";
        EXPECT_EQ(apart, "") << "zone " << zone << ": waypoints no walk from the first reaches";
    }
}

// Every zone can be left: a party walking from where it arrives reaches a
// spot where one of its members stands in a way out, and the leave question
// comes up.
TEST_F(DemoRoutes, EveryZoneHasAWayOutThePartyCanWalkInto)
{
    for (int zone : {0, 3, 4}) {
        enter(zone);
        std::string ways_out;
        for (const cell_point& c : reachable_cells())
            if (overlaps_exit(world_rect{c.y * 256 + 64, c.x * 256 + 64, c.y * 256 + 192, c.x * 256 + 192}))
                ways_out += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        EXPECT_NE(ways_out, "") << "zone " << zone << ": no way out a walk from its entries reaches";
    }
}

// A party that walked somewhere by short hops can go back there, and back
// to where it came from, with one click each: the far route keeps to the
// waypoints it has seen while those join the two spots, and takes the
// others when they do not (the links need not follow the way it walked).
// Each zone is entered as the game enters it, objects placed, doors shut; a
// party arriving at its first entry walks to cells all over it.
TEST_F(DemoRoutes, APartyGoesBackAndForthWithOneClickWhereverItWalked)
{
    struct zone_walks {
        int zone, stride;
    };
    for (const zone_walks z : {zone_walks{0, 3}, zone_walks{3, 4}, zone_walks{4, 16}}) {
        enter(z.zone);
        for (zone_object& o : zone_objects)
            object_reset(o);
        create_zone_objects();
        rebuild_blockers(whole_map_rect);
        link_waypoints();
        const cell_point start = current_zone_data.entry_points[0];
        std::string failed;
        int walks = 0;
        for (const cell_point& target : reachable_cells()) {
            if (target.x % z.stride != 0 || target.y % z.stride != 0 ||
                max_axis_distance(target.x, target.y, start.x, start.y) <= 10)
                continue;
            const std::vector<cell_point> there = walk_between(start, target);
            if (there.empty())
                continue;   // behind a shut door
            std::memset(explored_map, 0, sizeof explored_map);
            look_along(there);
            failed += click_and_walk(start, target);
            failed += click_and_walk(target, start);
            ++walks;
        }
        EXPECT_GT(walks, 20) << "zone " << z.zone;
        EXPECT_EQ(failed, "") << "zone " << z.zone;
    }
}

// The case of a world author: a small cellar built on the town's green
// between the inn and the road, its door on its east side, with the
// waypoint the checks above asked for inside it. The party walks up to the
// cellar by short hops, goes back east along the road and clicks beside
// the cellar's door once. The waypoint nearest that spot (before the inn's
// door) is linked only to one west of the cellar, which the cellar hides
// from every step the party took.
TEST_F(DemoRoutes, ACellarBuiltInTheTownIsReachedWithOneClickFromAfar)
{
    enter(0);
    layer_map& m = current_zone_data.layers[0];
    const int left = 5, top = 13, right = 9, bottom = 16;
    const cell_point door{9, 15};
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) {
            const bool wall = x == left || x == right || y == top || y == bottom;
            m.floor[x][y] = 3;  // plank floor
            m.terrain[x][y] = wall && !(x == door.x && y == door.y) ? uint8_t{2} : uint8_t{0};  // timber wall
        }
    int added = 0;
    while (m.waypoints[added].used != 0)
        ++added;
    m.waypoints[added] = waypoint{1, 0, 8, 14, {-1, -1, -1, -1, -1, -1, -1, -1}};
    clear_collision_data();
    rebuild_blockers(whole_map_rect);

    // What the checks above ask for holds: a waypoint near every cell (the
    // cellar's inside too) and one net.
    for (const cell_point& c : reachable_cells())
        EXPECT_GE(nearest_waypoint(0, c.x * 256 + 128, c.y * 256 + 128), 0) << c.x << "," << c.y;
    link_waypoints();
    bool inside_linked = false;
    for (int16_t l : m.waypoints[added].links)
        inside_linked = inside_linked || l >= 0;
    EXPECT_TRUE(inside_linked) << "the cellar's waypoint is linked through its doorway";

    // In play: the town's objects and the cellar's shut door.
    create_zone_objects();
    int slot = 0;
    while (zone_objects[slot].type >= 0)
        ++slot;
    ASSERT_TRUE(create_object(slot, 0, 0, "door", 0, door.x * 256, door.y * 256));
    rebuild_blockers(whole_map_rect);
    link_waypoints();

    const cell_point gate = current_zone_data.entry_points[1], beside_door{11, 14};
    std::vector<cell_point> walked = walk_between(gate, beside_door);
    ASSERT_FALSE(walked.empty());
    for (const cell_point& c : walk_between(beside_door, cell_point{31, 22}))
        walked.push_back(c);
    for (const cell_point& c : walk_between(cell_point{31, 22}, cell_point{30, 31}))
        walked.push_back(c);
    std::memset(explored_map, 0, sizeof explored_map);
    look_along(walked);
    EXPECT_EQ(click_and_walk(cell_point{31, 22}, beside_door), "");
    EXPECT_EQ(click_and_walk(cell_point{30, 31}, beside_door), "");
}

TEST_F(DemoRoutes, TownCrierWalksHisRound)
{
    enter(0);
    stand(0, 1, 20, 30);   // the party, away from the round
    char_record& crier = stand(8, 42, 15, 16);
    std::strcpy(crier.script_name, "crier");
    crier.attitude = 2;
    create_creature_ai(8);
    ASSERT_NE(creature_scripts[8], nullptr);
    const script_path& path = current_zone_data.layers[0].paths[0];
    ASSERT_EQ(route_point_count(0), 4);
    const cell_point last = path.points[3];
    bool reached_last = false;
    for (int turn = 0; turn < 60 && !reached_last; ++turn) {
        run_char_script_state(8, state_start);
        walk(8, 2000);
        reached_last = crier.pos.x == last.x * 256 + 64 && crier.pos.y == last.y * 256 + 64;
    }
    EXPECT_TRUE(reached_last) << crier.pos.x << "," << crier.pos.y;
    EXPECT_FALSE(creature_scripts[8]->failed);
}

} // namespace
