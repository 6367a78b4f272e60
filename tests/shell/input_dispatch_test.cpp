/*
 * Tests the shell's input dispatch against a rules fixture: selection helpers, key presses routed
 * through the quick bar and modal screens, mouse press and release tracking and hit testing on the
 * map, view scrolling from arrows and the screen edge, and the Shift state captured per key event.
 * Before each test the fixture resets dispatch, the frame loop, the inventory, the quick-bar rects
 * and the windows, and sets a 1600 by 1200 game area in exploring mode with no screen open;
 * afterwards it clears the shared globals and the world. Tests call the real handlers and then
 * read back globals: modes, window rects, notice and log text, selection_list and the quick-bar
 * press timers. screen_state condenses what the player sees into one string, so a test can assert
 * that a key changed nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "shell/startup.h"
#include "tests/support/log_reader.h"
#include "tests/support/rules_fixture.h"
#include "ui/char_creation.h"
#include "ui/conversation.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/medals_window.h"
#include "ui/party_choice.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/settings_window.h"
#include "ui/shop.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/text_field.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/terrain_scrolling.h"
#include "world/ability_setup.h"
#include "world/combat_rounds.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/settings_record.h"
#include "view/terrain_scrolling.h"
#include "ui/layout_rects.h"
#include "ui/query_window.h"
#include "ui/text_entry.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

namespace {

namespace fs = std::filesystem;

// Raw key codes passed straight to handle_key_down, the same argument type the press helper takes;
// two row keys select the first and second available party member.
constexpr int32_t key_row_1 = 52, key_row_2 = 53, key_i = 33, key_f = 30, key_g = 31, key_w = 47, key_t = 44,
                  key_b = 26, key_c = 27, key_slash = 87, key_f3 = 12, key_f4 = 13, key_f5 = 14, key_f12 = 21,
                  key_s = 43, key_o = 39, key_q = 41;

// What a key or a click changed that the player sees: the modes, the
// modal windows open and the quick-bar buttons pressed, as one line.
std::string screen_state()
{
    std::string s = "game " + std::to_string(game_mode) + " ui " + std::to_string(ui_mode) + " windows";
    // Only the modal slots are listed, from first_modal_slot up to window_slot_count; a slot
    // holding free_window_slot is empty and is skipped.
    for (int i = first_modal_slot; i < window_slot_count; ++i)
        if (window_types[i] != free_window_slot)
            s += " " + std::to_string(window_types[i]);
    s += " bar";
    // Covers the 15 quick-bar buttons, so any nonzero press timer shows up in the string.
    for (int b = 0; b < 15; ++b)
        if (quick_bar_flash[b] != 0)
            s += " " + std::to_string(b);
    return s;
}

// Whether the key pressed quick-bar button b: its press timer runs (the
// combat button instead starts or ends combat).
bool bar_pressed(int b, int16_t mode_before)
{
    // Button 110 has no press-timer entry; its effect is a switch into or out of combat, so a
    // change of game_mode stands as the press.
    if (b == 110)
        return game_mode != mode_before;
    // Exactly 30 is the value the tests treat as a press made by this key; callers zero
    // quick_bar_flash first so that an older press cannot match.
    return quick_bar_flash[b] == 30;
}

// Fixture shared by every test below; the rules fixture's SetUp runs first, so the world it builds
// exists before dispatch and windows are reset over it.
class InputTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        reset_input_dispatch();
        reset_frame_loop();
        reset_inventory_screen();
        init_quick_bar_rects();
        windows_reset();
        // Fields run top, left, bottom, right, the same order box_under uses, so the area is 1600
        // wide and 1200 high; a click at x 1700 lies outside it.
        game_area = rect{0, 0, 1200, 1600};
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }
    void TearDown() override
    {
        reset_input_dispatch();
        reset_frame_loop();
        // ControlQAsksToQuitThroughTheQuitRequest sets this flag; clearing it here keeps a
        // leftover request from turning a later test's Q into a quit.
        quit_key_pressed = 0;
        reset_inventory_screen();
        // The scroll tests set held arrows directly; clearing them keeps a later tick from
        // scrolling before the test asks for it.
        arrow_up_held = arrow_left_held = arrow_down_held = arrow_right_held = 0;
        reset_world_for_test();
    }
    // Writes the held bit into key_state, the table that is polled for Shift and Control; release
    // zeroes the entry, and the final test switches between the two to contrast polled and
    // per-event modifiers.
    static void hold(uint32_t vk) { key_state[vk] = platform::key_held_bit; }
    static void release(uint32_t vk) { key_state[vk] = 0; }
    // A key press in a frame: the quick bar has chosen its character first.
    void press(int32_t key)
    {
        update_quick_bar();
        handle_key_down(key);
    }
};

// --- selection --------------------------------------------------------------

using SelectionTest = InputTest;

// Only slot 0 passes: slot 0 again is a duplicate, 1 is inactive, 2 was never made live, 9 is
// hostile at attitude 10, and -1 and 230 fall outside the character ids (thing_id_kind gives 0 to
// both).
TEST_F(SelectionTest, OnlyPresentActiveCharactersUnderControlAreAddedOnce)
{
    live(0, "Ann");
    live(1, "Bo").inactive = 1;
    live(9, "Wolf").attitude = 10;
    add_to_selection(0);
    add_to_selection(0);
    add_to_selection(1);
    add_to_selection(2);
    add_to_selection(9);
    add_to_selection(-1);
    add_to_selection(230);
    EXPECT_EQ(selection_list[0], 0);
    EXPECT_EQ(selection_list[1], -1);
    EXPECT_TRUE(char_is_selected(0));
    EXPECT_FALSE(char_is_selected(-1));
    // The first successful add also marks the first-selection hint as seen.
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][sdf_first_selection], hint_state_seen);
}

TEST_F(SelectionTest, SelectingMarksItsHintSeenWithoutEnablingAnyOtherHint)
{
    live(0, "Ann");
    add_to_selection(0);
    for (int n = 0; n < sdf_index_count; ++n) {
        if (n != sdf_first_selection) {
            EXPECT_EQ(world.stuff_done[sdf_first_time_group][n], 0) << "hint " << n;
        }
    }
    // hint_state_seen is 2; a plain enabled hint would be 1, so 2 shows the state was raised past
    // enabled.
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][sdf_first_selection], 2) << "seen, not merely enabled";

    // A state already past seen is kept; out-of-range hints are ignored.
    world.stuff_done[sdf_first_time_group][sdf_hint_click_enemy] = 5;
    // Marking as seen never lowers a state: 5 is above 2 and stays 5.
    mark_hint_seen(sdf_hint_click_enemy);
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][sdf_hint_click_enemy], 5);
    // Indices below zero and at sdf_index_count are bounds cases that must write nothing; the test
    // passes as long as these calls return.
    mark_hint_seen(-1);
    mark_hint_seen(sdf_index_count);
}

// Four members selected, then each of the first three is removed in a different way; only slot 3
// survives and moves to index 0.
TEST_F(SelectionTest, CompactingDropsGoneDyingAndInactiveMembersAndClosesGaps)
{
    live(0, "Ann");
    live(1, "Bo");
    live(2, "Cy");
    live(3, "Di");
    for (int c = 0; c < 4; ++c)
        add_to_selection(c);
    // Negative health together with type -1 is the gone case; anim.kind 5 on slot 1 is the dying
    // case; the inactive flag on slot 2 is the third case.
    chars[0].health = -1;
    chars[0].type = -1;
    chars[1].anim.kind = 5;
    chars[2].inactive = 1;
    compact_selection();
    EXPECT_EQ(selection_list[0], 3);
    // Every entry after the survivor must be -1, so compaction closes gaps rather than leaving
    // holes.
    for (int i = 1; i < selection_size; ++i)
        EXPECT_EQ(selection_list[i], -1) << i;
    EXPECT_TRUE(selection_is_valid());
}

TEST_F(SelectionTest, FirstSelectedIsTheLowestListedPartySlotElseTheFirstActiveMember)
{
    live(0, "Ann");
    live(2, "Cy");
    live(3, "Di");
    // With nothing selected the answer is the first active member, slot 0; once 3 and then 2 are
    // added, the lowest listed slot, 2, wins even though 3 was added first.
    EXPECT_EQ(first_selected_pc(), 0);
    add_to_selection(3);
    add_to_selection(2);
    EXPECT_EQ(first_selected_pc(), 2);
}

TEST_F(SelectionTest, ReactivatingLogsAndClearsTheFlag)
{
    live(1, "Bo").inactive = 1;
    reactivate_pc(1);
    EXPECT_EQ(chars[1].inactive, 0);
    // The log line is built from the character's name.
    EXPECT_EQ(test_log::last_line(), "Bo is active again.");
    // Slot 9 was never made live and -1 is out of range; both calls must return without touching
    // anything.
    reactivate_pc(9);
    reactivate_pc(-1);
}

TEST_F(SelectionTest, WholePartyIsSelectedAndTheViewCentredOnTheCurrentMember)
{
    live(1, "Bo");
    live(2, "Cy");
    live(9, "Wolf").attitude = 10;
    // Foe 9 at attitude 10 is left out, so the list is 1, 2 and then the -1 terminator.
    select_whole_party(true);
    EXPECT_EQ(selection_list[0], 1);
    EXPECT_EQ(selection_list[1], 2);
    EXPECT_EQ(selection_list[2], -1);
    EXPECT_EQ(view_origin.x, chars[1].pos.x) << "centred on the first active member";
    EXPECT_EQ(view_origin.y, chars[1].pos.y);
}

TEST_F(SelectionTest, ThingKinds)
{
    // Each pair is {id, expected kind}, checked on both sides of every boundary: ids 0 to 229 give
    // 1, 1000 to 1599 give 2, and -1, 230 to 999 and 1600 give 0.
    const int rows[][2] = {{-1, 0}, {0, 1}, {229, 1}, {230, 0}, {999, 0}, {1000, 2}, {1599, 2}, {1600, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(thing_id_kind(r[0]), r[1]) << r[0];
}

// --- keys -------------------------------------------------------------------

using KeyDispatch = InputTest;

// Members 0, 2 and 3 are live, so the second row key selects slot 2, the second available member,
// and not slot 1.
TEST_F(KeyDispatch, SelectCharKeysCountOnlyAvailableMembers)
{
    live(0, "Ann");
    live(2, "Cy");
    live(3, "Di");
    press(key_row_2);
    EXPECT_EQ(selection_list[0], 2);
    EXPECT_EQ(selection_list[1], -1);
    press(key_row_1);
    EXPECT_EQ(selection_list[0], 0);
    // In combat the select keys are not commands of plain play.
    game_mode = game_mode_combat;
    // In combat the row key is not handled, so the selection made just before, slot 0, stays.
    press(key_row_2);
    EXPECT_EQ(selection_list[0], 0);
}

TEST_F(KeyDispatch, PlainPlayCommandsPressTheirQuickBarButtonsAndScreens)
{
    live(0, "Ann");
    struct row {
        int16_t mode;
        int32_t key;
        uint32_t held;
        int button;  // the quick-bar button pressed
    };
    // Each row is mode, key, held modifier (0 for none) and expected button; F appears in both
    // modes with button 110, so it both starts and ends combat.
    const row rows[] = {
        {game_mode_exploring, key_i, 0, 3},   {game_mode_exploring, key_g, 0, 3},
        {game_mode_exploring, key_f, 0, 110}, {game_mode_combat, key_f, 0, 110},
        {game_mode_exploring, key_a, 0, 2},   {game_mode_exploring, key_f5, 0, 7},
        {game_mode_exploring, key_f12, 0, 14}, {game_mode_exploring, key_f1, 0, 5},
        {game_mode_exploring, key_w, 0, 1},
    };
    for (const row& r : rows) {
        // Each row starts from a fresh dispatch state with no modifier left over from the row
        // before.
        reset_input_dispatch();
        if (r.held != 0)
            hold(r.held);
        game_mode = r.mode;
        // In combat Ann's turn is made current, because combat commands act for the character
        // whose turn it is; outside combat no one has a turn.
        combat_turn_char = r.mode == game_mode_combat ? 0 : -1;
        ui_mode = ui_mode_none;
        // Zeroing the timers makes bar_pressed's check of exactly 30 depend only on this row's
        // key.
        std::memset(quick_bar_flash, 0, sizeof quick_bar_flash);
        press(r.key);
        EXPECT_TRUE(bar_pressed(r.button, r.mode)) << "key " << r.key;
    }
    reset_input_dispatch();
    hold(platform::vk_lshift);
    ui_mode = ui_mode_none;
    press(key_slash);
    EXPECT_EQ(ui_mode, ui_mode_char_creation) << "the character sheet";
    // Ann has no training points here, so the sheet opens with kind 3; TrainingOrStatistics shows
    // that kind 1 appears once she has some.
    EXPECT_EQ(creation.kind, 3);
    // Resetting the creation state keeps the open sheet from catching the keys in the table below.
    reset_char_creation();
    // Escape opens the game menu, Shift+Return the typed-command box.
    const struct {
        int16_t mode;
        int32_t key;
        uint32_t held;
        int16_t ui;
        int window_type;
    } screens[] = {
        {game_mode_exploring, key_escape, 0, ui_mode_game_menu, 26},
        {game_mode_combat, key_escape, 0, ui_mode_game_menu, 26},
        {game_mode_exploring, key_return, platform::vk_rshift, ui_mode_text_entry, 25},
    };
    for (const auto& r : screens) {
        reset_input_dispatch();
        // Closing every window first means a nonzero right edge can only come from the window this
        // key opened.
        windows_reset();
        if (r.held != 0)
            hold(r.held);
        game_mode = r.mode;
        ui_mode = ui_mode_none;
        press(r.key);
        EXPECT_EQ(ui_mode, r.ui) << "key " << r.key;
        // A closed window reports a right edge of 0, so a nonzero edge means the expected window
        // type is open.
        EXPECT_NE(get_window_rect(r.window_type).right, 0) << "key " << r.key;
    }
    EXPECT_EQ(text_entry_kind, text_entry_command) << "Shift+Return asks \"What do you want?\"";
}

TEST_F(KeyDispatch, CommandKeysNeedTheirModifierAndFollowRebinding)
{
    live(0, "Ann");
    // Snapshot taken before any key, so each later comparison proves that a press changed nothing
    // visible.
    const std::string before = screen_state();
    hold(platform::vk_lcontrol);
    press(key_i);
    EXPECT_EQ(screen_state(), before) << "Control+I is no command";
    reset_input_dispatch();
    settings.key_bindings[key_cmd_inventory] = 26; // Z
    press(key_i);
    EXPECT_EQ(screen_state(), before) << "I is no longer the inventory's key";
    press(key_z);
    EXPECT_TRUE(bar_pressed(3, game_mode));
    EXPECT_EQ(ui_mode, ui_mode_inventory) << "the inventory opened";
}

TEST_F(KeyDispatch, TrainingOrStatisticsAndTheDefaultWeaponFollowTheCharacter)
{
    // Two training points send Shift plus slash to the training sheet, kind 1, instead of kind 3.
    live(0, "Ann").training_points = 2;
    chars[0].attack_mode = 1;
    hold(platform::vk_lshift);
    press(key_slash);
    EXPECT_EQ(ui_mode, ui_mode_char_creation) << "training";
    EXPECT_EQ(creation.kind, 1);
    reset_char_creation();
    ui_mode = ui_mode_none;
    reset_input_dispatch();
    // With attack_mode 1, W presses button 0, where the plain table above, with the default mode,
    // expects button 1.
    press(key_w);
    EXPECT_TRUE(bar_pressed(0, game_mode));
}

TEST_F(KeyDispatch, TypedCommandsCanBeSwitchedOff)
{
    // With typed commands switched off, Shift plus Return opens nothing and only sets a notice.
    settings.typed_commands_off = 1;
    const std::string before = screen_state();
    hold(platform::vk_lshift);
    press(key_return);
    EXPECT_EQ(screen_state(), before) << "no typed-command box";
    EXPECT_STREQ(notice_text, "Cheat codes have been deactivated. To learn how to turn them back on, go to Thornwick "
                              "Software's web site and look at the Kelmor tech support page.");
}

TEST_F(KeyDispatch, TheConsoleKeyTogglesNoticesToTheLog)
{
    // Each press flips notices_to_log: 0 to 1, then back to 0.
    press(key_t);
    EXPECT_EQ(world.notices_to_log, 1);
    press(key_t);
    EXPECT_EQ(world.notices_to_log, 0);
}

TEST_F(KeyDispatch, QuickSaveIsRefusedInCombat)
{
    game_mode = game_mode_combat;
    // F3 in combat leaves the save alone and only sets the refusal notice.
    press(key_f3);
    EXPECT_STREQ(notice_text, "Can't Quicksave during combat.");
}

TEST_F(KeyDispatch, QuickLoadArmsOnTheFirstPressAndLoadsOnTheSecond)
{
    // The process id in the folder name keeps concurrent test runs from sharing saves; the folder
    // is emptied before use and removed at the end.
    const fs::path root = fs::temp_directory_path() / ("kelmor_quickload_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // save_root and save_root_ok send the save paths into the temporary folder for the rest of the
    // test.
    std::snprintf(save_root, sizeof save_root, "%s", root.c_str());
    save_root_ok = 1;

    // The first F4 only arms the load and warns; the second disarms it and tries the quicksave
    // slot, which is still empty here.
    press(key_f4);
    EXPECT_EQ(quickload_armed, 1);
    EXPECT_STREQ(notice_text, "Load Quicksave: This will cause you to lose your progress. Press F4 again to load "
                              "your Quicksave game.");
    press(key_f4);
    EXPECT_EQ(quickload_armed, 0);
    EXPECT_STREQ(notice_text, "Quicksave: Nothing in quicksave slot. Press F3 to quicksave game.");
    EXPECT_EQ(screen_state(), "game " + std::to_string(game_mode_exploring) + " ui 0 windows bar")
        << "play goes on as it was";

    // Slot 18 is the slot the second pair of F4 presses reads, as the path built below shows.
    fs::create_directories(root / "Thornwick Software" / "Kelmor Saved Games" / "Save18");
    // The header is zero apart from its magic value, enough for the load to attempt the slot and
    // then fail with the load error.
    save_header h{};
    h.magic = save_magic;
    std::FILE* f = std::fopen(save_file_path(18, "header").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(&h, sizeof h, 1, f);
    std::fclose(f);
    press(key_f4);
    press(key_f4);
    EXPECT_STREQ(notice_text, "Load: Could not load the saved game.") << "the load sequence tried the slot";

    // Releases the slot headers the load read and points the save root away from the folder before
    // removing it.
    free_slot_headers();
    save_root[0] = 0;
    save_root_ok = 0;
    fs::remove_all(root);
}

TEST_F(KeyDispatch, ModalScreensGetEscapeAndReturnAsTheirCodes)
{
    live(0, "Ann");
    live(1, "Bo");
    // The inventory: a cell key takes the item in that cell, Escape closes.
    item_types[5].it_value = 1;
    floor_items[0].type = 5;
    inventory_list[1] = 0;
    ui_mode = ui_mode_inventory;
    press(key_b);
    EXPECT_EQ(chars[0].items[20].type, 5) << "cell b's item is taken";
    press(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none) << "the inventory closed";
    // The game menu takes Return as its first row (resume); the yes/no box,
    // the text entry box and the query window close on Escape.
    const struct {
        void (*open)();
        int32_t key;
        int window_type;
    } boxes[] = {
        {[] { open_game_menu(); }, key_return, 26},
        {[] { open_confirm_window(5); }, key_escape, 24},
        {[] { open_text_entry(-1, 0, 2); }, key_escape, 25},
        {[] { open_query_window(3, 0, ""); }, key_escape, 27},
    };
    for (const auto& b : boxes) {
        ui_mode = ui_mode_none;
        b.open();
        ASSERT_NE(ui_mode, ui_mode_none) << "window " << b.window_type;
        press(b.key);
        EXPECT_EQ(ui_mode, ui_mode_none) << "window " << b.window_type;
        EXPECT_EQ(get_window_rect(b.window_type).right, 0) << "window " << b.window_type;
    }
    // Typing goes to the open screen's text field.
    text_field save_field{}, entry_field{};
    init_text_field(&save_field, 0, 0, 100, 30, "");
    init_text_field(&entry_field, 0, 0, 100, 30, "xy");
    save_name_field = &save_field;
    text_entry_field = &entry_field;
    // The loading screen sends letters to save_name_field: key_a plus 1 types b, so "ab";
    // Backspace leaves "a".
    ui_mode = ui_mode_loading;
    press(key_a);
    press(key_a + 1);
    EXPECT_STREQ(save_field.text, "ab");
    press(key_backspace);
    EXPECT_STREQ(save_field.text, "a");
    ui_mode = ui_mode_text_entry;
    // In text entry, Delete and then key_a plus 16, q, turn "xy" into "xq", while the save field
    // keeps "a", so only the open screen's field gets the keys.
    press(key_delete);
    press(key_a + 16);
    EXPECT_STREQ(entry_field.text, "xq");
    EXPECT_STREQ(save_field.text, "a");
    // Both pointers are cleared before the fields go out of scope at the end of the test.
    save_name_field = nullptr;
    text_entry_field = nullptr;
    // Return is the save window's OK: with no slot chosen it only closes.
    ui_mode = ui_mode_saving;
    // Slot -1 means no slot is chosen, so Return as OK closes the window without saving.
    save_window_slot = -1;
    press(key_return);
    EXPECT_EQ(ui_mode, ui_mode_none);

    // The character sheet takes Escape as OK, a story page Return as its
    // continue button, the party choice Return as OK.
    ui_mode = ui_mode_none;
    open_char_creation_window(3, 0);
    press(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none);
    game_mode = game_mode_exploring;
    // Return on story page 11 acts as its continue button and moves the story to page 12.
    open_story_window(11, 171);
    press(key_return);
    EXPECT_EQ(story.kind, 12);
    ui_mode = ui_mode_none;
    open_party_pick_window(0, -1);
    press(key_return);
    EXPECT_EQ(ui_mode, ui_mode_none);
    // Clears the creation, story and party-choice state these screens left behind, so TearDown and
    // later tests do not inherit it.
    reset_char_creation();
    reset_story_window();
    reset_party_pick();
}

// Escape and Return leave the medals, journal and shop; in a conversation
// letters and number keys pick responses.
TEST_F(KeyDispatch, ScreenKeysReachTheMedalsJournalShopAndConversation)
{
    struct row {
        int16_t ui;
        int32_t key;
    };
    for (const row r : {row{ui_mode_medals, key_escape}, row{ui_mode_journal, key_escape}, row{ui_mode_shop, key_return}}) {
        ui_mode = r.ui;
        medals_saved_mode = 0;
        journal_return_mode = 0;
        shop_return_mode = 0;
        press(r.key);
        EXPECT_EQ(ui_mode, ui_mode_none) << "ui " << r.ui;
    }
    struct pick {
        int32_t key;
        int response;
    };
    for (const pick p : {pick{key_c, 2}, pick{key_digit_0 + 3, 2}, pick{key_pad_0 + 1, 0}, pick{key_i, -1}}) {
        clear_talk_work_area();
        ui_mode = ui_mode_talking;
        talk_window_drawn = 1;
        // All response nodes start at -1, and only the expected response leads to
        // talk_response_end; a correct pick ends the conversation, while a pick that finds no node
        // leaves talking mode on.
        for (auto& n : talk_response_nodes)
            n = -1;
        if (p.response >= 0)
            talk_response_nodes[p.response] = talk_response_end;
        press(p.key);
        EXPECT_EQ(ui_mode, p.response >= 0 ? ui_mode_none : ui_mode_talking) << "key " << p.key;
    }
    ui_mode = ui_mode_none;
}

TEST_F(KeyDispatch, TitleScreenTravelMapAndCutscenes)
{
    game_mode = game_mode_title;
    reset_title_screen();
    press(key_f1);
    // Any key skips the intro by setting its counter to twice title_intro_frames; F1 also opens
    // the instructions page of the journal over the title.
    EXPECT_EQ(title.intro, 2 * title_intro_frames) << "any key skips the intro";
    EXPECT_EQ(ui_mode, ui_mode_journal) << "the instructions open over the title";
    EXPECT_EQ(journal_page, journal_page_instructions);
    ui_mode = ui_mode_none;
    press(key_space);
    EXPECT_EQ(ui_mode, ui_mode_none) << "the Wait key's button 10 is none";
    EXPECT_EQ(quit_flag, 0);
    // The new character's name is typed while the creation screen is over
    // the title.
    open_char_creation_window(0, 0);
    // Ten Backspaces clear the creation screen's preset name before typing i, d, a.
    for (int i = 0; i < 10; ++i)
        press(key_backspace);
    press(key_a + ('i' - 'a'));
    press(key_a + ('d' - 'a'));
    press(key_a);
    ASSERT_NE(creation_name_field(), nullptr);
    EXPECT_STREQ(creation_name_field()->text, "ida");
    press(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none);

    open_confirm_window(1);
    std::string before = screen_state();
    press(key_i);
    EXPECT_EQ(screen_state(), before) << "the question keeps the keys";
    EXPECT_EQ(ui_mode, ui_mode_confirm);
    press(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none) << "the question on the title screen closes on Escape";
    EXPECT_EQ(get_window_rect(24).right, 0);

    game_mode = game_mode_travel_map;
    ui_mode = ui_mode_none;
    before = screen_state();
    press(key_i);
    EXPECT_EQ(screen_state(), before) << "no inventory over the travel map";

    game_mode = game_mode_exploring;
    cutscene_active = 1;
    before = screen_state();
    press(key_i);
    EXPECT_EQ(screen_state(), before) << "no inventory in a cutscene";
    cutscene_active = 0;
}

// Right Control works like the left: S opens the save window and O the load window, in plain play
// only.
TEST_F(KeyDispatch, ControlSAndOOpenTheSaveAndLoadWindows)
{
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    hold(platform::vk_rcontrol);
    press(key_s);
    EXPECT_EQ(ui_mode, ui_mode_saving);
    close_save_load_window();
    press(key_o);
    EXPECT_EQ(ui_mode, ui_mode_loading);
    close_save_load_window();
    free_slot_headers();
    ui_mode = ui_mode_inventory;
    // With the inventory open, Control plus S leaves the inventory up and opens no save window.
    press(key_s);
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    EXPECT_FALSE(window_is_open(save_load_window_type)) << "no save window over the inventory";
    // In the keyboard settings Control-S is a reserved shortcut: the
    // command keeps waiting, and no window opens.
    open_settings_window(settings_page_keyboard);
    // Command 3 is waiting for a new key; Control plus S is reserved, so it is not taken as the
    // binding and the command keeps waiting.
    settings_waiting_command = 3;
    const std::string before = screen_state();
    press(key_s);
    EXPECT_EQ(settings_waiting_command, 3);
    EXPECT_EQ(screen_state(), before) << "the settings window alone stays open";
    // Control must be up before Escape, so that Escape reaches the settings window on its own.
    release(platform::vk_rcontrol);
    // Escape while a command waits removes its shortcut and keeps the
    // window open.
    press(key_escape);
    // Escape while a command waits clears that command's binding to 0 and stops the wait; a second
    // Escape, with nothing waiting, closes the window.
    EXPECT_EQ(settings_waiting_command, -1);
    EXPECT_EQ(settings_working_copy.key_bindings[3], 0);
    EXPECT_EQ(ui_mode, ui_mode_settings);
    press(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(KeyDispatch, ControlQAsksToQuitThroughTheQuitRequest)
{
    game_mode = game_mode_title;
    play_running = 1;
    // A pending quit request is what routes this Q to quitting: the handler clears the request,
    // sets quit_flag and opens or changes nothing.
    quit_key_pressed = 1;
    const std::string before = screen_state();
    press(key_q);
    EXPECT_EQ(quit_key_pressed, 0);
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(screen_state(), before) << "the key itself goes nowhere";
}

TEST_F(KeyDispatch, WaitEndsTheTurnOfAnIdleMemberOrSummonOnly)
{
    live(0, "Ann").action_points = 3000;
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    // action_kind 1 marks Ann as busy with an action, so Wait does nothing: the targeting mode and
    // her 3000 action points stay.
    chars[0].action_kind = 1;
    ui_mode = ui_mode_target_friend;
    press(key_space);
    EXPECT_EQ(ui_mode, ui_mode_target_friend);
    EXPECT_EQ(chars[0].action_points, 3000);
    chars[0].action_kind = 0;
    set_second_notice("Choose a target");
    // Once Ann is idle, Wait ends her turn by zeroing her action points, leaves targeting and
    // clears the second notice line.
    press(key_space);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(chars[0].action_points, 0);
    EXPECT_STREQ(second_notice_text, "");

    // A summon's turn is the player's too; a foe's is not.
    chars[0].party_state = party_state_in_party;
    char_record& wolf = live(9, "Spirit Wolf");
    wolf.action_points = 3000;
    wolf.summon_owner = 0;
    wolf.summon_counter = 5;
    combat_turn_char = 9;
    press(key_space);
    EXPECT_EQ(wolf.action_points, 0);
    char_record& foe = live(10, "Bandit");
    foe.action_points = 3000;
    foe.attitude = 10;
    combat_turn_char = 10;
    // A hostile creature's turn is not the player's, so Wait leaves its points at 3000.
    press(key_space);
    EXPECT_EQ(foe.action_points, 3000);
}

TEST_F(KeyDispatch, EscapeCancelsTargeting)
{
    live(0, "Ann");
    // An ability user is set and the ability locked; Escape in a targeting mode must unlock it and
    // log the cancellation.
    abil_set_user(0);
    abil_locked = 1;
    ui_mode = ui_mode_target_foe_too;
    press(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(abil_locked, 0);
    EXPECT_EQ(test_log::last_line(), "Action cancelled.");
}

// --- mouse ------------------------------------------------------------------

class MouseTest : public InputTest {
protected:
    // A notice box whose OK lies under (x, y): a click there reaches the
    // windows and closes it, whichever button makes it.
    static void box_under(int x, int y)
    {
        windows_reset();
        ui_mode = ui_mode_none;
        // A confirm box with code 120 stands as the notice box; box_clicked checks its window
        // type, 24.
        open_confirm_window(120);
        // Offsets the box so that small_ok_rect's centre lands on (x, y); for example, if the OK
        // spans left 140 to right 230, its centre is 185, so a box for x 500 starts at left 315.
        const int left = x - (small_ok_rect.left + small_ok_rect.right) / 2;
        const int top = y - (small_ok_rect.top + small_ok_rect.bottom) / 2;
        // The box rect is 202 high and 370 wide from that corner, in top, left, bottom, right
        // order.
        window_rects[15] = rect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                                static_cast<int16_t>(top + 202), static_cast<int16_t>(left + 370)};
    }
    // A click on OK closes the box: no screen is left open and window type 24 reports a right edge
    // of 0.
    static bool box_clicked() { return ui_mode == ui_mode_none && get_window_rect(24).right == 0; }
};

TEST_F(MouseTest, APressAndReleaseWithin30PixelsIsAClick)
{
    struct row {
        int dx, dy;
        bool click;
    };
    // Rows are {dx, dy, click}: up to 30 pixels in each axis, either sign, still counts as a
    // click; 31 in either axis makes a drag.
    const row rows[] = {{0, 0, true}, {30, 30, true}, {-30, 0, true}, {31, 0, false}, {0, -31, false}, {31, 31, false}};
    for (const row& r : rows) {
        for (int button = 0; button < 2; ++button) {
            reset_input_dispatch();
            const bool left = button == 0;
            // The box sits under the release point, so a release beyond 30 pixels fails even
            // though it lands on OK: the press point decides.
            box_under(500 + r.dx, 500 + r.dy);
            track_mouse_buttons(left, !left, 500, 500);
            track_mouse_buttons(left, !left, 500 + r.dx, 500 + r.dy);
            EXPECT_FALSE(box_clicked()) << "nothing happens before the button is let go";
            track_mouse_buttons(false, false, 500 + r.dx, 500 + r.dy);
            EXPECT_EQ(box_clicked(), r.click) << r.dx << "," << r.dy << " button " << button;
            // After the release neither button counter stays set, for either button.
            EXPECT_EQ(left_button_down + right_button_down, 0);
        }
    }
}

TEST_F(MouseTest, APressDuringALongPauseIsIgnoredUntilTheButtonIsUp)
{
    box_under(100, 100);
    // During a long pause a press is not recorded; the following release ends the pause but makes
    // no click, and only the next full press and release clicks.
    long_pause = 1;
    track_mouse_buttons(true, false, 100, 100);
    EXPECT_EQ(left_button_down, 0);
    track_mouse_buttons(false, false, 100, 100);
    EXPECT_EQ(long_pause, 0);
    EXPECT_FALSE(box_clicked()) << "the press in the pause made no click";
    track_mouse_buttons(true, false, 100, 100);
    track_mouse_buttons(false, false, 100, 100);
    EXPECT_TRUE(box_clicked());
}

TEST_F(MouseTest, ClicksOutsideTheGameAreaAreIgnoredAndMapClicksMoveTheParty)
{
    live(0, "Ann");
    const std::string before = screen_state();
    // x 1700 lies past the 1600-wide game area, so the click changes nothing and gives no move
    // order.
    handle_left_click(1700, 100);
    EXPECT_EQ(screen_state(), before);
    EXPECT_STREQ(notice_text, "") << "no move order";
    EXPECT_EQ(chars[0].action_kind, 0);
    handle_left_click(800, 600);
    // The move order reaches the moves, which refuse the unexplored spot.
    EXPECT_STREQ(notice_text, "Move: Can't get there from where you are.");

    // A click while the map is being moved only ends that mode; no move order follows.
    ui_mode = ui_mode_moving_map;
    show_notice_at(5, "", 0, 0);
    handle_left_click(800, 600);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_STREQ(notice_text, "") << "moving a window is no move order";
    // With the inventory open, a click on the map gives no move order either.
    ui_mode = ui_mode_inventory;
    handle_left_click(800, 600);
    EXPECT_STREQ(notice_text, "");
}

TEST_F(MouseTest, EmptyGroundInTargetModesAndAfterActing)
{
    live(0, "Ann");
    ui_mode = ui_mode_target_foe;
    // In foe targeting, empty ground is refused with a notice and the call reports the click as
    // handled; in object targeting, the same click cancels the action instead.
    EXPECT_TRUE(map_left_click(800, 600, 2000, 2000));
    EXPECT_STREQ(notice_text, "Move: You can't move when targeting an ability. (Press Escape to cancel the ability.)");
    ui_mode = ui_mode_target_object;
    map_left_click(800, 600, 2000, 2000);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(test_log::last_line(), "Action canceled.");

    game_mode = game_mode_combat;
    combat_turn_char = 0;
    // A member who has already acted this round is refused a move, and the selection still holds
    // Ann.
    chars[0].acted_this_round = 1;
    map_left_click(800, 600, 2000, 2000);
    EXPECT_EQ(std::string(notice_text).rfind("Move: You can't move in a combat round", 0), 0u) << notice_text;
    EXPECT_EQ(selection_list[0], 0);
}

TEST_F(MouseTest, ClickingCreaturesTalksFightsOrSelects)
{
    live(0, "Ann");
    live(1, "Bo");
    const world_point w = screen_to_world({800, 600});
    // Centres a 20-unit world box on the pointer's world point and sets the cell as 256 units per
    // cell; a visibility of 2 makes the figure eligible for find_thing_at_point.
    auto put_under_pointer = [&](int slot) {
        char_record& c = chars[slot];
        c.pos.world_area = world_rect{w.y - 10, w.x - 10, w.y + 10, w.x + 10};
        c.pos.cell_x = w.x / 256;
        c.pos.cell_y = w.y / 256;
        visible_map[c.pos.cell_x][c.pos.cell_y] = 2;
    };
    live(9, "Mira").attitude = 0;
    put_under_pointer(9);
    EXPECT_EQ(find_thing_at_point(800, 600), 9);
    // Hints 2 and 3 start at 1 so the test can show that the click marks only the two click hints
    // as seen and leaves these enabled.
    world.stuff_done[sdf_first_time_group][2] = 1;  // the ability hints stay enabled
    world.stuff_done[sdf_first_time_group][3] = 1;
    map_left_click(800, 600, w.x, w.y);
    // Attitude 0 is friendly, so the click approaches to talk: no notice, and play stays in
    // exploring.
    EXPECT_STREQ(notice_text, "") << "a friend is approached to talk";
    EXPECT_EQ(game_mode, game_mode_exploring);
    // The hints that say a click on a creature attacks it are seen now.
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][sdf_hint_click_enemy], hint_state_seen);
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][sdf_hint_click_wolves], hint_state_seen);
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][2], 1);
    EXPECT_EQ(world.stuff_done[sdf_first_time_group][3], 1);

    // A charmed foe is on the party's side now, but will not talk.
    chars[9].attitude = 10;
    chars[9].status[status_charmed] = 3;
    map_left_click(800, 600, w.x, w.y);
    EXPECT_STREQ(notice_text, "Talk: You can't talk to charmed characters.");

    // With the charm gone the same attitude is a foe, and clicking it while exploring starts
    // combat.
    chars[9].status[status_charmed] = 0;
    map_left_click(800, 600, w.x, w.y);
    EXPECT_EQ(game_mode, game_mode_combat) << "a foe clicked while exploring starts combat";
    game_mode = game_mode_exploring;

    // Type -1 removes Mira, so Bo is the one under the pointer; clicking him replaces a two-member
    // selection with him alone.
    chars[9].type = -1;
    put_under_pointer(1);
    add_to_selection(0);
    add_to_selection(1);
    map_left_click(800, 600, w.x, w.y);
    EXPECT_EQ(selection_list[0], 1);
    EXPECT_EQ(selection_list[1], -1);
}

TEST_F(MouseTest, SpritesInFrontWinAndCharacterBoxesAreAtMost60High)
{
    creature_types[1].cr_size[0] = 128; // a box 30 pixels wide
    live(0, "Ann");
    live(1, "Bo");
    for (int c : {0, 1})
        visible_map[chars[c].pos.cell_x][chars[c].pos.cell_y] = 2;
    // Both boxes span x 585 to 615. A box reaches at most 60 pixels above its bottom: slot 0 ends
    // at 520, so its top is 460; slot 1 ends at 540, so its top is 480.
    chars[0].pos.screen_area = rect{400, 585, 520, 615};
    chars[1].pos.screen_area = rect{420, 585, 540, 615};
    // At y 500 both boxes contain the point and slot 1, whose bottom is lower, is drawn in front
    // and wins; at 470 only slot 0's box, 460 to 520, contains it.
    EXPECT_EQ(find_thing_at_point(600, 500), 1);
    EXPECT_EQ(find_thing_at_point(600, 470), 0);
    EXPECT_EQ(find_thing_at_point(600, 459), -1) << "above the 60 pixels of the front sprite";
    EXPECT_EQ(find_thing_at_point(570, 500), -1) << "outside the box's width";
    EXPECT_EQ(char_screen_box(0).top, 460);
}

// In combat a summoned wolf stands behind a rat, and the ground under the
// rat's body lies in the wolf's footprint: a click on the rat's body is a
// click on the rat, in its owner's turn and in the wolf's own; a click on
// the wolf where no figure stands in front of it is still one on the wolf.
TEST_F(MouseTest, AFigureDrawnInFrontWinsOverTheFootprintBehindIt)
{
    creature_types[1].cr_size[0] = 128;  // boxes 30 pixels wide
    live(0, "Ann").action_points = 3000;
    char_record& wolf = live(9, "Spirit Wolf");
    wolf.summon_counter = 5;
    wolf.summon_owner = 0;
    wolf.attitude = 0;
    char_record& rat = live(10, "Cellar Rat");
    rat.attitude = 10;
    const world_point body = screen_to_world({600, 470});
    wolf.pos.world_area = world_rect{body.y - 60, body.x - 60, body.y + 60, body.x + 60};
    wolf.pos.cell_x = body.x / 256;
    wolf.pos.cell_y = body.y / 256;
    for (int c : {0, 9, 10})
        visible_map[chars[c].pos.cell_x][chars[c].pos.cell_y] = 2;
    // The rat's box runs from 460, 60 above its bottom of 520, so 470 is on the rat; the wolf's
    // runs from 420 to 480, so 455 is only on the wolf.
    wolf.pos.screen_area = rect{380, 570, 480, 630};
    rat.pos.screen_area = rect{440, 585, 520, 615};
    game_mode = game_mode_combat;

    // The result must be the same whether the owner or the wolf is acting.
    for (int acting : {0, 9}) {
        combat_turn_char = static_cast<int16_t>(acting);
        EXPECT_EQ(find_thing_at_point(600, 470), 10) << "the rat's body, in the turn of " << acting;
        EXPECT_EQ(find_thing_at_point(600, 455), 9) << "above the rat's box, in the turn of " << acting;
    }
    // Not in front: the rat's box does not reach a point below its feet.
    rat.pos.screen_area = rect{380, 585, 460, 615};
    EXPECT_EQ(find_thing_at_point(600, 470), 9);
    rat.pos.screen_area = rect{440, 585, 520, 615};

    // The owner's click on the rat's body, with 3 action points left, goes
    // for the rat: she takes it as her target, and the wolf is not picked
    // out in silence.
    combat_turn_char = 0;
    // Ann's click on the rat makes it her target, and the selection still holds Ann rather than
    // the wolf.
    map_left_click(600, 470, body.x, body.y);
    EXPECT_EQ(chars[0].target, 10);
    EXPECT_EQ(selection_list[0], 0);
}

TEST_F(MouseTest, DraggingSelectsTheMembersInsideTheRectangle)
{
    // Rects are top, left, bottom, right, with members at x 100, 400 and 700; a drag from x 50 to
    // 450 takes in the first two and not the third.
    live(0, "Ann").pos.screen_area = rect{100, 100, 160, 130};
    live(1, "Bo").pos.screen_area = rect{100, 400, 160, 430};
    live(2, "Cy").pos.screen_area = rect{100, 700, 160, 730};
    add_to_selection(2);
    track_mouse_buttons(true, false, 50, 50);
    // The press point is converted to the world and back, so the left edge may differ from 50 by a
    // pixel.
    update_drag_rect(450, 200);
    EXPECT_EQ(drag_select_active, 1);
    EXPECT_NEAR(drag_rect.left, 50, 1) << "the press point goes through the world and back";
    EXPECT_EQ(drag_rect.right, 450);
    track_mouse_buttons(false, false, 450, 200);
    // The drag replaces the earlier selection of slot 2 with slots 0 and 1.
    EXPECT_EQ(selection_list[0], 0);
    EXPECT_EQ(selection_list[1], 1);
    EXPECT_EQ(selection_list[2], -1);
    EXPECT_EQ(drag_select_active, 0);

    // In combat a drag does not start drag selection.
    game_mode = game_mode_combat;
    track_mouse_buttons(true, false, 50, 50);
    update_drag_rect(450, 200);
    EXPECT_EQ(drag_select_active, 0);
}

} // namespace

namespace {

using ScrollTick = InputTest;

TEST_F(ScrollTick, HeldArrowsScrollInPlainPlayAndPlayersTurnsButNotInModalScreensOrCreatureTurns)
{
    // The pointer's edge scrolling comes on top of the arrows; the tick is
    // measured against a tick without arrows from the same start.
    auto tick_moves = [] {
        set_view_center(16384, 16384);
        const int32_t x = view_pixel_x, y = view_pixel_y;
        scroll_tick_step();
        return world_point{view_pixel_x - x, view_pixel_y - y};
    };
    // The baseline is a tick with no arrows held, so any edge scrolling from the pointer cancels
    // out of the comparisons.
    const world_point pointer_only = tick_moves();
    arrow_up_held = arrow_right_held = 1;
    world_point moved = tick_moves();
    // Up and right held together add 36 pixels in x and -24 in y on top of the baseline.
    EXPECT_EQ(moved.x - pointer_only.x, 36);
    EXPECT_EQ(moved.y - pointer_only.y, -24);
    // In a targeting mode the arrows add nothing: the move equals the baseline.
    ui_mode = ui_mode_target_space;
    moved = tick_moves();
    EXPECT_EQ(moved.x, pointer_only.x);
    EXPECT_EQ(moved.y, pointer_only.y);
    ui_mode = ui_mode_none;
    game_mode = game_mode_combat;
    // Slot 9 holds no party member or summon yet, so its combat turn is a creature's, and the
    // arrows do nothing.
    combat_turn_char = 9;
    moved = tick_moves();
    EXPECT_EQ(moved.x, pointer_only.x) << "a creature's turn";
    EXPECT_EQ(moved.y, pointer_only.y);
    // A party member's summon, whose turn the player plays.
    live(0, "Ann").party_state = party_state_in_party;
    char_record& wolf = live(9, "Spirit Wolf");
    wolf.summon_owner = 0;
    wolf.summon_counter = 5;
    moved = tick_moves();
    EXPECT_EQ(moved.x - pointer_only.x, 36) << "a summon's turn";
    EXPECT_EQ(moved.y - pointer_only.y, -24);
}

// A click on a modal screen's button at the window's edge (the story's OK in
// its corner) leaves the pointer there: the view stays put behind the screen
// and after it closes, until the pointer moves.
TEST_F(ScrollTick, APointerLeftAtTheEdgeByAModalScreenDoesNotScrollUntilItMoves)
{
    // Ticks 32 ms apart, or a jump in time where play was away (the title
    // and its story, a loading screen), when the tick did not run.
    const struct {
        uint32_t now;
        int16_t ui;
        int x, y;
        bool wanted;
        const char* what;
    } steps[] = {
        {1000, ui_mode_none, 1560, 985, false, "the first tick of play, the pointer on the story's OK"},
        {1032, ui_mode_none, 1560, 985, false, "still there a tick later"},
        {1064, ui_mode_none, 1561, 985, true, "moved one pixel"},
        {1096, ui_mode_none, 1560, 985, true, "back on the spot after moving"},
        {1128, ui_mode_confirm, 5, 500, false, "a question up at the left edge"},
        {1160, ui_mode_none, 5, 500, false, "the question answered, the pointer on its button"},
        {1192, ui_mode_none, 400, 500, true, "moved off the edge"},
        {1224, ui_mode_none, 800, 995, true, "plain play at the bottom edge"},
        {5000, ui_mode_none, 800, 995, false, "back from a loading screen, not moved"},
        {5032, ui_mode_none, 800, 994, true, "moved"},
    };
    for (const auto& s : steps) {
        ui_mode = s.ui;
        // Edge scrolling resumes only once the pointer moves, even a single pixel, and a pointer
        // left at the edge by a closed question stays inert until then.
        EXPECT_EQ(edge_scroll_wanted(s.x, s.y, s.now), s.wanted) << s.what;
    }
    // Resetting the frame loop starts a new game, whose first tick also holds the pointer that was
    // already moving before.
    reset_frame_loop();
    EXPECT_FALSE(edge_scroll_wanted(800, 994, 5064)) << "a new game's first tick holds the pointer where it is";
}

} // namespace

// A letter takes the case of the Shift held when its key went down, not of
// the last poll of the key table: Shift pressed with the letter in one frame,
// or let go just before the next letter, types as the player typed.
TEST_F(InputTest, TypedLettersTakeTheShiftOfTheirOwnPress)
{
    reset_input_dispatch();
    windows_reset();
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    // Shift plus Return opens the typed-command box, whose field collects the letters below.
    hold(platform::vk_rshift);
    press(key_return);
    ASSERT_EQ(ui_mode, ui_mode_text_entry) << "Shift+Return opens the typed-command box";
    set_text_field(&text_entry_record, "");
    // Builds a key-down event with its own modifier bits and sends it through handle_window_event,
    // the path that records the Shift of each press.
    auto key_event = [](int32_t key, uint16_t modifiers) {
        KWindowEvent e{};
        e.type = K_EVENT_KEYDOWN;
        e.keyCode = static_cast<uint32_t>(key);
        e.modifiers = modifiers;
        handle_window_event(&e);
    };
    const struct {
        bool polled_shift;
        uint16_t modifiers;
        int32_t key;
    } presses[] = {
        {false, K_MOD_SHIFT, key_a + ('i' - 'a')},  // Shift went down in the same frame
        {true, 0, key_a + ('d' - 'a')},             // Shift came up just before
        {false, 0, key_a},
        {true, K_MOD_SHIFT, key_a + ('b' - 'a')},
    };
    for (const auto& p : presses) {
        if (p.polled_shift)
            hold(platform::vk_lshift);
        else
            release(platform::vk_lshift), release(platform::vk_rshift);
        key_event(p.key, p.modifiers);
    }
    EXPECT_STREQ(text_entry_record.text, "IdaB");
    // key_press_modifiers returns to -1 once the press is handled, and shift_down falls back to
    // the polled key table, where left Shift is still held from the last row.
    EXPECT_EQ(key_press_modifiers, -1) << "only while the press is handled";
    EXPECT_TRUE(shift_down()) << "between presses, the polled table again";
}
