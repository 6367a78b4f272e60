// The description lines of an item in the mouseover box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/live_char.h"
#include "tests/support/test_items.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/definitions.h"
#include "world/item_description.h"
#include "world/message_log.h"

namespace {

using test_items::make;

class ItemDescription : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        test_chars::place_live_char(0).char_id = 0;
    }

    // Copies only the first count lines, so whole line lists can be compared. Viewer 0 is the
    // character placed live in SetUp.
    static std::vector<std::string> lines_of(item_instance item, int viewer = 0)
    {
        item_description d;
        item_description_lines(item, viewer, d);
        return std::vector<std::string>(d.lines, d.lines + d.count);
    }
};

TEST_F(ItemDescription, AWeaponWithEveryKindOfLine)
{
    // Weight 45 prints as 4.5 lbs and 30 prints as 3 lbs, so weights are tenths shown without a
    // trailing .0. Lines come out in a fixed order: value, requirements, class, armour, stat lines
    // in slot order, ability, enhancement. The ability name is printed as given, %s included.
    item_type& t = item_types[80];
    t.it_value = 35;
    t.it_weight = 45;
    t.it_protection = 2;
    t.it_ability = 0;
    t.it_min_str = 3;
    t.it_shaman = 2;
    t.it_stats_to_affect[0] = 215;
    t.it_stats_addition[0] = 5;
    t.it_stats_to_affect[1] = 201;
    t.it_stats_addition[1] = -1;
    t.it_stats_to_affect[2] = 150; // no line for this code
    kelmor::copy_string(ability_types[0].ab_name, "Melee %s Attack");
    ability_types[0].ab_abil_type = 0;
    EXPECT_EQ(lines_of(make(80, 0, 0, 2)), (std::vector<std::string>{
                                             "Value: 35. Weight: 4.5 lbs.",
                                             "Requires 3 Strength.",
                                             "Only a Shaman can use this.",
                                             "Armor: +2%",
                                             "+5% to melee damage.",
                                             "-1 to action points.",
                                             "Basic Attack: Melee %s Attack",
                                             "Enhancement: +2% melee damage.",
                                         }));
}

TEST_F(ItemDescription, AmountsChargesAndArmourEnhancements)
{
    item_type& t = item_types[46];
    t.it_value = 1;
    t.it_weight = 10;
    // The two leading spaces keep the positions of the value and weight that are left out for
    // value 1.
    EXPECT_EQ(lines_of(make(46, 20)), (std::vector<std::string>{"  Amount: 20."}))
        << "value and weight are left out, their places kept";
    t.it_value = 100;
    t.it_ability = 3;
    t.it_weight = 30;
    // Ability type 3 labels its line Ability, where type 0 gave Basic Attack.
    ability_types[3].ab_abil_type = 3;
    kelmor::copy_string(ability_types[3].ab_name, "Firebolt");
    EXPECT_EQ(lines_of(make(46, 2, 0, 10)), (std::vector<std::string>{
                                              "Value: 100. Weight: 3 lbs. Charges: 2.",
                                              "Ability: Firebolt",
                                              "Enhancement: +4% resistance to all hostile magic.",
                                          }));
}

TEST_F(ItemDescription, FlavourAndSkillBonuses)
{
    script_test::scratch_folder folder;
    // The skill lines read their names from this library file. Code 231 maps to entry 2 and code
    // 230 to entry 1.
    folder.write("textskills.txt", "begintextlibrary;\n1 = \"Strength\";\n2 = \"Dexterity %s\";\n");
    item_type& t = item_types[438];
    t.it_stats_to_affect[0] = 231;
    t.it_stats_addition[0] = 2;
    t.it_stats_to_affect[1] = 230;
    t.it_stats_addition[1] = -3;
    EXPECT_EQ(lines_of(make(438)), (std::vector<std::string>{"Very lucky, except maybe for the horse.",
                                                             "+2 to Dexterity %s.", "-3 to Strength."}))
        << "skill names from the skills library, by code - 230 + 1";
}

TEST_F(ItemDescription, AThirtySecondLineIsRefusedWithANotice)
{
    item_description d;
    // Adds one line more than the cap. The extra line is dropped and the notice is set.
    for (int i = 0; i < item_description_max_lines + 1; ++i)
        add_item_description_line(d, "line");
    EXPECT_EQ(d.count, item_description_max_lines);
    EXPECT_STREQ(notice_text, "Too many lines in mouseover text.");
    // At the cap, even an empty line leaves count unchanged.
    add_item_description_line(d, "");
    EXPECT_EQ(d.count, item_description_max_lines);
}

TEST_F(ItemDescription, AnEmptyItemHasNoLines)
{
    // Type -1 and type 700 both produce no lines at all.
    EXPECT_TRUE(lines_of(make(-1)).empty());
    EXPECT_TRUE(lines_of(make(700)).empty());
}

} // namespace
