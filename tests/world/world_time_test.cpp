// One pass of the world's clocks: real-time creature turns, the two object
// schedules, the world tick with its catch-up, the projectile, scroll and
// view ticks, the pending zone change; and the demo town run for two
// simulated minutes.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "script/script_instances.h"
#include "world/ability_setup.h"
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "world/blockers.h"
#include "world/floor_items.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/presentation.h"
#include "world/sfx_records.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

// What the world asked of the presentation.
struct asked {
    int ambient_ticks = 0;
    int delayed_sounds = 0;
    int scroll_ticks = 0;
    int autosaves = 0;
    int draw_lists = 0;
};
// The hooks are capture-less lambdas, so they count into this global, which SetUp zeroes.
asked calls_seen;

presentation_calls counting_presentation()
{
    // Starts from the silent hooks and counts four of them.
    presentation_calls p = silent_presentation();
    p.ambient_tick = [] { ++calls_seen.ambient_ticks; };
    p.run_delayed_sounds = [] { ++calls_seen.delayed_sounds; };
    p.scroll_tick = [] { ++calls_seen.scroll_ticks; };
    p.build_draw_list = [] { ++calls_seen.draw_lists; };
    return p;
}

game_flow_calls counting_game_flow()
{
    game_flow_calls f = silent_game_flow();
    // Leaving a zone stores its floor items, as saving does.
    f.autosave = [] {
        ++calls_seen.autosaves;
        // The copy into stored_zone_items is what lets the return trip below find the town's floor
        // items byte for byte.
        const int z = world.current_zone_index;
        std::memcpy(stored_zone_items[z], floor_items, sizeof floor_items);
        world.zone_states[z] = 3;
    };
    return f;
}

// Builds on the demo world fixture and swaps in the counting hooks. Each test starts exploring
// with no interface mode. TearDown drops the hooks in reverse order before the base teardown.
class WorldTime : public demo_world::fixture {
protected:
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        calls_seen = {};
        presentation_.emplace(counting_presentation());
        flow_.emplace(counting_game_flow());
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }
    void TearDown() override
    {
        flow_.reset();
        presentation_.reset();
        demo_world::fixture::TearDown();
    }

    // One frame of the frame loop's world step at `at` ms.
    static void frame_at(uint32_t at)
    {
        // The fake time must be set before read_frame_clock, because update_world_time works from
        // what that read took in.
        demo_world::test_now = at;
        read_frame_clock();
        update_world_time();
    }

    std::optional<scoped_presentation> presentation_;
    std::optional<scoped_game_flow> flow_;
};

TEST_F(WorldTime, CreatureTurnsComeOnceASecondAtLeastFourMillisecondsApart)
{
    test_chars::place_live_char(1, 1);
    reset_all_timers();
    // Both turns fall due at 1000. The leader's next turn is 2000, and the second is pushed to 4
    // ms after it, 2004, which last_creature_due records.
    creature_turn_due[1] = creature_turn_due[0];
    frame_at(1000);
    EXPECT_EQ(world.current_tick, 1) << "the leader's turn counts the tick";
    EXPECT_EQ(creature_turn_due[0], 2000u);
    EXPECT_EQ(creature_turn_due[1], 2004u);
    EXPECT_EQ(last_creature_due, 2004u);
    frame_at(1500);
    EXPECT_EQ(world.current_tick, 1);
    frame_at(2000);
    EXPECT_EQ(world.current_tick, 2);
}

TEST_F(WorldTime, NoTurnsWhileChoosingATargetButTheClocksRun)
{
    reset_all_timers();
    // While a target is being chosen, the leader's turn is held at its deadline but the ambient
    // ticks still run.
    ui_mode = ui_mode_target_foe;
    frame_at(1100);
    EXPECT_EQ(world.current_tick, 0);
    EXPECT_EQ(creature_turn_due[0], 1000u) << "kept due";
    EXPECT_GT(calls_seen.ambient_ticks, 0);
    ui_mode = ui_mode_none;
    frame_at(1105);
    EXPECT_EQ(world.current_tick, 1);
}

TEST_F(WorldTime, AbsentAndFallenPartyMembersTakeNoTurns)
{
    reset_all_timers();
    // A leader at negative health takes no turn, so the tick count stays 0.
    chars[0].health = -1;
    frame_at(1100);
    EXPECT_EQ(world.current_tick, 0);
    EXPECT_EQ(creature_turn_due[0], 1000u);
}

