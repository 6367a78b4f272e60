/*
 * Checks how the world's deadlines are set from a fake clock: the spread laid out by
 * reset_all_timers, the restart near the clock's wrap, the bounded catch-up after a stall, and the
 * input gate. Each test starts from a reset world, with fake_now and steps_run at 0 and a clock
 * source that reads fake_now. The optional member lets SetUp build that source, and it ends with
 * the fixture.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/world_clocks.h"

namespace {

uint32_t fake_now = 0;
int steps_run = 0;

class WorldClocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        fake_now = 0;
        steps_run = 0;
        clock_.emplace([] { return fake_now; });
    }
    std::optional<scoped_clock_source> clock_;
};

TEST_F(WorldClocks, ResetSpreadsTheDeadlinesFromTheClock)
{
    fake_now = 5000;
    test_chars::place_live_char(9).anim.next_step = 99;
    reset_all_timers();
    EXPECT_EQ(now_ms, 5000u);
    // From a clock of 5000: the missile tick is one 16 ms step on, the world and anim ticks 32 ms,
    // the view refresh 250 ms and the second tick 1000 ms.
    EXPECT_EQ(next_missile_tick, 5016u);
    EXPECT_EQ(next_world_tick, 5032u);
    EXPECT_EQ(next_anim_tick, 5032u);
    EXPECT_EQ(next_frame_time, 5000u);
    EXPECT_EQ(next_view_refresh, 5250u);
    EXPECT_EQ(next_second_tick, 6000u);
    EXPECT_EQ(creature_turn_due[0], 5000u);
    // Creature turns are spread over one second across 230 slots, and object scripts over two
    // seconds across 600. Slot 229 is due 229000/230 = 995 ms on, and object 599 is due
    // 1198000/600 = 1996 ms on.
    EXPECT_EQ(creature_turn_due[229], 5000u + 229 * 1000 / 230);
    EXPECT_EQ(object_script_due[599], 5000u + 599 * 2000 / 600);
    EXPECT_EQ(chars[9].anim.next_step, 5000u);
}

TEST_F(WorldClocks, AClockAboutToWrapStartsAgainAtZero)
{
    // A clock of 0xFFFFFFE0 or later restarts at 0, while 0xFFFFFFDF, one lower, is kept as read.
    for (uint32_t t : {0xFFFFFFF0u, 0xFFFFFFE0u}) {
        fake_now = t;
        reset_all_timers();
        EXPECT_EQ(now_ms, 0u) << t;
        EXPECT_EQ(next_world_tick, 32u);
    }
    fake_now = 0xFFFFFFDFu;
    reset_all_timers();
    EXPECT_EQ(now_ms, 0xFFFFFFDFu);
}

TEST_F(WorldClocks, AStallRunsFourStepsThenResumesFromTheClock)
{
    fake_now = 1000;
    reset_all_timers();
    fake_now = 4000;  // three seconds without a frame
    read_frame_clock();
    EXPECT_EQ(long_pause, 1);
    uint32_t deadline = next_anim_tick;
    // The anim deadline was 1032. With a 32 ms step, at most four steps run, and then the deadline
    // moves to the clock plus one step, 4032.
    EXPECT_EQ(run_catching_up(deadline, 32, [] { ++steps_run; }), 4);
    EXPECT_EQ(steps_run, 4);
    EXPECT_EQ(deadline, 4032u) << "the missed steps are dropped";

    // The one-second tick misses three and runs them all.
    uint32_t second = next_second_tick;
    steps_run = 0;
    // The second tick was due at 2000. Steps at 2000, 3000 and 4000 are all due by 4000, so three
    // run, within the cap, and it lands on 5000.
    EXPECT_EQ(run_catching_up(second, 1000, [] { ++steps_run; }), 3);
    EXPECT_EQ(second, 5000u) << "advanced from its old value";
}

TEST_F(WorldClocks, InputWaitsForOneShotAnimationsWhileExploring)
{
    game_mode = game_mode_exploring;
    char_record& c = test_chars::place_live_char(3);
    EXPECT_TRUE(input_is_allowed());
    // Animation kind 3 on a live character blocks input while exploring, unless a modal screen
    // such as the inventory is up or the game is at the title.
    c.anim.kind = 3;
    EXPECT_FALSE(input_is_allowed());
    ui_mode = ui_mode_inventory;
    EXPECT_TRUE(input_is_allowed()) << "a modal screen takes input";
    ui_mode = ui_mode_none;
    game_mode = game_mode_title;
    EXPECT_TRUE(input_is_allowed());
}

} // namespace
