// The settings and keyboard window: the options page steps a working copy,
// OK puts it in use and writes the settings file, Cancel leaves everything
// as it was; on the keyboard page commands wait for a new shortcut, reserved
// combinations are refused and Escape removes a shortcut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/virtual_keys.h"
#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/settings_file.h"
#include "tests/support/rules_fixture.h"
#include "ui/layout_rects.h"
#include "ui/settings_window.h"
#include "ui/window_manager.h"
#include "world/data_folder.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/settings_record.h"
#include "world/world_state.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in its own empty data folder, with default settings for a 1024 x 768 screen, the
// exploring mode, no window open and every key released, so one test's clicks or files never reach
// the next.
class SettingsWindow : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        windows_reset();
        init_inventory_layout();
        reset_settings_file_state();
        quit_flag = 0;
        save_root_ok = 0;
        // The process id in the folder name keeps two runs of the tests from sharing a settings
        // file, and the removal first clears what an earlier run with the same id left.
        folder_ = fs::path(::testing::TempDir()) / ("kelmor_settings_window_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The settings file is written under this folder, which is where file_holds_settings and
        // the fs::exists checks look for it.
        set_data_folder(folder_.string());
        set_all_default_settings(settings, 1024, 768);
        screen_rect = rect{0, 0, 768, 1024};
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        // A Shift left held by an earlier test would otherwise be read as a modifier when a
        // shortcut is captured.
        std::fill(std::begin(key_state), std::end(key_state), 0);
    }
    // Keys are released and windows closed before the folder goes, and the settings-file and world
    // state are reset last, so the next SetUp starts from nothing.
    void TearDown() override
    {
        std::fill(std::begin(key_state), std::end(key_state), 0);
        windows_reset();
        fs::remove_all(folder_);
        reset_settings_file_state();
        reset_world_for_test();
    }

    // A click 10 pixels in and 5 down from the row's corner, taken from settings_row_rects; the -1
    // marks a pointer click, where the tests pass 100 for OK and 101 for Escape.
    static void click_row(int row)
    {
        const rect& r = settings_row_rects[row];
        handle_settings_click(-1, r.left + 10, r.top + 5);
    }
    static void click_key_row(int row)
    {
        const rect& r = keyboard_row_rects[row];
        handle_settings_click(-1, r.left + 10, r.top + 5);
    }
    static void click(const rect& r) { handle_settings_click(-1, r.left + 5, r.top + 5); }
    // The row of the keyboard page showing the command.
    static int row_of(int command)
    {
        // Returns -1 when no row shows the command, which the callers stop on.
        for (int i = 0; i < keyboard_command_rows; ++i)
            if (keyboard_row_commands[i] == command)
                return i;
        return -1;
    }
    bool file_holds_settings() const
    {
        // A missing file reads as zero bytes and so never matches; the file must be exactly the
        // size of the record and equal to it byte for byte.
        std::ifstream f(folder_ / "KelmorSettings.dat", std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        return bytes.size() == sizeof settings && std::memcmp(bytes.data(), &settings, sizeof settings) == 0;
    }

    fs::path folder_;
};

} // namespace

TEST_F(SettingsWindow, OkPutsTheOptionsInUseAndWritesThem)
{
    open_settings_window(settings_page_options);
    ASSERT_EQ(ui_mode, ui_mode_settings);
    // Scrolling speed starts at 0, so two clicks bring the working copy to 2 while the live record
    // keeps 0 until OK.
    click_row(2);   // scrolling speed: Fast
    click_row(2);   // Slow
    click_row(15);  // sound volume 2 (the default) wraps to Off
    click_row(12);  // larger text
    // A click on a row with no option must change nothing.
    click_row(5);   // an empty row
    EXPECT_EQ(settings.scroll_speed, 0) << "the live record waits for OK";
    EXPECT_EQ(settings_working_copy.scroll_speed, 2);
    handle_settings_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(settings.scroll_speed, 2);
    EXPECT_EQ(settings.sound_volume, 0);
    EXPECT_EQ(settings.larger_text, 1);
    EXPECT_TRUE(file_holds_settings());
    // OK closes the window without asking the game to quit.
    EXPECT_EQ(quit_flag, 0);
}

TEST_F(SettingsWindow, AValueStoredOutOfRangeIsShownAsNothingAndStepsToTheFirst)
{
    settings.game_area_size = 7;  // a settings file written by something else
    settings.show_combat_grid = 7;
    open_settings_window(settings_page_options);
    ASSERT_EQ(ui_mode, ui_mode_settings);
    // The draw must not fail on a value past the three the row names.
    draw_settings_window(get_window_rect(settings_window_type));  // names no value past the three
    // From 7 a single click wraps to 0 rather than stepping to 8.
    click_row(9);
    EXPECT_EQ(settings_working_copy.game_area_size, 0) << "on to \"Normal\"";
    click_row(11);
    EXPECT_EQ(settings_working_copy.show_combat_grid, 0);
    handle_settings_click(101, 0, 0);
}

