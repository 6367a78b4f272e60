// The save and load window on the demo world: a save made through the window
// and loaded back through it brings back the same world; which slot is
// chosen, when it asks before overwriting, the quicksave and autosave slots,
// saving before quitting, the refusals and the date line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "script/script_instances.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/save_load_window.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/selection.h"
#include "world/world_state.h"

namespace {

using bytes = std::vector<uint8_t>;

// Fixture that puts the demo world into play, ready for the save and load window to be driven by
// clicks and keys.
class SaveLoadWindow : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        // Play is started, the whole party is selected and 500 frames are run first, so each test
        // begins from a settled world.
        start_play(false);
        select_whole_party(false);
        demo_world::frames_for(500);
        play_running = 1;  // as the frame loop has it in play
        // Cleared so that no pending quit-after-save is left over from an earlier test. The flags
        // are globals shared by every test.
        save_quit_afterwards = 0;
        init_inventory_layout();
    }
    // Undoes the globals these tests change. Otherwise a set quit flag or a carried item would
    // leak into the next test.
    void TearDown() override
    {
        save_quit_afterwards = 0;
        quit_flag = 0;
        play_running = 0;
        cursor_item.type = -1;
        demo_play::fixture::TearDown();
    }

    // Every saved table of the live world (the header aside).
    static bytes saved_world()
    {
        // Joins the data, item and journal images into one buffer, so that two worlds can be
        // compared byte by byte.
        const slot_images images = make_slot_images();
        bytes out = images.data;
        out.insert(out.end(), images.items.begin(), images.items.end());
        out.insert(out.end(), images.journal.begin(), images.journal.end());
        return out;
    }

    // A click on a slot's name line, relative to the window.
    static void click_slot(int slot)
    {
        // Aims at the centre of the slot's name rectangle, with -1 as the first argument as in the
        // other clicks.
        const rect& r = save_slot_name_rects[slot];
        handle_save_load_click(-1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void click_ok() { handle_save_load_click(-1, big_ok_rect.left + 5, big_ok_rect.top + 5); }
    static void click_cancel() { handle_save_load_click(-1, big_cancel_rect.left + 5, big_cancel_rect.top + 5); }

    // Types lower-case letters and spaces as key presses, as the player does.
    static void type(const char* text)
    {
        // Maps each letter to key_a plus its offset from 'a'. Only lower-case letters and spaces
        // give the intended keys.
        for (const char* c = text; *c != 0; ++c)
            handle_key_down(*c == ' ' ? key_space : key_a + (*c - 'a'));
    }

    // Escape, then a click on a row of the game menu.
    static void click_menu_row(int n)
    {
        // Escape opens the game menu. Its row rectangles are relative to window 26, so the
        // window's corner is added to reach screen coordinates.
        handle_key_down(key_escape);
        ASSERT_EQ(ui_mode, ui_mode_game_menu) << "the game menu";
        const rect menu = get_window_rect(26);
        const rect& row = game_menu_button_rects[n];
        handle_left_click(menu.left + (row.left + row.right) / 2, menu.top + (row.top + row.bottom) / 2);
    }
    // Escape, then the game menu's quit row: the save-before-quitting
    // question is asked.
    static void quit_from_the_menu()
    {
        // Row 9 is the quit row. confirm_kind 3 marks the save-before-quitting question.
        click_menu_row(9);
        ASSERT_EQ(ui_mode, ui_mode_confirm) << "the question";
        ASSERT_EQ(confirm_kind, 3);
    }

    static std::string slot_title(int slot)
    {
        // Headers are re-read so that the title reflects what is on disk now. A null header reads
        // back as "(empty)".
        read_slot_headers();
        return slot_headers[slot] == nullptr ? std::string("(empty)") : std::string(slot_headers[slot]->title);
    }
};

TEST_F(SaveLoadWindow, SavedThroughTheWindowAndLoadedBackTheWorldIsTheSame)
{
    open_save_load_window(0, 0);
    ASSERT_EQ(ui_mode, ui_mode_saving);
    // In a fresh world no slot holds a save, so the window picks slot 0 for saving.
    EXPECT_EQ(save_window_slot, 0) << "the first empty slot";
    type("by the window");
    EXPECT_STREQ(save_name_box.text, "by the window");
    click_ok();
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(get_sdf(102, 7), 2);
    EXPECT_EQ(world_option_word(35874), 2);
    // Loading sets every deadline anew from the clock: both worlds are
    // compared with their deadlines set from the same moment.
    const uint32_t saved_at = demo_world::test_now;
    // Timers are reset before the snapshot, because loading resets them as well. Both snapshots
    // must take their deadlines from the same moment.
    reset_all_timers();
    const bytes saved = saved_world();

    // A new start, then the load through the window.
    new_world_again();
    start_play(false);
    demo_world::frames_for(200);
    // The restarted world must differ from the snapshot, or the equality checked after loading
    // would prove nothing.
    ASSERT_NE(saved_world(), saved);
    open_save_load_window(0, 1);
    ASSERT_EQ(ui_mode, ui_mode_loading);
    EXPECT_EQ(save_window_slot, 0) << "the first slot that holds a save";
    click_ok();
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(std::string(game_save_header.title), "by the window");
    // The clock goes back to the saving moment before timers are reset, so the loaded world's
    // deadlines match those in the snapshot.
    demo_world::test_now = saved_at;
    reset_all_timers();
    const bytes loaded = saved_world();
    ASSERT_EQ(loaded.size(), saved.size());
    // Finds the first differing byte, so a failure names where the worlds part.
    size_t first = 0;
    while (first < saved.size() && saved[first] == loaded[first])
        ++first;
    EXPECT_EQ(first, saved.size()) << "the loaded world differs from the saved one from byte " << first;
    const std::vector<std::string> log = test_log::lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Load: Game loaded."), log.end());
}

TEST_F(SaveLoadWindow, AnEmptyNameSavesAsSavedGame)
{
    // OK with nothing typed gives the title "Saved Game".
    open_save_load_window(0, 0);
    click_ok();
    EXPECT_EQ(slot_title(0), "Saved Game");
}

TEST_F(SaveLoadWindow, TypedKeysReachTheNameFieldOnlyWhileSavingAndStopAt24)
{
    open_save_load_window(0, 0);
    ASSERT_EQ(save_name_field, &save_name_box);
    EXPECT_EQ(save_name_box.maximum, save_name_length);
    const rect window = get_window_rect(save_load_window_type);
    EXPECT_EQ(save_name_box.frame.top, window.top + save_text_row_rects[0].top) << "on the first text row";
    EXPECT_EQ(save_name_box.frame.left, window.left + save_text_row_rects[0].left);
    // 32 characters are typed, but the field stops at 24: ten letters, a space, ten letters, a
    // space and "ab".
    type("abcdefghij abcdefghij abcdefghij");
    EXPECT_STREQ(save_name_box.text, "abcdefghij abcdefghij ab");
    handle_key_down(key_backspace);
    // The window's title reads the field, so one backspace leaves 23 characters.
    EXPECT_STREQ(save_window_title(), "abcdefghij abcdefghij a");
    handle_key_down(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(save_name_field, nullptr) << "closed, the field takes no more keys";

    // Loading has no name field: keys type nothing and a save from the
    // window would be a plain "Saved Game".
    open_save_load_window(0, 1);
    // While loading the field pointer stays null, so typed keys are dropped, and the title falls
    // back to "Saved Game".
    type("zz");
    EXPECT_EQ(save_name_field, nullptr);
    EXPECT_STREQ(save_window_title(), "Saved Game");
}

TEST_F(SaveLoadWindow, WithEveryOrdinarySlotUsedSlotZeroIsChosenAndOkAsksFirst)
{
    // All ordinary slots are filled with "Old". With no empty slot left the window picks slot 0,
    // and OK must ask before overwriting.
    fill_save_header();
    for (int s = 0; s <= last_ordinary_save_slot; ++s)
        ASSERT_TRUE(save_game(s, "Old"));
    open_save_load_window(0, 0);
    EXPECT_EQ(save_window_slot, 0);
    type("new");
    click_ok();
    EXPECT_EQ(slot_title(0), "Old") << "nothing written before the question is answered";
    // The question opens over the save window, which is kept as saved_ui_mode so the answer can
    // return to it.
    EXPECT_EQ(saved_ui_mode, ui_mode_saving);
    EXPECT_STREQ(save_window_title(), "new");
}

TEST_F(SaveLoadWindow, QuickAndAutoSlotsLoadButAreNotSavedInto)
{
    fill_save_header();
    ASSERT_TRUE(save_game(quicksave_slot, "Quick"));
    open_save_load_window(0, 0);
    // The quicksave and autosave slots can't be chosen for saving, so both clicks leave the choice
    // alone. Ordinary slot 4 can be chosen.
    const int16_t chosen = save_window_slot;
    click_slot(quicksave_slot);
    click_slot(autosave_slot);
    EXPECT_EQ(save_window_slot, chosen);
    click_slot(4);
    EXPECT_EQ(save_window_slot, 4);
    click_cancel();
    EXPECT_EQ(ui_mode, ui_mode_none);

    open_save_load_window(0, 1);
    // Only the quicksave slot holds a save, so loading preselects it. A click on empty slot 3
    // doesn't move the choice.
    EXPECT_EQ(save_window_slot, quicksave_slot);
    click_slot(3);  // empty: not chosen
    EXPECT_EQ(save_window_slot, quicksave_slot);
    click_ok();
    EXPECT_EQ(std::string(game_save_header.title), "Quick");
}

TEST_F(SaveLoadWindow, SavingBeforeQuittingWritesWithoutAskingAndEndsTheProgram)
{
    fill_save_header();
    ASSERT_TRUE(save_game(0, "Old"));
    // Return answers yes to the quit question. The save window opens, and clicking a used slot
    // copies its title into the name field.
    quit_from_the_menu();
    handle_key_down(key_return);  // yes, save first
    ASSERT_EQ(ui_mode, ui_mode_saving);
    click_slot(0);
    EXPECT_STREQ(save_name_box.text, "Old") << "the slot's title goes into the name field";
    handle_key_down(key_backspace);
    handle_key_down(key_delete);
    type("d last");
    // Saving before quitting overwrites slot 0 without the overwrite question. The title is
    // written at once, and the quit flags are set.
    click_ok();
    EXPECT_EQ(slot_title(0), "Od last");
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(play_running, 0);

    // The flags are restored so the second round can show that Cancel in this save window quits as
    // well.
    quit_flag = 0;
    play_running = 1;
    quit_from_the_menu();
    handle_key_down(key_return);
    click_cancel();
    EXPECT_EQ(quit_flag, 1) << "also after Cancel";
}

TEST_F(SaveLoadWindow, AFailedSaveBeforeQuittingKeepsTheGameGoing)
{
    quit_from_the_menu();
    handle_key_down(key_return);
    ASSERT_EQ(ui_mode, ui_mode_saving);
    // A write limit of 1000 makes this save fail. It is lifted with -1 before any check, so later
    // saves are unaffected.
    set_save_write_limit(1000);
    click_ok();
    set_save_write_limit(-1);
    EXPECT_STREQ(notice_text, "Save: Could not save the game.");
    EXPECT_EQ(quit_flag, 0) << "nothing was saved: play goes on";
    EXPECT_EQ(play_running, 1);
    EXPECT_EQ(ui_mode, ui_mode_none);

    // The next ordinary save ends nothing.
    open_save_load_window(0, 0);
    click_ok();
    EXPECT_EQ(quit_flag, 0);
    EXPECT_EQ(play_running, 1);
}

TEST_F(SaveLoadWindow, ASaveWindowThatWillNotOpenLeavesNoQuitBehind)
{
    quit_from_the_menu();
    // A carried item makes the save window refuse to open. The quit that was pending must go with
    // it, so a later Cancel in the load window ends nothing.
    cursor_item.type = 3;  // the save window refuses while an item is carried
    handle_key_down(key_return);
    EXPECT_STREQ(notice_text, "Save Game: Drop your carried item first.");
    EXPECT_EQ(ui_mode, ui_mode_none);
    cursor_item.type = -1;
    open_save_load_window(0, 1);
    ASSERT_EQ(ui_mode, ui_mode_loading);
    click_cancel();
    EXPECT_EQ(quit_flag, 0) << "an ordinary window ends nothing";
    EXPECT_EQ(play_running, 1);
}

TEST_F(SaveLoadWindow, ACutShortHeaderShowsAsAnEmptySlot)
{
    fill_save_header();
    ASSERT_TRUE(save_game(3, "Cut"));
    // The header file is cut to 200 bytes. The slot is still listed, but with valid at 0 it counts
    // as empty and can be neither preselected nor chosen.
    std::filesystem::resize_file(save_file_path(3, "header"), 200);
    click_menu_row(3);  // load
    ASSERT_EQ(ui_mode, ui_mode_loading);
    ASSERT_NE(slot_headers[3], nullptr) << "listed, with its valid field 0";
    EXPECT_EQ(slot_headers[3]->valid, 0);
    EXPECT_EQ(save_window_slot, -1) << "no slot holds a save to load";
    click_slot(3);
    EXPECT_EQ(save_window_slot, -1) << "an empty slot can't be chosen";
    // The buffer starts as "x", so the empty result shows that the function wrote an empty string.
    char date[96] = "x";
    format_slot_date(3, date, sizeof date);
    EXPECT_STREQ(date, "") << "drawn as \"Empty\", without a date line";
    click_cancel();
}

TEST_F(SaveLoadWindow, BackToTheTitleAndLoadedFromItPlayGoesOn)
{
    fill_save_header();
    ASSERT_TRUE(save_game(2, "Before the title"));
    // The coin count is changed once on the title screen, so loading must bring back the saved
    // value.
    const int16_t coins = static_cast<int16_t>(world.coins);
    click_menu_row(8);  // back to the title
    ASSERT_EQ(confirm_kind, 1);
    handle_key_down(key_return);
    ASSERT_EQ(game_mode, game_mode_title);
    world.coins = static_cast<uint16_t>(coins + 7);

    const rect area = title_area();
    // The first click only dismisses the intro. The second, at the same point, opens the load
    // window.
    const int x = area.left + 488 + 150, y = area.top + 457 + 19;  // Load Game
    handle_left_click(x, y);                                        // the intro gives way
    handle_left_click(x, y);
    ASSERT_EQ(ui_mode, ui_mode_loading);
    EXPECT_EQ(save_window_slot, 2);
    handle_key_down(key_return);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(world.coins, coins);
    EXPECT_STREQ(game_save_header.title, "Before the title");
}

TEST_F(SaveLoadWindow, RefusedWithAnItemOnTheCursorOrInCombat)
{
    cursor_item.type = 3;
    open_save_load_window(0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_STREQ(notice_text, "Save Game: Drop your carried item first.");
    cursor_item.type = -1;
    game_mode = game_mode_combat;
    open_save_load_window(0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_STREQ(notice_text, "Save Game: You can't save during combat.");
    open_save_load_window(0, 1);
    // Saving is refused in combat, but loading is still allowed.
    EXPECT_EQ(ui_mode, ui_mode_loading) << "loading in combat is allowed";
    click_cancel();
    game_mode = game_mode_exploring;
}

TEST_F(SaveLoadWindow, ASaveMadeOnTheTravelMapLoadsIntoExploring)
{
    // The save is made on the travel map, yet loading it lands in exploring mode.
    game_mode = game_mode_travel_map;
    fill_save_header();
    ASSERT_TRUE(save_game(6, "Travel"));
    game_mode = game_mode_exploring;
    load_saved_game(6);
    EXPECT_EQ(game_mode, game_mode_exploring);
}

TEST_F(SaveLoadWindow, ARefusedLoadKeepsTheGameGoingWithItsScriptsAndCarriedItem)
{
    // A slot whose header is there but whose other files are missing.
    fill_save_header();
    ASSERT_TRUE(save_game(5, "Broken"));
    // Removing the data file leaves a header with no body, so the load must be refused. Everything
    // that was running has to be left as it was.
    std::filesystem::remove(save_file_path(5, "data"));
    const script_object* zone_before = zone_script;
    ASSERT_NE(zone_before, nullptr);
    cursor_item.type = 3;
    chars[0].anim.kind = 1;  // walking
    chars[0].anim.frame = 3;
    const bytes before = saved_world();
    load_saved_game(5);
    EXPECT_EQ(zone_script, zone_before) << "the zone's script still runs";
    EXPECT_EQ(chars[0].anim.kind, 1) << "the characters go on as they were";
    EXPECT_EQ(chars[0].anim.frame, 3);
    EXPECT_EQ(cursor_item.type, 3) << "the carried item is still carried";
    EXPECT_STREQ(notice_text, "Load: Could not load the saved game.");
    // The world record is as it was (the characters only stood still).
    const bytes after = saved_world();
    // Only the leading bytes, as long as world_state, are compared; what follows them in the image
    // may change.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + sizeof(world_state), after.begin()));
}

// A refused load stops no looping sound: on the title its music goes on,
// in play the zone's sounds; a load that goes ahead stops them.
int looping_sound_stops = 0;

TEST_F(SaveLoadWindow, ARefusedLoadLeavesTheMusicPlaying)
{
    fill_save_header();
    ASSERT_TRUE(save_game(2, "Good"));
    // The hook counts every stop of looping sounds. Slot 9 holds no save, so both loads of it are
    // refused.
    presentation.stop_looping_sounds = [] { ++looping_sound_stops; };
    looping_sound_stops = 0;
    load_saved_game(9);  // an empty slot
    EXPECT_STREQ(notice_text, "Load: Could not load the saved game.");
    EXPECT_EQ(looping_sound_stops, 0) << "in play";

    click_menu_row(8);  // back to the title
    handle_key_down(key_return);
    ASSERT_EQ(game_mode, game_mode_title);
    load_saved_game(9);
    EXPECT_EQ(game_mode, game_mode_title);
    EXPECT_EQ(looping_sound_stops, 0) << "the title's music goes on";

    // The one load that goes ahead stops the title's music exactly once.
    load_saved_game(2);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(looping_sound_stops, 1) << "the game loaded: the title's music stops";
}

TEST_F(SaveLoadWindow, TheDateLineHasALeadingZeroBelowTenMinutes)
{
    fill_save_header();
    ASSERT_TRUE(save_game(1, "Dated"));
    read_slot_headers();
    ASSERT_NE(slot_headers[1], nullptr);
    std::strcpy(slot_headers[1]->zone_name, "Town");
    // The five date fields appear in the line as second/first/third, then hour:minute. Minute 5
    // prints as "05", and 10 prints unpadded.
    const uint16_t date[5] = {9, 3, 2026, 14, 5};
    std::memcpy(slot_headers[1]->date, date, sizeof date);
    char line[96];
    format_slot_date(1, line, sizeof line);
    EXPECT_STREQ(line, "  Town, 3/9/2026, 14:05");
    slot_headers[1]->date[4] = 10;
    format_slot_date(1, line, sizeof line);
    EXPECT_STREQ(line, "  Town, 3/9/2026, 14:10");
}

} // namespace
