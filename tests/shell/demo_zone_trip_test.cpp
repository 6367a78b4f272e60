// The world of the demo run headless with the game's own autosave: a new
// game in the town, two simulated minutes, then the party is ordered to walk
// out through the town's east gate to the wilds and back through the wilds'
// gate, choosing each zone on the travel map, with what lay on the town's
// floor and who stood in it still there and the autosave slot written on the
// way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "ui/save_load_window.h"
#include "world/creature_moves.h"
#include "world/combat_rounds.h"
#include "world/damage.h"
#include "world/floor_items.h"
#include "world/geometry.h"
#include "world/selection.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace fs = std::filesystem;

namespace {

using demo_play::questions;

class DemoZoneTrip : public demo_play::fixture {
protected:
    // A new game in the town, whose party walks out by the east gate and
    // takes the road to Thornwood Edge (making the autosave on the way out).
    static void new_game_out_to_the_wilds()
    {
        start_play(false);
        select_whole_party(false);
        reset_all_timers();
        demo_world::frames_for(2000);
        leave_for(3);
        ASSERT_EQ(world.current_zone_index, 3);
    }
};

std::string errors_in_log()
{
    std::string out;
    for (const std::string& l : test_log::lines())
        if (l.find("rror") != std::string::npos)
            out += l + "\n";
    return out;
}

TEST_F(DemoZoneTrip, ThePartyWalksOutOfTheTownAndBackAndFindsItAsItWas)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(test_log::last_line(), "Now Entering: Brackenford.");
    // The party stands at the east gate's entry spot.
    EXPECT_LE(max_axis_distance(chars[0].pos.x, chars[0].pos.y, 36 * 256 + 128, 20 * 256 + 128), 256);
    select_whole_party(false);
    reset_all_timers();
    demo_world::frames_for(120000);
    EXPECT_GE(world.current_tick, 119);
    EXPECT_TRUE(questions.empty()) << "standing still asks nothing";

    EXPECT_GE(demo_world::leave_coin_on_town_floor(), 4) << "the town's own items and the coin";
    static item_instance left[floor_item_count];
    std::memcpy(static_cast<void*>(left), floor_items, sizeof left);

    // The wilds' creatures fell on an earlier visit and none roam back this
    // time: the way across is free (a fight is a trip of its own).
    for (int k = 0; k < creature_placement_count; ++k)
        set_dead_char_bit(world, 3, k);
    leave_for(3);
    for (creature_placement& p : current_zone_data.creatures)
        p.respawn_exempt = 1;
    ASSERT_EQ(world.current_zone_index, 3);
    EXPECT_EQ(world.zone_states[0], 3) << "left through the autosave";
    EXPECT_TRUE(fs::exists(save_file_path(autosave_slot, "data")));
    EXPECT_EQ(test_log::last_line(), "Now Entering: Thornwood Edge.");
    demo_world::frames_for(10000);

    // Across the wilds along the road to their west gate, and back to the
    // town on the travel map.
    demo_world::walk_far_to(11, 23);
    leave_for(0);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(world.zone_states[3], 3) << "the wilds left through the autosave";
    EXPECT_EQ(world.zone_states[0], 3) << "the town known and left before";
    // The party at the east gate, on open road and off the gate's exit: no
    // question about leaving again while it stands there.
    EXPECT_LE(max_axis_distance(chars[0].pos.x, chars[0].pos.y, 36 * 256 + 128, 20 * 256 + 128), 256);
    const world_rect gate = current_zone_data.layers[0].regions[0];
    for (int s = 0; s < party_slot_count; ++s) {
        if (creature_is_present(chars[s])) {
            EXPECT_LT(chars[s].pos.world_area.right, gate.left * 256) << "party member " << s << " on the gate";
        }
    }
    EXPECT_EQ(std::memcmp(left, floor_items, sizeof left), 0) << "every floor item where it was";
    EXPECT_EQ(floor_items[17].type, 0);
    EXPECT_EQ(floor_items[17].amount, 40);
    EXPECT_EQ(floor_items[17].pos.y, 18 * 256);
    EXPECT_EQ(test_log::last_line(), "Now Entering: Brackenford.");
    demo_world::frames_for(5000);
    EXPECT_TRUE(questions.empty()) << "standing at the gate asks nothing";
    // Mira by her forge, Hobb at his stall and the gate's guard.
    for (int type : {40, 41, 44}) {
        int found = 0;
        for (int c = party_slot_count; c < char_count; ++c)
            found += creature_is_present(chars[c]) && chars[c].type == type ? 1 : 0;
        EXPECT_EQ(found, 1) << "creature type " << type;
    }
    EXPECT_EQ(errors_in_log(), "");
}

// The autosave is made on the way out, with the party still on the town's
// gate. Loaded again, it puts the party back on the gate without asking
// about leaving: the question waits until the party has stepped off the gate
// and comes when it walks back on.
TEST_F(DemoZoneTrip, TheAutosaveLoadsOnTheGateWithoutAskingToLeave)
{
    ASSERT_NO_FATAL_FAILURE(new_game_out_to_the_wilds());

    load_saved_game(autosave_slot);
    ASSERT_EQ(world.current_zone_index, 0);
    ASSERT_EQ(game_mode, game_mode_exploring);
    ASSERT_EQ(ui_mode, ui_mode_none);
    bool on_gate = false;
    for (int s = 0; s < party_slot_count; ++s)
        on_gate = on_gate || (creature_is_present(chars[s]) && overlaps_exit(chars[s].pos.world_area));
    ASSERT_TRUE(on_gate) << "the autosave holds the party on the gate";
    demo_world::frames_for(10000);
    EXPECT_TRUE(questions.empty()) << "loading asked about leaving";
    EXPECT_EQ(ui_mode, ui_mode_none);

    // Off the gate into the town, then out again: asked as ever.
    demo_world::walk_far_to(34, 20);
    EXPECT_TRUE(questions.empty());
    leave_for(3);
    EXPECT_EQ(world.current_zone_index, 3);
}

// A party the travel map sets down in the wilds goes home the way the road
// brought it: a way out lies a short walk from where it arrives, and the
// walk there passes no foe (the wolves, the bandits and the bear all stand;
// only the rat that leaps at the arrival has been beaten).
TEST_F(DemoZoneTrip, ThePartyLeavesTheWildsWhereTheRoadBroughtIt)
{
    ASSERT_NO_FATAL_FAILURE(new_game_out_to_the_wilds());
    const world_point arrival{chars[0].pos.x / 256, chars[0].pos.y / 256};
    int rat = -1;
    for (int c = party_slot_count; c < char_count; ++c)
        if (creature_is_present(chars[c]) && std::strcmp(chars[c].name, "Cellar Rat") == 0)
            rat = c;
    ASSERT_GE(rat, 0) << "the rat by the entry";
    kill_char(rat, 0);
    demo_world::frames_for(3000, [] { return !game_is_busy(); });
    if (game_mode == game_mode_combat)
        request_end_combat();
    demo_world::frames_for(1000);
    ASSERT_EQ(game_mode, game_mode_exploring);

    const world_point gate = demo_world::exit_cell();
    EXPECT_LE(max_axis_distance(arrival.x, arrival.y, gate.x, gate.y), 6)
        << "the nearest way out from " << arrival.x << "," << arrival.y << " is at " << gate.x << "," << gate.y;
    leave_for(0);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(test_log::last_line(), "Now Entering: Brackenford.");
    EXPECT_EQ(errors_in_log(), "");
}

} // namespace
