// Character creation (class, name and its refusals) and training (base
// statistics, specializations, skills with their prerequisites and costs,
// OK and Cancel).
#include "ui/window_manager.h"
#include "ui/char_creation.h"
#include "ui/query_window.h"
#include "ui/text_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "tests/support/world_reset.h"
#include "ui/layout_rects.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/world_state.h"

namespace {

// Centre of a window-relative rectangle, as a click gives it.
void click(rect r)
{
    // The item argument -1 leaves the handler to find the control from the point alone; integer
    // halving gives the centre, e.g. class_buttons[0] is clicked at (122, 89).
    handle_char_creation_click(-1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Four class buttons in one row, each 88 pixels square and 115 apart; index n is the class the
// click chooses.
const rect class_buttons[4] = {{78, 45, 166, 133}, {193, 45, 281, 133}, {308, 45, 396, 133}, {423, 45, 511, 133}};
// Three specialization buttons stacked in one column, each 47 pixels square; the button's index is
// the trait value stored, so index 1 stores traits[0] = 1.
const rect spec_buttons[3] = {{436, 84, 483, 131}, {436, 148, 483, 195}, {436, 211, 483, 258}};

class CharCreation : public ::testing::Test {
protected:
    // Each test starts on the title screen with the world, the creation state and the window list
    // reset, and the inventory layout built before any click.
    void SetUp() override
    {
        reset_world_for_test();
        reset_char_creation();
        windows_reset();
        init_inventory_layout();
        game_mode = game_mode_title;
    }
    // Resets creation and world again so party slots and flags edited by one test do not reach the
    // next.
    void TearDown() override
    {
        reset_char_creation();
        reset_world_for_test();
    }

    // A party member of class 0 in slot s at a level with unspent training.
    char_record& trainee(int level, int training, int s = 0)
    {
        // reset_creature clears whatever the slot held before, so the expectations below can count
        // from health 10 and four base statistics of 5.
        char_record& c = chars[s];
        reset_creature(c);
        c.type = 1;
        c.char_id = 0;
        c.party_state = party_state_in_party;
        c.level = static_cast<int16_t>(level);
        c.training_points = static_cast<int16_t>(training);
        c.health = 10;
        for (int i = 0; i < 4; ++i)
            c.stats[i] = 5;
        return c;
    }

    void type_name(const char* text)
    {
        // Backspaces until the first byte is zero, so the field's own length limit and filtering
        // still apply to what is typed next.
        while (creation.name.text[0] != 0)
            text_field_backspace(creation_name_field());
        for (const char* p = text; *p != 0; ++p)
            text_field_type_char(creation_name_field(), *p);
    }
};

TEST_F(CharCreation, NewCharacterStartsAsTheFirstClassAndClassChangesReplaceOnlyDefaultNames)
{
    chars[3].type = 12;
    // Arguments (0, 0) open a new character rather than training: every party slot is emptied and
    // slot 0 takes the first class.
    open_char_creation_window(0, 0);
    EXPECT_EQ(ui_mode, ui_mode_char_creation);
    EXPECT_EQ(chars[3].type, -1) << "every party slot is emptied";
    EXPECT_EQ(chars[0].type, 1);
    EXPECT_STREQ(creation.name.text, "Tristram");
    // rfind with position 0 only matches at the start, so this checks that help begins with the
    // given words.
    EXPECT_EQ(std::string(creation.help).rfind("Welcome to Kelmor! First, select", 0), 0u);

    click(class_buttons[2]);
    EXPECT_EQ(creation.chosen_class, 2);
    // previous_class keeps the class left behind; a click replaces the name only while it is still
    // that class's default, so a typed "Wren" survives the next change.
    EXPECT_EQ(creation.previous_class, 0);
    EXPECT_EQ(chars[0].type, 11);
    EXPECT_STREQ(creation.name.text, "Magda");

    type_name("Wren");
    click(class_buttons[3]);
    EXPECT_EQ(chars[0].type, 16);
    EXPECT_STREQ(creation.name.text, "Wren") << "a typed name stays";
}

TEST_F(CharCreation, NamesThatAreTooShortOrStartOrEndWithABlankAreRefused)
{
    struct Case {
        const char* name;
        const char* help;
    };
    const Case cases[] = {
        {"W", "Welcome to Kelmor! The name you have selected is too short. Make it longer and press the 'OK' button."},
        {" Wren", "Welcome to Kelmor! Your name can't start with a space. Fix this and press the 'OK' button."},
        {"Wren ", "Welcome to Kelmor! Your name can't end with a space. Fix this and press the 'OK' button."},
    };
    open_char_creation_window(0, 0);
    for (const Case& c : cases) {
        type_name(c.name);
        // Item 100 is the OK button as the handler reads it, and 101 is Cancel; no point is
        // needed.
        handle_char_creation_click(100, 0, 0);
        EXPECT_EQ(ui_mode, ui_mode_char_creation) << c.name;
        EXPECT_STREQ(creation.help, c.help);
    }
    type_name("Wren Ashby");
    handle_char_creation_click(100, 0, 0);
    // Only a name that passes all three refusals moves on to query kind 8.
    EXPECT_EQ(ui_mode, ui_mode_query) << "the difficulty question follows";
    EXPECT_EQ(query_kind, 8);
    EXPECT_STREQ(chars[0].name, "Wren Ashby");
}

TEST_F(CharCreation, ARenameFromTheTitleIsTheNameOkKeeps)
{
    open_char_creation_window(0, 0);
    type_name("Wren");
    // A click on the title opens the rename box, seeded with the field's current text.
    click(big_title_rect);
    ASSERT_EQ(ui_mode, ui_mode_text_entry) << "the rename box";
    EXPECT_STREQ(text_entry_record.text, "Wren") << "it starts from the name in the field";
    // Four backspaces erase "Wren"; key_a plus the letter's offset types each lower-case letter.
    for (int i = 0; i < 4; ++i)
        handle_key_down(key_backspace);
    for (const char* c = "mara"; *c != 0; ++c)
        handle_key_down(key_a + (*c - 'a'));
    handle_key_down(key_return);
    ASSERT_EQ(ui_mode, ui_mode_char_creation) << "back in the creation window";
    // The second Return acts as OK in the creation window.
    handle_key_down(key_return);
    EXPECT_EQ(ui_mode, ui_mode_query) << "the difficulty question follows";
    EXPECT_STREQ(chars[0].name, "mara");
}

TEST_F(CharCreation, TheNameTakesSixteenCharactersAndCancelLeavesNoName)
{
    open_char_creation_window(0, 0);
    // Nineteen characters are typed and the first sixteen are kept.
    type_name("ABCDEFGHIJKLMNOPQRS");
    EXPECT_STREQ(creation.name.text, "ABCDEFGHIJKLMNOP");
    world.coins = 77;
    handle_char_creation_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    // Cancel closes the window and leaves world.coins untouched.
    EXPECT_EQ(world.coins, 77) << "a cancelled creation resets no world";
}

TEST_F(CharCreation, SpecializationsAreOwedAtLevelsFiveFifteenAndTwentyFive)
{
    struct Case {
        int level;
        int chosen;
        int owed;
    };
    // Owed specializations are the thresholds reached (5, 15, 25) minus traits already chosen,
    // e.g. level 25 with 2 chosen owes 3 - 2 = 1, and level 14 with 1 chosen owes 1 - 1 = 0.
    const Case cases[] = {{4, 0, 0}, {5, 0, 1}, {14, 1, 0}, {15, 1, 1}, {15, 0, 2}, {25, 0, 3}, {25, 2, 1}};
    for (const Case& c : cases) {
        char_record& r = trainee(c.level, 1);
        for (int t = 0; t < c.chosen; ++t)
            r.traits[t] = 0;
        open_char_creation_window(1, 0);
        EXPECT_EQ(creation.specs_owed, c.owed) << "level " << c.level << " with " << c.chosen;
        // Cancel closes the window so each case reopens it fresh.
        handle_char_creation_click(101, 0, 0);
    }
}

TEST_F(CharCreation, TrainingGoesFromStatisticsThroughTheSpecializationToSkills)
{
    char_record& c = trainee(5, 1);
    open_char_creation_window(1, 0);
    // Opening the window moves the training point out of training_points into one statistic point
    // and two skill points.
    EXPECT_EQ(creation.stat_points, 1);
    EXPECT_EQ(creation.skill_points, 2);
    EXPECT_EQ(c.training_points, 0);

    click(creation_stat_rects[0].plus);
    EXPECT_EQ(c.stats[0], 6);
    EXPECT_EQ(creation.stat_points, 0);
    // With the statistic point spent and a specialization owed, the window moves to stage 1; only
    // after a specialization is picked does it reach stage 2, the skills.
    EXPECT_EQ(creation.stage, 1) << "a specialization is owed";
    click(creation_stat_rects[1].plus);
    EXPECT_EQ(c.stats[1], 5) << "no points left";

    click(spec_buttons[1]);
    EXPECT_EQ(c.traits[0], 1);
    EXPECT_EQ(creation.stage, 2);

    // Cell 2 of class 0 maps to statistic index 10, which holds that skill's level.
    const int stat = skill_cell_stat(0, 2);
    EXPECT_EQ(stat, 10);
    click(creation_skill_rects[2]);
    EXPECT_EQ(c.stats[stat], 1);
    EXPECT_EQ(creation.skill_points, 0) << "a first level costs two";
    EXPECT_STREQ(creation.help, "You spend two skill points to train this skill for the first time. You have trained "
                                "this character. Press the 'OK' button to save the changes.");
    handle_char_creation_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    // With every point spent, creation_word is left at 0.
    EXPECT_EQ(c.creation_word, 0);
}

TEST_F(CharCreation, SkillsRiseAfterTheirPrerequisitesAndLowerBeforeThem)
{
    // Two training points give two statistic points; spending both reaches the skills with four
    // skill points.
    char_record& c = trainee(3, 2);
    open_char_creation_window(1, 0);
    click(creation_stat_rects[3].plus);
    click(creation_stat_rects[3].plus);
    ASSERT_EQ(creation.stage, 2);
    ASSERT_EQ(creation.skill_points, 4);

    // Cell 5 needs cells 2 and 3 above it.
    click(creation_skill_rects[5]);
    EXPECT_STREQ(creation.help, "You can't train in this skill until you increase the skills that lead up to it.");
    click(creation_skill_rects[2]);
    // Each first level costs two, so cells 2 and 3 use all four points.
    click(creation_skill_rects[3]);
    EXPECT_EQ(creation.skill_points, 0);
    click(creation_skill_rects[3]);
    EXPECT_EQ(c.stats[skill_cell_stat(0, 3)], 1) << "clicks raise nothing without points";

    // Lowering gives a first level back as two points.
    click(creation_skill_button_rects[3]);
    EXPECT_EQ(c.stats[skill_cell_stat(0, 3)], 0);
    EXPECT_EQ(creation.skill_points, 2);
    click(creation_skill_rects[3]);
    // Points are set directly so cell 5 can be raised once 3 is back up.
    creation.skill_points = 2;
    click(creation_skill_rects[5]);
    EXPECT_EQ(c.stats[skill_cell_stat(0, 5)], 1) << "equal to both prerequisites' level is allowed";
    // Cell 2 cannot drop below cell 5, which now depends on it at level 1.
    EXPECT_FALSE(can_lower_skill(2, skill_cell_stat(0, 2)));
    EXPECT_STREQ(creation.help, "You can't lower this skill until you lower one of the skills just above it.");
    EXPECT_FALSE(can_raise_skill(5, skill_cell_stat(0, 5), true)) << "not beyond its prerequisites";
}

TEST_F(CharCreation, SkillRefusalsComeInTheirOrder)
{
    // No training points, so every case below supplies its own points.
    char_record& c = trainee(3, 0);
    open_char_creation_window(1, 0);
    struct Case {
        int cell;
        int value;
        int points;
        const char* help;
    };
    // The cases show the checks in order: the maximum first (4 for cell 0, 8 for cell 2), then no
    // points left, then fewer than two for a first level.
    const Case cases[] = {
        {0, 4, 5, "The maximum value for this skill is 4."},
        {2, 8, 5, "The maximum value for this skill is 8."},
        {2, 1, 0, "You don't have any skill points left."},
        {2, 0, 1, "You need two points to buy the first level of a skill."},
    };
    for (const Case& k : cases) {
        c.stats[skill_cell_stat(0, k.cell)] = static_cast<int16_t>(k.value);
        creation.skill_points = static_cast<int16_t>(k.points);
        EXPECT_FALSE(can_raise_skill(k.cell, skill_cell_stat(0, k.cell), true)) << k.help;
        EXPECT_STREQ(creation.help, k.help);
        // Resets the skill so the next case starts from zero.
        c.stats[skill_cell_stat(0, k.cell)] = 0;
    }
}

TEST_F(CharCreation, OkWaitsForEveryPointButOneAndCancelPutsEverythingBack)
{
    char_record& c = trainee(3, 1);
    c.creation_word = 1;
    open_char_creation_window(1, 0);
    // With creation_word 1 the window opens with three skill points instead of two.
    EXPECT_EQ(creation.skill_points, 3);
    // OK is refused while more than one point is unspent.
    handle_char_creation_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_char_creation);
    EXPECT_STREQ(creation.help, "You haven't finished training this character yet. Press the Cancel button if you "
                                "want to do training later.");
    click(creation_stat_rects[2].plus);
    click(creation_skill_rects[2]);
    // Cell 2's first level costs two of the three, leaving exactly one, which OK accepts and
    // leaves in creation_word.
    EXPECT_EQ(creation.skill_points, 1);
    handle_char_creation_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(c.creation_word, 1) << "the last point is banked";

    c.training_points = 1;
    open_char_creation_window(1, 0);
    click(creation_stat_rects[2].plus);
    // Minus refunds the point, so it can go to statistic 0 instead.
    click(creation_stat_rects[2].minus);
    click(creation_stat_rects[0].plus);
    EXPECT_EQ(c.stats[0], 6);
    EXPECT_EQ(c.stats[2], 6);
    // Cancel restores statistics, training points and creation_word to their values before
    // opening.
    handle_char_creation_click(101, 0, 0);
    EXPECT_EQ(c.stats[0], 5);
    EXPECT_EQ(c.training_points, 1);
    EXPECT_EQ(c.creation_word, 1);
}

TEST_F(CharCreation, TrainingMarksTheTrainingFlagsDone)
{
    trainee(3, 0, 1);
    chars[1].char_id = 5;
    // Flag 21 already holds 1, and OK still leaves flags 20 to 27 all at 2.
    set_flag(102, 21, 1);
    open_char_creation_window(1, 1);
    handle_char_creation_click(100, 0, 0);
    for (int i = 20; i <= 27; ++i)
        EXPECT_EQ(get_sdf(102, i), 2) << i;
}

TEST_F(CharCreation, PartyOrderMovesPastTheNearestPresentMember)
{
    trainee(3, 0, 0);
    trainee(3, 0, 2);
    std::snprintf(chars[2].name, sizeof chars[2].name, "Second");
    // Mode 3 on slot 2; slot 1 is empty, so the move skips over it.
    open_char_creation_window(3, 2);
    // This arrow moves the shown member past the empty slot 1 into slot 0.
    click(rect{501, 222, 521, 252});
    EXPECT_STREQ(chars[0].name, "Second");
    EXPECT_EQ(creation.character, 0) << "the screen follows the character";
    handle_char_creation_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none) << "Escape closes the statistics as OK";
}

TEST(ExperienceTable, NextLevelNeeds)
{
    // Experience needed at each level; level 30 returns -1.
    const int cases[][2] = {{1, 1300}, {3, 3900}, {4, 5300}, {8, 10900}, {9, 12400}, {14, 20000}, {29, 45700}, {30, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(experience_for_next_level(c[0]), c[1]) << c[0];
}

} // namespace
