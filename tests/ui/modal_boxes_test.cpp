// The small and middle-sized question windows: the yes/no box, the game
// menu, the text entry box with its typed commands, and the query window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "script/text_library.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "tests/support/log_reader.h"
#include "tests/support/rules_fixture.h"
#include "tests/support/test_items.h"
#include "ui/char_creation.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/map_window.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/screen_composition.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/text_field.h"
#include "ui/travel_map.h"
#include "ui/typed_commands.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/graphics_files.h"
#include "world/char_queries.h"
#include "world/combat_rounds.h"
#include "world/damage.h"
#include "world/data_folder.h"
#include "world/game_modes.h"
#include "world/ability_setup.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

// The text reached the player, as the notice or as a log line.
bool said(const std::string& text)
{
    // notice_text is compared through std::string; a miss falls back to searching every line
    // test_log::lines returns.
    if (text == notice_text)
        return true;
    const auto lines = test_log::lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// A window type is open when its rect has a nonzero right edge; these tests use 24 for the yes/no
// box, 25 text entry, 26 game menu, 27 query, 20 save/load, 37 story and 38 settings.
bool open(int type) { return get_window_rect(type).right != 0; }

class BoxTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // Emptied first so windows left by an earlier test do not count as open here.
        windows_reset();
        reset_typed_commands();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        quit_flag = 0;
        // Set to 1 so a quitting answer shows as play_running dropping to 0.
        play_running = 1;
        graphic_load_failures = 0;
        frame_rate_meter_on = 0;
        show_all_on_map = 0;
        reveal_travel_map = 0;
        // -1 leaves no character on the quick bar, which the relearn test counts on before it sets
        // one.
        interface_char = -1;
        init_inventory_layout();
    }
    void TearDown() override
    {
        windows_reset();
        // Opening the game menu loads this picture; a test ending with the menu up would leave it
        // loaded.
        free_graphic(game_menu_picture);
        quit_flag = 0;
        play_running = 0;
        graphic_load_failures = 0;
        game_mode = game_mode_title;
        ui_mode = ui_mode_none;
        frame_rate_meter_on = 0;
        text_entry_field = nullptr;
        // Type -1 empties the cursor item that the pick-up test fills.
        cursor_item = test_items::make(-1);
        save_quit_afterwards = 0;
        free_graphic(save_thumbnail_picture);
        reset_saved_games();
        reset_story_window();
    }
    // Opens the text entry box of a kind and types the text into its field.
    static void enter(int kind, const char* text, int item_slot = -1)
    {
        // The second argument is the mode the box returns to; 0 brings it back to ui_mode_none, as
        // the pick-up test checks.
        open_text_entry(item_slot, 0, kind);
        ASSERT_EQ(ui_mode, ui_mode_text_entry);
        // The field is filled directly instead of through key events, with length kept equal to
        // the text's.
        text_entry_record.active = 1;
        std::snprintf(text_entry_record.text, sizeof text_entry_record.text, "%s", text);
        text_entry_record.length = static_cast<int16_t>(std::strlen(text));
    }
    static void command(const char* text)
    {
        enter(text_entry_command, text);
        // Key 100 accepts the box as OK does; 101 is Escape, which cancels.
        handle_text_entry(100, 0, 0);
    }
    // The player's click on the middle of a piece of an open window.
    static void click_in(int type, const rect& piece)
    {
        const rect w = get_window_rect(type);
        // piece is in window coordinates, so the window's left and top are added to reach the
        // screen point at its middle.
        handle_left_click(w.left + (piece.left + piece.right) / 2, w.top + (piece.top + piece.bottom) / 2);
    }
};

// --- yes/no box --------------------------------------------------------------

TEST_F(BoxTest, YesNoAnswersCarryOutTheirKinds)
{
    live(0, "Ann");
    struct row {
        int kind;
        int key;
        bool quits;
    };
    // 100 answers yes and 101 no; only kind 3 declined and kind 4 accepted end play.
    const row rows[] = {
        {2, 101, false}, {3, 101, true}, {4, 100, true}, {4, 101, false}, {5, 100, false}, {7, 101, false},
    };
    for (const row& r : rows) {
        // Reset on every row because a quitting row leaves quit_flag set and play_running cleared.
        quit_flag = 0;
        play_running = 1;
        ui_mode = ui_mode_none;
        open_confirm_window(r.kind);
        ASSERT_EQ(ui_mode, ui_mode_confirm);
        handle_confirm_click(r.key, 0, 0);
        // Whatever the answer, the box closes and the mode falls back to none.
        EXPECT_FALSE(open(24)) << "kind " << r.kind << " key " << r.key;
        EXPECT_EQ(ui_mode, ui_mode_none) << "kind " << r.kind << " key " << r.key;
        EXPECT_EQ(quit_flag, r.quits ? 1 : 0) << "kind " << r.kind << " key " << r.key;
        EXPECT_EQ(play_running, r.quits ? 0 : 1) << "kind " << r.kind << " key " << r.key;
    }
}

