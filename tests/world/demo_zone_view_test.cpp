// The demo zones as the game sees them: blockers built from the demo's own
// floors, terrains and maps, and the party's view from where it enters.
#include <gtest/gtest.h>

#include <string>

#include "script/scenario_loader.h"
#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// The demo data is loaded after each reset. TearDown resets again so that the loaded demo world
// does not stay in place for later tests in other suites.
class DemoZoneView : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    }

    void TearDown() override { reset_world_for_test(); }

    // Zone z in play on layer 0 with the party's leader standing in cell
    // (x, y), everything built as entering the zone builds it.
    static void enter(int z, int x, int y)
    {
        ASSERT_TRUE(read_zone_block(z) == scenario_read::ok);
        world.current_layer = 0;
        // Adding 96 to the cell's 256-unit origin places the 64 by 64 leader from 96 to 160 inside
        // its cell, away from the cell edges.
        char_record& leader = test_chars::place_live_char(0, 1, x * 256 + 96, y * 256 + 96);
        map_position_init(leader.pos, x * 256 + 96, y * 256 + 96, 64, 64);
        // This call order follows zone entry: groups and regions first, then a cleared collision
        // set before the blockers are rebuilt, and only then light and view. The view depends on
        // the blockers and the light being current.
        build_creature_groups();
        build_region_map();
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
        compute_light_map(world_rect{0, 0, zone_cells - 1, zone_cells - 1});
        compute_party_view();
    }
};

TEST_F(DemoZoneView, EveryEntryPointIsFreeToStandOn)
{
    for (int z = 0; z < scen_header.zones_in_use; ++z) {
        ASSERT_TRUE(read_zone_block(z) == scenario_read::ok);
        // Collision data is cleared before each zone's rebuild so that blockers from the previous
        // zone cannot block this zone's entry points.
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
        for (const cell_point& e : current_zone_data.entry_points) {
            // This is the same 64-unit square that enter gives the leader when standing at this
            // entry point's cell.
            const world_rect spot{e.y * 256 + 96, e.x * 256 + 96, e.y * 256 + 160, e.x * 256 + 160};
            EXPECT_TRUE(rect_is_clear(nullptr, 1, spot)) << "zone " << z << " entry " << e.x << "," << e.y;
            EXPECT_TRUE(point_in_zone_bounds(spot.left, spot.top));
        }
    }
}

TEST_F(DemoZoneView, TheTownWallStopsWalkersAndEyes)
{
    enter(0, 3, 19);
    const world_rect& bounds = current_zone_data.layers[0].bounds;
    for (int y = bounds.top; y <= bounds.bottom; ++y)
        EXPECT_TRUE(cell_blocked(0, y * 4, 1)) << "the west wall at row " << y;
    // From the party out through the north wall.
    EXPECT_TRUE(segment_blocked(0, line_sight, 0, 0, 5 * 256, 2 * 256, 5 * 256, 100));
    EXPECT_TRUE(segment_blocked(0, line_move, 0, 0, 5 * 256, 2 * 256, 5 * 256, 100));
    // A segment running east across open grass is clear for both sight and movement, so the
    // north-wall segments above are blocked by the wall itself.
    EXPECT_FALSE(segment_blocked(0, line_both, 0, 0, 5 * 256, 2 * 256, 9 * 256, 2 * 256)) << "open grass";
    EXPECT_EQ(light_at_tile(3, 19), 4) << "the town is not dark";
}

TEST_F(DemoZoneView, FromInsideAHouseOnlyTheRoomIsSeen)
{
    enter(0, 8, 7);  // the plank floor of the north-west house
    // A visibility of 2 marks a tile seen now. Tiles behind the house walls stay at 0 and remain
    // unexplored.
    EXPECT_EQ(tile_visibility(8, 7), 2);
    for (int x = 5; x <= 11; ++x)
        for (int y = 5; y <= 9; ++y)
            EXPECT_EQ(tile_visibility(x, y), 2) << "the room at " << x << "," << y;
    EXPECT_EQ(tile_visibility(2, 7), 0) << "beyond the west wall";
    EXPECT_EQ(tile_explored(2, 7), 0);
    EXPECT_EQ(tile_visibility(15, 7), 0) << "beyond the east wall";
    EXPECT_EQ(explored_map[8][7], 1);
}

TEST_F(DemoZoneView, TheWildsEntrySeesAroundIt)
{
    enter(1, 2, 23);
    EXPECT_EQ(tile_visibility(2, 23), 2);
    int seen = 0;
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y)
            seen += tile_visibility(x, y) > 0;
    // At least 100 tiles must be seen, but never more than the 25 by 25 view square allows. Tile
    // (30, 23) lies 28 columns from the entry point, which puts it outside that square.
    EXPECT_GT(seen, 100);
    EXPECT_LE(seen, 25 * 25);
    EXPECT_EQ(tile_visibility(30, 23), 0) << "beyond the view square";
}

} // namespace
