// Combat mode and its rounds: start and end, the initiative order with extra
// turns, giving the turn, the combat control, the aggro tables, the busy
// tests and the combat block.
#include <gtest/gtest.h>

#include <vector>

#include "script/script_instances.h"
#include "tests/support/combat_fixture.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/scripted_world.h"
#include "world/ability_setup.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

using test_combat::CombatTest;


std::vector<int> order()
{
    std::vector<int> out;
    for (uint16_t s : turn_order) {
        if (s == 0xFFFF)
            break;
        out.push_back(s);
    }
    return out;
}

class CombatRounds : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        game_mode = game_mode_combat;
        fighter(0, "Hero", 5, 5, 0).stats[1] = 0;
        chars[0].level = 0;
        chars[0].bonus_aps = 9;  // never in the order: only the creatures act below
    }

    // A creature engaged in the fight with exactly this initiative (level
    // 0) and bonus action points.
    static char_record& contender(int slot, int16_t initiative, int16_t b)
    {
        char_record& c = fighter(slot, "Foe", 6 + slot, 6, 10);
        c.level = 0;
        c.stats[1] = initiative;
        c.bonus_aps = b;
        c.engaged = 1;
        c.target = 0;
        return c;
    }
};

TEST_F(CombatRounds, ExtraTurnsComeFromTheBonusActionPoints)
{
    contender(8, 12, 1);
    contender(9, 19, 0);
    contender(10, 10, 0);
    contender(11, 7, 0);
    start_new_round();
    EXPECT_EQ(order(), (std::vector<int>{9, 8, 10, 8, 11}));  // 12 acts at 18 and 8
    chars[8].bonus_aps = 2;
    start_new_round();
    EXPECT_EQ(order(), (std::vector<int>{9, 8, 8, 10, 11, 8}));  // at 18, 12 and 6
    chars[8].bonus_aps = 3;  // any other value never acts
    start_new_round();
    EXPECT_EQ(order(), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(turn_index, 0);
    EXPECT_EQ(test_log::last_line(), "Starting new round.");
}

TEST_F(CombatRounds, AtLowInitiativeTurnsThatMeetAreListedOnce)
{
    contender(8, 0, 1);   // 0 and 0: once
    contender(9, 1, 2);   // 0, 1 and 1: at 1 and at 0
    contender(10, 0, 2);  // 0, 0 and 0: once
    contender(11, 1, 1);  // 0 and 1: twice
    start_new_round();
    EXPECT_EQ(order(), (std::vector<int>{9, 11, 8, 9, 10, 11}));
}

TEST_F(CombatRounds, ObjectsFlaggedToAlwaysRunRunAtTheRoundStartAndDropTheirMessage)
{
    script_test::scratch_folder folder;
    folder.write("beacon.txt", "beginobjectscript;\nbody;\nbeginstate 0;\nbreak;\n"
                               "beginstate 2;\ninc_flag(5, 7, 1);\nbreak;\n");
    contender(8, 9, 0);
    // (cells from the hero, always-run flag, whether the script runs)
    const int cases[][3] = {{2, 0, 1}, {40, 0, 0}, {40, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0] * 100 + c[1]);
        free_all_scripts();
        zone_object& o = zone_objects[6];
        o.type = 1;
        o.state = 0;
        o.pos.layer = 0;
        o.script_word_84 = static_cast<uint16_t>(c[1]);
        o.pending_message = 3;
        map_position_init(o.pos, (5 + c[0]) * 256, 5 * 256, 128, 128);
        kelmor::copy_string(o.name, "beacon");
        create_object_ai(6);
        ASSERT_NE(object_scripts[6], nullptr);
        const int before = get_sdf(5, 7);
        start_new_round();
        EXPECT_EQ(get_sdf(5, 7), before + c[2]);
        EXPECT_EQ(o.pending_message, c[2] ? -1 : 3);
    }
}

