#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <string>

#include "shell/frame_loop.h"
#include "tests/support/library_clock.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/primitives.h"
#include "world/ability_setup.h"
#include "world/combat_rounds.h"
#include "tests/support/demo_play.h"
#include "tests/support/world_reset.h"
#include "world/zone_entry.h"
#include "world/data_folder.h"
#include "world/game_modes.h"
#include "world/world_clocks.h"

namespace {

class ScenarioErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        quit_flag = 0;
    }
    void TearDown() override { quit_flag = 0; }
};

TEST_F(ScenarioErrors, MissingOrShortFileEndsTheGameWithOneLineNamingThePath)
{
    for (scenario_read r : {scenario_read::missing, scenario_read::too_short}) {
        quit_flag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(scenario_read_or_quit(r));
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(quit_flag, 1);
        EXPECT_NE(said.find(scenario_file_path()), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    }
}

TEST_F(ScenarioErrors, ReadsAndZonesOutOfRangeDoNotEndTheGame)
{
    EXPECT_TRUE(scenario_read_or_quit(scenario_read::ok));
    EXPECT_FALSE(scenario_read_or_quit(scenario_read::out_of_range));
    EXPECT_EQ(quit_flag, 0);
}

} // namespace

namespace {

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_frame_loop();
    }
    void TearDown() override { reset_frame_loop(); }
};

TEST_F(FrameLoop, CloseRequestOnTheTitleScreenEndsTheProgram)
{
    play_running = 1;
    game_mode = game_mode_title;
    handle_quit_request();
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(play_running, 0);
    EXPECT_EQ(quit_request_pending, 0);
}

// While the player can't be asked, the close request waits; the question
// opens once they can, and only once.
TEST_F(FrameLoop, CloseRequestWaitsUntilThePlayerCanBeAskedThenAsksOnce)
{
    struct busy_case {
        const char* what;
        void (*start)();
        void (*end)();
    };
    const busy_case cases[] = {
        {"a cutscene", [] { cutscene_active = 1; }, [] { cutscene_active = 0; }},
        {"an ability's run", [] { abil_running = 1; }, [] { abil_running = 0; }},
        {"the game menu", [] { ui_mode = ui_mode_game_menu; }, [] { ui_mode = ui_mode_none; }},
        {"choosing a target", [] { ui_mode = ui_mode_target_friend; }, [] { ui_mode = ui_mode_none; }},
    };
    for (const busy_case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_frame_loop();
        windows_reset();
        play_running = 1;
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        c.start();
        handle_quit_request();
        EXPECT_EQ(quit_request_pending, 1) << "kept";
        EXPECT_NE(ui_mode, ui_mode_confirm);
        c.end();
        handle_quit_request();
        EXPECT_EQ(quit_request_pending, 0);
        EXPECT_EQ(ui_mode, ui_mode_confirm) << "the quit question";
        EXPECT_EQ(confirm_kind, 3);
        // Asked again while the question is up: the open question answers it.
        handle_quit_request();
        EXPECT_EQ(quit_request_pending, 0);
        EXPECT_EQ(quit_flag, 0);
        close_confirm_window();
        EXPECT_EQ(ui_mode, ui_mode_none);
    }
}

TEST_F(FrameLoop, CloseRequestInCombatAsksToLeaveTheGame)
{
    windows_reset();
    play_running = 1;
    game_mode = game_mode_combat;
    ui_mode = ui_mode_none;
    handle_quit_request();
    EXPECT_EQ(ui_mode, ui_mode_confirm);
    EXPECT_EQ(confirm_kind, 4);
    EXPECT_EQ(quit_request_pending, 0);
    EXPECT_EQ(quit_flag, 0);
    close_confirm_window();
}

TEST_F(FrameLoop, FramesAreDrawnNoMoreOftenThanTheDisplayRefreshes)
{
    const struct {
        int hz;
        uint32_t interval;
    } cases[] = {{60, 17}, {0, 17}, {-1, 17}, {75, 14}, {144, 7}, {240, 5}, {1000, 5}, {30, 34}};
    for (const auto& c : cases) {
        set_display_refresh_rate(c.hz);
        EXPECT_EQ(frame_interval_ms, c.interval) << c.hz << " Hz";
    }
    reset_frame_loop();
    EXPECT_EQ(frame_interval_ms, 17u) << "60 Hz until the display is known";
}

