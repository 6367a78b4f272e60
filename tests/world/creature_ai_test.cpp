// Creature awareness and the AI: noticing the party, fear, the combat
// decision and its ability choice, fights out of the party's sight, and a
// thousand seeded turns that must each end.
#include <gtest/gtest.h>

#include "tests/support/combat_fixture.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_ai.h"
#include "world/game_clock.h"
#include "world/party_view.h"
#include "world/status_effects.h"

namespace {

using test_combat::CombatTest;

// On the first look the foe is not yet alert, so it returns -1 but still reports 2 tiles through
// the out pointer. Alertness goes from 0 to 6 and the suspicion line and a floating "?" appear. On
// the second look alertness doubles to 12, the foe turns alert and returns the hero's slot 0.
TEST_F(CombatTest, AFoeGrowsSuspiciousThenSeesTheParty)
{
    test_presentation::recorder rec;
    rec.install();
    fighter(0, "Hero", 5, 5, 0);
    char_record& wolf = fighter(8, "Wolf", 9, 5, 10);  // 2 tiles away
    wolf.aggression = 6;
    int32_t tiles = -1;
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, &tiles), -1);
    EXPECT_EQ(tiles, 2);
    EXPECT_EQ(wolf.alertness, 6);
    EXPECT_EQ(test_log::last_line(), "Wolf starts to look suspicious.");
    EXPECT_TRUE(rec.floated("?"));
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, &tiles), 0);
    EXPECT_EQ(wolf.alertness, 12);
    EXPECT_EQ(test_log::last_line(), "Wolf sees you!");
    // Alert: the foe comes back at once, without a word.
    reset_message_log();
    // With the log cleared, an empty log proves that an already alert foe adds no message when it
    // finds the hero again.
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, &tiles), 0);
    EXPECT_TRUE(test_log::lines().empty());
}

TEST_F(CombatTest, AFoeFarOutsideItsRadiusIsReturnedWithoutAlarm)
{
    fighter(0, "Hero", 5, 5, 0);
    char_record& wolf = fighter(8, "Wolf", 25, 5, 10);  // 10 tiles
    wolf.aggression = 6;
    // With radius -1 the hero 10 tiles off is still returned and alertness stays 0. With radius 4
    // the same search finds nobody.
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, nullptr), 0);
    EXPECT_EQ(wolf.alertness, 0);
    EXPECT_EQ(look_for_foes(8, 4, 1, 0, nullptr), -1);  // out of range
}

TEST_F(CombatTest, AnAlertFoeWithNobodyInSightCalmsDown)
{
    fighter(0, "Hero", 5, 5, 0);
    char_record& wolf = fighter(8, "Wolf", 9, 5, 10);
    wolf.aggression = 5;
    wolf.alertness = 2;
    // Attitude 4 on the hero means nobody hostile to the wolf is in sight. A look then gives -1,
    // logs that it calms down and drops alertness from 2 to 0.
    chars[0].attitude = 4;  // nobody hostile to it in sight
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, nullptr), -1);
    EXPECT_EQ(test_log::last_line(), "Wolf calms down.");
    EXPECT_EQ(wolf.alertness, 0);
}

TEST_F(CombatTest, InCombatAlertnessRisesDoubleOncePerRound)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& wolf = fighter(8, "Wolf", 9, 5, 10);
    wolf.aggression = 3;
    // In combat the rise is doubled but counted once per round. A second look in the same round
    // leaves 4 unchanged, while clearing noticed_this_round stands in for a new round and lifts it
    // to 8.
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, nullptr), -1);
    EXPECT_EQ(wolf.alertness, 4);  // (3 - 2 + 1) x 2
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, nullptr), -1);
    EXPECT_EQ(wolf.alertness, 4);
    wolf.noticed_this_round = 0;  // the next round
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, nullptr), -1);
    EXPECT_EQ(wolf.alertness, 8);
    wolf.noticed_this_round = 0;
    // The third round's rise takes the wolf past alert, so this look returns the hero's slot 0.
    EXPECT_EQ(look_for_foes(8, -1, 1, 0, nullptr), 0);  // alert
}

