/*
 * Tests of what the party sees and of map queries built on it. compute_party_view fills
 * visible_map with 2 for cells seen whole, 1 for cells seen in part and 0 otherwise, from each
 * present party member out to twelve cells. It copies what is seen into explored_map and returns
 * whether anything changed. Cells are 256 units and maps are indexed [x][y]. tile_visibility and
 * tile_explored add the map edge and layer-1 regions on top. Further tests cover light, weather,
 * random spots, wall pieces and script paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

using ascii_zone::cell_centre;
using ascii_zone::cell_rect;

class PartyView : public ::testing::Test {
protected:
    void SetUp() override { reset_world_for_test(); }

    // A character of slot s with a 64 x 64 rectangle centred on the centre of
    // cell (x, y); party slots join the party list.
    static char_record& stand_in_cell(int s, int x, int y, uint16_t layer = 0)
    {
        char_record& c = test_chars::place_live_char(s, 1, x * 256 + 96, y * 256 + 96, layer);
        map_position_init(c.pos, x * 256 + 96, y * 256 + 96, 64, 64);
        build_creature_groups();
        return c;
    }

    // A lit object of slot i in cell (x, y) that blocks nothing.
    static zone_object& lamp(int i, int x, int y, int level)
    {
        zone_object& o = zone_objects[i];
        o.type = 3;
        o.blockage = 0;
        o.light_level = static_cast<uint16_t>(level);
        map_position_init(o.pos, x * 256 + 64, y * 256 + 64, 128, 128);
        o.pos.layer = 0;
        return o;
    }
};

// From (2, 2), the line to the centre of (4, 3) passes through the smoke at (3, 3) but a corner
// line does not, so the cell scores 1 and is explored. The straight diagonal to (4, 4) is covered
// whole. A second call returns false.
TEST_F(PartyView, ACellSeenOnlyAtACornerIsPartlyVisibleAndExplored)
{
    ascii_zone::draw({
        ".....",
        ".....",
        ".....",
        "...s.",
        ".....",
    });
    stand_in_cell(0, 2, 2);
    EXPECT_TRUE(compute_party_view());
    EXPECT_EQ(visible_map[2][2], 2);
    EXPECT_EQ(visible_map[4][3], 1) << "its centre is behind the smoke, a corner is not";
    EXPECT_EQ(explored_map[4][3], 1);
    EXPECT_EQ(visible_map[4][4], 0) << "wholly behind the smoke";
    EXPECT_EQ(explored_map[4][4], 0);
    EXPECT_EQ(tile_seen_by(0, 4, 3), 1);
    EXPECT_FALSE(compute_party_view()) << "nothing changed";
}

TEST_F(PartyView, EachViewerSeesTwelveCellsEachWay)
{
    ascii_zone::draw({"."});
    current_zone_data.layers[0].floor[40][30] = ascii_zone::floor_no_view;
    stand_in_cell(0, 40, 40);
    compute_party_view();
    // From cell 40, cell 52 is exactly twelve to the right and 53 is one too far. The diagonal
    // (31, 31) is nine each way, while (28, 28) is twelve each way, about 4344 units.
    EXPECT_EQ(visible_map[52][40], 2);
    EXPECT_EQ(visible_map[53][40], 0);
    EXPECT_EQ(visible_map[31][31], 2);
    EXPECT_EQ(visible_map[28][28], 0) << "its sight lines are 4096 units or longer";
    EXPECT_EQ(visible_map[27][40], 0);
    EXPECT_EQ(visible_map[40][30], 0) << "floor 255 is never viewed";

    // A second viewer far off adds its own square; explored cells stay.
    stand_in_cell(9, 90, 90);
    // The absent member's cells drop to 0 but stay explored. The creature in slot 9 is no viewer
    // until party slot 3 joins.
    chars[0].party_state = party_state_absent;
    EXPECT_TRUE(compute_party_view());
    EXPECT_EQ(visible_map[40][40], 0) << "an absent party member is no viewer";
    EXPECT_EQ(explored_map[40][40], 1);
    EXPECT_EQ(visible_map[90][90], 0) << "creatures outside the party are no viewers";
    stand_in_cell(3, 100, 100);
    compute_party_view();
    EXPECT_EQ(visible_map[100][100], 2);
    EXPECT_EQ(tile_seen_by(9, 91, 91), 2) << "anyone present can be asked";
}

// Views from corner cells (0, 0) and (127, 127) stay inside the 128-cell map. Visibility and
// explored queries off the map return 0, but tile_explored_raw treats off-map cells as explored.
TEST_F(PartyView, ViewersAtTheMapEdgeStayInside)
{
    ascii_zone::draw({"."});
    stand_in_cell(0, 0, 0);
    stand_in_cell(1, 127, 127);
    compute_party_view();
    EXPECT_EQ(visible_map[5][5], 2);
    EXPECT_EQ(visible_map[120][120], 2);
    EXPECT_EQ(tile_visibility(-1, 0), 0);
    EXPECT_EQ(tile_visibility(128, 0), 0);
    EXPECT_EQ(tile_explored(0, 200), 0);
    EXPECT_EQ(tile_explored_raw(-5, 3), 1) << "outside the map counts as explored";
    EXPECT_EQ(tile_explored_raw(60, 60), 0);
}

TEST_F(PartyView, LayerOneCountsOnlyThePartysRegion)
{
    // world_rect fields run top, left, bottom, right, so a rectangle's cells run from left to
    // right in x and from top to bottom in y. Later rectangles overwrite earlier ones, parts off
    // the map are cut, and an id of 0 paints nothing.
    layer_map& m = current_zone_data.layers[1];
    m.region_rects[0] = world_rect{0, 0, 20, 20};  // cells: top, left, bottom, right
    m.region_ids[0] = 1;
    m.region_rects[1] = world_rect{0, 6, 20, 20};
    m.region_ids[1] = 2;
    m.region_rects[2] = world_rect{-50, 120, 300, 400};  // cut to the map
    m.region_ids[2] = 3;
    m.region_rects[3] = world_rect{30, 30, 40, 40};
    m.region_ids[3] = 0;  // no id: ignored
    build_region_map();
    EXPECT_EQ(region_map[2][2], 1);
    EXPECT_EQ(region_map[6][2], 2) << "later rectangles overwrite";
    EXPECT_EQ(region_map[127][0], 3);
    EXPECT_EQ(region_map[120][127], 3);
    EXPECT_EQ(region_map[35][35], 0);

    // On layer 1, party_region is the region under the party, or 0 with none. Cell (7, 2) is seen
    // but lies in region 2, so the filtered queries and point_watched ignore it while the raw
    // explored map keeps it.
    world.current_layer = 1;
    ascii_zone::draw({"."}, 1);
    EXPECT_EQ(party_region(), 0) << "no party";
    stand_in_cell(0, 2, 2, 1);
    EXPECT_EQ(party_region(), 1);
    compute_party_view();
    EXPECT_EQ(visible_map[7][2], 2);
    EXPECT_EQ(tile_visibility(7, 2), 0) << "seen, but in another region";
    EXPECT_EQ(tile_explored(7, 2), 0);
    EXPECT_EQ(tile_explored_raw(7, 2), 1);
    EXPECT_EQ(tile_visibility(5, 2), 2);
    EXPECT_FALSE(point_watched(cell_rect(7, 2), 7, 2));

    world.current_layer = 0;
    EXPECT_EQ(tile_visibility(7, 2), 2) << "regions only split layer 1";
}

TEST_F(PartyView, WatchedPoints)
{
    ascii_zone::draw({
        "......",
        "......",
        "......",
        "...s..",
        "......",
    });
    stand_in_cell(0, 2, 2);
    compute_party_view();
    // A cell seen whole is watched and a cell not seen is not. For a cell seen in part, whether a
    // viewer's line reaches the given rectangle decides.
    EXPECT_TRUE(point_watched(cell_rect(1, 1), 1, 1)) << "seen whole";
    EXPECT_FALSE(point_watched(cell_rect(5, 5), 5, 5)) << "not seen at all";
    // Partly seen: a viewer's line to the rectangle decides.
    ASSERT_EQ(visible_map[4][3], 1);
    EXPECT_TRUE(point_watched(world_rect{765, 1095, 775, 1105}, 4, 3));
    EXPECT_FALSE(point_watched(world_rect{1035, 945, 1045, 955}, 4, 3)) << "its centre lies behind the smoke";
}

TEST_F(PartyView, DistancesToTheParty)
{
    // With no party, the queries answer with their sentinels: 30000, 30000 and 32000.
    EXPECT_EQ(nearest_party_axis_distance(0, 0), 30000);
    EXPECT_EQ(party_dist_to_nav(0, 0), 30000);
    EXPECT_EQ(dist_to_party(world_rect{0, 0, 64, 64}), 32000);

    test_chars::place_live_char(2, 1, 1000, 1000);
    map_position_init(chars[2].pos, 1000, 1000, 64, 64);
    test_chars::place_live_char(3, 1, 4000, 1000);
    map_position_init(chars[3].pos, 4000, 1000, 64, 64);
    test_chars::place_live_char(20, 1, 100, 100);  // a creature: not the party
    map_position_init(chars[20].pos, 100, 100, 64, 64);
    test_chars::place_live_char(4, 1, 200, 200, 1);  // another layer
    map_position_init(chars[4].pos, 200, 200, 64, 64);

    // The axis distance is the larger of the two axis gaps: from (1300, 1100) to Tov at (1000,
    // 1000) it is max(300, 100) = 300. party_dist_to_nav measures straight-line distance: a 300,
    // 400 offset gives 500. dist_to_party measures the gap between rectangles, 1100 - 1064 = 36.
    // The creature and the layer-1 member are never counted.
    EXPECT_EQ(nearest_party_axis_distance(1300, 1100), 300);
    EXPECT_EQ(nearest_party_axis_distance(3700, 1000), 300) << "the nearer of two";
    EXPECT_EQ(party_dist_to_nav(1300, 1400), 500);
    EXPECT_EQ(dist_to_party(world_rect{1000, 1100, 1064, 1164}), 36) << "gap to the nearer member";
    EXPECT_EQ(dist_to_party(world_rect{1000, 1000, 1064, 1064}), 0) << "overlapping";
    EXPECT_EQ(dist_to_party(world_rect{1000, -100, 1064, 0}), 32000) << "a right edge below 1";
    chars[2].health = -1;
    EXPECT_EQ(nearest_party_axis_distance(1300, 1100), 2700) << "a fallen member does not count";
}

TEST_F(PartyView, LightFromTheZoneObjectsAndTorches)
{
    ascii_zone::draw({
        "....................",
        "....................",
        "..........#.........",
    });
    layer_map& m = current_zone_data.layers[0];
    // A zone that is not dark lights every cell at 4.
    EXPECT_EQ(light_at_tile(5, 5), 4) << "a zone that is not dark";

    // In a dark zone, the base light comes from light[][], and a value of 9 reads back as 4. A
    // lamp of level L gives L + 1 to its own cell, clamped to 4, and one less per cell of
    // distance, so 3 - 2 + 1 = 2 two cells off and nothing four cells off. The layer-1 lamp and
    // the free slot add nothing.
    m.darkness = 1;
    m.light[0][0] = 1;
    m.light[1][0] = 9;  // beyond the levels drawing knows
    lamp(0, 10, 10, 3);
    lamp(1, 10, 1, 2).pos.layer = 1;  // another layer: no light here
    lamp(2, 11, 0, 3).type = -1;      // a free slot
    compute_light_map(world_rect{0, 0, 127, 127});
    EXPECT_EQ(light_at_tile(10, 10), 4) << "level 3 lights its own cell by 4, clamped";
    EXPECT_EQ(light_at_tile(12, 10), 2) << "2 cells away: 3 - 2 + 1";
    EXPECT_EQ(light_at_tile(10, 14), 0) << "4 cells away";
    EXPECT_EQ(light_at_tile(0, 0), 1) << "the base light";
    EXPECT_EQ(light_at_tile(1, 0), 4);
    EXPECT_EQ(light_at_tile(-1, 0), 0);

    // A wall between hides the lamp.
    lamp(3, 10, 4, 4);
    // The '#' at (10, 2) stands between the level-4 lamp at (10, 4) and cell (10, 1), so that cell
    // stays dark while the cells beside the lamp reach 4.
    compute_light_map(world_rect{0, 0, 127, 127});
    EXPECT_EQ(light_map[10][5], 4);
    EXPECT_EQ(light_map[10][1], 0) << "behind the wall";
    EXPECT_EQ(light_map[10][3], 4);

    // Only the rectangle asked for is recomputed.
    zone_objects[0].light_level = 0;
    // Only cells (9..10, 9..10) are recomputed. (10, 10) drops to 0, and (11, 11) keeps the 3 it
    // got from lamp 0 before.
    compute_light_map(world_rect{9, 9, 10, 10});
    EXPECT_EQ(light_map[10][10], 0);
    EXPECT_EQ(light_map[11][11], 3) << "outside the rectangle";
    compute_light_map(world_rect{-100, -100, 500, 500});  // clipped to the map

    // A party member carrying a light raises every cell to 3.
    test_chars::place_live_char(0, 1, 256 * 60, 256 * 60);
    // Light held by a party member gives every cell at least 3. Cells already brighter, such as
    // (10, 5) at 4, keep their value.
    chars[0].status[status_light] = 2;
    EXPECT_EQ(light_at_tile(100, 100), 3);
    EXPECT_EQ(light_at_tile(10, 5), 4);
}

// A lit object lights the cells round it whatever it blocks: its own shape,
// which every line from its middle starts in, never puts out its light.
TEST_F(PartyView, ALitObjectThatBlocksSightStillLightsRoundIt)
{
    ascii_zone::draw({"...................."});
    current_zone_data.layers[0].darkness = 1;
    // For every blockage type, the blockers are rebuilt before the light, so the lamp's own
    // blocking shape is in place when its light is cast.
    for (int blockage_type : {0, blockage_move, blockage_sight, blockage_both}) {
        SCOPED_TRACE(blockage_type);
        object_types[3].ob_blockage_type = static_cast<int16_t>(blockage_type);
        lamp(0, 10, 10, 3).blockage = 1;
        rebuild_blockers(whole_map_rect);
        compute_light_map(world_rect{0, 0, 127, 127});
        EXPECT_EQ(light_at_tile(10, 10), 4) << "its own cell";
        EXPECT_EQ(light_at_tile(12, 10), 2) << "2 cells away";
        EXPECT_EQ(light_at_tile(10, 8), 2);
    }
}

TEST_F(PartyView, WeatherStopsUnderRoofs)
{
    // Flag bits 4, 32 and 64 each stop weather, while 1, 2, 8, 16 and 128 together do not. Cells
    // off the map count as roofed.
    layer_map& m = current_zone_data.layers[0];
    m.flags[1][1] = 4;
    m.flags[2][1] = 32;
    m.flags[3][1] = 64;
    m.flags[4][1] = 8 | 16 | 1 | 2 | 128;
    EXPECT_TRUE(tile_blocks_weather(1, 1));
    EXPECT_TRUE(tile_blocks_weather(2, 1));
    EXPECT_TRUE(tile_blocks_weather(3, 1));
    EXPECT_FALSE(tile_blocks_weather(4, 1));
    EXPECT_TRUE(tile_blocks_weather(-1, 1));
    EXPECT_TRUE(tile_blocks_weather(1, 128));
}

TEST_F(PartyView, RandomSpotsNearAPoint)
{
    ascii_zone::draw({"."});
    world_point spot{-5, -5};
    // With zero tries nothing is kept and false is returned.
    EXPECT_FALSE(random_spot_near(0, 3, 64, spot, 10000, 10000, 0, 0)) << "no tries";

    game_srand(3);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(random_spot_near(1, 3, 64, spot, 10000, 10000, 0, 0));
        // Every spot kept is snapped to a multiple of 128 units on both axes.
        EXPECT_EQ(spot.x % 128, 0);
        EXPECT_EQ(spot.y % 128, 0);
        const int32_t d = dist(10000, 10000, spot.x, spot.y);
        // Pushed out by 3 cells from up to 71 units off (by up to sqrt 2 more
        // when the offset's length truncates, as for (1, 1)), then rounded
        // down.
        EXPECT_GE(d, 3 * 256 - 200);
        EXPECT_LE(d, 1087 + 71 + 182);
    }

    // The nearest kept spot to a target wins.
    game_srand(11);
    // The same seed gives both calls the same first roll. With 30 tries, the spot kept is the one
    // nearest the target at (20000, 10000), so it is never farther than the single-try spot and
    // lies on the target's side.
    world_point one{};
    ASSERT_TRUE(random_spot_near(1, 2, 64, one, 10000, 10000, 20000, 10000));
    game_srand(11);
    world_point best{};
    ASSERT_TRUE(random_spot_near(30, 2, 64, best, 10000, 10000, 20000, 10000));
    EXPECT_LE(fast_dist(best.x, best.y, 20000, 10000), fast_dist(one.x, one.y, 20000, 10000));
    EXPECT_GT(best.x, 10000) << "toward the target";

    // Walled in on every side: nothing is kept.
    std::vector<std::string> rows(9, "#########");
    // Only a 3 × 3 pocket at cells 39..41 is open. Every spot three cells out from its middle
    // falls in wall, so false is returned.
    for (int r = 3; r < 6; ++r)
        rows[r] = "###...###";
    ascii_zone::draw(rows, 0, 36, 36);
    EXPECT_FALSE(random_spot_near(40, 3, 64, spot, 40 * 256 + 128, 40 * 256 + 128, 0, 0));

    // Outside the zone bounds nothing is kept either.
    current_zone_data.layers[0].bounds = world_rect{0, 0, 10, 10};
    // Bounds of ten units leave no spot near (60 * 256, 60 * 256), so false is returned.
    EXPECT_FALSE(random_spot_near(40, 2, 64, spot, 60 * 256, 60 * 256, 0, 0));
}

TEST_F(PartyView, WallPiecesFromTheirNeighbours)
{
    struct row {
        std::vector<std::string> map;  // the cell asked about is (1, 1)
        int a, b;
    } rows[] = {
        {{"...", "WWW", "..."}, 0, 0},   // left and right
        {{".W.", ".W.", ".W."}, 0, 1},   // up and down
        {{".W.", "WW.", "..."}, 1, 0},   // up and left
        {{".W.", ".WW", "..."}, 0, 3},   // up and right
        {{"...", ".WW", ".W."}, 0, 2},   // down and right
        {{"...", "WW.", ".W."}, 1, 1},   // down and left
        {{"...", ".WW", "..."}, 1, 2},   // right only
        {{".W.", ".W.", "..."}, 2, 1},   // up only
        {{"...", "WW.", "..."}, 2, 0},   // left only
        {{"...", ".W.", ".W."}, 2, 3},   // down only
        {{"...", ".W.", "..."}, 0, 0},   // alone
        {{"WWW", "WWW", "WWW"}, 0, 0},   // all four: left and right first
    };
    // Each row starts from reset_world_for_test and draws its own 3 × 3 map, then reads the
    // wall-piece choice for the middle cell (1, 1) into a and b. Both start at -9 so a value left
    // unwritten would fail.
    for (const row& r : rows) {
        reset_world_for_test();
        ascii_zone::draw(r.map);
        int a = -9, b = -9;
        wall_neighbour_kind(1, 1, a, b);
        EXPECT_EQ(a, r.a) << r.map[0] << "/" << r.map[1] << "/" << r.map[2];
        EXPECT_EQ(b, r.b) << r.map[0] << "/" << r.map[1] << "/" << r.map[2];
    }
    reset_world_for_test();
    ascii_zone::draw({"W"});
    int a = -9, b = -9;
    wall_neighbour_kind(0, 0, a, b);  // neighbours off the map are no walls
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(PartyView, ScriptPathLengths)
{
    script_path& p = current_zone_data.layers[0].paths[2];
    p.defined = 1;
    const cell_point points[] = {{10, 10}, {13, 14}, {13, 20}, {-1, 0}};
    for (int i = 0; i < 4; ++i)
        p.points[i] = points[i];
    // The {-1, 0} point ends the path at 3 points. From point 0 the length is 5 to (13, 14), a
    // 3-4-5 step, plus 6 to (13, 20). A start at or past the last point, or a negative one, gives
    // 0.
    EXPECT_EQ(route_point_count(2), 3);
    EXPECT_EQ(route_distance_from(0, 2), 5 + 6);
    EXPECT_EQ(route_distance_from(1, 2), 6);
    EXPECT_EQ(route_distance_from(2, 2), 0);
    EXPECT_EQ(route_distance_from(7, 2), 0);
    EXPECT_EQ(route_distance_from(-1, 2), 0);

    // An undefined path, or a path number of -1 or 12, has no points; counting gives -1.
    EXPECT_EQ(route_point_count(3), -1) << "undefined";
    EXPECT_EQ(route_point_count(-1), -1);
    EXPECT_EQ(route_point_count(12), -1);
    EXPECT_EQ(route_distance_from(0, 12), 0);

    script_path& full = current_zone_data.layers[0].paths[4];
    full.defined = 1;
    for (int i = 0; i < script_path_points; ++i)
        full.points[i] = {i, 0};
    EXPECT_EQ(route_point_count(4), 24) << "at most 24 points";
    EXPECT_EQ(route_distance_from(0, 4), 23);
    // Moving point 5 to x 5000 adds about 4996 + 4994 units on that stretch, so the whole length
    // passes 9000.
    full.points[5] = {5000, 0};  // far off the map: no table is read past its end
    EXPECT_GT(route_distance_from(0, 4), 9000);
}

} // namespace

namespace {

// Far-off coordinates of every sign: answers come from checks, never from
// reads past a table or overflowing sums (the sanitizer build would catch
// one).
TEST_F(PartyView, QueriesStayInsideTheirTables)
{
    // The lamp sits at cell x INT32_MIN, and the bounds span every int32 value. Each pass copies
    // slot 0 into slot 1 at extreme coordinates and calls every query. No answer is checked; each
    // call only has to return.
    ascii_zone::draw({"W#"});
    current_zone_data.layers[0].darkness = 1;
    current_zone_data.layers[0].bounds = world_rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    lamp(0, 3, 3, 4).pos.cell_x = INT32_MIN;
    const int32_t far[] = {INT32_MIN, -70000, -1, 0, 127, 128, 32768, INT32_MAX};
    stand_in_cell(0, 1, 1);
    for (int32_t x : far) {
        for (int32_t y : far) {
            chars[1] = chars[0];
            chars[1].slot = 1;
            chars[1].pos.x = x;
            chars[1].pos.y = y;
            // world_rect runs top, left, bottom, right, so y comes first here.
            chars[1].pos.world_area = world_rect{y, x, y, x};
            compute_party_view();
            tile_visibility(x, y);
            tile_explored(x, y);
            tile_explored_raw(x, y);
            tile_visible_from_rect(x, y, world_rect{y, x, INT32_MAX, INT32_MAX});
            point_watched(world_rect{y, x, y, x}, x, y);
            dist_to_party(world_rect{y, x, INT32_MAX, INT32_MAX});
            nearest_party_axis_distance(x, y);
            party_dist_to_nav(x, y);
            compute_light_map(world_rect{y, x, INT32_MAX, INT32_MAX});
            light_at_tile(x, y);
            tile_blocks_weather(x, y);
            world_point spot{};
            // x % 1000 is negative for negative x, so the cell count passed here also takes
            // negative values.
            random_spot_near(3, x % 1000, y, spot, x, y, x, y);
            int a = 0, b = 0;
            wall_neighbour_kind(x, y, a, b);
            route_distance_from(x, y);
        }
    }
    SUCCEED();
}

} // namespace