TEST_F(CombatRounds, EqualInitiativeActsInSlotOrderAndInitiativeIsClamped)
{
    contender(12, 10, 0);
    contender(9, 10, 0);
    contender(10, 10, 0).level = -200;  // -100 + 10: clamped to 0, still acts
    start_new_round();
    EXPECT_EQ(order(), (std::vector<int>{9, 12, 10}));
}

TEST_F(CombatRounds, TheTurnGoesDownTheOrderThenANewRoundStarts)
{
    chars[0].bonus_aps = 0;
    chars[0].stats[1] = 5;
    contender(8, 9, 0);
    start_new_round();
    reset_message_log();
    next_active_char();
    EXPECT_EQ(combat_turn_char, 8);
    EXPECT_EQ(last_active_char, 8);
    chars[8].action_points = 0;
    next_active_char();
    EXPECT_EQ(combat_turn_char, 0);
    EXPECT_EQ(test_log::last_line(), "Now active: Hero.");
    EXPECT_EQ(selection_list[0], 0);
    chars[0].action_points = 0;
    next_active_char();
    EXPECT_TRUE(logged("Starting new round."));
    EXPECT_EQ(combat_turn_char, 8);
}

// The view goes to whoever the player plays next when it stands off the
// screen: a party member, or a party member's summon even right beside its
// owner; a foe's turn leaves the view where the player put it.
TEST_F(CombatRounds, TheViewGoesToTheTurnsThePlayerPlays)
{
    char_record& wolf = contender(9, 9, 0);
    map_position_init(wolf.pos, 6 * 128, 5 * 128, 128, 128);  // beside the hero
    wolf.attitude = 0;
    wolf.target = -1;
    wolf.summon_owner = 0;
    wolf.summon_counter = 5;
    contender(10, 8, 0);
    for (int c : {0, 9, 10})
        chars[c].pos.screen_area = rect{2000, 2000, 2040, 2040};  // all off the screen
    start_new_round();
    const world_point away{9000, 9000};
    view_origin = away;
    next_active_char();
    ASSERT_EQ(combat_turn_char, 9);
    EXPECT_EQ(view_origin.x, wolf.pos.x) << "the summon's turn";
    EXPECT_EQ(view_origin.y, wolf.pos.y);
    view_origin = away;
    chars[9].action_points = 0;
    next_active_char();
    ASSERT_EQ(combat_turn_char, 10);
    EXPECT_EQ(view_origin.x, away.x) << "a foe's turn";
    EXPECT_EQ(view_origin.y, away.y);
}

TEST_F(CombatRounds, AHelplessPartyEndsTheSearchWithoutANewRound)
{
    contender(8, 9, 0);
    start_new_round();
    chars[0].health = -1;
    reset_message_log();
    turn_index = turn_order_size;
    next_active_char();
    EXPECT_FALSE(logged("Starting new round."));
    EXPECT_EQ(combat_turn_char, -1);
}

TEST_F(CombatRounds, ARoundWhereNobodyCanActEnds)
{
    contender(8, 9, 5);  // no bonus value that enters the order
    start_new_round();
    EXPECT_TRUE(order().empty());
    next_active_char();
    EXPECT_EQ(combat_turn_char, -1);
    combat_tick();  // and the control does not hang either
    EXPECT_EQ(game_mode, game_mode_combat);
}

TEST_F(CombatRounds, TheZoneScriptRunsOncePerRound)
{
    script_test::scratch_folder folder;
    folder.write("arena.txt", "beginzonescript;\nbody;\nbeginstate 0;\nbreak;\n"
                              "beginstate 2;\ninc_flag(5, 6, 1);\nbreak;\n");
    create_zone_ai("arena");
    ASSERT_NE(zone_script, nullptr);
    contender(8, 9, 0);
    const int before = get_sdf(5, 6);
    for (int i = 0; i < 3; ++i)
        start_new_round();
    EXPECT_EQ(get_sdf(5, 6), before + 3);
    EXPECT_EQ(world.current_tick, 3);
}

