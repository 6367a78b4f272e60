// A modal screen that finds the window table full does not open, and leaves
// the modes it would have changed as they were (a mode without its window
// would take every key and click with nothing on screen to close it).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/char_creation.h"
#include "ui/journal_window.h"
#include "ui/medals_window.h"
#include "ui/party_choice.h"
#include "ui/query_window.h"
#include "ui/save_load_window.h"
#include "ui/settings_window.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"

namespace {

using test_ui::UiTest;

class ModalOpenTest : public UiTest {
protected:
    void fill_window_table()
    {
        for (int s = first_modal_slot; s < window_slot_count; ++s)
            open_window(900 + s, 10, 10);
    }
    void set_modes()
    {
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        saved_ui_mode = 77;
        query_saved_mode = 77;
        medals_saved_mode = 77;
    }
};

TEST_F(ModalOpenTest, AScreenWithNoFreeWindowSlotLeavesTheModesAsTheyWere)
{
    const std::vector<std::pair<std::string, std::function<void()>>> screens = {
        {"inventory", [] { open_inventory(0, 0, 0, 0, 0, 0); }},
        // Character creation resets the party: after the inventory.
        {"character creation", [] { open_char_creation_window(0, 0); }},
        {"journal", [] { open_journal_window(0, 0); }},
        {"medals", [] { open_medals_window(); }},
        {"party choice", [] { open_party_pick_window(1, -1); }},
        {"query", [] { open_query_window(query_difficulty, 0, ""); }},
        {"load", [] { open_save_load_window(0, 1); }},
        {"settings", [] { open_settings_window(0); }},
        {"story", [] { open_story_window(10, 171); }},
        {"text entry", [] { open_text_entry(0, 0, text_entry_placeholder); }},
        {"travel map", [] { open_travel_map(); }},
        {"yes/no box", [] { open_confirm_window(1); }},
        {"game menu", [] { open_game_menu(); }},
    };
    for (const auto& [name, open] : screens) {
        SCOPED_TRACE(name);
        // With room, the screen opens and changes a mode: the case reaches
        // the opening.
        windows_reset();
        set_modes();
        open();
        EXPECT_TRUE(ui_mode != ui_mode_none || game_mode != game_mode_exploring) << "opens with room";

        windows_reset();
        fill_window_table();
        set_modes();
        open();
        EXPECT_EQ(ui_mode, ui_mode_none);
        EXPECT_EQ(game_mode, game_mode_exploring);
        EXPECT_EQ(saved_ui_mode, 77);
        EXPECT_EQ(query_saved_mode, 77);
        EXPECT_EQ(medals_saved_mode, 77);
    }
    windows_reset();
    ui_mode = ui_mode_none;
}

// The page of a new quest that cannot open is not lost: the quest stays
// new, and its page opens the next second there is room.
TEST_F(ModalOpenTest, ANewQuestWhosePageCannotOpenIsAnnouncedLater)
{
    world.quest_status[12] = 1;
    windows_reset();
    fill_window_table();
    set_modes();
    update_marks_and_quest_popup();
    EXPECT_EQ(world.quest_status[12], 1) << "still new";
    EXPECT_EQ(ui_mode, ui_mode_none);

    windows_reset();
    set_modes();
    update_marks_and_quest_popup();
    EXPECT_EQ(world.quest_status[12], 2);
    EXPECT_EQ(ui_mode, ui_mode_query);
    EXPECT_EQ(query_kind, 7);
    EXPECT_EQ(query_arg, 12);
    close_query_window();
    EXPECT_EQ(ui_mode, ui_mode_none) << "back to plain play";
    windows_reset();
}

} // namespace