TEST_F(WorldTime, AfterAStallTheWorldTickCatchesUpFourStepsAndTheProjectileTickOne)
{
    reset_all_timers();
    effects[0].kind = 10;
    effects[0].countdown = 10;
    effects[1].kind = 2;
    effects[1].countdown = 3;
    // A 3000 ms stall: the world tick catches up four 32 ms steps, so countdown 10 drops to 6 and
    // countdown 3 reaches 0. The missile and scroll ticks each land one step past the clock.
    frame_at(1000 + 3000);
    EXPECT_EQ(effects[0].countdown, 6) << "one count per world tick";
    EXPECT_EQ(effects[1].kind, -1) << "a missile sprite ends at 0";
    EXPECT_EQ(calls_seen.ambient_ticks, 4);
    EXPECT_EQ(calls_seen.delayed_sounds, 4) << "the delayed sounds ride the world tick";
    EXPECT_EQ(next_world_tick, 4000u + 32);
    EXPECT_EQ(next_missile_tick, 4000u + 16);
    EXPECT_EQ(calls_seen.scroll_ticks, 1);
    EXPECT_EQ(next_scroll_tick, 4000u + 32);
}

TEST_F(WorldTime, AQuietPassEndsBeforeTheDrawList)
{
    reset_all_timers();
    // At 1001 nothing is due, since the world tick is at 1032, so no draw list is built. A refresh
    // request then forces one and puts the next refresh 250 ms on.
    frame_at(1001);
    EXPECT_EQ(calls_seen.draw_lists, 0) << "nothing was due";
    view_refresh_requested = 1;
    frame_at(1002);
    EXPECT_EQ(view_refresh_requested, 0);
    EXPECT_EQ(calls_seen.draw_lists, 1);
    EXPECT_EQ(next_view_refresh, 1002u + 250);
}

TEST_F(WorldTime, DirtyBlockersAreRebuiltAtTheEndOfAPass)
{
    reset_all_timers();
    // Marking a rect dirty raises the blocker flag, and the pass at 1032 ends by rebuilding, which
    // clears it.
    add_dirty_rect(world_rect{0, 0, 256, 256});
    ASSERT_EQ(blocker_dirty_flag, 1);
    frame_at(1032);
    EXPECT_EQ(blocker_dirty_flag, 0);
}

TEST_F(WorldTime, ObjectScriptsAreScheduledTwoSecondsOnAndSpreadThreeApart)
{
    ASSERT_TRUE(enter_zone(0, 0, 1));
    // Two chests (kind 2, first schedule) and a plain object (kind 0).
    for (int i : {10, 11, 12}) {
        zone_object& o = zone_objects[i];
        o.type = i == 12 ? 3 : 2;
        kelmor::copy_string(o.name, i == 12 ? "" : "chest");
        o.pos.layer = 0;
        create_object_ai(i);
    }
    ASSERT_NE(object_scripts[10], nullptr);
    reset_all_timers();
    object_script_due[10] = object_script_due[11] = object_script_due[12] = 1000;
    // Both chests run at 1000 and are moved two seconds on, the second 3 ms after the first.
    frame_at(1000);
    EXPECT_EQ(object_script_due[10], 3000u);
    EXPECT_EQ(object_script_due[11], 3003u);
    EXPECT_EQ(object_script_due[12], 1000u) << "a kind neither schedule runs keeps its deadline";
    EXPECT_EQ(zone_objects[10].pending_message, -1);

    // In combat chests (kind 2) wait.
    game_mode = game_mode_combat;
    // 3100 is past the chest's deadline of 3000, so an unchanged deadline shows the chest did not
    // run.
    frame_at(3100);
    EXPECT_EQ(object_script_due[10], 3000u);
}

TEST_F(WorldTime, APendingZoneChangeSavesEntersAndEndsThePass)
{
    ASSERT_TRUE(enter_zone(0, 0, 1));
    reset_all_timers();
    pending_zone = 3;
    pending_zone_layer = 0;
    pending_zone_entry = 0;
    // The pass saves the old zone, enters zone 3 and clears pending_zone. The refresh request left
    // set and the missing scroll tick show that the pass stopped there.
    frame_at(demo_world::test_now + 32);
    EXPECT_EQ(calls_seen.autosaves, 1);
    EXPECT_EQ(world.current_zone_index, 3);
    EXPECT_EQ(pending_zone, -1);
    EXPECT_EQ(view_refresh_requested, 1) << "the pass ended before the view tick";
    EXPECT_EQ(calls_seen.scroll_ticks, 0);
}

TEST_F(WorldTime, ADeadlineFarAheadOfAYoungClockResetsAllTimers)
{
    reset_all_timers();
    // A world tick 20000 ms ahead of a clock at 1010 is beyond the 10000 ms limit, and a clock
    // that young cannot have wrapped, so the timers restart from 1010.
    next_world_tick = 1000 + 20000;
    frame_at(1010);
    const auto lines = test_log::lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(test_log::last_line(1), "ERROR: Just had to reset times because they seemed messed");
    EXPECT_EQ(test_log::last_line(0), "  up. Report this message and say what was going on.");
    EXPECT_EQ(next_world_tick, 1010u + 32);
}