TEST_F(CombatRounds, StartAndEndOfCombat)
{
    test_presentation::recorder rec;
    rec.install();
    game_mode = game_mode_exploring;
    chars[0].bonus_aps = 0;
    contender(8, 9, 0);
    start_combat(true);
    EXPECT_EQ(game_mode, game_mode_combat);
    EXPECT_TRUE(logged("Combat has begun! (To end combat, press the Peace button below.)"));
    EXPECT_EQ(combat_started_by_player, 1);
    EXPECT_EQ(combat_turn_char, 8);
    end_combat_mode(false);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(test_log::last_line(), "Ending Combat Mode");
    EXPECT_EQ(world_option_word(35878), 2);
    EXPECT_EQ(rec->sounds.back(), 4);
}

TEST_F(CombatRounds, PeaceWithAnEnemyInViewAsksToEndTheRound)
{
    chars[0].bonus_aps = 0;
    contender(8, 9, 0);
    ASSERT_TRUE(enemy_visible_to_party());
    request_end_combat();
    EXPECT_STREQ(notice_text, "End Combat: An enemy is visible. Combat will end at the end of this round. If "
                              "something tries to attack you, combat will immediately restart.");
    EXPECT_EQ(end_combat_requested, 1);
    request_end_combat();
    EXPECT_STREQ(notice_text, "End Combat: Cancelled. Combat will continue.");
    EXPECT_EQ(end_combat_requested, 0);
    request_end_combat();
    start_new_round();  // the request ends combat at the round's start
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(end_combat_requested, 0);

    game_mode = game_mode_combat;
    move_to(8, 30, 30);  // out of reach of the party's eyes: Peace ends it now
    EXPECT_FALSE(enemy_visible_to_party());
    request_end_combat();
    EXPECT_EQ(game_mode, game_mode_exploring);
}

TEST_F(CombatRounds, ACreatureThatDoesNothingLosesItsTurnAfterFivePasses)
{
    chars[0].bonus_aps = 0;
    contender(8, 9, 0);
    start_new_round();
    next_active_char();
    ASSERT_EQ(combat_turn_char, 8);
    for (int i = 0; i < 4; ++i)
        combat_tick();
    EXPECT_GT(chars[8].action_points, 0);
    combat_tick();
    EXPECT_EQ(chars[8].action_points, 0);
    combat_tick();
    EXPECT_EQ(combat_turn_char, 0);
}

TEST_F(CombatRounds, BusyWhileAnythingMovesUnlessAScreenIsUp)
{
    contender(8, 9, 0);
    EXPECT_FALSE(game_is_busy());
    chars[8].anim.kind = 1;
    EXPECT_TRUE(anything_animating());
    EXPECT_TRUE(game_is_busy());
    EXPECT_TRUE(visible_activity_pending());
    chars[8].pos.screen_area = rect{};  // not seen: only the party counts then
    EXPECT_FALSE(visible_activity_pending());
    chars[8].anim.kind = 0;
    projectiles[3].type = 1;
    projectiles[3].source = 8;
    EXPECT_TRUE(game_is_busy());
    ui_mode = 12;
    EXPECT_FALSE(game_is_busy());
    ui_mode = ui_mode_moving_map;
    EXPECT_TRUE(game_is_busy());
}

TEST_F(CombatRounds, AggroValuesStayInRangeAndOnlyTheLowestSlotIsReplaced)
{
    contender(8, 9, 0);
    for (int s = 9; s <= 17; ++s)
        contender(s, 9, 0);
    change_aggro(8, 990, 9);
    change_aggro(8, 50, 9);
    EXPECT_EQ(get_aggro(8, 9), 1000);
    change_aggro(8, -2000, 9);
    EXPECT_EQ(get_aggro(8, 9), 0);
    for (int s = 10; s <= 16; ++s)
        change_aggro(8, 10 * s, s);  // all eight slots taken
    change_aggro(8, 0, 0);
    EXPECT_EQ(get_aggro(8, 0), -1);  // no slot is free and nothing to replace with
    change_aggro(8, 120, 17);  // only the lowest slot (the one of 9) goes
    EXPECT_EQ(get_aggro(8, 17), 120);
    EXPECT_EQ(get_aggro(8, 9), -1);
    EXPECT_EQ(get_aggro(8, 10), 100);
    int copies = 0;
    for (uint16_t t : chars[8].aggro_targets)
        copies += t == 17;
    EXPECT_EQ(copies, 1);
    // Neutral characters keep no aggro.
    chars[16].attitude = 4;
    change_aggro(8, 5, 16);
    EXPECT_EQ(get_aggro(8, 16), 160);
}

