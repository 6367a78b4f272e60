// The demo world as the game loads it, on a test clock: the scenario data
// scripts and file of the built "Kelmor Files", a main character in party
// slot 0, and a clock that moves only when the test moves it (busy waits
// move it one millisecond a pass).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "script/scenario_loader.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/scenario_file.h"

namespace demo_world {

inline uint32_t test_now = 0;

class fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        test_now = 1000;
        clock_.emplace([] { return test_now; });
        wait_.emplace([] { ++test_now; });
        forget_folder_listings();
        set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
        load_scen_data();
        ASSERT_EQ(scen_data_loaded, 1);
        ASSERT_TRUE(read_scenario_header() == scenario_read::ok);
        // The main character: a fighter of creature type 1.
        char_record& c = test_chars::place_live_char(0, 1);
        load_creature_from_type(true, c);
        c.party_state = party_state_in_party;
        c.char_id = 0;
    }

    void TearDown() override
    {
        wait_.reset();
        clock_.reset();
        reset_world_for_test();
    }

    std::optional<scoped_clock_source> clock_;
    std::optional<scoped_busy_wait_pass> wait_;
};

} // namespace demo_world