TEST_F(CombatTest, WantedSideAndWoundsFilterTheSearch)
{
    fighter(0, "Hero", 5, 5, 0).health = 90;
    fighter(1, "Squire", 8, 5, 0).health = 40;
    fighter(8, "Bandit", 12, 5, 10);
    // Searching side 0 from the hero finds the squire, since the searcher itself is skipped. With
    // the fourth argument 2 only wounded fighters count: the squire passes at health 40 and is
    // skipped at 60.
    EXPECT_EQ(look_for_foes(0, -1, 0, 0, nullptr), 1);
    EXPECT_EQ(look_for_foes(0, -1, 0, 2, nullptr), 1);
    chars[1].health = 60;
    EXPECT_EQ(look_for_foes(0, -1, 0, 2, nullptr), -1);
    EXPECT_EQ(look_for_foes(0, -1, 1, 0, nullptr), 8);
    // Mode 4 finds the bandit and mode 5 the squire. A range of 1 finds nobody, because the
    // squire, the nearest, is 3 cells off.
    EXPECT_EQ(get_nearest_char(0, -1, 4), 8);
    EXPECT_EQ(get_nearest_char(0, -1, 5), 1);
    EXPECT_EQ(get_nearest_char(0, 1, 4), -1);
}

TEST_F(CombatTest, FearTest)
{
    fighter(0, "Hero", 5, 5, 0);
    char_record& bandit = fighter(8, "Bandit", 8, 5, 10);
    // Courage 0 with a target: always flees, and courage grows.
    bandit.courage = 0;
    bandit.target = 0;
    // With courage 0 and a target the bandit always flees. Fear is set, and courage is still 0
    // afterwards.
    make_creature_flee(8);
    EXPECT_TRUE(logged("Bandit flees in terror!"));
    EXPECT_GT(bandit.status[status_fear], 0);
    EXPECT_EQ(bandit.courage, 0);
    // Courage 100 never flees, even at 10 % health.
    bandit.status[status_fear] = 0;
    bandit.courage = 100;
    bandit.health = 10;
    for (int i = 0; i < 200; ++i)
        make_creature_flee(8);
    EXPECT_EQ(bandit.status[status_fear], 0);
    // A coward at a tenth of its health flees nearly always; courage rises.
    bandit.courage = 10;
    int fled = 0;
    for (int i = 0; i < 100; ++i) {
        bandit.status[status_fear] = 0;
        bandit.courage = 10;
        bandit.health = 10;
        bandit.max_health = 100;
        make_creature_flee(8);
        fled += bandit.status[status_fear] > 0;
    }
    EXPECT_GT(fled, 80);
    EXPECT_EQ(bandit.courage, 30);
}

TEST_F(CombatTest, AFrightenedCreatureFleesOrIsParalyzed)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& bandit = fighter(8, "Bandit", 7, 5, 10);
    bandit.status[status_fear] = 3;
    // A frightened bandit with walk speed spends its attack on a walk (kind 1 to 10). The first
    // route point lies east of it, away from the hero at cell 5.
    do_attack(8);
    EXPECT_TRUE(bandit.action_kind >= 1 && bandit.action_kind <= 10);
    EXPECT_GT(bandit.route_points[0].x, bandit.pos.x);  // away from the hero

    bandit.action_kind = 0;
    // With walk speed 0 it cannot flee. It is paralyzed instead and loses all its action points.
    bandit.walk_speed = 0;
    do_attack(8);
    EXPECT_EQ(test_log::last_line(), "Bandit is paralyzed with fear.");
    EXPECT_EQ(bandit.action_points, 0);
}

TEST_F(CombatTest, AFightOutOfSightIsSettledAtOnce)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& wolf = fighter(8, "Wolf", 30, 30, 10);
    char_record& guard = fighter(9, "Guard", 31, 30, 11);
    wolf.level = 20;
    wolf.target = 9;
    // The huge health keeps the guard alive, so the damage check can read a lowered health. The
    // point is that the fight is settled inside do_attack with no animation to wait for: points
    // are spent, and the guard is engaged and remembers its attacker.
    guard.health = guard.max_health = 5000;
    // Nobody of the party sees either cell.
    do_attack(8);
    EXPECT_EQ(wolf.action_points, 0);
    EXPECT_EQ(guard.engaged, 1);
    EXPECT_EQ(guard.who_shot_me, 8);
    EXPECT_LT(guard.health, 5000);  // a level 20 attacker hits a level 1 target
}