TEST_F(CombatRounds, AggroTargetsAndTheirUpkeep)
{
    contender(8, 9, 0);
    fighter(1, "Squire", 10, 6, 0);
    change_aggro(8, 30, 0);
    change_aggro(8, 30, 1);
    EXPECT_EQ(aggro_best_target(8, 10), 0);  // ties keep the earlier slot
    EXPECT_EQ(aggro_best_target(8, 1), -1);
    change_aggro(8, 1, 1);
    EXPECT_EQ(aggro_best_target(8, 10), 1);
    chars[1].attitude = 10;  // no longer a foe: dropped by the upkeep
    clear_aggro(8);
    EXPECT_EQ(get_aggro(8, 1), -1);
    EXPECT_EQ(get_aggro(8, 0), 30);
    move_to(8, 8, 5);
    aggro_update(8);  // the hero stands 3 cells away and in sight
    EXPECT_GE(get_aggro(8, 0), 31);
    spread_aggro(0, 8, 7, true);
    EXPECT_GE(get_aggro(8, 0), 38);
}

TEST_F(CombatRounds, TheCombatBlockRoundTrips)
{
    contender(8, 9, 0);
    contender(9, 4, 1);
    start_new_round();
    next_active_char();
    end_combat_requested = 1;
    stall_counter = 3;
    snapshot_turn_order();
    EXPECT_EQ(saved_combat_block.combat_turn_char, 8);
    EXPECT_EQ(saved_combat_block.turn_index, turn_index);
    EXPECT_EQ(saved_combat_block.end_request, 1);
    const combat_block kept = saved_combat_block;
    reset_combat_rounds();
    saved_combat_block = kept;
    saved_combat_block.turn_order[5] = 900;  // a damaged entry is dropped
    restore_turn_order();
    EXPECT_EQ(combat_turn_char, 8);
    EXPECT_EQ(stall_counter, 3);
    EXPECT_EQ(turn_order[0], kept.turn_order[0]);
    EXPECT_EQ(turn_order[5], 0xFFFF);
}

TEST_F(CombatRounds, EndTurnIsConfirmedOnce)
{
    chars[0].bonus_aps = 0;
    start_new_round();
    next_active_char();
    ASSERT_EQ(combat_turn_char, 0);
    confirm_end_turn();
    EXPECT_STREQ(notice_text, "Are you sure you want to end this character's turn? (Select again to end turn.)");
    EXPECT_GT(chars[0].action_points, 0);
    confirm_end_turn();
    EXPECT_EQ(chars[0].action_points, 0);
}

TEST_F(CombatRounds, FlankersAndDistances)
{
    contender(8, 9, 0);  // at (14, 6)
    fighter(1, "Squire", 15, 7, 0);
    fighter(2, "Page", 13, 5, 0);
    EXPECT_EQ(count_hostile_flankers(8, 14, 6), 2);
    chars[2].status[status_fear] = 1;
    EXPECT_EQ(count_hostile_flankers(8, 14, 6), 1);
    chars[1].on_hit_kind = 24;  // never counts as a flanker
    EXPECT_EQ(count_hostile_flankers(8, 14, 6), 0);
    EXPECT_EQ(cell_distance_between(8, 0), 9);
    EXPECT_TRUE(tile_rect_of(300, 130).left == 256 && tile_rect_of(300, 130).bottom == 256);
}

} // namespace