TEST_F(BoxTest, SaveBeforeQuittingOpensTheSaveWindowAndFillsTheHeader)
{
    live(0, "Ann");
    open_confirm_window(3);
    // The header title is filled as soon as the question opens, before any answer.
    EXPECT_STREQ(game_save_header.title, "Saved Game");
    handle_confirm_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_saving) << "the save window, saving";
    EXPECT_TRUE(open(20));
    EXPECT_EQ(save_quit_afterwards, 1);
    EXPECT_EQ(quit_flag, 0) << "play ends only when the save window closes";
    // Cleared so no later step acts on the pending quit.
    save_quit_afterwards = 0;
}

TEST_F(BoxTest, TheOverwriteQuestionLeavesNoStrandedSaveMode)
{
    // The save window closes before it asks; whatever the answer, play goes
    // on rather than waiting in the saving mode with no window.
    save_window_slot = -1;
    for (int key : {100, 101}) {
        windows_reset();
        ui_mode = ui_mode_none;
        open_confirm_window(2);
        // Set after the box opens, so the check below shows neither answer falls back to the
        // saving mode.
        saved_ui_mode = ui_mode_saving;
        handle_confirm_click(key, 0, 0);
        EXPECT_EQ(ui_mode, ui_mode_none) << "key " << key;
    }
}

TEST_F(BoxTest, TravelAndBaseQuestions)
{
    open_confirm_window(8);
    handle_confirm_click(101, 0, 0);
    EXPECT_EQ(world.menu_word, 200) << "declining the travel map waits before asking again";

    // -1 first so the answer's change to zone 0 can be seen.
    pending_zone = -1;
    open_confirm_window(9);
    handle_confirm_click(100, 0, 0);
    // Accepting kind 9 queues zone 0, entry 3, layer 0 as the next place to go.
    EXPECT_EQ(pending_zone, 0);
    EXPECT_EQ(pending_zone_entry, 3);
    EXPECT_EQ(pending_zone_layer, 0);
}

TEST_F(BoxTest, RelearnRebuildsTheQuickBarCharactersStatistics)
{
    char_record& ann = live(0, "Ann");
    ann.level = 6;
    ann.stats[stat_strength] = 40;
    char_record expected = ann;
    // The expected statistics come from applying the level gains to a copy, so the test follows
    // the gain rules instead of fixed numbers.
    apply_level_stat_gains(expected);
    // If the gains left strength at 40, the checks below could not tell a rebuilt character from
    // an untouched one.
    ASSERT_NE(expected.stats[stat_strength], 40);

    open_confirm_window(10);
    handle_confirm_click(100, 0, 0);
    EXPECT_EQ(ann.stats[stat_strength], 40) << "no character for the quick bar: nothing changes";
    interface_char = 0;
    open_confirm_window(10);
    handle_confirm_click(100, 0, 0);
    EXPECT_EQ(ann.stats[stat_strength], expected.stats[stat_strength]);
}

TEST_F(BoxTest, NoticesHaveNoCancelAndClicksElsewhereKeepTheBoxOpen)
{
    ui_mode = ui_mode_inventory;
    // Kind 120 is a notice with only OK, opened over the inventory.
    open_confirm_window(120);
    handle_confirm_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_confirm) << "Escape does nothing on a notice";
    // Key -1 means no key was pressed: the click's x and y decide instead.
    handle_confirm_click(-1, small_cancel_rect.left + 2, small_cancel_rect.top + 2);
    EXPECT_EQ(ui_mode, ui_mode_confirm) << "nor does a click where Cancel would be";
    handle_confirm_click(-1, 5, 5);
    EXPECT_EQ(ui_mode, ui_mode_confirm);
    handle_confirm_click(-1, small_ok_rect.left + 2, small_ok_rect.top + 2);
    EXPECT_EQ(ui_mode, ui_mode_inventory) << "OK goes back to the mode the box was opened from";
    EXPECT_FALSE(open(24));
}

// --- game menu ---------------------------------------------------------------