TEST_F(SettingsWindow, CancelAndRestoreDefaultsThenCancelChangeNothing)
{
    settings.key_bindings[3] = 6;  // Inventory moved to F
    const settings_record before = settings;
    const uint16_t difficulty = world.difficulty;
    open_settings_window(settings_page_options);
    click_row(3);
    // Unlike the other options, the difficulty is changed in the world at once, so Cancel has to
    // put it back itself.
    click_row(1);  // difficulty: changes the world at once
    EXPECT_NE(world.difficulty, difficulty);
    click_row(4);  // to the keyboard page
    ASSERT_EQ(settings_page, settings_page_keyboard);
    // Restoring defaults changes only the working copy; Cancel must drop it with the rest.
    click_key_row(keyboard_restore_row);
    EXPECT_NE(settings_working_copy.key_bindings[3], 6);
    click(big_cancel_rect);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);
    EXPECT_EQ(world.difficulty, difficulty) << "cancel puts the difficulty back too";
    // Cancel writes no settings file at all.
    EXPECT_FALSE(fs::exists(folder_ / "KelmorSettings.dat"));
}

TEST_F(SettingsWindow, TheDifficultyRowWaitsForAGameInPlay)
{
    game_mode = game_mode_title;
    const uint16_t difficulty = world.difficulty;
    open_settings_window(settings_page_options);
    // With no game in play the difficulty row leaves the world as it is.
    click_row(1);
    EXPECT_EQ(world.difficulty, difficulty);
    handle_settings_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(SettingsWindow, ADifficultyChangeRelevelsTheCreaturesOnOk)
{
    char_record& foe = live(8, "Wolf");
    foe.max_health = 1;
    foe.health = 1;
    open_settings_window(settings_page_options);
    click_row(1);
    handle_settings_click(100, 0, 0);
    // OK after a difficulty change rebuilds the creature's statistics from its type, so a maximum
    // health of 1 grows.
    EXPECT_GT(chars[8].max_health, 1) << "statistics rebuilt from its type";
}

TEST_F(SettingsWindow, ShortcutsAreCapturedRefusedOrRemoved)
{
    open_settings_window(settings_page_keyboard);
    const int inventory = row_of(3), journal = row_of(6);
    ASSERT_GE(inventory, 0);
    ASSERT_GE(journal, 0);

    // Inventory waits and takes Shift+K.
    click_key_row(inventory);
    EXPECT_EQ(settings_waiting_command, 3);
    key_state[platform::vk_lshift] = platform::key_held_bit;
    // Shift+D is refused and the command keeps waiting.
    capture_shortcut_key(key_a + 3);  // Shift-D is reserved
    EXPECT_EQ(settings_waiting_command, 3);
    capture_shortcut_key(key_a + 10);
    EXPECT_EQ(settings_waiting_command, -1);
    // key_a + 10 is stored as binding 11, one past its offset from key_a, with the Shift modifier
    // beside it.
    EXPECT_EQ(settings_working_copy.key_bindings[3], 11);
    EXPECT_EQ(settings_working_copy.key_binding_mods[3], shortcut_mod_shift);
    key_state[platform::vk_lshift] = 0;

    // A second row clicked while one waits removes the first one's shortcut.
    click_key_row(journal);
    // The journal row was waiting, so this click clears its binding to 0 and ends the wait; the
    // inventory row is not put to waiting and keeps 11.
    click_key_row(inventory);
    EXPECT_EQ(settings_waiting_command, -1);
    EXPECT_EQ(settings_working_copy.key_bindings[6], 0);
    EXPECT_EQ(settings_working_copy.key_bindings[3], 11);

    // Escape while one waits removes its shortcut and keeps the window.
    click_key_row(inventory);
    // Escape (101) while a row waits clears that binding but leaves the window open.
    handle_settings_click(101, 0, 0);
    EXPECT_EQ(settings_working_copy.key_bindings[3], 0);
    EXPECT_EQ(ui_mode, ui_mode_settings);

    // F5 for the journal, then OK: the binding is in use.
    click_key_row(journal);
    // key_f1 + 4 is stored as 54, so F1 is binding 50.
    capture_shortcut_key(key_f1 + 4);
    click_key_row(keyboard_settings_row);
    EXPECT_EQ(settings_page, settings_page_options);
    click(big_ok_rect);
    EXPECT_EQ(settings.key_bindings[6], 54);
    EXPECT_EQ(settings.key_binding_mods[6], shortcut_mod_none);
    EXPECT_TRUE(key_command_pressed(6, key_f1 + 4));
    EXPECT_TRUE(file_holds_settings());
}

TEST(KeyCommandNames, NameTheBindableCommands)
{
    EXPECT_STREQ(key_command_names[1], "Use Ability");
    EXPECT_STREQ(key_command_names[18], "Instructions");
    EXPECT_STREQ(key_command_names[35], "Select Key A");
    EXPECT_STREQ(key_command_names[58], "Select Key X");
    EXPECT_STREQ(key_command_names[59], "Show/Hide Text Console");
    // Every command that has a keyboard row must have a name to show there.
    for (int c : keyboard_row_commands)
        EXPECT_STRNE(key_command_names[c], "") << c;
}
