// The travel map as the player meets it in the demo: the gate asks about
// leaving, yes opens the map, and Escape brings the party back to where it
// stood.
#include <gtest/gtest.h>

#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "tests/support/demo_play.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "world/game_modes.h"
#include "world/selection.h"
#include "world/world_state.h"

namespace {

class TravelMapEscape : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        start_play(false);
        select_whole_party(false);
        // The gate's question is the game's own yes/no box.
        presentation.open_confirm_window = open_confirm_window;
        demo_world::frames_for(500);
    }
    void TearDown() override
    {
        reset_travel_map();
        windows_reset();
        demo_play::fixture::TearDown();
    }
};

TEST_F(TravelMapEscape, EscapeLeavesTheMapWhereThePartyStood)
{
    const cell_point gate = demo_world::exit_cell();
    demo_world::walk_far_to(gate.x, gate.y);
    ASSERT_EQ(ui_mode, ui_mode_confirm) << "the gate asks about leaving";
    ASSERT_EQ(confirm_kind, 8);
    handle_key_down(key_return);
    ASSERT_EQ(game_mode, game_mode_travel_map);
    const int zone = world.current_zone_index;
    const int32_t x = chars[0].pos.x, y = chars[0].pos.y;

    handle_key_down(key_escape);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_FALSE(window_is_open(36));
    EXPECT_EQ(world.current_zone_index, zone);
    EXPECT_EQ(chars[0].pos.x, x);
    EXPECT_EQ(chars[0].pos.y, y);

    // Still on the gate: the question waits a while before it comes again.
    demo_world::frames_for(1000);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

} // namespace
