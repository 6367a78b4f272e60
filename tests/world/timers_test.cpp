/*
 * Checks timer_is_due, the clock-driven pause and the predicates that read the global game_mode
 * and ui_mode. The fixture empties the message log before each test, so log_next_line counts only
 * the lines that test causes. The GameModes tests use no fixture and put both mode globals back by
 * hand. The clock is replaced by a counting function, so every wait takes a known number of reads
 * and no real time.
 */
#include "tests/support/log_reader.h"
#include "world/timers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/game_clock.h"
#include "world/game_modes.h"

namespace {


class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_message_log();
    }
};

TEST_F(Timers, DeadlineTest)
{
    // The rows fix two rules. A deadline up to 10000 ms ahead is plausible and merely not due.
    // Once the clock is past 8192, a deadline more than 8192 ahead counts as set before the clock
    // wrapped, so it is due. For example, 20000 at 9000 is 11000 ahead and due, while 15000 at
    // 9000 is only 6000 ahead and not due.
    struct { uint32_t deadline, now; bool due; } cases[] = {
        {deadline_always_due, 0, true},
        {deadline_always_due, 123456, true},
        {5000, 0, false},           // 5000 ms ahead
        {1000, 1000, true},         // reached
        {1000, 1001, true},
        {10100, 100, false},        // exactly 10000 ahead
        {15000, 9000, false},       // 6000 ahead of a clock past 8192
        {20000, 9000, true},        // more than 8192 ahead of a clock past 8192: the clock wrapped
        {0xFFFFF000u, 100000, true},// a deadline set before the clock wrapped
        {0xFFFFFFF0u, 0xFFFFFF00u, false},
        {5, 0xFFFFFFF0u, true},     // the deadline wrapped, the clock not yet: due at once
    };
    for (auto& c : cases)
        EXPECT_EQ(timer_is_due(c.deadline, c.now), c.due) << c.deadline << " at " << c.now;
    // Every row stays within the plausible range, so no report is written.
    EXPECT_EQ(log_next_line, 0) << "none of these is implausible";
}

TEST_F(Timers, ImplausibleDeadlineIsReportedAndNotDue)
{
    // 10101 at 100 is 10001 ms ahead, one more than the 10100-at-100 row that the table still
    // accepts. It is reported as two warning lines and treated as not due.
    EXPECT_FALSE(timer_is_due(10101, 100));
    ASSERT_EQ(log_next_line, 2);
    EXPECT_EQ(test_log::lines().at(0), "ERROR: Just had to reset times because they seemed messed");
    EXPECT_EQ(test_log::lines().at(1), "  up. Report this message and say what was going on.");
    EXPECT_EQ(log_line_kinds[0], log_kind_warning);
    EXPECT_EQ(log_line_kinds[1], log_kind_warning);

    // 18193 at 8192 is also 10001 ahead. The wrap rule needs a clock past 8192, so this is
    // reported as well and the log grows to four lines.
    EXPECT_FALSE(timer_is_due(8192 + 10001, 8192));
    EXPECT_EQ(log_next_line, 4) << "a clock of 8192 has not wrapped";
}

uint32_t fake_clock;
// Each read moves the fake clock on by 3 ms.
uint32_t ticking_clock()
{
    fake_clock += 3;
    return fake_clock;
}

TEST_F(Timers, PauseWaitsOnTheClock)
{
    fake_clock = 0xFFFFFFF0u; // the wait spans the clock's wrap
    scoped_clock_source clock(ticking_clock);
    int passes = 0;
    // The lambda below captures nothing and reaches the local counter through this static.
    static int* pass_count = nullptr;
    pass_count = &passes;
    scoped_busy_wait_pass counting([] { ++*pass_count; });
    // From 0xFFFFFFF0 the first read gives 0xFFFFFFF3, the pause start. Unsigned subtraction
    // carries the span across the wrap. Nine further reads fall short of 30 and the tenth reaches
    // it, which matches the nine busy-wait passes expected.
    pause(30);
    EXPECT_EQ(pause_start_ms, 0xFFFFFFF3u);
    EXPECT_GE(fake_clock - pause_start_ms, 30u);
    EXPECT_EQ(passes, 9);
    // A zero pause ends at once and runs no pass.
    pause(0);
    EXPECT_EQ(passes, 9);
}

TEST(GameModes, PlainPlayAndModalWindows)
{
    // The rows show that modal_window_up depends on the game mode too: ui 31 counts as modal in
    // game 0 but not in game 10, and game 20 counts as modal even with ui 0.
    struct { int16_t game, ui; bool plain, modal; } cases[] = {
        {0, 0, false, false},  {0, 9, false, false},  {0, 10, false, true},  {0, 31, false, true},
        {10, 0, true, false},  {10, 3, false, false}, {10, 10, false, true}, {10, 31, false, false},
        {10, 32, false, false}, {10, 33, false, true}, {15, 0, true, false},  {15, 20, false, true},
        {20, 0, false, true},  {20, 40, false, true}, {5, 50, false, false}, {-1, 10, false, false},
    };
    for (auto& c : cases) {
        game_mode = c.game;
        ui_mode = c.ui;
        EXPECT_EQ(in_plain_play(), c.plain) << c.game << "/" << c.ui;
        EXPECT_EQ(modal_window_up(), c.modal) << c.game << "/" << c.ui;
    }
    // Put the shared globals back for later tests.
    game_mode = 0;
    ui_mode = ui_mode_none;
}

// The interface's own tests hold in any game mode: choosing a target is
// 1..7, a window move 31 or 32, a modal screen 10 and above but the moves.
TEST(GameModes, TargetsWindowMovesAndModalScreensByInterfaceMode)
{
    struct { int16_t ui; bool target, move, modal; } cases[] = {
        {ui_mode_none, false, false, false},        {ui_mode_target_first, true, false, false},
        {ui_mode_target_last, true, false, false},  {ui_mode_world_stopped, false, false, false},
        {9, false, false, false},                   {ui_mode_modal_first, false, false, true},
        {ui_mode_moving_map, false, true, false},   {ui_mode_moving_roster, false, true, false},
        {ui_mode_party_pick, false, false, true},
    };
    for (int16_t game : {game_mode_title, game_mode_exploring, game_mode_travel_map}) {
        game_mode = game;
        for (auto& c : cases) {
            ui_mode = c.ui;
            EXPECT_EQ(choosing_target(), c.target) << game << "/" << c.ui;
            EXPECT_EQ(moving_a_window(), c.move) << game << "/" << c.ui;
            EXPECT_EQ(modal_mode(), c.modal) << game << "/" << c.ui;
        }
        // Of these three modes, only exploring counts; combat is checked separately below.
        EXPECT_EQ(exploring_or_combat(), game == game_mode_exploring);
    }
    game_mode = game_mode_combat;
    EXPECT_TRUE(exploring_or_combat());
    game_mode = 0;
    ui_mode = ui_mode_none;
}

} // namespace