TEST_F(BoxTest, GameMenuOpensOnlyInPlainPlay)
{
    // The menu stays shut on the title screen and while another screen is up, even in combat; in
    // combat it opens once nothing else is up.
    game_mode = game_mode_title;
    open_game_menu();
    EXPECT_FALSE(open(26));
    game_mode = game_mode_combat;
    ui_mode = ui_mode_inventory;
    open_game_menu();
    EXPECT_FALSE(open(26));
    ui_mode = ui_mode_none;
    open_game_menu();
    EXPECT_TRUE(open(26));
    EXPECT_EQ(ui_mode, ui_mode_game_menu);
}

TEST_F(BoxTest, GameMenuRows)
{
    struct row {
        int16_t mode;
        int key;
        bool closes;
        int16_t ui_after;
        int opens;  // the window type opened in the menu's place (-1 none)
    };
    // Key 100 + n stands for row n; rows 104 and 107 keep the menu open and open nothing.
    const row rows[] = {
        {game_mode_exploring, 100, true, ui_mode_none, -1},
        {game_mode_exploring, 101, true, ui_mode_none, -1},  // Escape, not the label row 1
        {game_mode_exploring, 102, true, ui_mode_saving, 20},
        {game_mode_exploring, 103, true, ui_mode_loading, 20},
        {game_mode_exploring, 104, false, ui_mode_game_menu, -1},
        {game_mode_exploring, 105, true, ui_mode_settings, 38},
        {game_mode_exploring, 106, true, ui_mode_settings, 38},
        {game_mode_exploring, 107, false, ui_mode_game_menu, -1},
        {game_mode_exploring, 108, true, ui_mode_confirm, 24},
        {game_mode_exploring, 109, true, ui_mode_confirm, 24},
        {game_mode_combat, 109, true, ui_mode_confirm, 24},
    };
    for (const row& r : rows) {
        // Each row starts with no windows and no UI mode, so the modal list below holds only what
        // that row opened.
        windows_reset();
        game_mode = r.mode;
        ui_mode = ui_mode_none;
        open_game_menu();
        handle_game_menu_click(r.key, 0, 0);
        EXPECT_EQ(open(26), !r.closes) << "row " << r.key - 100;
        EXPECT_EQ(ui_mode, r.ui_after) << "row " << r.key - 100;
        std::vector<int> modal;
        // Collects every occupied modal slot other than the menu itself; it must hold just the
        // row's window, or nothing.
        for (int s = first_modal_slot; s < window_slot_count; ++s)
            if (window_types[s] != free_window_slot && window_types[s] != 26)
                modal.push_back(window_types[s]);
        EXPECT_EQ(modal, r.opens < 0 ? std::vector<int>{} : std::vector<int>{r.opens}) << "row " << r.key - 100;
    }
    // After the loop confirm_kind is the last row's, the quit chosen in combat.
    EXPECT_EQ(confirm_kind, 4) << "quitting in combat asks to quit";
    windows_reset();
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    open_game_menu();
    handle_game_menu_click(109, 0, 0);
    EXPECT_EQ(confirm_kind, 3) << "quitting while exploring asks to save first";
    ui_mode = ui_mode_none;
    windows_reset();
    open_game_menu();
    // Row 8 asks question kind 1.
    handle_game_menu_click(108, 0, 0);
    EXPECT_EQ(confirm_kind, 1);
}

TEST_F(BoxTest, GameMenuRowsByClickAndThePageFlag)
{
    open_game_menu();
    const rect row3 = game_menu_button_rects[3];
    // With game_menu_page_flag set, a row click is ignored and the menu keeps its mode.
    game_menu_page_flag = 1;
    handle_game_menu_click(-1, row3.left + 1, row3.top + 1);
    EXPECT_TRUE(open(26)) << "with the page flag set a row does nothing";
    EXPECT_EQ(ui_mode, 19);
    EXPECT_FALSE(open(20));
    // Once cleared, the same click on row 3 closes the menu and opens the load window.
    game_menu_page_flag = 0;
    handle_game_menu_click(-1, row3.left + 1, row3.top + 1);
    EXPECT_FALSE(open(26));
    EXPECT_EQ(ui_mode, ui_mode_loading) << "row 3 opens the load window";
    EXPECT_TRUE(open(20));
}

// --- text entry --------------------------------------------------------------

TEST_F(BoxTest, TextEntryOpensOnlyInPlayTheInventoryOrTheCharacterScreen)
{
    // Each listed mode opens the box with itself as the return mode, and Cancel goes back to it.
    for (int16_t mode : {int16_t(10), int16_t(15), int16_t(16), int16_t(0)}) {
        windows_reset();
        ui_mode = mode;
        open_text_entry(-1, mode, text_entry_command);
        EXPECT_EQ(ui_mode, ui_mode_text_entry) << "from mode " << mode;
        EXPECT_EQ(saved_ui_mode, mode);
        handle_text_entry(101, 0, 0);
        EXPECT_EQ(ui_mode, mode) << "Cancel returns to mode " << mode;
    }
    // From the game menu the box refuses to open and the mode stays.
    ui_mode = ui_mode_game_menu;
    open_text_entry(-1, 0, text_entry_command);
    EXPECT_EQ(ui_mode, ui_mode_game_menu);
    EXPECT_FALSE(open(25));
}