TEST_F(CombatTest, AbilityWorthUsingByWhenUse)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& mage = fighter(8, "Mage", 10, 5, 10);
    mage.target = 0;
    int aim = -1;
    world_point spot{};
    // Each call rewrites ability 9 as a type 3 ability of range 8 with the given use code, then
    // asks whether the mage should use it on its target, the hero. Code 0 is accepted and code 9
    // refused. Code 1 waits for the mage's own wounds (refused at 60, taken at 40) and then aims
    // at the mage itself, slot 8.
    auto when = [&](int w) {
        ability_types[9].ab_when_use = static_cast<int16_t>(w);
        ability_types[9].ab_abil_type = 3;
        ability_types[9].ab_range = 8;
        return ability_worth_using(8, 9, &aim, &spot);
    };
    EXPECT_TRUE(when(0));
    EXPECT_FALSE(when(9));
    mage.health = 60;
    EXPECT_FALSE(when(1));
    mage.health = 40;
    EXPECT_TRUE(when(1));
    EXPECT_EQ(aim, 8);
    EXPECT_TRUE(when(6));
    // Moving the mage to 2 cells from the hero turns code 6 from accepted to refused. The later
    // codes are each flipped by one status: a charmed target, the mage held, the mage silenced, a
    // frightened target.
    move_to(8, 7, 5);
    EXPECT_FALSE(when(6));  // target 2 cells away
    chars[0].status[status_charmed] = 2;
    EXPECT_FALSE(when(8));
    chars[0].status[status_charmed] = 0;
    EXPECT_FALSE(when(10));
    mage.status[status_held] = 1;
    EXPECT_TRUE(when(10));
    mage.status[status_silenced] = 1;
    EXPECT_FALSE(when(15));
    chars[0].status[status_fear] = 1;
    EXPECT_FALSE(when(16));
    // A type 2 ability is never used next to the target.
    move_to(8, 6, 5);
    ability_types[9].ab_abil_type = 2;
    ability_types[9].ab_when_use = 0;
    EXPECT_FALSE(ability_worth_using(8, 9, &aim, &spot));
}

TEST_F(CombatTest, AMeleeCreatureClosesInOnTheNearestFoe)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& bandit = fighter(8, "Bandit", 12, 5, 10);
    // Emptying ability slot 1 leaves plain melee. The bandit picks the hero and routes to cell 6,
    // next to the hero at 5. Route points are 128 units per fighter cell, so 6 becomes 768.
    bandit.abilities[1].cr_abil_num = -1;
    do_attack(8);
    EXPECT_EQ(bandit.target, 0);
    EXPECT_EQ(bandit.route_points[0].x, 6 * 128);
    EXPECT_EQ(bandit.route_points[0].y, 5 * 128);
}

TEST_F(CombatTest, ACasterKeepsItsDistance)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& hexer = fighter(8, "Hexer", 7, 5, 10);
    hexer.strategy = 1;
    do_attack(8);
    EXPECT_GE(hexer.route_points[0].x, 9 * 128);  // four cells from the hero
}

TEST_F(CombatTest, AMeleeAttackPrefersTheAdjacentFoeWithMostAggro)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    fighter(1, "Squire", 7, 5, 0);
    char_record& bandit = fighter(8, "Bandit", 6, 5, 10);
    bandit.target = 0;
    // The hero and the squire both stand next to the bandit, with aggro 10 and 40. The attack goes
    // to the squire, anim kind 3, and the squire's aggro ends at 50, so the attack itself added
    // 10.
    change_aggro(8, 40, 1);
    change_aggro(8, 10, 0);
    do_attack(8);
    EXPECT_EQ(bandit.target, 1);
    EXPECT_EQ(bandit.anim.kind, 3);
    EXPECT_EQ(get_aggro(8, 1), 50);
}

TEST_F(CombatTest, ACreatureUsesItsSpecialAbilitySometimes)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& mage = fighter(8, "Mage", 6, 5, 10);
    mage.abilities[2].cr_abil_num = test_combat::ability_firebolt;
    mage.strategy = 3;  // neither keeps distance nor closes in
    int firebolts = 0;
    for (int i = 0; i < 60; ++i) {
        // Every pass clears the ability lock, animation, target and points so each do_attack
        // chooses afresh. A firebolt count between 6 and 44 of 60 shows the special ability is
        // chosen by chance, neither always nor never.
        abil_locked = 0;
        mage.anim = anim_record{};
        mage.target = 0;
        mage.action_points = 8000;
        do_attack(8);
        firebolts += abil_current_ability() == test_combat::ability_firebolt;
    }
    EXPECT_GT(firebolts, 5);
    EXPECT_LT(firebolts, 45);
}

TEST_F(CombatTest, ACreatureNoFoeInSightLeavesItsPointsAlone)
{
    game_mode = game_mode_combat;
    fighter(8, "Bandit", 6, 5, 10);
    // With no foe on the map the bandit keeps target -1 and all 8000 points.
    do_attack(8);
    EXPECT_EQ(chars[8].target, -1);
    EXPECT_EQ(chars[8].action_points, 8000);
}

