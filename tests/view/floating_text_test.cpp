// Floating texts and numbers over characters, effects made on things, and
// the one-second job that shows a newly given quest.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "ui/query_window.h"
#include "view/effects.h"
#include "view/floating_text.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

// Each test starts from a reset world with one live character in slot 0, whose world area is the
// 128-unit square from (1024, 1024), and with special effect type 3 stepping every 100 ms. The
// world is reset again afterwards, so tables filled here do not leak into later tests.
class FloatingText : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        test_chars::place_live_char(0, 1, 1024, 1024).pos.world_area = world_rect{1024, 1024, 1152, 1152};
        sfx_types[3].sfx_ms_per_step = 100;
    }
    void TearDown() override { reset_world_for_test(); }

    // Counts the effect records in use. A freed record has kind -1, so any kind of 0 or more is
    // live.
    static int live_records()
    {
        int n = 0;
        for (const sfx_record& r : sfx_records)
            n += r.kind >= 0;
        return n;
    }
};

TEST_F(FloatingText, TextsOfFortyCharactersOrMoreAreRefusedWithANotice)
{
    float_text(0, std::string(39, 'a').c_str());
    EXPECT_EQ(sfx_records[0].kind, sfx_bubble_plain);
    EXPECT_EQ(std::string(notice_text), "");
    float_text(0, std::string(40, 'b').c_str());
    EXPECT_EQ(live_records(), 1);
    EXPECT_EQ(std::string(notice_text), "Floating text too long.");
    notice_text[0] = '\0';
    // With no number (-1), the two pieces are joined as they are: 30 + 10 = 40 characters, so this
    // is refused like the 40-character text above.
    float_text_num(-1, 0, 0, std::string(30, 'c').c_str(), std::string(10, 'd').c_str());
    EXPECT_EQ(live_records(), 1);
    EXPECT_EQ(std::string(notice_text), "Floating text too long.");
}

TEST_F(FloatingText, NumbersAndTextsAreFormattedIntoColouredBubbles)
{
    float_number(0, -12);
    // The kind follows the colour argument: 3 here gives 1004 and 1 below gives 1002, while a
    // plain number bubble is 1001. The number 5 is written straight after the first piece.
    float_text_num(5, 3, 0, "XP +", "");
    float_text_num(-1, 1, 0, "Ogre", " resisted.");
    // Slot 3 holds no live character, so this makes nothing.
    float_text(3, "nobody there");
    EXPECT_STREQ(sfx_records[0].text, "-12");
    EXPECT_EQ(sfx_records[0].kind, 1001);
    EXPECT_STREQ(sfx_records[1].text, "XP +5");
    EXPECT_EQ(sfx_records[1].kind, 1004);
    EXPECT_EQ(sfx_records[1].step, 7);
    EXPECT_STREQ(sfx_records[2].text, "Ogre resisted.");
    EXPECT_EQ(sfx_records[2].kind, 1002);
    EXPECT_EQ(live_records(), 3) << "no bubble over an empty slot";
}

TEST_F(FloatingText, ClearingBubblesFreesOnlyTheOwnersPlainOnes)
{
    test_chars::place_live_char(1, 1, 2048, 2048);
    float_text(0, "Hi");
    float_number(0, 3);
    float_text(1, "There");
    // Only slot 0's plain text is freed. Its number bubble and slot 1's text stay.
    clear_bubble_texts(0);
    EXPECT_EQ(sfx_records[0].kind, -1);
    EXPECT_EQ(sfx_records[1].kind, 1001);
    EXPECT_EQ(sfx_records[2].kind, sfx_bubble_plain);
}

TEST_F(FloatingText, EffectsOnThingsAndAtPoints)
{
    make_sfx_on(0, 256, 1, 0);
    EXPECT_EQ(live_records(), 0);
    bool logged = false;
    for (int i = 0; i < log_line_count; ++i)
        logged = logged || std::string(log_lines[i]).rfind("Error: Tried to make sfx out of range.", 0) == 0;
    EXPECT_TRUE(logged);
    make_sfx_on(0, 3, 4, 0);
    EXPECT_EQ(live_records(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sfx_records[i].owner, 0);
        // 1024 + 64 - 32 = 1056, and each of the four records lies within 64 units of it.
        EXPECT_LE(std::abs(sfx_records[i].pos.x - (1024 + 64 - 32)), 64) << "near the thing's centre";
    }
    create_sfx_at(3, 500, 600);
    EXPECT_EQ(sfx_records[4].owner, -1);
    EXPECT_EQ(sfx_records[4].pos.x, 500);
    release_sfx_owner(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sfx_records[i].owner, -1);
    // Slots 0 to 4 are already taken, so this fills every record. The two calls after it meet a
    // full table.
    for (int i = 5; i < sfx_record_count; ++i)
        create_sfx_at(3, 0, 0);
    create_sfx_at(3, 1, 1);
    make_sfx_on(0, 3, 1, 0);
    EXPECT_EQ(live_records(), sfx_record_count) << "a full table silently makes nothing";
}

TEST_F(FloatingText, ANewQuestOpensItsPageOnceNoScreenIsUp)
{
    world.quest_status[12] = 1;
    world.quest_status[40] = 1;
    ui_mode = ui_mode_inventory;
    // Quest status 1 is a quest newly given. While the inventory screen is up, the job leaves it
    // waiting.
    update_marks_and_quest_popup();
    EXPECT_EQ(world.quest_status[12], 1) << "a screen is up";
    ui_mode = ui_mode_none;
    // One quest per call: 12 is opened in a query window and set to 2, and 40 waits until a later
    // call finds no screen up.
    update_marks_and_quest_popup();
    EXPECT_EQ(world.quest_status[12], 2);
    EXPECT_EQ(world.quest_status[40], 1) << "the other waits for the next second";
    EXPECT_EQ(ui_mode, ui_mode_query);
    ui_mode = ui_mode_none;
    update_marks_and_quest_popup();
    EXPECT_EQ(world.quest_status[40], 2);
}

TEST_F(FloatingText, TheOneSecondJobRefreshesStatusMarks)
{
    world.current_layer = 0;
    // A regenerating status should yield exactly one mark of kind 2002 on the character.
    chars[0].status[status_regenerating] = 2;
    update_marks_and_quest_popup();
    int marks = 0;
    for (const creature_mark& m : chars[0].marks)
        marks += m.kind == 2002;
    EXPECT_EQ(marks, 1);
}

} // namespace
