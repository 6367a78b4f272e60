/*
 * Exercises the ability engine's set-up stage through the AbilityTest fixture, which supplies
 * helpers to define abilities and nodes, place characters, prepare a user and target, and read
 * back the latest notice and log lines. Each test builds an ability in slot 7 of ability_types,
 * points the shared abil_work record at a user and target, then calls one engine entry point and
 * checks notices, abil_work fields and character state. The tests depend on global state
 * (abil_locked, abil_running, game_mode, chars, the game random seed). Later steps inside a test
 * therefore rely on what earlier steps left set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/ability_fixture.h"
#include "tests/support/presentation_recorder.h"
#include "world/game_random.h"
#include "world/party.h"
#include "world/status_effects.h"

namespace {

using test_ability::AbilityTest;

// Empty subclass so every test here gets the fixture's fresh characters and ability tables under
// its own suite name.
class AbilitySetupTest : public AbilityTest {};

TEST_F(AbilitySetupTest, LockedRecordRefusesEveryChange)
{
    define(5, 0);
    foe(20, "Orc", 2304, 2048);
    prepare(0, 5, 20);
    // Both flags set means a use is in progress, the state in which every setter below must be
    // refused.
    abil_locked = 1;
    abil_running = 1;
    // Each entry is one setter or reset call; the loop runs them all against the same locked
    // record.
    const std::vector<std::function<void()>> changes = {
        [] { abil_reset(); },
        [] { abil_set_user(20); },
        [] { abil_set_ability(3); },
        [] { abil_set_item_slot(4); },
        [] { abil_set_ability_slot(4); },
        [] { abil_set_target_loc(4096, 4096); },
        [] { abil_set_target_char(0); },
        [] {
            item_instance sword;
            init_item_instance(sword);
            sword.type = 3;
            abil_set_weapon(sword);
        },
    };
    // The notice is cleared before each call so a refusal from an earlier entry cannot satisfy the
    // check for a later one.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        clear_notice();
        changes[i]();
        EXPECT_EQ(notice(), "Tried to change a locked ability.") << "change " << i;
    }
    // The values set by prepare survive: user 0, ability 5, target x 2304, and the weapon and item
    // slot still at their -1 defaults.
    EXPECT_EQ(abil_work.user, 0);
    EXPECT_EQ(abil_work.ability, 5);
    EXPECT_EQ(abil_work.target_x, 2304);
    EXPECT_EQ(abil_work.weapon.type, -1);
    EXPECT_EQ(abil_work.item_slot, -1);

    // Locked while the user chooses its target: the target and the rest of
    // the set-up may still change, a reset may not.
    abil_running = 0;
    clear_notice();
    abil_set_target_loc(4096, 4096);
    abil_set_ability_slot(4);
    EXPECT_EQ(abil_work.target_x, 4096);
    EXPECT_EQ(abil_work.ability_slot, 4);
    EXPECT_EQ(notice(), "");
    abil_reset();
    EXPECT_EQ(notice(), "Tried to change a locked ability.");
    EXPECT_EQ(abil_work.ability, 5);

    // Unlocking lets the reset through, and it restores the defaults: -1 for ids and positions,
    // 100 for the damage multiplier.
    abil_locked = 0;
    abil_reset();
    EXPECT_EQ(abil_work.user, -1);
    EXPECT_EQ(abil_work.ability, -1);
    EXPECT_EQ(abil_work.target_x, -1);
    EXPECT_EQ(abil_work.damage_mult, 100);
    EXPECT_EQ(abil_work.current_node, -1);
}

TEST_F(AbilitySetupTest, MisuseIsReportedWithTheCallsName)
{
    // Pairs a call made on a bare or invalid record with the exact notice the engine must post.
    struct misuse {
        std::function<void()> call;
        const char* text;
    };
    const std::vector<misuse> cases = {
        {[] { abil_can_target_this_char(0); }, "abil_can_target_this_char called prematurely."},
        {[] { abil_affects_this_combat_loc(3, 3); }, "abil_affects_this_combat_loc called prematurely."},
        {[] { abil_can_target_this_location(0, 512, 512); }, "abil_can_target_this_location called prematurely."},
        {[] { abil_place_in_mouseover(); }, "abil_place_in_mouseover called prematurely."},
        {[] { abil_range(); }, "Ability engine queried for range of empty ability."},
        {[] { abil_get_user(); }, "Ability engine queried for missing character."},
        {[] { abil_use(); }, "Char using abil not present."},
        {[] { abil_set_user(100); }, "Inactive creature given as ability user."},
        {[] { abil_set_target_char(100); }, "Target char not present."},
        {[] {
             item_instance none;
             init_item_instance(none);
             abil_set_item(none);
         },
         "NULL item given to ability engine."},
        {[] {
             item_instance junk;
             init_item_instance(junk);
             junk.type = 600;
             abil_set_weapon(junk);
         },
         "NULL weapon given to ability engine."},
    };
    // Every case starts from a reset record and must leave abil_running at 0, so a misused call
    // never starts a use.
    for (const misuse& m : cases) {
        abil_reset();
        clear_notice();
        m.call();
        EXPECT_EQ(notice(), m.text);
        EXPECT_EQ(abil_running, 0);
    }
    // The user is there but no ability yet.
    abil_reset();
    // With only a user set, targeting still reports premature use, while the user query returns 0
    // and range returns 0.
    abil_set_user(0);
    clear_notice();
    EXPECT_FALSE(abil_can_target_this_char(0));
    EXPECT_EQ(notice(), "abil_can_target_this_char called prematurely.");
    EXPECT_EQ(abil_get_user(), 0);
    EXPECT_EQ(abil_range(), 0);
}

TEST_F(AbilitySetupTest, TargetLocationsInsideTheBoundsAndOnTheCombatGrid)
{
    // Outside combat the location is stored exactly as given.
    abil_set_target_loc(300, 515);
    EXPECT_EQ(abil_work.target_x, 300);
    EXPECT_EQ(abil_work.target_y, 515);

    // In combat mode coordinates drop to a 128-unit cell corner: 300 becomes 256 and 515 becomes
    // 512.
    game_mode = game_mode_combat;
    abil_set_target_loc(300, 515);
    EXPECT_EQ(abil_work.target_x, 256);
    EXPECT_EQ(abil_work.target_y, 512);

    // Outside, or on the edge of, the bounds: nothing is stored.
    for (auto [x, y] : {std::pair{0, 600}, std::pair{600, 0}, std::pair{16384, 600}, std::pair{-5, 600},
                        std::pair{600, 20000}}) {
        // Each rejected pair leaves the previously snapped 256, 512 in place, so a bad location
        // never overwrites a good one.
        abil_set_target_loc(x, y);
        EXPECT_EQ(abil_work.target_x, 256);
        EXPECT_EQ(abil_work.target_y, 512);
    }
}

TEST_F(AbilitySetupTest, KindClassAndFirstEffectKind)
{
    // Each pair is an ability kind and the class abil_kind_class must return for it. Kind -1 maps
    // to -1.
    const std::vector<std::pair<int16_t, int16_t>> classes = {{23, 1}, {9, 1}, {10, 2}, {-1, -1}, {0, 0},
                                                               {1, 0},  {2, 1}, {22, 2}};
    for (auto [kind, expected] : classes) {
        define(7, kind);
        EXPECT_EQ(abil_kind_class(7), expected) << "kind " << kind;
    }
    // Indices below 0 or at ability_type_count are outside the table and give -1.
    EXPECT_EQ(abil_kind_class(-1), -1);
    EXPECT_EQ(abil_kind_class(ability_type_count), -1);

    // Node type 20 alone gives no effect kind. An added type-80 node gives its own value (6) as
    // the kind.
    define(7, 3);
    node(7, 0, 20);
    EXPECT_EQ(abil_first_effect_kind(7), -1) << "healing only: no attack";
    node(7, 1, 80, 6);
    EXPECT_EQ(abil_first_effect_kind(7), 6);
    struct status_kind {
        int16_t status;
        int16_t kind;
    };
    // A type-61 node in slot 0 maps its status value to a kind: status 12 gives 7, 0 gives 4, 2
    // gives 5, and 9 gives 3.
    for (auto [status, kind] : {status_kind{12, 7}, status_kind{0, 4}, status_kind{2, 5}, status_kind{9, 3}}) {
        node(7, 0, 61, status);
        EXPECT_EQ(abil_first_effect_kind(7), kind) << "status " << status;
    }
    // Once ab_attack_type is set, it is what abil_first_effect_kind returns, ahead of the node
    // just placed.
    ability_types[7].ab_attack_type = 2;
    EXPECT_EQ(abil_first_effect_kind(7), 2);
}

TEST_F(AbilitySetupTest, BestEffectValueByTrainingWindow)
{
    // With no area node, the best value falls back to the ability's own range, 4.
    define(7, 3).ab_range = 4;
    EXPECT_EQ(abil_best_effect_value(7, 0), 4);
    node(7, 0, 100).ab_node_effect_range = 2;
    ability_node& wide = node(7, 1, 60);
    wide.ab_node_effect_range = 6;
    wide.ab_node_min_training = 5;
    node(7, 2, 20).ab_node_effect_range = 9; // not an area node
    // At training 4 only the open node counts (2). At training 5 the node opened at 5 widens it to
    // 6.
    EXPECT_EQ(abil_best_effect_value(7, 4), 2);
    EXPECT_EQ(abil_best_effect_value(7, 5), 6);
    // A maximum of 7 shuts that node again at training 7, so the value drops back to 2.
    wide.ab_node_max_training = 7;
    EXPECT_EQ(abil_best_effect_value(7, 7), 2);
}

TEST_F(AbilitySetupTest, WhoMayBeTargeted)
{
    // Slot 20 is a foe and slot 1 a living party member. The table checks each kind against each
    // side.
    foe(20, "Orc", 2560, 2048);
    live(1, "Bera", 100, 1536, 2048);
    struct row {
        int16_t kind;
        int target;
        bool ok;
        const char* notice;
    };
    const std::vector<row> rows = {
        {3, 20, true, ""},
        {3, 1, false, "You can only cast this spell on enemies."},
        {10, 20, false, "You can only cast this spell on allies."},
        {10, 1, true, ""},
        {11, 1, true, ""},
        {23, 20, true, ""},
        {23, 1, false, "You can only cast this spell on enemies."},
        {4, 1, true, ""},
        {22, 20, false, "You can only cast this spell on allies."},
    };
    // Redefining and re-preparing per row keeps one row's kind or target from carrying into the
    // next.
    for (const row& r : rows) {
        define(7, r.kind);
        prepare(0, 7, r.target);
        clear_notice();
        EXPECT_EQ(abil_can_target_this_char(r.target), r.ok) << "kind " << r.kind << " at " << r.target;
        EXPECT_EQ(notice(), r.notice);
    }
    // A party user aiming kind 10 or 22 at a party slot: always.
    chars[1].status[status_charmed] = 5; // charmed: counts as a foe now
    // Kind 22 aimed at slot 1 from party user 0 is accepted even though slot 1 is now charmed.
    define(7, 22);
    prepare(0, 7, 1);
    EXPECT_TRUE(abil_can_target_this_char(1));
}

TEST_F(AbilitySetupTest, ShapesRoundTheUserTheTargetAndTheCone)
{
    // The target is set east of the user, which fixes the cone's direction for shape 2 below.
    define(7, 3).ab_range = 2; // R = 2: 4 combat cells round, cone reach 638 units
    prepare(0, 7, 0);
    abil_set_target_loc(4096, 2048);
    // The user's centre is (2112, 2112).
    EXPECT_TRUE(abil_can_target_this_location(0, 2048 + 4 * 128, 2048));
    // Shape 0 is measured from the user: four cells east passes and five fails. Shape 1 is
    // measured from the target, four cells back from it.
    EXPECT_FALSE(abil_can_target_this_location(0, 2048 + 5 * 128, 2048));
    EXPECT_TRUE(abil_can_target_this_location(1, 4096 - 4 * 128, 2048));
    EXPECT_FALSE(abil_can_target_this_location(1, 4096 - 6 * 128, 2048));
    EXPECT_FALSE(abil_can_target_this_location(0, 0, 2048)) << "on the bounds' edge";
    // Bounds are still checked for other shapes, so x 0 fails while a point just inside passes for
    // shape 7.
    EXPECT_TRUE(abil_can_target_this_location(7, 100, 100)) << "other shapes hold anywhere inside";

    // The cone toward the target (east): straight ahead and a little aside
    // within 22.5 degrees, never behind or at right angles, never too far.
    EXPECT_TRUE(abil_can_target_this_location(2, 2048 + 3 * 128, 2048));
    EXPECT_TRUE(abil_can_target_this_location(2, 2048 + 4 * 128, 2048 + 128));
    EXPECT_FALSE(abil_can_target_this_location(2, 2048, 2048 + 3 * 128));
    EXPECT_FALSE(abil_can_target_this_location(2, 2048 - 3 * 128, 2048));
    EXPECT_FALSE(abil_can_target_this_location(2, 2048 + 6 * 128, 2048));

    // Cells reached by the area nodes.
    node(7, 0, 100).ab_node_effect_range = 1;
    // A type-100 node with effect range 1 reaches the cell beside the target but not one four
    // cells back.
    EXPECT_TRUE(abil_affects_this_combat_loc(4096 / 128 + 1, 2048 / 128));
    EXPECT_FALSE(abil_affects_this_combat_loc(4096 / 128 - 4, 2048 / 128));
    // Changing that node's type removes the only area node, so even the target's own cell is
    // unaffected.
    ability_types[7].ab_nodes[0].ab_node_type = 20;
    EXPECT_FALSE(abil_affects_this_combat_loc(4096 / 128, 2048 / 128)) << "no area node";
}

TEST_F(AbilitySetupTest, DamageBonusFromStatusesSkillsAndSummons)
{
    // The ability uses a weapon and its node carries 4 damage, so the bonus code takes the weapon
    // path.
    define(7, 0).ab_uses_weapon = 1;
    node(7, 0, 0, 0, 4);
    prepare(0, 7, 0);
    struct row {
        int16_t blessed, cursed;
        uint16_t d;
        int16_t b;
    };
    // Blessed and cursed are set to opposing counts per row. Each row gives its own damage
    // multiplier and to-hit bonus: for example cursed 3 alone gives 85 and -3, both at 3 give 93
    // and -1.
    for (const row& r : {row{0, 0, 100, 0}, row{0, 3, 85, -3}, row{3, 3, 93, -1}, row{3, 0, 110, 2}}) {
        chars[0].status[status_blessed] = r.blessed;
        chars[0].status[status_cursed] = r.cursed;
        abil_damage_bonus();
        EXPECT_EQ(abil_work.damage_mult, r.d);
        EXPECT_EQ(abil_work.to_hit_bonus, r.b);
    }
    chars[0].status[status_blessed] = chars[0].status[status_cursed] = 0;

    // Each stat is reset after its check, so every case measures one source alone against the base
    // of 100.
    chars[0].stats[14] = 4; // weapon skill: D + 20, H + 10
    abil_damage_bonus();
    EXPECT_EQ(abil_work.damage_mult, 120);
    EXPECT_EQ(abil_work.bless_mult, 110);
    chars[0].stats[14] = 0;

    chars[0].stats[45] = 8; // kind 0: no D; T + 48, H + 20
    abil_damage_bonus();
    EXPECT_EQ(abil_work.damage_mult, 100);
    EXPECT_EQ(abil_work.heal_mult, 148);
    EXPECT_EQ(abil_work.bless_mult, 120);
    chars[0].stats[45] = 0;

    // The summon counter alone raises the damage multiplier from 100 to 150.
    chars[0].summon_counter = 100;
    abil_damage_bonus();
    EXPECT_EQ(abil_work.damage_mult, 150);
}

TEST_F(AbilitySetupTest, MultiplierTooHighIsReportedAndTheUseGivesUpUncharged)
{
    // The fatigue cost of 4 would leave vitality at 6 if anything were paid.
    define(7, 3).ab_fatigue_cost = 4;
    node(7, 0, 0, 2, 4);
    chars[0].status[status_blessed] = 2;  // D = 110
    chars[0].stats[30] = 70; // + 350, then the summon bonus: 510
    chars[0].summon_counter = 100;
    chars[0].action_points = 20000;
    foe(20, "Orc", 2304, 2048);
    prepare(0, 7, 20);
    abil_set_ability_slot(3);
    // The bonus comes out at 510, above the engine's limit, so the use logs the numbers and stops
    // before any cost or damage.
    abil_use();
    EXPECT_TRUE(logged("DEBUG ERROR P: abil_damage_bonus TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW"));
    EXPECT_TRUE(logged("Debug Nums: 510 0 3 100"));
    // Vitality, action points and the foe's health are unchanged, and the record is reset and
    // unlocked.
    EXPECT_EQ(chars[0].vitality, 10) << "nothing paid";
    EXPECT_EQ(chars[0].action_points, 20000);
    EXPECT_EQ(chars[20].health, 100);
    EXPECT_EQ(abil_locked, 0);
    EXPECT_EQ(abil_running, 0);
    EXPECT_EQ(abil_work.user, -1);
}

TEST_F(AbilitySetupTest, PowerLevel)
{
    // The linked skill is stat 20, whose value of 8 enters the power level.
    define(7, 3).ab_skill_ability_linked_to = 20;
    node(7, 0, 0, 2);
    chars[0].level = 9;
    chars[0].char_id = 2; // a class whose spells use intelligence
    chars[0].stats[stat_intelligence] = 5;
    chars[0].stats[20] = 8;
    chars[0].abilities[3].cr_abil_level = 2;
    prepare(0, 7, 0);
    abil_set_ability_slot(3);
    // 9/2 + Int 5 (kind 2 attack) + slot level 2 + skill 8 = 19.
    abil_damage_bonus();
    // Argument 0 gives the plain sum. Argument 1 adds three more for each point of skill above 6:
    // 8 - 6 = 2, giving 19 + 6.
    EXPECT_EQ(abil_level(0), 19);
    EXPECT_EQ(abil_level(1), 19 + 3 * 2) << "the skill above 6 counts three times more";
    chars[0].status[status_blessed] = 2; // blessed: B = 2
    abil_damage_bonus();
    EXPECT_EQ(abil_level(0), 21);
    // Boost adds L/10 and 2: 21 + 21/10 + 2 = 25.
    chars[0].boost_level = 1; // L + L/10 + 2
    EXPECT_EQ(abil_level(0), 21 + 2 + 2);
    // A charmed user's level is halved.
    chars[0].status[status_charmed] = 3;
    EXPECT_EQ(abil_level(1), (25 + 2 + 2) / 2);

    // Slot 31 refers to an item the user lacks, so the level call posts the scarab notice.
    abil_set_ability_slot(31);
    clear_notice();
    abil_level(1);
    EXPECT_EQ(notice(), "Using scarab ability of nonexistant scarab.");
}

TEST_F(AbilitySetupTest, UseRefusals)
{
    define(7, 3);
    node(7, 0, 20, 0, 5);
    foe(20, "Orc", 2304, 2048);
    struct row {
        std::function<void()> arrange;
        const char* text;
    };
    // Each row arranges one cause of refusal after a clean prepare and checks that no action
    // points were spent.
    const std::vector<row> rows = {
        {[] {
             item_instance potion;
             init_item_instance(potion);
             potion.type = 4;
             abil_set_item(potion);
             abil_set_item_slot(20);
         },
         "Item being used not defined."},
        {[] { ability_types[7].ab_when_use = 5; }, "You have to have a pet to use this ability."},
        {[] {
             ability_types[7].ab_when_use = 15;
             char_record& pet = test_chars::place_live_char(30, 1, 2560, 2560);
             pet.summon_counter = 5;
             pet.summon_owner = 0;
         },
         "You can't cast summon spells when you already have a pet."},
    };
    for (const row& r : rows) {
        // ab_when_use is reset before every row because the second and third rows change it.
        ability_types[7].ab_when_use = 0;
        prepare(0, 7, 20);
        r.arrange();
        clear_notice();
        chars[0].action_points = 10000;
        abil_use();
        EXPECT_EQ(notice(), r.text);
        // A refused use leaves action points, the running flag and the lock exactly as they were.
        EXPECT_EQ(chars[0].action_points, 10000);
        EXPECT_EQ(abil_running, 0);
        EXPECT_EQ(abil_locked, 0);
    }
}

TEST_F(AbilitySetupTest, UsePaysTheCostAndLogsTheUse)
{
    // Fatigue 4 against the starting vitality of 10 leaves 6. The cooldown of 3 lands on slot 3,
    // where the ability sits.
    ability_type& a = define(7, 3);
    a.ab_fatigue_cost = 4;
    a.ab_base_cooldown = 3;
    node(7, 0, 20, 0, 5);
    chars[0].action_points = 12000;
    chars[0].abilities[3].cr_abil_num = 7;
    prepare(0, 7, 0);
    abil_set_ability_slot(3);
    abil_use();
    EXPECT_TRUE(logged("Aldric uses ability: Test."));
    EXPECT_EQ(chars[0].vitality, 6);
    // 12000 action points drop to 3000 once the use is paid.
    EXPECT_EQ(chars[0].action_points, 3000);
    EXPECT_EQ(chars[0].cooldowns[3], 3);
    EXPECT_EQ(chars[0].used_ability, 1);
    EXPECT_EQ(chars[0].acted_this_round, 1);
}

// Replays the d20 of every character in play in slot order: with status 14
// on every character abil_use draws nothing else before it.
std::vector<int> replay_d20(uint32_t seed)
{
    // The same seed as the real use must be given, or the replayed rolls will not line up.
    game_srand(seed);
    std::vector<int> rolls(char_count, 0);
    // Characters out of play draw nothing and keep 0, matching the order in which the engine walks
    // the slots.
    for (int c = 0; c < char_count; ++c)
        if (char_in_play(c))
            rolls[c] = game_rand() % 20 + 1;
    return rolls;
}

TEST_F(AbilitySetupTest, PreRolledHitsNeedNineteenOrTheRollNeededOfAtLeastTwo)
{
    // The hold flag on node 0 keeps the use waiting after the pre-rolls, so abil_work.hit and
    // roll_needed can be read.
    define(7, 3).ab_attack_type = 3; // rolled against intelligence
    // Forty foes fill four rows of ten cells, giving enough draws that both some hits and some
    // misses are very likely.
    node(7, 0, 165, 5000).ab_node_hold_abil = 1; // keeps the sequence waiting
    for (int c = 20; c < 60; ++c)
        foe(c, "Orc", 2048 + (c % 10) * 128, 4096 + (c / 10) * 128);
    for (int c = 0; c < char_count; ++c)
        chars[c].status[status_dazed] = 9;

    // Foes far too quick to hit: only 19 and 20 hit.
    for (int c = 20; c < 60; ++c)
        chars[c].stats[stat_intelligence] = 70;
    prepare(0, 7, 20);
    // abil_use draws from the seed set here, and replay_d20 repeats the same draws.
    game_srand(77);
    abil_use();
    std::vector<int> rolls = replay_d20(77);
    int hits = 0;
    for (int c = 20; c < 60; ++c) {
        // Against foes this quick, a roll of 20 is a critical hit, 19 a plain hit, and anything
        // else a miss.
        EXPECT_EQ(abil_work.hit[c], rolls[c] == 20 ? abil_hit_critical : rolls[c] == 19 ? abil_hit_plain : 0)
            << "roll " << rolls[c];
        hits += abil_work.hit[c] != 0;
    }
    EXPECT_GT(hits, 0);
    // The held use left the record locked; clearing the flag lets the next prepare write to it.
    abil_locked = 0;

    // A user far too strong: the roll needed stays 2, so only a 1 misses.
    for (int c = 20; c < 60; ++c)
        chars[c].stats[stat_intelligence] = 0;
    chars[0].stats[stat_dexterity] = 70; // the main character's spells use dexterity
    chars[0].level = 60;
    prepare(0, 7, 20);
    game_srand(78);
    abil_use();
    rolls = replay_d20(78);
    int misses = 0;
    for (int c = 20; c < 60; ++c) {
        // Even against a user this strong the roll needed does not go below 2.
        EXPECT_EQ(abil_work.roll_needed[c], 2);
        EXPECT_EQ(abil_work.hit[c] == 0, rolls[c] == 1);
        misses += rolls[c] == 1;
    }
    EXPECT_GT(misses, 0);
}

TEST_F(AbilitySetupTest, ParryAndRipostePreRolledForMeleeOnly)
{
    // Stat 13 at 22 gives the foe parry and riposte chances of 80 each after capping.
    foe(20, "Orc", 2304, 2048).stats[13] = 22; // parry 80, riposte 80 (capped)
    define(7, 0).ab_attack_type = 0;
    node(7, 0, 165, 5000).ab_node_hold_abil = 1;
    int parried = 0, riposted = 0;
    // Over 20 seeds, an 80% chance should parry and riposte more than 10 times. A parried swing
    // never records a hit.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        abil_locked = 0;
        prepare(0, 7, 20);
        game_srand(seed);
        abil_use();
        parried += abil_work.parry[20] == 1;
        riposted += abil_work.riposte[20] == 1;
        if (abil_work.parry[20] == 1) {
            EXPECT_EQ(abil_work.hit[20], 0);
        }
    }
    EXPECT_GT(parried, 10);
    EXPECT_GT(riposted, 10);

    // Kind 1 is a missile shot, so parry and riposte stay 0 on every seed.
    define(7, 1).ab_attack_type = 0; // a missile shot: neither
    node(7, 0, 165, 5000).ab_node_hold_abil = 1;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        abil_locked = 0;
        prepare(0, 7, 20);
        game_srand(seed);
        abil_use();
        EXPECT_EQ(abil_work.parry[20], 0);
        EXPECT_EQ(abil_work.riposte[20], 0);
    }
    abil_locked = 0;
}

TEST_F(AbilitySetupTest, MouseoverDescribesCostAndNodes)
{
    // Static storage lets the capture-free lambda below append to it.
    static std::vector<std::string> lines;
    lines.clear();
    presentation.add_mouseover_line = [](const char* t) { lines.emplace_back(t); };
    ability_type& a = define(7, 3);
    a.ab_fatigue_cost = 5;
    a.ab_base_cooldown = 2;
    node(7, 0, 0, 2, 6, 0);
    node(7, 1, 20, 0, 1, 0).ab_node_probability = 40;
    node(7, 2, 22, 0, 1, 0);
    node(7, 3, 8, 0, 3, 0).ab_node_min_training = 4; // closed at training 0
    prepare(0, 7, 0);
    abil_place_in_mouseover();
    // The first line is the cost. Each node then gives one line, and a probability below 100 adds
    // its percentage. The node closed at training 0 gives none.
    const std::vector<std::string> expected = {"Fatigue: 5. Turns to recover: 2. ", "6 fire damage.",
                                               "Heal for 1. (40%)", "Cures 1 hostile effect."};
    EXPECT_EQ(lines, expected);

    a.ab_uses_weapon = 1;
    lines.clear();
    abil_place_in_mouseover();
    ASSERT_GE(lines.size(), 2u);
    // With a weapon in use, the damage line reads as base damage.
    EXPECT_EQ(lines[1], "6 base fire damage.");

    // Redefining clears the earlier nodes. Filling every node slot then gives one cost line plus
    // one per node, 13 in all.
    define(7, 3);
    for (int i = 0; i < ability_node_count; ++i)
        node(7, i, 20, 0, 1, 0);
    lines.clear();
    abil_place_in_mouseover();
    EXPECT_EQ(lines.size(), 13u);
}

// The cost line heads the box of every kind of ability: an area burst, a
// leap to a spot or a summons costs vitality and rests like a bolt does.
TEST_F(AbilitySetupTest, MouseoverShowsTheCostOfEveryKindOfAbility)
{
    static std::vector<std::string> lines;
    presentation.add_mouseover_line = [](const char* t) { lines.emplace_back(t); };
    // Each kind listed must still put the cost line first, whatever its targeting or effect.
    for (int16_t type : {0, 1, 3, 4, 5, 10, 11, 21, 22}) {
        SCOPED_TRACE(type);
        ability_type& a = define(7, type);
        a.ab_fatigue_cost = 8;
        a.ab_base_cooldown = 3;
        node(7, 0, 100, 2, 4, 0);
        prepare(0, 7, 0);
        lines.clear();
        abil_place_in_mouseover();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "Fatigue: 8. Turns to recover: 3. ");
    }
}

} // namespace
