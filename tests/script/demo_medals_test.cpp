// The demo's medals: each can be earned in the demo as its text says. A
// medal the rules grant by flags is granted for the values the demo's scripts
// store in them (read from the scripts' text, stored in a fresh world, then
// the medal rules run); one a script awards itself (run_hardcode) is awarded
// when the demo's script runs; one granted by the main character's level
// names the level. A medal that also wants the game never played below some
// difficulty names that difficulty, and is not granted below it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/script_instances.h"
#include "script/text_library.h"
#include "tests/support/demo_flag_writes.h"
#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

struct flag_write {
    int group, index, value;
};

// A demo script state that awards a medal itself.
struct awarding_state {
    const char* script;  // "" for none
    uint16_t kind;
    int16_t state;
    int zone;            // the zone in play when it runs
};

struct medal_way {
    int medal;
    std::vector<flag_write> writes;  // what the demo's scripts store that grants it
    awarding_state awards;
    int level;                       // the main character's level
    int difficulty;                  // the lowest it allows: 0 Casual, 1 Normal, 2 Hard, 3 Torment
    const char* text_says;           // what its text names, when more than the deed
};

constexpr awarding_state no_state{"", 0, 0, 0};
constexpr const char* difficulty_names[4] = {"Casual", "Normal", "Hard", "Torment"};

const medal_way ways[] = {
    {0, {{100, 0, 100}}, no_state, 1, 0, nullptr},                      // the town: the party sets out
    {1, {}, no_state, 10, 0, "level 10"},
    {2, {}, no_state, 20, 0, "level 20"},
    {3, {}, no_state, 30, 0, "level 30"},
    {4, {{5, 18, 1}}, no_state, 1, 0, nullptr},                         // Mira's reward
    {5, {{14, 18, 1}}, no_state, 1, 0, nullptr},                        // the last lake wolf
    {6, {{5, 20, 1}}, no_state, 1, 0, nullptr},                         // the captain falls in Thornwood Edge
    {7, {{100, 1, 3}, {100, 2, 3}, {100, 3, 3}, {100, 4, 3}}, no_state, 1, 0, nullptr},  // the companions asked
    {8, {}, {"lockdoor", script_kind_object, state_tools_used, 0}, 1, 1, "Casual"},      // the lock picked
    {9, {}, {"chief", script_kind_creature, state_dead, 4}, 1, 2, "Hard"},               // the ruins' chief falls
    {10, {{100, 15, 1}}, no_state, 1, 1, "Casual"},                     // the way down sealed
    {11, {{100, 15, 1}}, no_state, 1, 2, "Hard"},
    {12, {{100, 15, 1}}, no_state, 1, 3, "Torment"},
    {13, {{100, 15, 1}}, no_state, 1, 1, "Casual"},
    {14, {{100, 15, 2}}, no_state, 1, 1, "Casual"},                     // the old light carried off
};

class DemoMedals : public ::testing::Test {
protected:
    void SetUp() override { kept_ = settings; }
    void TearDown() override
    {
        free_all_scripts();
        settings = kept_;
        reset_world_for_test();
    }

    // A fresh world on the built demo's files, the main character at the
    // level, the difficulty set; the medal's way done; then the medal rules.
    // Gives whether the medal was granted.
    static bool earned(const medal_way& way, int difficulty)
    {
        reset_world_for_test();
        forget_folder_listings();
        set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
        std::memset(settings.medals, 0, sizeof settings.medals);
        char_record& pc = test_chars::place_live_char(0, 1, 2560, 5120);
        pc.char_id = 0;
        pc.level = static_cast<int16_t>(way.level);
        world.difficulty = static_cast<uint16_t>(difficulty);
        check_medals();  // the game's turns so far, at this difficulty
        for (const flag_write& w : way.writes)
            set_flag(w.group, w.index, w.value);
        if (way.awards.script[0] != 0) {
            world.current_zone_index = static_cast<int16_t>(way.awards.zone);
            if (way.awards.kind == script_kind_object) {
                zone_objects[3].type = 0;
                kelmor::copy_string(zone_objects[3].name, way.awards.script);
                create_object_ai(3);
                EXPECT_TRUE(run_object_script_state(3, way.awards.state));
            } else {
                script_test::place_char(20, way.awards.script, 5600, 5000);
                create_creature_ai(20);
                EXPECT_TRUE(run_char_script_state(20, way.awards.state));
            }
            free_all_scripts();
        }
        check_medals();
        return settings.medals[way.medal] != 0;
    }

    settings_record kept_{};
};

TEST_F(DemoMedals, EveryMedalIsEarnedInTheDemoAsItsTextSays)
{
    ASSERT_EQ(std::size(ways), static_cast<std::size_t>(medal_count));
    const demo_flags::flag_writes demo = demo_flags::flag_writers(demo_flags::demo_scripts_folder());
    for (const medal_way& way : ways) {
        SCOPED_TRACE("medal " + std::to_string(way.medal));
        EXPECT_EQ(way.medal, &way - ways) << "the table in medal order";
        for (const flag_write& w : way.writes)
            EXPECT_TRUE(demo.stores({w.group, w.index}, w.value))
                << "no demo script stores " << w.value << " in flag (" << w.group << ", " << w.index << ")";
        EXPECT_TRUE(earned(way, way.difficulty)) << "not granted for what the demo does";
        if (way.difficulty > 0) {
            EXPECT_FALSE(earned(way, way.difficulty - 1)) << "granted below " << difficulty_names[way.difficulty];
        }

        char name[text_string_buffer_size], text[text_string_buffer_size];
        get_text_string(2 * way.medal, 3, name);
        get_text_string(2 * way.medal + 1, 3, text);
        EXPECT_NE(name[0], 0);
        EXPECT_NE(text[0], 0);
        if (way.text_says != nullptr) {
            EXPECT_NE(std::strstr(text, way.text_says), nullptr) << "\"" << text << "\" names " << way.text_says;
        }
        if (way.writes.empty() && way.awards.script[0] == 0) {
            EXPECT_NE(std::strstr(text, "level"), nullptr) << "a medal of the level rule names the level";
        }
    }
}

} // namespace