// What the rest of the engine does for a turn in the test: an attack or
// cast animation fires the ability at its launch frame and ends, a walk
// arrives at its step point.
void finish_actions(int c)
{
    char_record& ch = chars[c];
    // Kinds 3 and 7 are the attack and cast animations. The ability runs in 16 ms ticks for at
    // most 400 of them, 6.4 s of game time, so a stuck ability cannot hang the test.
    if (ch.anim.kind == 3 || ch.anim.kind == 7) {
        abil_use();
        for (int i = 0; i < 400 && abil_running; ++i) {
            now_ms += 16;  // the 16 ms tick that carries out the nodes
            abil_carry_out();
        }
        set_anim_idle(ch.anim);
        ch.anim.kind = 0;
    }
    if (ch.action_kind >= 1 && ch.action_kind <= 10) {
        const world_point to = ch.route_points[0];
        // A walk jumps straight to the first route point and costs 1000 points per 128-unit cell
        // along the larger axis. For example, 6*128 to 9*128 is 3 steps and 3000 points. Kinds 3
        // and 4 carry on as kind 11; every other walk ends at 0.
        const int steps = std::max(std::abs(to.x - ch.pos.x), std::abs(to.y - ch.pos.y)) / 128;
        map_position_init(ch.pos, to.x, to.y, 128, 128);
        deduct_ap(c, steps * 1000);
        ch.round_move_done = 1;
        ch.action_kind = (ch.action_kind == 3 || ch.action_kind == 4) ? 11 : 0;
        // Pass maps are rebuilt so the next decision sees the fighter in its new cell.
        rebuild_pass_maps(whole_map_rect);
    }
}

TEST_F(CombatTest, AThousandSeededTurnsEachEnd)
{
    game_mode = game_mode_combat;
    const char* names[] = {"Hero", "Squire", "Bandit", "Archer", "Hexer", "Lookout", "Wolf", "Chief"};
    const int slots[] = {0, 1, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 8; ++i) {
        // Columns come to 4, 7, 10, 13 and rows to 4 or 13. The two party fighters are side 0, the
        // wolf alone side 11, the rest side 10. Strategies cycle 0 to 2, aggression runs 4 to 11,
        // only the lookout has courage 0 and only the hexer a firebolt.
        char_record& c = fighter(slots[i], names[i], 4 + (i % 4) * 3, 4 + (i / 4) * 9, i < 2 ? 0 : 10 + (i == 6));
        c.strategy = static_cast<int16_t>(i % 3);
        c.aggression = static_cast<int16_t>(4 + i);
        c.courage = static_cast<int16_t>(i == 5 ? 0 : 60);
        c.abilities[2].cr_abil_num = i == 4 ? test_combat::ability_firebolt : -1;
    }
    // The fixed seed makes the thousand turns repeat exactly, so a failing turn number can be
    // replayed.
    game_srand(12345);
    for (int turn = 0; turn < 1000; ++turn) {
        // Each turn takes a random fighter with full points and random health 1 to 100. One turn
        // in ten adds fear 2, and one in twenty moves the fighter elsewhere.
        const int c = slots[game_rand() % 8];
        char_record& ch = chars[c];
        ch.action_points = 8000;
        ch.round_move_done = 0;
        ch.health = static_cast<int16_t>(1 + game_rand() % 100);
        ch.status[status_fear] = static_cast<int16_t>(game_rand() % 10 == 0 ? 2 : 0);
        if (game_rand() % 20 == 0) {
            const int to = game_rand() % 20;
            move_to(c, 2 + to, 2 + (to * 7) % 20);
        }
        abil_locked = 0;
        abil_reset();
        int steps = 0, stalls = 0;
        // The turn loops until points run out, capped at 40 rounds of deciding. Five rounds in a
        // row without spending points force end_char_turn, so the asserts catch turns that neither
        // spend nor end.
        while (ch.action_points > 0 && steps < 40) {
            const int16_t before = ch.action_points;
            do_attack(c);
            finish_actions(c);
            abil_locked = 0;
            // The combat control ends a turn that does nothing five times.
            stalls = ch.action_points == before ? stalls + 1 : 0;
            if (stalls >= 5)
                end_char_turn(c);
            ++steps;
        }
        ASSERT_EQ(ch.action_points, 0) << "turn " << turn << " of slot " << c;
        ASSERT_LT(steps, 40) << "turn " << turn;
    }
}

} // namespace