TEST_F(FrameLoop, AnimationTickPhasePulseFadeAndFlashes)
{
    anim_phase = 124;
    window_fade_level = 95;
    quick_bar_flash[3] = 1;
    animation_tick_step();
    EXPECT_EQ(anim_phase, 128);
    EXPECT_EQ(anim_pulse, 511 - 256);
    EXPECT_EQ(window_fade_level, 105);
    EXPECT_EQ(quick_bar_flash[3], 0);
    animation_tick_step();
    EXPECT_EQ(window_fade_level, 105) << "no more once at 100";
    anim_phase = 252;
    animation_tick_step();
    EXPECT_EQ(anim_phase, 0);
    EXPECT_EQ(anim_pulse, 0);
}

} // namespace

namespace {

// A close request held while a screen was open in play belongs to that
// game's quit question: when the player goes back to the title instead, it
// is dropped, not carried out there without a word.
class HeldCloseRequest : public demo_play::fixture {
protected:
    void TearDown() override
    {
        reset_frame_loop();
        windows_reset();
        demo_play::fixture::TearDown();
    }
};

TEST_F(HeldCloseRequest, IsDroppedWhenThePlayerGoesBackToTheTitle)
{
    start_play(false);
    play_running = 1;
    open_game_menu();
    ASSERT_EQ(ui_mode, ui_mode_game_menu);
    handle_quit_request();
    ASSERT_EQ(quit_request_pending, 1) << "held while the menu is open";
    handle_game_menu_click(108, 0, 0);  // back to the title
    ASSERT_EQ(confirm_kind, 1);
    handle_confirm_click(100, 0, 0);
    ASSERT_EQ(game_mode, game_mode_title);
    handle_close_requests();
    EXPECT_EQ(quit_flag, 0) << "the program goes on";
    EXPECT_EQ(play_running, 1);
    EXPECT_EQ(quit_request_pending, 0);
    // The title's own close request ends the program.
    handle_quit_request();
    EXPECT_EQ(quit_flag, 1);
}

// Held in play, it is still asked about once the screen closes.
TEST_F(HeldCloseRequest, IsAskedAboutOnceTheScreenCloses)
{
    start_play(false);
    play_running = 1;
    open_game_menu();
    handle_quit_request();
    handle_close_requests();
    EXPECT_EQ(quit_request_pending, 1) << "still held";
    close_game_menu();
    handle_close_requests();
    EXPECT_EQ(quit_request_pending, 0);
    EXPECT_EQ(ui_mode, ui_mode_confirm);
    EXPECT_EQ(confirm_kind, 3) << "save before quitting?";
    EXPECT_EQ(quit_flag, 0);
}

} // namespace