TEST_F(BoxTest, NamesMustBeLongEnoughAndUnpadded)
{
    live(0, "Ann");
    struct row {
        const char* typed;
        const char* message;  // null: taken
    };
    // A refused name leaves the box open with its text and the character still named Ann; only
    // "Bo" is taken.
    const row rows[] = {
        {"A", "The name is too short."},
        {"", "The name is too short."},
        {" Bo", "Name can't start with a space."},
        {"Bo ", "Name can't end with a space."},
        {"Bo", nullptr},
    };
    for (const row& r : rows) {
        // Reset per row since an accepted name closes the box while a refused one keeps it open.
        windows_reset();
        ui_mode = ui_mode_none;
        enter(text_entry_name, r.typed);
        handle_text_entry(100, 0, 0);
        if (r.message != nullptr) {
            EXPECT_STREQ(text_entry_message, r.message) << "'" << r.typed << "'";
            EXPECT_EQ(ui_mode, ui_mode_text_entry) << "the box stays open";
            EXPECT_STREQ(text_entry_record.text, r.typed) << "with the typed text";
            EXPECT_STREQ(chars[creation.character].name, "Ann");
        } else {
            EXPECT_EQ(ui_mode, ui_mode_none);
            EXPECT_STREQ(chars[creation.character].name, "Bo");
        }
    }
}

TEST_F(BoxTest, PickingUpPartOfAStack)
{
    live(0, "Ann");
    inventory_char = 0;
    struct row {
        const char* typed;
        int cursor;  // amount on the cursor, -1 none
        int left;    // amount left in the slot, -1 emptied
    };
    // Slot 20 holds 5 of type 7; 0, empty and negative take nothing, 2 splits into 2 carried and 3
    // left, and 5 or 9 carries all 5 and empties the slot.
    const row rows[] = {{"0", -1, 5}, {"", -1, 5}, {"-3", -1, 5}, {"2", 2, 3}, {"5", 5, -1}, {"9", 5, -1}};
    for (const row& r : rows) {
        // Refilled every row because the previous row may have taken from or emptied it.
        chars[0].items[20] = test_items::make(7, 5);
        cursor_item = test_items::make(-1);
        windows_reset();
        ui_mode = ui_mode_inventory;
        enter(text_entry_pick_up, r.typed, 20);
        // The box reads the stack's size, 5, from the slot when it opens.
        EXPECT_EQ(text_entry_item_amount, 5);
        handle_text_entry(100, 0, 0);
        EXPECT_EQ(ui_mode, ui_mode_none) << "back to the mode given";
        EXPECT_EQ(cursor_item.type, r.cursor < 0 ? -1 : 7) << r.typed;
        if (r.cursor >= 0) {
            EXPECT_EQ(cursor_item.amount, r.cursor) << r.typed;
        }
        EXPECT_EQ(chars[0].items[20].type, r.left < 0 ? -1 : 7) << r.typed;
        if (r.left >= 0) {
            EXPECT_EQ(chars[0].items[20].amount, r.left) << r.typed;
        }
    }
}

TEST_F(BoxTest, MarkingAStackForSale)
{
    live(0, "Ann");
    inventory_char = 0;
    chars[0].items[21] = test_items::make(7, 4);
    enter(text_entry_sell, "4", 21);
    handle_text_entry(100, 0, 0);
    // Bit 4 of flags marks the item for sale; marking and clearing leave the amount at 4.
    EXPECT_EQ(chars[0].items[21].flags & 4, 4) << "the whole stack is marked";
    enter(text_entry_sell, "0", 21);
    handle_text_entry(100, 0, 0);
    EXPECT_EQ(chars[0].items[21].flags & 4, 0) << "none clears the mark";
    EXPECT_EQ(chars[0].items[21].amount, 4);
}

