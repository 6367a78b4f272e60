#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/frame_loop.h"
#include "tests/support/world_reset.h"
#include "world/data_folder.h"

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