namespace {

// A stop signal in play writes the autosave slot and says so; on the title
// screen there is nothing to save.
class StopSignal : public demo_play::fixture {
protected:
    void TearDown() override
    {
        reset_frame_loop();
        demo_play::fixture::TearDown();
    }
};

TEST_F(StopSignal, InPlayTheAutosaveSlotIsWrittenFirstAndSaidOnStandardError)
{
    start_play(false);
    ASSERT_EQ(game_mode, game_mode_exploring);
    ui_mode = ui_mode_confirm;  // a question no one will answer
    play_running = 1;
    const std::string header = save_file_path(autosave_slot, "header");
    ASSERT_FALSE(std::filesystem::exists(header));
    ::testing::internal::CaptureStderr();
    end_for_stop_signal(SIGTERM);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(play_running, 0);
    EXPECT_TRUE(std::filesystem::exists(header));
    EXPECT_NE(said.find("SIGTERM"), std::string::npos) << said;
    EXPECT_NE(said.find("autosave"), std::string::npos) << said;
    EXPECT_NE(said.find(header), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_EQ(quit_failed, 0) << "a success";
    read_slot_headers();
    ASSERT_NE(slot_headers[autosave_slot], nullptr);
    EXPECT_EQ(std::string(slot_headers[autosave_slot]->title), "Autosave");
}

TEST_F(StopSignal, InPlayAnAutosaveThatFailsEndsTheProgramWithAFailure)
{
    start_play(false);
    ASSERT_EQ(game_mode, game_mode_exploring);
    play_running = 1;
    set_save_write_limit(100000);
    ::testing::internal::CaptureStderr();
    end_for_stop_signal(SIGTERM);
    const std::string said = ::testing::internal::GetCapturedStderr();
    set_save_write_limit(-1);
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(quit_failed, 1) << "the game in play is lost: the exit status says so";
    EXPECT_FALSE(std::filesystem::exists(save_file_path(autosave_slot, "header")));
    EXPECT_NE(said.find("could not be saved in the autosave slot"), std::string::npos) << said;
    EXPECT_NE(said.find("came up short"), std::string::npos) << "and why" << said;
}

TEST_F(StopSignal, OnTheTitleScreenNothingIsSaved)
{
    game_mode = game_mode_title;
    play_running = 1;
    ::testing::internal::CaptureStderr();
    end_for_stop_signal(SIGINT);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(quit_flag, 1);
    EXPECT_FALSE(std::filesystem::exists(save_file_path(autosave_slot, "header")));
    EXPECT_NE(said.find("SIGINT"), std::string::npos) << said;
}

} // namespace

namespace {

// The frame loop run on the test clock, which moves on only while the loop
// sleeps: how often it wakes, and what it did meanwhile.
namespace idle {
uint32_t until = 0;
int sleeps = 0;
int reads = 0;
// A loop that never sleeps is stopped all the same.
constexpr int read_limit = 20000;

uint32_t clock()
{
    if (++reads > read_limit)
        play_running = 0;
    return demo_world::test_now;
}

void sleep(uint32_t ms)
{
    demo_world::test_now += ms;
    ++sleeps;
    if (demo_world::test_now >= until)
        play_running = 0;
}
} // namespace idle

class IdleFrames : public demo_play::fixture {
protected:
    void TearDown() override
    {
        reset_frame_loop();
        windows_reset();
        demo_play::fixture::TearDown();
    }
    // The loop for `ms` of the test clock.
    void RunFor(uint32_t ms)
    {
        began_ = demo_world::test_now;
        idle::until = began_ + ms;
        idle::sleeps = idle::reads = 0;
        const scoped_clock_source clock(idle::clock);
        const ScopedSleep sleep(idle::sleep);
        play_running = 1;
        run_game_frames();
        play_running = 0;
    }
    uint32_t began_ = 0;
};

// On the title nothing but the frames is due: the loop sleeps from one
// frame to the next, and the title animates once per frame.
TEST_F(IdleFrames, OnTheTitleTheLoopWakesOncePerFrame)
{
    game_mode = game_mode_title;
    ui_mode = ui_mode_none;
    title_click(-1, 0, 0);  // the intro skipped
    const int16_t cycle = title.cycle;
    RunFor(1000);
    EXPECT_GE(demo_world::test_now, idle::until) << "a second went by in sleeps";
    const int frames = 1000 / static_cast<int>(frame_interval_ms);
    EXPECT_LE(idle::sleeps, frames + 3);
    EXPECT_NEAR(title.cycle - cycle, frames, 2) << "one step of the title's animation per frame";
}

// Standing still in the town the world goes on at its own pace: every
// character takes its turn when it is due (the turns stay on the places
// the clocks' reset spread them to), and the loop wakes far less often
// than every millisecond.
TEST_F(IdleFrames, StandingInTheTownTheWorldKeepsItsPaceBetweenSleeps)
{
    start_play(false);
    ASSERT_EQ(game_mode, game_mode_exploring);
    const uint16_t tick = world.current_tick;
    RunFor(3000);
    EXPECT_GE(demo_world::test_now, idle::until);
    EXPECT_EQ(world.current_tick, tick + 4) << "the leader's turns at the start and then once a second";
    int turning = 0;
    for (int slot = 0; slot < char_count; ++slot) {
        if (!creature_is_active(chars[slot]))
            continue;
        ++turning;
        const uint32_t spread = static_cast<uint32_t>(slot * 1000 / char_count);
        EXPECT_EQ((creature_turn_due[slot] - spread - began_) % 1000, 0u) << "slot " << slot;
    }
    EXPECT_GT(turning, 1);
    EXPECT_LT(idle::sleeps, 3 * 300) << "far fewer wakes than one a millisecond";
}

// In combat the loop sleeps only while the turn waits for the player;
// while a character the player does not control acts, combat's control
// runs on every pass as before.
TEST_F(IdleFrames, CombatSleepsOnlyWhileTheTurnWaitsForThePlayer)
{
    start_play(false);
    read_frame_clock();
    reset_all_timers();
    next_frame_time = now_ms + 10;
    start_combat(true);
    ASSERT_EQ(game_mode, game_mode_combat);
    int foe = -1;
    for (int slot = party_slot_count; slot < char_count && foe < 0; ++slot)
        if (creature_is_active(chars[slot]))
            foe = slot;
    ASSERT_GE(foe, 0);
    struct turn_case {
        const char* whose;
        int slot;
        bool sleeps;
    };
    for (const turn_case& c : {turn_case{"the leader's", 0, true}, turn_case{"a townsman's", foe, false}}) {
        SCOPED_TRACE(c.whose);
        combat_turn_char = static_cast<int16_t>(c.slot);
        chars[c.slot].action_points = 4;
        if (c.sleeps)
            EXPECT_GT(idle_wait_ms(), 1u);
        else
            EXPECT_EQ(idle_wait_ms(), 1u);
    }
}

} // namespace