TEST_F(BoxTest, EscapeClosesTheBoxWhateverTheLastQuestion)
{
    open_confirm_window(120);
    // A notice is answered just before, so the command box opens after another question has come
    // and gone.
    handle_confirm_click(100, 0, 0);
    enter(text_entry_command, "needgld");
    handle_text_entry(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_FALSE(open(25));
    EXPECT_EQ(world.coins, 0) << "Cancel runs nothing";
}

// --- typed commands ----------------------------------------------------------

TEST_F(BoxTest, TypedCommandsChangeTheWorld)
{
    // Ann's health is 10 of a maximum 400 and Bo's is 50, values every row restores before typing.
    live(0, "Ann", 10).max_health = 400;
    chars[0].vitality = 1;
    chars[0].cooldowns[3] = 150;
    live(1, "Bo", 50);
    struct row {
        const char* typed;
        bool (*check)();
        const char* what;
    };
    // Each check is a capture-less lambda turned into the plain function pointer the row holds; it
    // reads the world after the command has run.
    const row rows[] = {
        {"needgld", [] { return world.coins == 500 && command_used_mark == 1 && said("Ka-Ching!"); }, "coins"},
        {"needgld ", [] { return world.coins == 0 && command_used_mark == 0; }, "a trailing blank matches nothing"},
        {"NEEDGLD", [] { return world.coins == 0; }, "words are case-sensitive"},
        {"cash 120", [] { return world.coins == 120; }, "cash"},
        {"ghst", [] { return invulnerable_party == 1; }, "invulnerable"},
        {"mapx", [] { return show_all_on_map == 1 && reveal_travel_map == 1; }, "map"},
        {"revealall", [] { return show_all_on_map == 1 && said("All characters will now show up on your automap."); },
         "reveal"},
        {"rzt", [] { return frame_rate_meter_on == 1 && said("FPS Meter: On."); }, "frame rate"},
        {"sdf 5 6 7", [] { return get_sdf(5, 6) == 7; }, "a flag"},
        {"flag 200 1", [] { return said("Error: Accessed out of range Stuff Done Flag."); }, "a flag out of range"},
        {"vq", [] { return reinterpret_cast<const uint8_t*>(&world)[34702] == 1; }, "the byte"},
        {"probe", [] { return chars[0].vitality == 0; }, "probe"},
        {"plox",
         [] {
             // plox gives Ann 210 health from 10, Bo 100 from 50, Ann 20 vitality, and brings
             // cooldown 3 from 150 to 50.
             return chars[0].health == 210 && chars[1].health == 100 && chars[0].vitality == 20 &&
                    chars[0].cooldowns[3] == 50;
         },
         "plox"},
        {"holy", [] { return chars[0].health == 10 && chars[0].vitality == 1 && ui_mode == ui_mode_none; }, "changes nothing"},
        {"patchmeup", [] { return chars[0].health == 400 && command_used_mark == 1; }, "patch"},
        {"refillpool", [] { return chars[0].vitality == 20 && chars[0].cooldowns[3] == 0; }, "refill"},
        {"fightstore", [] { return said("Not in combat. Game not saved."); }, "no save out of combat"},
        {"gobacktobase", [] { return ui_mode == ui_mode_confirm && confirm_kind == 9; }, "asks to travel"},
        {"relearn", [] { return ui_mode == ui_mode_confirm && confirm_kind == 10; }, "asks to rebuild"},
        {"forgivealpha", [] { return said("Didizov is not currently disloyal. Nothing happens."); }, "loyal already"},
        {"whereabt", [] { return test_log::last_line(1).rfind("You are in Zone 0, ", 0) == 0; }, "where"},
    };
    for (const row& r : rows) {
        // Every row starts from the same coins, flags, health, vitality, cooldown and empty
        // notice, so a check sees only its own command's effect.
        world.coins = 0;
        command_used_mark = 0;
        invulnerable_party = 0;
        show_all_on_map = 0;
        reveal_travel_map = 0;
        frame_rate_meter_on = 0;
        chars[0].health = 10;
        chars[0].vitality = 1;
        chars[0].cooldowns[3] = 150;
        chars[1].health = 50;
        notice_text[0] = 0;
        windows_reset();
        ui_mode = ui_mode_none;
        command(r.typed);
        EXPECT_TRUE(r.check()) << r.what << " ('" << r.typed << "')";
    }
    // Cleared after the loop so the party is not left invulnerable for later tests.
    invulnerable_party = 0;
}

// "wherenow" tells the cell the main character stands in, as a zone's
// description counts cells and "jump x y" takes them back.
TEST_F(BoxTest, WhereNowTellsTheCellToJumpBackTo)
{
    live(0, "Ann", 10);
    struct row {
        int32_t x, y;
        const char* said;
    };
    // Positions count 256 units per cell and the fraction is dropped: 33 * 256 + 200 is cell 33,
    // 255 still cell 0, 5 * 256 + 255 cell 5.
    for (const row& r : {row{33 * 256 + 200, 22 * 256, "Cell X = 33, Y = 22"}, row{255, 5 * 256 + 255, "Cell X = 0, Y = 5"}}) {
        map_position_init(chars[0].pos, r.x, r.y, 64, 64);
        command("wherenow");
        EXPECT_EQ(test_log::last_line(), r.said);
        // last_line(1) is the line before the last, the zone line printed ahead of the cell.
        EXPECT_EQ(test_log::last_line(1).rfind("You are in Zone 0, ", 0), 0u) << "and the zone";
    }
}

TEST_F(BoxTest, ForgivingADisloyalCompanion)
{
    // Companion 2 starts at loyalty 4, which forgiving moves to 3.
    companion_loyalty[2] = 4;
    command("forgivethrd");
    EXPECT_EQ(companion_loyalty[2], 3);
    EXPECT_TRUE(said("Jenell is now loyal to you."));
}

TEST_F(BoxTest, SlayFellsOnlyFoes)
{
    live(0, "Ann");
    // Attitude 10 marks the foe and 2 the friend here.
    live(20, "Wolf").attitude = 10;
    live(21, "Crier").attitude = 2;
    command("slay");
    EXPECT_EQ(chars[20].type, -1) << "the foe falls and its record is freed";
    EXPECT_EQ(chars[21].type, 1) << "a friend is spared";
}

// --- query window ------------------------------------------------------------

TEST_F(BoxTest, QueryWindowKeepsItsOwnReturnMode)
{
    live(0, "Ann");
    add_to_selection(0);
    // Opened from the inventory; OK must return to that mode, not to none.
    ui_mode = ui_mode_inventory;
    open_query_window(query_new_quest, 3, "");
    EXPECT_EQ(ui_mode, ui_mode_query);
    // The window works for the selected character, 0.
    EXPECT_EQ(query_char, 0);
    EXPECT_TRUE(open(27));
    handle_query_window_click(-1, mid_ok_rect.left + 1, mid_ok_rect.top + 1);
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    EXPECT_FALSE(open(27));
}

TEST_F(BoxTest, PickingALockSpendsThePicksAndCancelKeepsThem)
{
    live(0, "Ann");
    chars[0].items[20] = test_items::make(tool_item_type, 1);
    chars[0].items[21] = test_items::make(tool_item_type, 1);
    chars[0].items[22] = test_items::make(tool_item_type, 1);
    // Object 4's tool count follows its difficulty 2; the assert pins that count to 2 so the spend
    // below is known.
    zone_objects[4].type = 1;
    zone_objects[4].tool_difficulty = 2;
    const int need = get_obj_num_tools_needed(4);
    ASSERT_EQ(need, 2);
    open_query_window(query_pick_lock, 1004, "");
    // Cancel costs no tools.
    handle_query_window_click(-1, mid_cancel_rect.left + 1, mid_cancel_rect.top + 1);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(num_of_item(tool_item_type), 3);
    open_query_window(query_pick_lock, 1004, "");
    // Key 100 accepts and spends exactly the needed picks, leaving 3 - 2 = 1.
    handle_query_window_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(num_of_item(tool_item_type), 3 - need);
}

TEST_F(BoxTest, DifficultyChoiceStartsTheStoryAndOkAbandonsTheNewGame)
{
    game_mode = game_mode_title;
    ui_mode = ui_mode_char_creation;
    open_query_window(query_difficulty, 0, "");
    // Row 5 of the query rows sets difficulty 2.
    const rect hard = query_row_rects[5];
    handle_query_window_click(-1, hard.left + 1, hard.top + 1);
    EXPECT_EQ(world.difficulty, 2);
    EXPECT_FALSE(open(27));
    EXPECT_EQ(ui_mode, ui_mode_story) << "the opening pages of the new campaign";
    EXPECT_TRUE(open(37));

    // Both OK and Escape leave the new game for the title screen.
    for (int key : {100, 101}) {
        ui_mode = ui_mode_char_creation;
        game_mode = game_mode_exploring;
        open_query_window(query_difficulty, 0, "");
        handle_query_window_click(key, 0, 0);
        EXPECT_EQ(game_mode, game_mode_title) << "key " << key << " leaves the new game";
        EXPECT_FALSE(open(27));
    }
}

TEST_F(BoxTest, QuickSpellSlotTakesOnlyAnAbilityThatCanBeUsed)
{
    char_record& ann = live(0, "Ann");
    // All ability slots are emptied, then only slot 6 gets ability 5, so the list has a single
    // row.
    for (creature_ability_slot& a : ann.abilities)
        a.cr_abil_num = -1;
    ann.abilities[6].cr_abil_num = 5;
    // No linked skill and no fatigue cost, so only the cooldown decides whether the row is taken.
    ability_types[5].ab_skill_ability_linked_to = -1;
    ability_types[5].ab_fatigue_cost = 0;
    add_to_selection(0);
    open_query_window(query_quick_spell, 2, "");
    ASSERT_EQ(query_list[0], 6) << "the list holds the slots with an ability";
    ASSERT_EQ(query_list[1], -1);
    const int row = 0;
    const int slot = 6;
    // A cooldown on the slot makes the row refused.
    ann.cooldowns[slot] = 5;
    const rect icon = query_icon_rects[row];
    handle_query_window_click(-1, icon.left + 1, icon.top + 1);
    EXPECT_EQ(ui_mode, ui_mode_query) << "a refused row leaves the window open";
    EXPECT_EQ(ann.quick_spells[2], -1);
    ann.cooldowns[slot] = 0;
    handle_query_window_click(-1, icon.left + 1, icon.top + 1);
    EXPECT_EQ(ui_mode, ui_mode_none);
    // Quick spell 2 now names the ability slot, 6, not the ability number 5.
    EXPECT_EQ(ann.quick_spells[2], slot);
}

// "Use What Ability?" starts only an ability that can be used now: one still
// resting, or costing more vitality than is left, is refused with the
// reason and the window stays open.
TEST_F(BoxTest, UsingAnAbilityTakesOnlyOneThatCanBeUsedNow)
{
    char_record& ann = live(0, "Ann");
    for (creature_ability_slot& a : ann.abilities)
        a.cr_abil_num = -1;
    const int slot = 6;
    ann.abilities[slot].cr_abil_num = 5;
    ability_types[5].ab_abil_type = 10;
    ability_types[5].ab_skill_ability_linked_to = -1;
    // Fatigue cost 6: vitality 5 falls short and 6 is enough.
    ability_types[5].ab_fatigue_cost = 6;
    add_to_selection(0);
    struct Case {
        const char* what;
        int16_t cooldown, vitality;
        const char* refusal;
    };
    const Case cases[] = {
        {"resting", 2, 30, "You can't use this ability for 2 more turns."},
        {"too tired", 0, 5, "You don't have enough vitality left to use this ability."},
        {"ready", 0, 6, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ann.cooldowns[slot] = k.cooldown;
        ann.vitality = k.vitality;
        notice_text[0] = 0;
        ui_mode = ui_mode_none;
        open_query_window(query_use_ability, 0, "");
        ASSERT_EQ(query_list[0], slot);
        const rect icon = query_icon_rects[0];
        handle_query_window_click(-1, icon.left + 1, icon.top + 1);
        if (k.refusal != nullptr) {
            EXPECT_EQ(ui_mode, ui_mode_query) << "a refused row leaves the window open";
            EXPECT_STREQ(notice_text, k.refusal);
            // Escape closes the refused window so the next case opens a fresh one.
            handle_query_window_click(101, 0, 0);
        } else {
            EXPECT_EQ(ui_mode, ui_mode_target_friend) << "the ability waits for its target";
            EXPECT_EQ(abil_current_ability(), 5);
            // The chosen ability waits for a target; unlocking and resetting it keeps it from
            // reaching the next case.
            abil_locked = 0;
            abil_reset();
        }
        EXPECT_EQ(ann.vitality, k.vitality) << "nothing spent on choosing";
    }
}

} // namespace

TEST_F(BoxTest, TheNewQuestPageGoesBackToPlayAndTheNextPageFollows)
{
    live(0, "Ann");
    add_to_selection(0);
    // The first tick step opens the page for quest 12, the next step the page for quest 40.
    world.quest_status[12] = 1;
    world.quest_status[40] = 1;
    second_tick_step();
    ASSERT_TRUE(open(27));
    EXPECT_EQ(query_kind, query_new_quest);
    EXPECT_EQ(query_arg, 12);
    // A click on the page's OK closes it.
    click_in(27, mid_ok_rect);
    EXPECT_FALSE(open(27));
    EXPECT_EQ(ui_mode, ui_mode_none) << "play takes the keys again";

    second_tick_step();
    ASSERT_TRUE(open(27)) << "the second new quest gets its page";
    EXPECT_EQ(query_arg, 40);
    // Return closes the second page as OK does.
    handle_key_down(key_return);
    EXPECT_FALSE(open(27));
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(BoxTest, EveryQuestionTheGameAsksReadsRightInTheDemo)
{
    // The text libraries are freed before and after so the dialog texts come from the demo folder
    // and do not carry into later tests.
    set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
    free_all_text_libraries();
    live(0, "Ann");
    add_to_selection(0);
    interface_char = 0;
    struct question {
        int kind;
        std::function<void()> ask;
        std::vector<const char*> says;
    };
    // Builds an action that opens the game menu and clicks row n, for questions reached from the
    // menu.
    const auto menu_row = [](int row) {
        return [row] {
            open_game_menu();
            handle_game_menu_click(-1, game_menu_button_rects[row].left + 1, game_menu_button_rects[row].top + 1);
        };
    };
    // Kind 4 is asked only in combat, so its row switches the game mode before choosing quit.
    const question questions[] = {
        {1, menu_row(8), {"title"}},
        {2, [] { open_confirm_window(2); }, {"write over"}},
        {3, menu_row(9), {"save", "quit"}},
        {4, [menu_row] { game_mode = game_mode_combat; menu_row(9)(); }, {"quit"}},
        {7, [] { open_confirm_window(7); }, {"companions"}},
        {8, [] { open_confirm_window(8); }, {"leave this area"}},
        {9, [] { command("gobacktobase"); }, {"village"}},
        {10, [] { command("relearn"); }, {"relearn"}},
    };
    for (const question& q : questions) {
        windows_reset();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        q.ask();
        ASSERT_TRUE(open(24)) << "kind " << q.kind;
        EXPECT_EQ(confirm_kind, q.kind);
        char text[text_string_buffer_size];
        // The question's text is dialog string confirm_kind; each expected word must appear in it.
        get_text_string(confirm_kind, text_lib_dialogs, text);
        for (const char* words : q.says)
            EXPECT_NE(std::strstr(text, words), nullptr) << "kind " << q.kind << " asks \"" << text << "\"";
    }
    free_all_text_libraries();
    reset_data_folder();
}

TEST_F(BoxTest, EscapeOpensTheGameMenuAndEscapeClosesIt)
{
    live(0, "Ann");
    handle_key_down(key_escape);
    ASSERT_EQ(ui_mode, ui_mode_game_menu);
    ASSERT_TRUE(open(26));
    handle_key_down(key_escape);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_FALSE(open(26));
    // Closing the menu also frees its picture.
    EXPECT_EQ(game_menu_picture, nullptr);
}

TEST_F(BoxTest, TheSelectCharKeysPickTheFirstAbilityRowsAndReturnStaysOk)
{
    char_record& ann = live(0, "Ann");
    for (creature_ability_slot& a : ann.abilities)
        a.cr_abil_num = -1;
    ann.abilities[4].cr_abil_num = 5;
    ann.abilities[6].cr_abil_num = 7;
    for (int t : {5, 7}) {
        ability_types[t].ab_skill_ability_linked_to = -1;
        ability_types[t].ab_fatigue_cost = 0;
    }
    add_to_selection(0);
    // Ann's ability slots in list order: 4, then 6.
    const int16_t slots[2] = {4, 6};
    // The digit keys for characters 1 and 2 pick list rows 0 and 1 and close the window.
    for (int n : {0, 1}) {
        ann.quick_spells[2] = -1;
        open_query_window(query_quick_spell, 2, "");
        handle_key_down(key_digit_0 + 1 + n);  // Select Char 1, 2
        EXPECT_FALSE(open(27)) << "row " << n;
        EXPECT_EQ(ann.quick_spells[2], slots[n]) << "row " << n;
    }
    ann.quick_spells[2] = -1;
    open_query_window(query_quick_spell, 2, "");
    handle_key_down(key_return);
    EXPECT_FALSE(open(27));
    EXPECT_EQ(ann.quick_spells[2], -1) << "Return is OK, which chooses nothing";
}

TEST_F(BoxTest, APortraitClickMovesTheAbilityListToThatMember)
{
    char_record& ann = live(0, "Ann");
    char_record& bo = live(1, "Bo");
    for (char_record* c : {&ann, &bo})
        for (creature_ability_slot& a : c->abilities)
            a.cr_abil_num = -1;
    ann.abilities[4].cr_abil_num = 5;
    // Bo's only ability sits in slot 9, so a list rebuilt for Bo starts with 9.
    bo.abilities[9].cr_abil_num = 5;
    add_to_selection(0);
    open_query_window(query_quick_spell, 1, "");
    ASSERT_EQ(query_list[0], 4);
    click_roster_entry(1, -1, 70, 50);  // Bo's portrait, away from its boxes
    EXPECT_EQ(query_char, 1);
    EXPECT_EQ(query_list[0], 9) << "the list is Bo's";
    EXPECT_EQ(query_list[1], -1);
}
