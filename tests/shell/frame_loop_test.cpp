#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/frame_loop.h"
#include "tests/support/world_reset.h"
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

TEST_F(FrameLoop, CloseRequestEndsTheProgramOnlyFromTheTitleScreen)
{
    play_running = 1;
    game_mode = game_mode_exploring;
    cutscene_active = 1;
    handle_quit_request();
    EXPECT_EQ(quit_flag, 0) << "dropped during a cutscene";
    cutscene_active = 0;
    game_mode = game_mode_title;
    handle_quit_request();
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(play_running, 0);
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
