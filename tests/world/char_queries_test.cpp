/*
 * Tests the character queries on top of RulesTest: action point deduction, the start and end of a
 * turn, abilities found through slots, and whether an ability can be used. It also covers derived
 * combat values, sight, clamping to zone bounds, and the area built-ins that heal or message
 * nearby characters. Each test places characters with live() and writes table entries directly
 * before checking results. Error paths are checked through notice_text, the text buffer passed in,
 * or the log's last line.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_reader.h"
#include "tests/support/rules_fixture.h"
#include "world/char_queries.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

class CharQueriesTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // Ability 7: linked to skill 20, costs 5 vitality.
        ability_types[7].ab_skill_ability_linked_to = 20;
        ability_types[7].ab_fatigue_cost = 5;
    }
};

TEST_F(CharQueriesTest, ActionPoints)
{
    char_record& c = live(0, "Aldric");
    c.action_points = 3000;
    // Above 1000 the rest stays: 3000 - 1500 leaves 1500.
    deduct_ap(0, 1500);
    EXPECT_EQ(c.action_points, 1500);
    // 1500 - 1000 leaves 500, which is cut to 0 while action_kind is 0.
    deduct_ap(0, 1000);
    EXPECT_EQ(c.action_points, 0) << "below 1000 with nothing running";
    c.action_points = 1500;
    c.action_kind = 2;
    deduct_ap(0, 1000);
    EXPECT_EQ(c.action_points, 500) << "kept while walking";
    deduct_ap(0, 9000);
    EXPECT_EQ(c.action_points, 0) << "never below 0";
    // Slots outside the table, -1 and 230, only have to return.
    deduct_ap(-1, 10);
    deduct_ap(230, 10);
}

TEST_F(CharQueriesTest, TurnStartWithEncumbrance)
{
    char_record& c = live(0, "Aldric");
    c.script_word_6538 = 20;
    // With 20 in script_word_6538 and no load, the turn starts at 13000.
    start_turn_action_points(0);
    EXPECT_EQ(c.action_points, 13000);

    c.script_word_6538 = 0;
    item_types[40].it_weight = 450;  // 150 over a capacity of 300: penalty 4
    c.items[1].type = 40;
    start_turn_action_points(0);
    EXPECT_EQ(c.action_points, 4000);
    EXPECT_EQ(test_log::last_line(), "You are encumbered! (You're wearing too much heavy equipment.)");

    // A heavier load lowers the points further, but never below 2000.
    item_types[40].it_weight = 900;
    start_turn_action_points(0);
    EXPECT_EQ(c.action_points, 2000) << "at least 2000 kept";
}

// A character that attacked or used an ability last round may move again
// in its new turn; its burst of speed is its new turn's to have again.
TEST_F(CharQueriesTest, TurnStartClearsWhatTheLastRoundMarked)
{
    char_record& c = live(0, "Aldric");
    c.acted_this_round = 1;
    c.burst_marker = 1;
    start_turn_action_points(0);
    EXPECT_EQ(c.acted_this_round, 0);
    EXPECT_EQ(c.burst_marker, 0);
}

TEST_F(CharQueriesTest, EndTurnTakesEveryPoint)
{
    game_mode = game_mode_combat;
    char_record& c = live(0, "Aldric");
    c.action_points = 5000;
    c.action_kind = 3;
    // Ending the turn in combat mode zeroes the points and any running action.
    end_char_turn(0);
    EXPECT_EQ(c.action_points, 0);
    EXPECT_EQ(c.action_kind, 0);
}

TEST_F(CharQueriesTest, AbilitiesInSlots)
{
    char_record& c = live(0, "Aldric");
    c.abilities[4].cr_abil_num = 7;
    item_types[41].it_ability = 9;
    c.items[13].type = 41;
    EXPECT_EQ(get_abil_in_slot(4, 0), 7);
    // Slot 31 maps to item slot 13 (31 - 30 + 12), whose type's it_ability is 9. Slot 30 reads the
    // empty item slot 12 and gives -1.
    EXPECT_EQ(get_abil_in_slot(31, 0), 9) << "slots 30..33 from the items of slots 12..15";
    EXPECT_EQ(get_abil_in_slot(30, 0), -1);
    // Slot 40 is out of range, so it gives -1 and posts a notice.
    EXPECT_EQ(get_abil_in_slot(40, 0), -1);
    EXPECT_STREQ(notice_text, "Abil slot out of range.");
}

TEST_F(CharQueriesTest, AbilityReadiness)
{
    char_record& c = live(0, "Aldric");
    c.abilities[11].cr_abil_num = 7;  // the stronger form of a pair
    c.stats[20] = 4;
    char text[128] = "";
    // SetUp links ability 7 to skill 20. Slot 11 needs level 5 there, so 4 fails and the reason is
    // written to text.
    EXPECT_FALSE(can_use_ability(0, 11, true, false, text));
    EXPECT_STREQ(text, "Your skills aren't high enough to use this ability.");
    EXPECT_EQ(ability_required_level(11), 5);
    c.stats[20] = 5;
    EXPECT_TRUE(can_use_ability(0, 11, true, false, text));

    c.cooldowns[11] = 3;
    // With the last flag true, the cooldown refusal also goes to notice_text. The call after it,
    // with both flags false and a null text, passes despite the cooldown.
    EXPECT_FALSE(can_use_ability(0, 11, true, true, text));
    EXPECT_STREQ(text, "You can't use this ability for 3 more turns.");
    EXPECT_STREQ(notice_text, "You can't use this ability for 3 more turns.");
    EXPECT_TRUE(can_use_ability(0, 11, false, false, nullptr));

    c.vitality = 4;
    // Vitality 4 is below ability 7's cost of 5.
    EXPECT_FALSE(can_use_ability(0, 11, false, false, text));
    EXPECT_STREQ(text, "You don't have enough vitality left to use this ability.");

    EXPECT_FALSE(can_use_ability(0, 40, false, true, text));
    EXPECT_STREQ(notice_text, "Ability num out of range.");
    EXPECT_FALSE(can_use_ability(0, 12, false, false, text)) << "an empty slot";

    char_record& wolf = live(20, "Wolf");
    wolf.abilities[11].cr_abil_num = 7;
    // A creature passes with skill 20 at 0.
    EXPECT_TRUE(can_use_ability(20, 11, true, false, nullptr)) << "creatures need no skill";
}

TEST_F(CharQueriesTest, CombatValues)
{
    char_record& c = live(0, "Aldric");
    c.level = 30;
    // The tier follows the level: 30 gives 4 and 13 gives 2.
    EXPECT_EQ(get_level_tier(0), 4);
    c.level = 13;
    EXPECT_EQ(get_level_tier(0), 2);
    c.level = 6;
    c.stats[1] = 4;
    c.stats[2] = 7;
    c.stats[13] = 5;
    c.stats[14] = 9;
    c.stats[28] = 4;
    c.stats[59] = 2;
    c.status[status_shielded] = 1;
    c.items[1].type = 42;
    c.items[1].enhancement = 5;
    c.items[0].type = 42;
    c.items[0].enhancement = 5;
    EXPECT_EQ(get_derived_value(0, 0), 3 + 6 + 4 + 2 + 1);
    EXPECT_EQ(get_derived_value(0, 3), 3 + 6 + 7 + 2 + 1);
    EXPECT_EQ(get_derived_value(0, 9), 3 + 6 + 2 + 1);
    EXPECT_EQ(get_parry_chance(0), 4 * 3);
    EXPECT_EQ(get_riposte_chance(0), 5 * 2);
    EXPECT_EQ(get_crit_value(0), 3 + 2 + 1);

    c.char_id = 2;  // a caster
    // The attack stat depends on char_id: mode 2 reads 7 for char_id 2 but 4 for char_id 1, and
    // mode 8 gives 0.
    EXPECT_EQ(get_attack_stat(0, 0, true), 4);
    EXPECT_EQ(get_attack_stat(0, 2, true), 7);
    c.char_id = 1;  // a fighter
    EXPECT_EQ(get_attack_stat(0, 2, true), 4);
    EXPECT_EQ(get_attack_stat(0, 8, true), 0);

    c.stats[13] = 40;
    EXPECT_EQ(get_parry_chance(0), 80) << "at most 80";
}

TEST_F(CharQueriesTest, SightAndBounds)
{
    live(0, "Aldric");
    live(20, "Wolf");
    EXPECT_TRUE(can_see_char(0, 20));
    EXPECT_FALSE(can_see_char(0, 230));
    EXPECT_EQ(test_log::last_line(), "Error: Character num out of range in can_see_char.");

    current_zone_data.layers[0].bounds = world_rect{2, 3, 40, 50};
    // Bounds are in 256-unit tiles. x below the zone is held at the first unit of tile 3, and y
    // above it at the last unit of tile 40, 41 * 256 - 1 = 10495.
    world_point p = clamp_to_zone_bounds(-100, 99999);
    EXPECT_EQ(p.x, 3 * 256);
    EXPECT_EQ(p.y, 41 * 256 - 1);
}

TEST_F(CharQueriesTest, AreaBuiltInsSkipTheCharacterOnThePoint)
{
    live(0, "Aldric", 50, 1000, 1000);
    live(1, "Mira", 50, 1200, 1000);
    live(2, "Tov", 50, 9000, 1000);
    // Around (1000, 1000), Mira at 200 units gains 10 and Tov at 8000 does not; Aldric, on the
    // point itself, is skipped.
    heal_nearby(10, 2, 1000, 1000);
    EXPECT_EQ(chars[0].health, 50) << "stands exactly on the point";
    EXPECT_EQ(chars[1].health, 60);
    EXPECT_EQ(chars[2].health, 50) << "out of reach";

    live(20, "Wolf", 50, 1100, 1000);
    add_char_to_group(6, 20);
    // Message 77 reaches the Wolf of group 6, 100 units away; Mira, outside the group, keeps -1.
    broadcast_char_message(6, 77, 2, 1000, 1000);
    EXPECT_EQ(chars[20].current_message, 77);
    EXPECT_EQ(chars[1].current_message, -1) << "not of the group";
}

} // namespace
