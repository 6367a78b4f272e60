/*
 * Tests settings defaults and medal awards. set_all_default_settings fills a whole record, and
 * set_default_settings restores only the key bindings and their modifiers. award_medal and
 * check_medals turn flags, level and difficulty into medals. The Medals fixture resets the world,
 * counts settings saves through a scoped game-flow hook, and places a main character. Awarding a
 * medal writes settings.medals, sets flag 103 for that medal in this game, posts a notice at the
 * main character's cell, and saves once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/settings_record.h"
#include "world/world_state.h"

namespace {

// Counts calls to the save_settings hook; SetUp sets it back to zero.
int settings_saves = 0;

class Medals : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        forget_folder_listings();
        set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
        settings_saves = 0;
        game_flow_calls f = silent_game_flow();
        f.save_settings = [] { ++settings_saves; };
        recorder_.emplace(f);
        // From these coordinates the medal notice expects the cell 10, 20.
        char_record& pc = test_chars::place_live_char(0, 1, 2560, 5120);
        // char_id 2 marks the main character. NoMainCharacterNoMedals sets it to 5 so that there
        // is none.
        pc.char_id = 2;
        pc.level = 1;
    }
    // Dropping the scoped hook stops later tests from counting saves here.
    void TearDown() override { recorder_.reset(); }

    std::optional<scoped_game_flow> recorder_;
};

TEST(SettingsDefaults, BindingsAndOptions)
{
    settings_record s;
    // Filling the record with 0x77 first makes any field the defaults leave unset show up as
    // wrong.
    std::memset(&s, 0x77, sizeof s);
    set_all_default_settings(s, 1920, 1080);
    EXPECT_EQ(s.version, 1u);
    EXPECT_EQ(s.sound_volume, 2);
    EXPECT_EQ(s.word_6, 1);
    EXPECT_EQ(s.window_width, 1920);
    EXPECT_EQ(s.window_height, 1080);
    EXPECT_EQ(s.windowed, 0);
    EXPECT_EQ(s.graphics_detail, 0);
    EXPECT_EQ(s.load_marker, 5);
    for (uint16_t m : s.medals)
        EXPECT_EQ(m, 0);
    struct {
        int command;
        uint16_t key;
        uint16_t mod;
    } cases[] = {
        {0, 0, 0},   {1, 1, 0},    {2, 80, 1},   {3, 9, 0},   {4, 0, 0},   {5, 7, 0},   {6, 0, 0},
        {7, 6, 0},   {8, 6, 0},    {9, 54, 0},   {12, 57, 0}, {13, 58, 0}, {16, 61, 0}, {17, 0, 0},
        {18, 50, 0}, {21, 23, 0},  {23, 52, 0},  {24, 53, 0}, {25, 81, 0}, {26, 30, 0}, {30, 34, 0},
        {31, 35, 0}, {33, 37, 0},  {34, 39, 0},  {35, 1, 0},  {58, 24, 0}, {59, 20, 0}, {60, 0, 0},
        {79, 0, 0},
    };
    // Commands not listed here are not checked.
    for (const auto& c : cases) {
        EXPECT_EQ(s.key_bindings[c.command], c.key) << "command " << c.command;
        EXPECT_EQ(s.key_binding_mods[c.command], c.mod) << "command " << c.command;
    }
}

TEST(SettingsDefaults, RestoringTheBindingsClearsEveryChangedModifier)
{
    settings_record s{};
    s.key_binding_mods[5] = 2;
    s.key_bindings[70] = 12;
    s.graphics_detail = 2;
    set_default_settings(s);
    EXPECT_EQ(s.key_binding_mods[5], 0);
    EXPECT_EQ(s.key_bindings[70], 0);
    // set_default_settings restores only the bindings and their modifiers.
    EXPECT_EQ(s.graphics_detail, 2) << "only the bindings";
}

TEST_F(Medals, AMedalIsAwardedOnceWithItsFlagNoticeAndSave)
{
    award_medal(1);
    EXPECT_EQ(settings.medals[1], 1);
    EXPECT_EQ(get_sdf(103, 1), 1);
    EXPECT_STREQ(notice_text, "Medal Earned: Seasoned");
    EXPECT_EQ(notice_kind, 6);
    EXPECT_EQ(notice_loc.x, 10) << "the main character's map cell";
    EXPECT_EQ(notice_loc.y, 20);
    EXPECT_EQ(settings_saves, 1);

    // Clearing the notice shows whether a second award posts another one.
    notice_text[0] = 0;
    award_medal(1);
    EXPECT_EQ(settings_saves, 1) << "an earned medal is not earned again";
    EXPECT_STREQ(notice_text, "");

    // Earned on this installation in another game: the flag of this game is
    // not set again either.
    reset_world_for_test();
    // settings.medals survives the world reset because it belongs to the installation. Since the
    // medal is already earned, this game's flag stays 0.
    settings.medals[2] = 1;
    award_medal(2);
    EXPECT_EQ(get_sdf(103, 2), 0);
}

TEST_F(Medals, AFlagAlreadySetInThisGameWithholdsTheMedal)
{
    // With the flag already set in this game, the medal is withheld and nothing is saved.
    set_flag(103, 4, 1);
    award_medal(4);
    EXPECT_EQ(settings.medals[4], 0);
    EXPECT_EQ(settings_saves, 0);
}

TEST_F(Medals, NumbersOutsideTheMedalsNeverWritePastThem)
{
    settings_record before = settings;
    // Medal 40 lies past the medals array, but its flag below 80 is still set. Flag 80 is out of
    // range and logs both errors. Across all three calls, -1 included, settings is never changed.
    award_medal(40);
    EXPECT_EQ(get_sdf(103, 40), 1) << "the flag is set as for any number below 80";
    award_medal(80);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"Error: Accessed out of range Stuff Done Flag.",
                                                          "Error: Attempted to change out of range Stuff Done Flag."}));
    award_medal(-1);
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
    EXPECT_EQ(settings_saves, 0);
}

TEST_F(Medals, ConditionsAndTheLowestDifficulty)
{
    struct {
        const char* what;
        int difficulty;
        void (*arrange)();
        std::vector<int> medals;
    } cases[] = {
        {"nothing done", 3, [] {}, {}},
        {"five of group 100", 3, [] { set_flag(100, 0, 5); }, {0}},
        {"level 20", 3, [] { chars[0].level = 20; }, {1, 2}},
        {"four quests to 3", 3, [] { for (int i = 1; i <= 4; ++i) set_flag(100, i, 3); }, {7}},
        {"three of four quests", 3, [] { for (int i = 1; i <= 3; ++i) set_flag(100, i, 3); }, {}},
        {"ending 1 on the hardest", 3, [] { set_flag(100, 15, 1); }, {10, 11, 12, 13}},
        {"ending 2 on difficulty 1", 1, [] { set_flag(100, 15, 2); }, {10, 14}},
        {"ending 2 after entries", 1, [] { set_flag(100, 15, 2); world.entry_counter = 1; }, {10}},
        {"ending on the easiest", 0, [] { set_flag(100, 15, 1); }, {}},
        {"side flags", 0, [] { set_flag(5, 18, 1); set_flag(14, 18, 1); set_flag(5, 20, 1); }, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh world and hook; emplace replaces the previous hook.
        SetUp();
        world.difficulty = static_cast<uint16_t>(c.difficulty);
        c.arrange();
        check_medals();
        std::vector<int> got;
        for (int n = 0; n < medal_count; ++n)
            if (settings.medals[n] != 0)
                got.push_back(n);
        EXPECT_EQ(got, c.medals) << c.what;
        // The check records difficulty plus one, so 0 means nothing was recorded.
        EXPECT_EQ(world.lowest_difficulty, c.difficulty + 1) << c.what;
    }
}

TEST_F(Medals, OnceTheEasiestSettingIsUsedTheHardMedalsAreGoneForTheGame)
{
    world.difficulty = 0;
    // Checking once at difficulty 0 records lowest_difficulty 1. Because of that, the later check
    // at difficulty 3 with the ending flags set still leaves medals 8 to 14 unearned.
    check_medals();
    world.difficulty = 3;
    set_flag(100, 15, 1);
    set_flag(100, 10, 1);
    check_medals();
    EXPECT_EQ(world.lowest_difficulty, 1);
    for (int n = 8; n <= 14; ++n)
        EXPECT_EQ(settings.medals[n], 0) << n;
}

TEST_F(Medals, NoMainCharacterNoMedals)
{
    chars[0].char_id = 5;
    set_flag(100, 0, 5);
    check_medals();
    EXPECT_EQ(settings.medals[0], 0);
    EXPECT_EQ(world.lowest_difficulty, 0);
}

} // namespace
