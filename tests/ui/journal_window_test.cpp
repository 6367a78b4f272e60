// The journal window over the demo's text libraries: its pages list what the
// world holds (notes, special items, current quests, the codex) and the
// instructions, and its clicks select, turn pages, delete notes and close.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/demo_world.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/window_manager.h"
#include "world/journal_notes.h"
#include "world/world_state.h"

namespace {

// Before each test the windows are cleared and the layout filled, so journal_row_rects hold
// positions. Each test starts in exploring with no UI mode, because the journal opens only from
// plain play.
class Journal : public demo_world::fixture {
protected:
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        windows_reset();
        init_inventory_layout();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }
    void TearDown() override
    {
        windows_reset();
        demo_world::fixture::TearDown();
    }
    // Only the title and first paragraph are given. Aggregate initialisation leaves the remaining
    // entries null.
    static void note(const char* title, const char* text)
    {
        const char* texts[journal_note_texts] = {title, text};
        journal_add_note(texts);
    }
    // Clicks 5 pixels inside row k. Key -1 tells handle_journal_click to use the point.
    static void click_line(int k)
    {
        const rect& r = journal_row_rects[k];
        handle_journal_click(-1, r.left + 5, r.top + 5);
    }
};

} // namespace

TEST_F(Journal, SpecialItemsAndQuestsComeFromTheWorld)
{
    world.special_items[1] = 2;
    world.special_items[3] = 1;
    world.quest_status[1] = 1;
    world.quest_status[2] = 3;  // finished
    open_journal_window(journal_page_special_items, 0);
    ASSERT_EQ(ui_mode, ui_mode_journal);
    // A new world already holds special item 0, so the two given here make three.
    ASSERT_EQ(journal_special_count, 3) << "item 0 of a new world and the two given";
    EXPECT_STREQ(journal_lines[0], "The Elder's Call");
    EXPECT_STREQ(journal_lines[1], "Bundle of Iron Bars (2)");
    EXPECT_STREQ(journal_lines[2], "Signet of Brackenford");
    EXPECT_STREQ(journal_lines[3], "");
    EXPECT_STREQ(journal_texts[0], "The Elder's Call") << "entry 0 is selected on opening";

    handle_journal_click(-1, 480, 40);  // the raised part of the quests tab
    ASSERT_EQ(journal_page, journal_page_quests);
    ASSERT_EQ(journal_quest_count, 2);
    EXPECT_STREQ(journal_lines[0], "Wolves by the Lake");
    EXPECT_STREQ(journal_lines[1], "Iron for the Forge");
    click_line(1);
    EXPECT_EQ(journal_selected, 1);
    EXPECT_STREQ(journal_texts[0], "Iron for the Forge");
    EXPECT_NE(std::string(journal_texts[1]).find("Mira the Smith"), std::string::npos);

    // A click on an empty line selects nothing.
    click_line(5);
    EXPECT_EQ(journal_selected, 1);
}

TEST_F(Journal, DeletingANoteLeavesTheOthersInPlace)
{
    note("First", "One.");
    note("Second", "Two.");
    note("Third", "Three.");
    open_journal_window(journal_page_notes, 0);
    // The notes list bar spans the maximum number of notes, not the current count, so note rows
    // keep fixed positions.
    EXPECT_EQ(journal_list_bar.total, journal_note_max);
    click_line(1);
    EXPECT_STREQ(journal_texts[0], "Second");
    EXPECT_STREQ(journal_texts[1], "Two.");
    handle_journal_click(-1, 280, 530);  // Delete
    EXPECT_EQ(journal_note_count(), 2);
    EXPECT_STREQ(journal_lines[0], "First");
    // Deleting clears only the selected line. Third stays on row 2, and the text panel empties.
    EXPECT_STREQ(journal_lines[1], "") << "the deleted note's line stays empty";
    EXPECT_STREQ(journal_lines[2], "Third");
    EXPECT_STREQ(journal_texts[0], "");
    // The selected line is now empty, so a second Delete removes nothing.
    handle_journal_click(-1, 280, 530);  // nothing left to delete there
    EXPECT_EQ(journal_note_count(), 2);
    // Key 101 closes the journal.
    handle_journal_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(Journal, InstructionsOpenOverAnythingAndTakeNoTabClicks)
{
    ui_mode = ui_mode_talking;  // a conversation
    // 18 is passed as the mode to return to. The notes page is refused during the conversation,
    // but the instructions page opens and takes no tab clicks.
    open_journal_window(journal_page_notes, 18);
    EXPECT_EQ(ui_mode, ui_mode_talking) << "the journal itself waits for plain play";
    open_journal_window(journal_page_instructions, 18);
    ASSERT_EQ(ui_mode, ui_mode_journal);
    EXPECT_EQ(journal_list_bar.total, 31);
    EXPECT_STREQ(journal_lines[0], "Moving About");
    EXPECT_STREQ(journal_lines[1], "Fighting");
    EXPECT_STREQ(journal_texts[0], "Moving About");
    EXPECT_STREQ(journal_texts[1], "Click on the ground to walk there. The selected characters walk together.");
    handle_journal_click(-1, 100, 50);  // where the journal tab would be
    EXPECT_EQ(journal_page, journal_page_instructions);
    handle_journal_click(-1, journal_close_rect.left + 3, journal_close_rect.top + 3);
    EXPECT_EQ(ui_mode, ui_mode_talking) << "back to the conversation";
}

TEST_F(Journal, ANoteShowsAllTenOfItsParagraphs)
{
    // journal_note_texts entries are the title plus nine paragraphs, and all of them must reach
    // journal_texts unchanged.
    const char* texts[journal_note_texts] = {"Long", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    journal_add_note(texts);
    open_journal_window(journal_page_notes, 0);
    click_line(0);
    for (int k = 0; k < journal_note_texts; ++k)
        EXPECT_STREQ(journal_texts[k], texts[k]) << "paragraph " << k;
}
