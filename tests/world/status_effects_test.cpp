/*
 * Exercises the status rules: `set_char_status` with its range checks, opposite statuses
 * cancelling each other, resistances, invulnerability and the announced turn counts. The tests
 * also cover cures, status damage, `get_stat` and the per-turn upkeep done by
 * `process_creature_turn_statuses`. The fixture writes a text library naming five statuses, whose
 * names the log lines and floated texts below quote, and installs a recorder of the texts shown on
 * screen. TearDown frees every text library, so each test loads the library freshly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/text_library.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/rules_fixture.h"
#include "tests/support/scripted_world.h"
#include "world/damage.h"
#include "world/game_modes.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"

namespace {

class StatusTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        folder.write("textstatus.txt", "begintextlibrary;\n0 = \"Poisoned\";\n9 = \"Blessed\";\n12 = \"Cursed\";\n"
                                       "33 = \"Terrified\";\n42 = \"Dazed\";\n");
        shown.install();
    }
    void TearDown() override { free_all_text_libraries(); }

    script_test::scratch_folder folder;
    test_presentation::recorder shown;
};

TEST_F(StatusTest, StatusIndicesAreCheckedAtBothEnds)
{
    live(0, "Aldric");
    // -1, 30 and 300 are all rejected: each one sets the range notice, changes nothing, and reads
    // back as 0.
    for (int s : {-1, 30, 300}) {
        notice_text[0] = 0;
        set_char_status(0, s, 5, true, false);
        EXPECT_STREQ(notice_text, "Error: Status type out of range.");
        EXPECT_EQ(get_status(0, s), 0);
    }
    EXPECT_EQ(status_resisted_by(30), -1);
    EXPECT_EQ(status_opposed_by(-1), -1);
}

// Opposites come in pairs (each absorbs the other), and a status is never
// its own opposite.
TEST_F(StatusTest, OppositeStatusesArePairs)
{
    int pairs = 0;
    for (int s = 0; s < char_status_count; ++s) {
        const int o = status_opposed_by(s);
        if (o < 0)
            continue;
        ++pairs;
        EXPECT_NE(o, s);
        EXPECT_EQ(status_opposed_by(o), s) << "status " << s;
    }
    // Eight statuses have an opposite, which makes four pairs that each point at the other.
    EXPECT_EQ(pairs, 8);
    EXPECT_EQ(status_opposed_by(status_blessed), status_cursed);
    EXPECT_EQ(status_opposed_by(status_hasted), status_sluggish);
}

TEST_F(StatusTest, InflictingAnnouncesTheTurns)
{
    char_record& c = live(0, "Aldric");
    set_char_status(0, status_blessed, 1, true, false);
    EXPECT_EQ(c.status[status_blessed], 1);
    // A single turn is announced as "1 turn." and more than one as "N turns.".
    EXPECT_EQ(test_log::last_line(), "Aldric gets status: Blessed. (1 turn.)");
    set_char_status(0, status_blessed, 4, true, false);
    EXPECT_EQ(test_log::last_line(), "Aldric gets status: Blessed. (4 turns.)");
    set_char_status(0, status_blessed, 2, true, false);
    // A new dose replaces a shorter one but never a longer one: after 1 and then 4, a dose of 2
    // leaves 4, not a sum.
    EXPECT_EQ(c.status[status_blessed], 4) << "a weaker dose never shortens it";
    EXPECT_TRUE(shown.floated("Blessed"));
}

TEST_F(StatusTest, AStrongerOppositeIsOnlyWeakened)
{
    char_record& c = live(0, "Aldric");
    c.status[status_cursed] = 10;  // cursed
    set_char_status(0, status_blessed, 4, true, false);
    // A dose is spent against its opposite first. Curse 10 against blessing 4 leaves curse 6 and
    // no blessing.
    EXPECT_EQ(c.status[status_cursed], 6);
    EXPECT_EQ(c.status[status_blessed], 0);
    EXPECT_EQ(test_log::last_line(), "Aldric unaffected by Blessed.");

    set_char_status(0, status_blessed, 9, true, false);
    EXPECT_EQ(c.status[status_cursed], 0);
    // Blessing 9 against curse 6 uses up the curse and keeps the 3 turns left over.
    EXPECT_EQ(c.status[status_blessed], 3) << "what is left over after the opposite is used up";
}

TEST_F(StatusTest, NegativeAmountsAreSilentAndStopAtZero)
{
    char_record& c = live(0, "Aldric");
    c.status[status_poisoned] = 3;
    // A negative amount lowers the status but clamps it at 0, and neither logs nor floats any
    // text.
    set_char_status(0, status_poisoned, -10, true, false);
    EXPECT_EQ(c.status[status_poisoned], 0);
    set_char_status(0, status_poisoned, -1, true, false);
    EXPECT_EQ(c.status[status_poisoned], 0);
    EXPECT_TRUE(test_log::lines().empty());
    EXPECT_TRUE(shown->texts.empty());
}

TEST_F(StatusTest, ResistancesCutOrRefuseAStatus)
{
    char_record& c = live(0, "Aldric");
    c.resistances[4] = 100;  // poison immune: the roll keeps no turns
    set_char_status(0, status_poisoned, 5, true, false);
    EXPECT_EQ(c.status[status_poisoned], 0);
    EXPECT_EQ(test_log::last_line(), "Aldric unaffected by Poisoned.");
    // The last argument ignores resistance, so the full 5 turns land despite immunity.
    set_char_status(0, status_poisoned, 5, true, true);
    EXPECT_EQ(c.status[status_poisoned], 5) << "ignoring resistance";

    c.resistances[7] = 100;  // mind effects: resisted whole
    // With this resistance the status is refused whole: the log says "resists" and the floated
    // text says "resisted." in place of "unaffected".
    set_char_status(0, status_fear, 5, true, false);
    EXPECT_EQ(c.status[status_fear], 0);
    EXPECT_EQ(test_log::last_line(), "Aldric resists Terrified.");
    EXPECT_TRUE(shown.floated("Terrified resisted."));
}

TEST_F(StatusTest, InvulnerablePartyIgnoresResistibleStatuses)
{
    char_record& c = live(0, "Aldric");
    invulnerable_party = 1;
    // With the party invulnerable, the fourth argument false lets poison be refused while
    // blessing, which has no resistance, still lands.
    set_char_status(0, status_poisoned, 5, false, false);
    set_char_status(0, status_blessed, 5, false, false);
    EXPECT_EQ(c.status[status_poisoned], 0);
    EXPECT_EQ(c.status[status_blessed], 5) << "blessing has no resistance type";
}

TEST_F(StatusTest, DazeCostsTheTurnAndFearDropsTheTarget)
{
    char_record& c = live(0, "Aldric");
    c.action_points = 8000;
    c.target = 20;
    c.selection_target = 21;
    // Setting only dazed with 2 turns sets the action points to -10000, leaves dazed at 1, and
    // clears both the target and the selection target.
    set_char_status(0, status_dazed, 2, false, true);
    EXPECT_EQ(c.action_points, -10000);
    EXPECT_EQ(c.status[status_dazed], 1);
    EXPECT_TRUE(shown.floated("Lose Turn"));
    EXPECT_EQ(c.target, -1);
    EXPECT_EQ(c.selection_target, -1);
}

TEST_F(StatusTest, CureWalksItsOrderAndCountsEachStatus)
{
    char_record& c = live(0, "Aldric");
    c.status[status_poisoned] = 10;
    c.status[status_acid_burn] = 3;
    c.status[status_dazed] = 5;
    // A count of 2 clears two statuses in the cure's order: poison drops from 10 to 2 and acid
    // burn to 0. Daze, which comes later, keeps its 5.
    cure_creature(0, 2, true, false);
    EXPECT_EQ(c.status[status_poisoned], 2);
    EXPECT_EQ(c.status[status_acid_burn], 0);
    EXPECT_EQ(c.status[status_dazed], 5) << "the count ran out";
    EXPECT_EQ(test_log::last_line(), "Aldric is cured.");
    // The last argument true clears daze but leaves the poison at 2.
    cure_creature(0, 5, false, true);
    EXPECT_EQ(c.status[status_poisoned], 2) << "minor only leaves poison";
    EXPECT_EQ(c.status[status_dazed], 0);
}

TEST_F(StatusTest, StatusDamageLiesBetweenItsBounds)
{
    live(0, "Aldric").max_health = 1000;
    for (int i = 0; i < 50; ++i) {
        // With 1000 maximum health the amount stays within 9..18 over 50 draws.
        int16_t d = status_damage_amount(0, 10, 8);
        EXPECT_GE(d, 9);
        EXPECT_LE(d, 18);
    }
    live(1, "Mira").max_health = 0;
    // With 0 maximum health the result still falls in 61..72.
    int16_t low = status_damage_amount(1, 35, 60);
    EXPECT_GE(low, 61) << "no health: the low bound, 60 + 1..12";
    EXPECT_LE(low, 72);
}

TEST_F(StatusTest, GetStatAddsTraitsAndItemsAndReportsTooHigh)
{
    char_record& c = live(0, "Aldric");
    c.stats[0] = 10;
    c.traits[0] = 0;  // trait 0 raises Strength
    c.traits[1] = 0;
    item_types[50].it_stats_to_affect[0] = 0;
    item_types[50].it_stats_addition[0] = 3;
    c.items[1].type = 50;
    // The two trait slots and the item add 5 to the base 10. The third argument true returns the
    // base alone.
    EXPECT_EQ(get_stat(c, 0), 15);
    EXPECT_EQ(get_stat(c, 0, true), 10);
    EXPECT_EQ(get_stat(c, 100), 0);
    EXPECT_EQ(get_stat(c, -1), 0);

    c.stats[0] = 69;
    // 69 plus the two traits reaches 71, past 70: the function logs the two report lines and
    // returns 71 without adding the item.
    EXPECT_EQ(get_stat(c, 0), 71) << "the report stops at the stage that passed 70";
    EXPECT_EQ(test_log::last_line(1), "DEBUG ERROR X2: get_stat TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW");
    EXPECT_EQ(test_log::last_line(), "Debug Nums: 0 1 0 71");
    c.stats[0] = -5;
    // A negative total is returned as 0.
    EXPECT_EQ(get_stat(c, 0), 0) << "never negative";
}

// A scripted run of turns: poison wears off while it hurts, regeneration and
// cooldowns step each turn, and the sluggish and dazed turns are lost.
TEST_F(StatusTest, UpkeepOverAScriptedSequenceOfTurns)
{
    game_mode = game_mode_combat;
    char_record& c = live(0, "Aldric", 100);
    c.status[status_poisoned] = 3;    // poisoned for three turns
    c.status[status_empowered] = 2;   // empowered: 5 more action points for two turns
    c.cooldowns[12] = 2;
    int16_t health = c.health;
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        // Action points are reset each turn, so the check below sees only what this turn's upkeep
        // changed.
        c.action_points = 8000;
        process_creature_turn_statuses(0);
        if (turn <= 3) {
            EXPECT_GE(health - c.health, 9) << "poison hurts while it lasts";
            EXPECT_LE(health - c.health, 18);
        } else {
            EXPECT_EQ(c.health, health);
        }
        health = c.health;
        EXPECT_EQ(c.status[status_poisoned], std::max(0, 3 - turn));
        EXPECT_EQ(c.status[status_empowered], std::max(0, 2 - turn));
        // While empowered is above 0 at the start of a turn, 8000 action points become 13000. That
        // happens on turns 1 and 2 only.
        EXPECT_EQ(c.action_points, turn <= 2 ? 13000 : 8000);
        EXPECT_EQ(c.cooldowns[12], std::max(0, 2 - turn));
    }

    c.status[status_dazed] = 1;
    c.action_points = 8000;
    process_creature_turn_statuses(0);
    // Dazed at 1 zeroes this turn's action points, floats "Dazed - Miss Turn" and uses up the last
    // turn.
    EXPECT_EQ(c.action_points, 0);
    EXPECT_TRUE(shown.floated("Dazed - Miss Turn"));
    EXPECT_EQ(c.status[status_dazed], 0);
}

TEST_F(StatusTest, UpkeepOutsideCombatHealsAndWearsStatusesDown)
{
    game_mode = game_mode_exploring;
    char_record& c = live(0, "Aldric", 50);
    c.status[status_blessed] = 2;
    c.status[status_cursed] = -2;
    c.cooldowns[5] = 1;
    process_creature_turn_statuses(0);
    // Outside combat a turn heals 10, a tenth of the maximum. Positive and negative statuses each
    // move one step toward 0.
    EXPECT_EQ(c.health, 60) << "a tenth of the maximum";
    EXPECT_EQ(c.status[status_blessed], 1);
    EXPECT_EQ(c.status[status_cursed], -1) << "one step toward 0";
    EXPECT_EQ(c.cooldowns[5], 0);

    // While a cutscene runs, upkeep does nothing, so health stays at 60.
    cutscene_active = 1;
    process_creature_turn_statuses(0);
    EXPECT_EQ(c.health, 60) << "nothing during a cutscene";
}

TEST_F(StatusTest, CreaturesRegenerateInCombat)
{
    game_mode = game_mode_combat;
    live(0, "Aldric");
    char_record& wolf = live(20, "Wolf", 50);
    wolf.level = 8;
    creature_types[1].cr_regen_rate = 3;
    process_creature_turn_statuses(20);
    // The level-8 creature with regeneration rate 3 gains 8 / 4 + 3 + 1 = 6 health.
    EXPECT_EQ(wolf.health, 50 + 8 / 4 + 3 + 1);
}

TEST_F(StatusTest, TimedSummonEndsAtOneHundred)
{
    live(0, "Aldric");
    char_record& pet = live(20, "Imp", 20);
    pet.summon_counter = 102;
    pet.summon_owner = 0;
    process_creature_turn_statuses(20);
    // The counter drops by one each turn, and crossing 101 to 100 is silent.
    EXPECT_EQ(pet.summon_counter, 101);
    EXPECT_TRUE(test_log::lines().empty());
    process_creature_turn_statuses(20);
    EXPECT_EQ(pet.summon_counter, 100);
    // Reaching 100 ends the summon and logs its disappearance by name.
    EXPECT_EQ(test_log::last_line(), "A summoned Imp disappears.");
}

TEST_F(StatusTest, QuickSpellsOfRemovedItemsLapse)
{
    game_mode = game_mode_exploring;
    char_record& c = live(0, "Aldric");
    c.quick_spells[0] = 30;
    c.quick_spells[1] = 31;
    c.quick_spells[2] = 5;
    c.items[12].type = 40;
    c.items[13].type = 650;
    // Quick spell 31 lapses along with the item of type 650 in slot 13. Spell 30, beside a type-40
    // item in slot 12, and the plain spell 5 both remain.
    process_creature_turn_statuses(0);
    EXPECT_EQ(c.quick_spells[0], 30);
    EXPECT_EQ(c.quick_spells[1], -1);
    EXPECT_EQ(c.items[13].type, -1);
    EXPECT_EQ(c.quick_spells[2], 5);
}

} // namespace