// The proof that the world runs headless: a new game in the demo town, two
// simulated minutes of play, a trip to the wilds and back.
TEST_F(WorldTime, TheDemoTownRunsForTwoMinutesAndKeepsItsFloorItems)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    bool entered = false;
    for (const std::string& l : test_log::lines())
        entered = entered || l == "Now Entering: Brackenford.";
    EXPECT_TRUE(entered);
    const char_record& leader = chars[0];
    // The leader must be within 256 on each axis of 36*256+128, 20*256+128.
    EXPECT_LE(max_axis_distance(leader.pos.x, leader.pos.y, 36 * 256 + 128, 20 * 256 + 128), 256)
        << "at the east gate";

    reset_all_timers();
    const uint32_t start = demo_world::test_now;
    // One frame every 5 ms for 120000 ms, 24000 frames in all.
    for (uint32_t t = start; t - start < 120000; t += 5)
        frame_at(t);
    EXPECT_GE(world.current_tick, 119) << "the leader took a turn every second";
    EXPECT_LE(world.current_tick, 121);
    int creatures = 0;
    for (int i = party_slot_count; i < char_count; ++i) {
        if (!creature_is_active(chars[i]))
            continue;
        ++creatures;
        // Every active non-party creature must have a turn due within the last second of the run.
        EXPECT_GT(creature_turn_due[i], start + 119000) << "slot " << i << " kept taking turns";
    }
    EXPECT_EQ(creatures, 10) << "seven townsfolk and the three companions waiting for the party";
    // Every intact object of a kind run on the frame schedule (chests, kinds
    // 2 to 4) was still being rescheduled at the end.
    int scheduled = 0;
    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        const int kind = object_behaviour_kind(o);
        // Skips gone objects, objects not in state 0, objects without a script and kinds outside 2
        // to 4.
        if (o.type < 0 || o.state != 0 || object_scripts[i] == nullptr || kind < 2 || kind > 4)
            continue;
        ++scheduled;
        EXPECT_GT(object_script_due[i], start + 117000) << "object " << i;
    }
    EXPECT_GE(scheduled, 1) << "the town's chest";
    // Script errors name the script's file.
    for (const std::string& l : test_log::lines())
        EXPECT_EQ(l.find(".txt"), std::string::npos) << "script error: " << l;

    // Something left on the town's floor, then out through the east gate and
    // back: the zone change the exit makes.
    EXPECT_GE(demo_world::leave_coin_on_town_floor(), 4) << "the town's own items and the coin";
    // Static so that the whole copy of floor_items lives off the stack.
    static item_instance left[floor_item_count];
    std::memcpy(static_cast<void*>(left), floor_items, sizeof left);
    pending_zone = 3;
    frame_at(demo_world::test_now + 40);
    ASSERT_EQ(world.current_zone_index, 3);
    // Slot 17 holds the coin in the town and is empty in zone 3.
    EXPECT_LT(floor_items[17].type, 0);
    pending_zone = 0;
    pending_zone_entry = 1;
    frame_at(demo_world::test_now + 40);
    ASSERT_EQ(world.current_zone_index, 0);
    // Back in the town, the floor must match the copy taken before leaving.
    EXPECT_EQ(std::memcmp(left, floor_items, sizeof left), 0) << "every floor item where it was";
    EXPECT_EQ(floor_items[17].type, 0);
    EXPECT_EQ(floor_items[17].amount, 40);
    EXPECT_EQ(floor_items[17].pos.x, 30 * 256);
    // One autosave for each zone left.
    EXPECT_EQ(calls_seen.autosaves, 2);
}

} // namespace

namespace {

TEST_F(WorldTime, ResetRestartsEffectAndAbilityClocks)
{
    // Record 4 is in use and record 5 is not, so only record 4 is restarted at the clock.
    sfx_records[4].kind = 7;
    sfx_records[4].next_step = 5;
    sfx_records[5].next_step = 5;  // free: untouched
    // While an ability runs, its node start is restarted at the clock. abil_running is cleared
    // afterwards because other tests share it.
    abil_running = 1;
    abil_work.node_start = 5;
    demo_world::test_now = 9000;
    reset_all_timers();
    EXPECT_EQ(sfx_records[4].next_step, 9000u);
    EXPECT_EQ(sfx_records[5].next_step, 5u);
    EXPECT_EQ(abil_work.node_start, 9000u);
    abil_running = 0;
}

} // namespace
