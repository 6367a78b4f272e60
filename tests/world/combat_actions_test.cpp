// Sides, the attack order and the step that keeps an attack going, target
// selection for abilities, arrivals at objects and at characters to talk.
#include <gtest/gtest.h>

#include <cstring>

#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/tokenizer.h"
#include "tests/support/combat_fixture.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/scripted_world.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/status_effects.h"
#include "world/zone_objects.h"

namespace {

using test_combat::CombatTest;

TEST_F(CombatTest, SidesFollowAttitudeAndCharm)
{
    struct row {
        int16_t b_attitude, a_attitude;
        bool b_charmed, a_charmed;
        bool hostile;
    };
    const row rows[] = {
        {10, 11, false, false, true},   // two hostile factions
        {10, 10, false, false, false},  // one faction
        {0, 10, false, false, true},    // friend and foe
        {2, 3, false, false, false},    // two friends
        {4, 10, false, false, false},   // neutral is nobody's foe
        {10, 4, false, false, false},
        {10, 0, true, false, false},    // a charmed foe is on the party's side
        {10, 11, true, false, true},    // charmed foe against another faction
        {0, 0, true, false, true},      // a charmed friend turns on its side
    };
    for (const row& r : rows) {
        fighter(8, "B", 5, 5, r.b_attitude).status[status_charmed] = r.b_charmed ? 3 : 0;
        fighter(9, "A", 7, 5, r.a_attitude).status[status_charmed] = r.a_charmed ? 3 : 0;
        EXPECT_EQ(are_hostile(8, 9), r.hostile) << r.b_attitude << " vs " << r.a_attitude;
        EXPECT_EQ(are_hostile(9, 8), r.hostile) << r.a_attitude << " vs " << r.b_attitude;
    }
    EXPECT_FALSE(are_hostile(-1, 9));
    zone_objects[3].type = 1;
    EXPECT_TRUE(are_hostile(1003, 9));
    EXPECT_FALSE(are_hostile(5000, 9));
}

TEST_F(CombatTest, AttitudeClassAndEffectiveHostility)
{
    char_record& foe = fighter(8, "Foe", 5, 5, 10);
    EXPECT_EQ(attitude_class(8), 2);
    EXPECT_TRUE(creature_is_effectively_hostile(8));
    foe.status[status_charmed] = 2;
    EXPECT_EQ(attitude_class(8), 0);
    EXPECT_FALSE(creature_is_effectively_hostile(8));
    foe.pos.layer = 1;  // not in play: the charm no longer counts
    EXPECT_EQ(attitude_class(8), 2);
    EXPECT_TRUE(creature_is_effectively_hostile(8));
    fighter(9, "Friend", 6, 6, 2).status[status_charmed] = 2;
    EXPECT_TRUE(creature_is_effectively_hostile(9));
    fighter(10, "Bystander", 7, 7, 4);
    EXPECT_EQ(attitude_class(10), 1);
}

TEST_F(CombatTest, PlayerControlCoversThePartyAndItsSummons)
{
    fighter(0, "Hero", 5, 5, 0);
    char_record& pet = fighter(8, "Pet", 6, 5, 0);
    EXPECT_TRUE(char_under_player_control(0));
    EXPECT_FALSE(char_under_player_control(8));
    pet.summon_counter = 3;
    pet.summon_owner = 0;
    EXPECT_TRUE(char_under_player_control(8));
    chars[0].status[status_fear] = 1;
    EXPECT_FALSE(char_under_player_control(0));
    chars[0].status[status_fear] = 0;
    chars[0].status[status_charmed] = 1;
    EXPECT_FALSE(char_under_player_control(0));
    chars[0].status[status_charmed] = 0;
    chars[0].anim.kind = 6;
    EXPECT_FALSE(char_under_player_control(0));
}

TEST_F(CombatTest, AttackRefusals)
{
    // A wall between them.
    ascii_zone::draw({"..........", "..........", ".....#....", ".....#....", "..........", ".........."});
    fighter(0, "Hero", 4, 5, 0);
    fighter(8, "Bandit", 14, 5, 10);
    try_attack(0, 8);
    EXPECT_STREQ(notice_text, "Attack: You can only try to attack a foe that you can see.");
    EXPECT_EQ(chars[0].target, -1);

    move_to(8, 6, 5);
    chars[0].items[0].type = -1;
    try_attack(0, 8);
    EXPECT_STREQ(notice_text, "Attack: You need to have a weapon equipped to attack this foe.");
    chars[0].attack_mode = 3;  // limited to 1: the missile weapon
    try_attack(0, 8);
    EXPECT_EQ(chars[0].attack_mode, 1);
    EXPECT_STREQ(notice_text, "Attack: You need to have a missile weapon equipped to attack this foe.");
    EXPECT_EQ(abil_locked, 0);
}

// The missile attack of slot 1 is refused against a foe next to the user
// when it is of the missile kind (ability type 2); one of another kind (a
// bolt) is loosed point-blank.
TEST_F(CombatTest, AMissileThatCannotBeShotPointBlankIsRefusedNextToTheFoe)
{
    game_mode = game_mode_combat;
    struct row {
        int ability;
        bool refused;
    };
    const row rows[] = {{test_combat::ability_missile, true},
                        {test_combat::ability_volley, true},
                        {test_combat::ability_firebolt, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(ability_types[r.ability].ab_name);
        abil_locked = 0;
        reset_message_log();
        char_record& hero = fighter(0, "Hero", 5, 5, 0);
        fighter(8, "Bandit", 6, 5, 10);
        hero.items[11].type = 2;
        hero.attack_mode = 1;
        hero.abilities[1].cr_abil_num = static_cast<int16_t>(r.ability);
        try_attack(0, 8);
        if (r.refused) {
            EXPECT_EQ(test_log::last_line(),
                      "You can't use this missile against a foe who is next to you. Switch to your mel");
            EXPECT_EQ(hero.anim.kind, 0);
            EXPECT_EQ(abil_locked, 0);
            EXPECT_EQ(hero.action_points, 8000);
        } else {
            EXPECT_EQ(hero.anim.kind, 3);
        }
    }
    abil_locked = 0;
}

// Abilities as the loader builds them from blocks that give little more than
// their kind, so at the default range of 5: a blow (kinds 0 and 1) is struck
// only from the cell next to the foe, so the attacker walks up first; a shot
// (kind 2) is loosed from where the shooter stands.
TEST_F(CombatTest, ABlowAtTheDefaultRangeIsStruckOnlyFromTheNextCell)
{
    script_test::scratch_folder folder;
    folder.write("blows.txt", "beginscenscript;\n"
                              "begindefineability 20; ab_name = \"Club\"; ab_abil_type = 0;\n"
                              "  ab_node_type 0 = 0; ab_node_base_amount 0 = 5;\n"
                              "begindefineability 21; ab_name = \"Shove\"; ab_abil_type = 1;\n"
                              "  ab_node_type 0 = 0; ab_node_base_amount 0 = 5;\n"
                              "begindefineability 22; ab_name = \"Sling\"; ab_abil_type = 2;\n"
                              "  ab_node_type 0 = 0; ab_node_base_amount 0 = 5;\n");
    {
        script_test::owned_script s;
        ASSERT_TRUE(tokenize_script(*s, "blows.txt", script_kind_scen_data));
        ASSERT_TRUE(parse_scen_data(*s));
    }
    ASSERT_EQ(ability_types[20].ab_range, 5);
    game_mode = game_mode_combat;
    struct row {
        int ability;
        int foe_x;
        bool struck_at_once;
    };
    const row rows[] = {
        {20, 14, false}, {20, 9, false}, {20, 6, true},  // the club: 9 and 4 cells off, then beside
        {21, 9, false},  {21, 6, true},                  // the shove the same
        {22, 9, true},   {22, 14, true},                 // the sling from afar
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(ability_types[r.ability].ab_name) + " at " + std::to_string(r.foe_x - 5));
        abil_locked = 0;
        for (int slot : {0, 8}) {  // no walk or target left from the row before
            char_record_init(chars[slot]);
            chars[slot].slot = static_cast<int16_t>(slot);
        }
        char_record& hero = fighter(0, "Hero", 5, 5, 0);
        const int mode = ability_types[r.ability].ab_abil_type == 2 ? 1 : 0;
        hero.attack_mode = static_cast<int16_t>(mode);
        hero.abilities[mode].cr_abil_num = static_cast<int16_t>(r.ability);
        hero.items[item_slot_missile].type = 45;
        fighter(8, "Bandit", r.foe_x, 5, 10);
        try_attack(0, 8);
        if (r.struck_at_once) {
            EXPECT_EQ(hero.anim.kind, 3) << "the attack starts where he stands";
        } else {
            EXPECT_NE(hero.anim.kind, 3) << "no blow from afar";
            EXPECT_EQ(hero.action_kind, 4) << "he walks up to the foe";
            EXPECT_EQ(hero.route_points[0].x, (r.foe_x - 1) * 128) << "to the cell next to it";
        }
        EXPECT_EQ(hero.pos.x, 5 * 128);
    }
    abil_locked = 0;
}

TEST_F(CombatTest, AnAttackInReachStartsTheAttackAnimation)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    fighter(8, "Bandit", 6, 6, 10);
    try_attack(0, 8);
    EXPECT_EQ(chars[0].target, 8);
    EXPECT_EQ(chars[0].anim.kind, 3);
    EXPECT_EQ(abil_locked, 1);
    EXPECT_EQ(abil_current_ability(), test_combat::ability_melee);
    // The bandit takes the hero as its target and holds aggro toward it.
    EXPECT_EQ(chars[8].target, 0);
    EXPECT_GE(get_aggro(8, 0), 5);
}

TEST_F(CombatTest, AnAttackOutOfReachWalksIntoReachAndTrialMovesAreRolledBack)
{
    game_mode = game_mode_combat;
    char_record& hero = fighter(0, "Hero", 5, 5, 0);
    fighter(8, "Bandit", 10, 5, 10);
    const char_record before = hero;
    try_attack(0, 8);
    // The walk is to a cell next to the foe, the nearest of the shortest.
    EXPECT_EQ(hero.action_kind, 4);
    EXPECT_EQ(hero.route_points[0].x, 9 * 128);
    EXPECT_EQ(hero.route_points[0].y, 5 * 128);
    EXPECT_EQ(hero.action_points, before.action_points);
    EXPECT_EQ(hero.pos.x, before.pos.x);

    // No cell next to the foe is free: every trial fails and leaves the
    // record as it was; a computer-run creature loses 1000 points.
    char_record& wolf = fighter(9, "Wolf", 20, 20, 10);
    for (int dir = 0; dir < 8; ++dir)
        fighter(10 + dir, "Wall", 5 + neighbour_dx[dir], 15 + neighbour_dy[dir], 10);
    fighter(20, "Boxed", 5, 15, 0);
    wolf.target = 20;
    abil_reset();
    abil_set_ability(test_combat::ability_melee);
    const char_record wolf_before = wolf;
    continue_attack(9);
    EXPECT_EQ(wolf.action_points, wolf_before.action_points - 1000);
    EXPECT_EQ(wolf.target, -1);
    EXPECT_EQ(wolf.action_kind, 0);
    EXPECT_EQ(wolf.pos.x, wolf_before.pos.x);
    EXPECT_EQ(std::memcmp(wolf.route_points, wolf_before.route_points, sizeof wolf.route_points), 0);
}

TEST_F(CombatTest, APartyMemberThatCannotReachIsTold)
{
    test_presentation::recorder rec;
    rec.install();
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0).walk_speed = 0;
    fighter(8, "Bandit", 10, 5, 10);
    try_attack(0, 8);
    EXPECT_TRUE(rec.floated("Can't reach target."));
    EXPECT_EQ(chars[0].target, -1);
    EXPECT_EQ(chars[0].action_points, 8000);
    EXPECT_EQ(abil_locked, 0);
}

// An ability aimed at an empty space (no character targeted) starts when
// the space is in sight and in range, and is refused when it is not.
TEST_F(CombatTest, AnAbilityAimedAtASpaceStartsWhenTheSpaceIsInRange)
{
    test_presentation::recorder rec;
    rec.install();
    game_mode = game_mode_combat;
    test_combat::define_ability(6, "Fire Burst", 5, 6);
    struct row {
        int cx, cy;
        bool starts;
    };
    const row rows[] = {{9, 5, true}, {17, 5, true}, {18, 5, false}, {30, 20, false}};
    // The reach is the ability's range (6 cells) whether or not its burst
    // spreads: a blast a cell wide is still thrown 6 cells.
    for (int16_t burst : {0, 1}) {
        SCOPED_TRACE(burst);
        ability_node& blast = ability_types[6].ab_nodes[0];
        blast.ab_node_type = static_cast<int16_t>(burst > 0 ? 100 : -1);
        blast.ab_node_effect_range = burst;
        for (const row& r : rows) {
            char_record& hero = fighter(0, "Hero", 5, 5, 0);
            hero.target = -1;
            abil_reset();
            abil_set_user(0);
            abil_set_ability(6);
            abil_set_target_loc(r.cx * 128 + 64, r.cy * 128 + 64);
            continue_attack(0);
            EXPECT_EQ(hero.anim.kind, r.starts ? 3 : 0) << r.cx << ", " << r.cy;
            EXPECT_EQ(rec.floated("Can't reach target."), !r.starts) << r.cx << ", " << r.cy;
            rec->texts.clear();
        }
    }
}

TEST_F(CombatTest, ContinueAttackWithoutPointsEndsTheTurn)
{
    game_mode = game_mode_combat;
    fighter(8, "Bandit", 5, 5, 10).action_points = 900;
    continue_attack(8);
    EXPECT_EQ(chars[8].action_points, 0);
    chars[8].action_points = 5000;
    abil_reset();
    continue_attack(8);
    EXPECT_STREQ(notice_text, "continue_attack no abil defined");
}

TEST_F(CombatTest, AttackingAFriendTurnsItAndLikeMindedNeighboursHostile)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& guard = fighter(8, "Guard", 6, 5, 2);
    char_record& near = fighter(9, "Near", 8, 6, 2);
    near.aggression = 10;
    char_record& timid = fighter(10, "Timid", 8, 4, 2);
    timid.aggression = 5;
    char_record& far = fighter(11, "Far", 25, 5, 2);
    far.aggression = 10;
    set_attack_target(8, 0);
    EXPECT_EQ(guard.attitude, 10);
    EXPECT_EQ(guard.target, 0);
    EXPECT_EQ(near.attitude, 10);
    EXPECT_EQ(near.target, 0);
    EXPECT_EQ(timid.attitude, 2);
    EXPECT_EQ(far.attitude, 2);
    EXPECT_TRUE(are_hostile(0, 9));
}

TEST_F(CombatTest, TargetInRangeBySideSightAndDistance)
{
    fighter(0, "Hero", 5, 5, 0);
    fighter(8, "Bandit", 9, 5, 10);
    fighter(9, "Friend", 5, 9, 2);
    EXPECT_TRUE(target_in_range(0, 8, 1, true, 2));   // 512 units
    EXPECT_FALSE(target_in_range(0, 8, 1, true, 1));
    EXPECT_FALSE(target_in_range(0, 9, 1, false, -1));
    EXPECT_TRUE(target_in_range(0, 9, 2, false, -1));
    EXPECT_FALSE(target_in_range(0, 8, 2, false, -1));
    chars[8].status[status_charmed] = 2;  // charmed: side 2 refuses it either way
    EXPECT_FALSE(target_in_range(0, 8, 2, false, -1));
    EXPECT_FALSE(target_in_range(0, 8, 1, false, -1));
    game_mode = game_mode_combat;
    EXPECT_TRUE(target_in_range(0, 8, 0, false, 2));  // 4 steps of path
    EXPECT_FALSE(target_in_range(0, 8, 0, false, 1));
}

// A blow chosen from the abilities strikes with the weapon of its kind, as the
// Melee and Shoot buttons do: without it in hand it is refused before any
// target is asked for (or combat started).
TEST_F(CombatTest, ABasicBlowChosenAmongTheAbilitiesNeedsItsWeapon)
{
    struct Case {
        const char* what;
        int ability;
        bool sword, bow;
        const char* refusal;
        int mode;
    };
    const Case cases[] = {
        {"a shot without a bow", test_combat::ability_missile, true, false,
         "Attack: You need to have a missile weapon equipped to attack this foe.", game_mode_exploring},
        {"a blow without a sword", test_combat::ability_melee, false, true,
         "Attack: You need to have a weapon equipped to attack this foe.", game_mode_combat},
        {"a shot with a bow", test_combat::ability_missile, false, true, nullptr, game_mode_combat},
        {"a blow with a sword", test_combat::ability_melee, true, false, nullptr, game_mode_combat},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_combat_rounds();
        game_mode = static_cast<int16_t>(k.mode);
        ui_mode = ui_mode_none;
        abil_locked = 0;
        notice_text[0] = 0;
        char_record& hero = fighter(0, "Hero", 5, 5, 0);
        hero.items[item_slot_melee].type = static_cast<int16_t>(k.sword ? 1 : -1);
        hero.items[item_slot_missile].type = static_cast<int16_t>(k.bow ? 45 : -1);
        begin_target_selection(0, k.ability, k.ability, -1);
        if (k.refusal != nullptr) {
            EXPECT_STREQ(notice_text, k.refusal);
            EXPECT_EQ(ui_mode, ui_mode_none);
            EXPECT_EQ(abil_locked, 0);
            EXPECT_EQ(game_mode, k.mode) << "no fight started for it";
        } else {
            EXPECT_EQ(ui_mode, ui_mode_target_foe);
        }
    }
    abil_locked = 0;
}

// A missile shot is loosed from where the shooter stands when the foe is in
// its range; only a blow of reach 1 walks up to the foe first.
TEST_F(CombatTest, AShotIsLoosedFromAfarAndABlowWalksUp)
{
    game_mode = game_mode_combat;
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        abil_locked = 0;
        char_record& hero = fighter(0, "Hero", 5, 5, 0);
        hero.items[item_slot_missile].type = 45;
        hero.attack_mode = static_cast<int16_t>(mode);
        fighter(8, "Bandit", 9, 5, 10);
        try_attack(0, 8);
        if (mode == 1) {
            EXPECT_EQ(hero.anim.kind, 3) << "the shot is loosed at once";
            EXPECT_EQ(hero.pos.x, 5 * 128) << "from where he stands";
        } else {
            EXPECT_NE(hero.anim.kind, 3) << "the sword cannot reach yet";
            EXPECT_NE(hero.action_kind, 0) << "he walks up";
        }
    }
    abil_locked = 0;
}

TEST_F(CombatTest, TargetSelectionByAbilityType)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    test_combat::define_ability(5, "Bless", 10, 4);
    test_combat::define_ability(6, "Quake", 4, 4);
    test_combat::define_ability(7, "Shout", 22, 0);
    begin_target_selection(0, 2, test_combat::ability_firebolt, -1);
    EXPECT_STREQ(notice_text, "Hero: Select target (or hit Escape to cancel).");
    EXPECT_EQ(ui_mode, ui_mode_target_foe);
    EXPECT_EQ(abil_locked, 1);
    abil_locked = 0;
    begin_target_selection(0, 2, 6, -1);
    EXPECT_STREQ(notice_text, "Hero: Select target space (or hit Escape to cancel).");
    EXPECT_EQ(ui_mode, ui_mode_target_area);
    abil_locked = 0;
    begin_target_selection(0, 2, 5, -1);
    EXPECT_STREQ(notice_text, "Hero: Select friendly character (or hit Escape to cancel).");
    EXPECT_EQ(ui_mode, ui_mode_target_friend);
    abil_locked = 0;
    ui_mode = ui_mode_none;
    begin_target_selection(0, 2, 7, -1);  // no target needed: starts at once
    EXPECT_EQ(chars[0].anim.kind, 3);
    EXPECT_EQ(ui_mode, ui_mode_none);

    // While exploring, an attack ability starts combat instead.
    reset_combat_rounds();
    game_mode = game_mode_exploring;
    abil_locked = 0;
    begin_target_selection(0, 2, test_combat::ability_firebolt, -1);
    EXPECT_EQ(game_mode, game_mode_combat);
}

// A helping ability is cast with the casting run (kind 7) when the sprite
// has one; the run launches the ability at its launch frame as the attack
// run does, so the engine carries it out and unlocks again. Cast on oneself
// (a portrait click starts it at once) and on a friend.
TEST_F(CombatTest, AHelpingAbilityIsLaunchedByItsCastingRun)
{
    presentation_calls p = silent_presentation();
    p.sprite_anim_frames = [](int, int) { return 8; };
    scoped_presentation scope(p);
    test_combat::define_ability(5, "Mend", 10, 6);
    ability_types[5].ab_nodes[0].ab_node_type = 20;
    ability_types[5].ab_nodes[0].ab_node_base_amount = 8;
    fighter(1, "Friend", 7, 5, 0).health = 30;
    for (int target : {0, 1}) {
        SCOPED_TRACE(target == 0 ? "on oneself" : "on a friend");
        char_record& healer = fighter(0, "Healer", 5, 5, 0);
        healer.abilities[2].cr_abil_num = 5;
        healer.abilities[2].cr_abil_level = 1;
        healer.abilities[2].cr_abil_pose_for_casting = 7;
        const int16_t before = chars[target].health;
        now_ms = 1000;
        begin_target_selection(0, 2, 5, -1);
        ASSERT_EQ(ui_mode, ui_mode_target_friend);
        ui_mode = ui_mode_none;
        approach_target_for_action(0, target, action_interaction_arrived);
        EXPECT_EQ(healer.anim.kind, 7) << "the casting run";
        reset_message_log();
        for (int tick = 0; tick < 400 && (healer.anim.kind != 0 || abil_running != 0); ++tick) {
            now_ms += 16;
            run_creature_action(0);
            abil_carry_out();
        }
        EXPECT_TRUE(logged("Healer uses ability: Mend.")) << "the casting run launched the ability";
        EXPECT_EQ(abil_locked, 0) << "the engine is free for the next ability";
        EXPECT_GT(chars[target].health, before);
    }
}

TEST_F(CombatTest, ArrivingAtAnObjectRunsItsUseState)
{
    script_test::scratch_folder folder;
    folder.write("lever.txt", "beginobjectscript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\nbreak;\n"
                              "beginstate 100;\nprint_str(\"The lever moves.\");\nbreak;\n");
    fighter(0, "Hero", 5, 5, 0);
    zone_object& lever = zone_objects[4];
    lever.type = 1;
    lever.pos.layer = 0;
    map_position_init(lever.pos, 6 * 128, 5 * 128, 128, 128);
    kelmor::copy_string(lever.name, "lever");
    create_object_ai(4);
    arrive_at_object(0, 4);
    EXPECT_STREQ(notice_text, "The lever moves.");
    EXPECT_EQ(chars[0].action_kind, 0);

    // Farther away the character walks to it and keeps the object.
    move_to(0, 15, 5);
    arrive_at_object(0, 4);
    EXPECT_EQ(chars[0].selection_target, 1004);
    EXPECT_EQ(chars[0].action_kind, 5);
}

TEST_F(CombatTest, AnObjectWithoutAUseStateOpensAsAContainer)
{
    static int opened = -1;
    presentation_calls p = silent_presentation();
    p.open_inventory = [](int, int, int sub_mode, int, int32_t, int32_t) { opened = sub_mode; };
    scoped_presentation scope(p);
    fighter(0, "Hero", 5, 5, 0);
    zone_object& chest = zone_objects[7];
    chest.type = 2;
    chest.pos.layer = 0;
    map_position_init(chest.pos, 6 * 128, 5 * 128, 128, 128);
    arrive_at_object(0, 7);
    EXPECT_EQ(opened, 1);  // the container mode
}

TEST_F(CombatTest, ArrivingToTalkRunsTheTalkingState)
{
    script_test::scratch_folder folder;
    folder.write("talker.txt", "begincreaturescript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\nbreak;\n"
                               "beginstate 110;\nprint_str(\"Well met.\");\nbreak;\n");
    fighter(0, "Hero", 5, 5, 0);
    char_record& crier = fighter(8, "Crier", 7, 5, 2);
    kelmor::copy_string(crier.script_name, "talker");
    create_creature_ai(8);
    approach_target_for_action(0, 8, action_interaction);
    EXPECT_STREQ(notice_text, "Well met.");
    EXPECT_EQ(chars[0].selection_target, -1);

    // A hostile character does not talk.
    reset_message_log();
    crier.attitude = 10;
    approach_target_for_action(0, 8, action_interaction);
    EXPECT_STREQ(notice_text, "");
}

// A talk begun from afar is finished by the world tick, whatever the
// walker's attack target says (none, or a foe fought before) and when the
// one approached walks on before the walker gets there.
TEST_F(CombatTest, AWalkToTalkEndsInTheTalk)
{
    script_test::scratch_folder folder;
    folder.write("talker.txt", "begincreaturescript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\nbreak;\n"
                               "beginstate 110;\nprint_str(\"Well met.\");\nbreak;\n");
    struct Row {
        const char* what;
        int16_t target_word;
        bool walks_on;
    };
    const Row rows[] = {
        {"no attack target", -1, false},
        {"a foe fought before as attack target", 9, false},
        {"the talker walks on", -1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_message_log();
        fighter(0, "Hero", 5, 5, 0);
        char_record& crier = fighter(8, "Crier", 25, 5, 2);
        kelmor::copy_string(crier.script_name, "talker");
        create_creature_ai(8);
        fighter(9, "Wolf", 5, 30, 10);
        chars[0].target = r.target_word;
        approach_target_for_action(0, 8, action_interaction);
        ASSERT_NE(chars[0].action_kind, 0) << "the walk begins";
        bool moved = false;
        for (int tick = 0; tick < 2000 && std::strcmp(notice_text, "Well met.") != 0; ++tick) {
            now_ms += 32;
            update_creature_motion();
            continue_current_pc_action();
            if (r.walks_on && !moved && rect_gap(chars[0].pos.world_area, crier.pos.world_area) < 1200) {
                ASSERT_TRUE(start_creature_move_to(8, false, 1, true, -1, 32 * 128, 12 * 128));
                moved = true;
            }
        }
        EXPECT_STREQ(notice_text, "Well met.");
        EXPECT_EQ(chars[0].action_kind, 0);
        EXPECT_EQ(chars[0].selection_target, -1);
        EXPECT_EQ(chars[9].health, 50) << "the foe was left alone";
    }
}

TEST_F(CombatTest, WalkingNextToATargetIsRefusedWithoutRoomOrAWay)
{
    fighter(0, "Hero", 5, 5, 0);
    fighter(8, "Bandit", 15, 15, 10);
    for (int dir = 0; dir < 8; ++dir)
        fighter(10 + dir, "Guard", 15 + neighbour_dx[dir], 15 + neighbour_dy[dir], 10);
    EXPECT_FALSE(move_next_to_target(0, 8));
    EXPECT_STREQ(notice_text, "No clear space next to that target.");

    // Room beside the target, but the hero cannot walk.
    move_to(8, 12, 5);
    chars[0].walk_speed = 0;
    EXPECT_FALSE(move_next_to_target(0, 8));
    EXPECT_STREQ(notice_text, "Move: Can't get there from where you are.");
    chars[0].walk_speed = 20;
    EXPECT_TRUE(move_next_to_target(0, 8));
    EXPECT_TRUE(chars[0].action_kind == 1 || chars[0].action_kind == 2);
}

// A target standing in a gap of a wall (a door in its doorway) has free room
// on both sides: the character walks up to the side it stands on, not round
// to the far one.
TEST_F(CombatTest, WalkingNextToATargetInAWallGoesToTheNearSide)
{
    ascii_zone::draw({"..........", "..........", "..........", "#####.####", "..........", "..........",
                      ".........."});
    fighter(8, "Door", 10, 6, 2);
    struct Case {
        const char* side;
        int hero_cy;
        bool south;
    };
    for (const Case& k : {Case{"south", 11, true}, Case{"north", 1, false}}) {
        SCOPED_TRACE(k.side);
        fighter(0, "Hero", 10, k.hero_cy, 0);
        ASSERT_TRUE(move_next_to_target(0, 8));
        const int32_t to_y = chars[0].route_points[0].y;
        if (k.south)
            EXPECT_GE(to_y, chars[8].pos.world_area.bottom) << "below the target";
        else
            EXPECT_LT(to_y, chars[8].pos.world_area.top) << "above the target";
    }
}

// A door is walked up to square before it, not at a corner beside it, from
// where the wall would hide the room behind; other objects take the nearest
// free side, a corner too.
TEST_F(CombatTest, ADoorIsWalkedUpToSquareBeforeIt)
{
    ascii_zone::draw({"..........", "..........", "..........", "#####.####", "..........", "..........",
                      ".........."});
    struct Case {
        const char* kind;
        int16_t object_type;
        bool square;
    };
    for (const Case& k : {Case{"door", 11, true}, Case{"chest", 12, false}}) {
        SCOPED_TRACE(k.kind);
        object_types[1].ob_object_type = k.object_type;
        zone_object& door = zone_objects[4];
        door.type = 1;
        door.pos.layer = 0;
        map_position_init(door.pos, 10 * 128, 6 * 128, 256, 256);
        fighter(0, "Hero", 14, 9, 0);
        ASSERT_TRUE(move_next_to_target(0, 1004));
        const int32_t to_x = chars[0].route_points[0].x, to_y = chars[0].route_points[0].y;
        EXPECT_GE(to_y, door.pos.world_area.bottom) << "before the door, on the hero's side";
        if (k.square)
            EXPECT_EQ(to_x, door.pos.world_area.left) << "square before it";
        else
            EXPECT_GE(to_x, door.pos.world_area.right) << "the nearest corner";
    }
}

// A door clicked from afar is used once the walk ends square before it, not
// on the way as soon as it is within reach at a corner beside it.
TEST_F(CombatTest, AWalkToADoorUsesItSquareBeforeIt)
{
    script_test::scratch_folder folder;
    folder.write("door.txt", "beginobjectscript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\nbreak;\n"
                             "beginstate 100;\nprint_str(\"The door opens.\");\nbreak;\n");
    ascii_zone::draw({"..........", "..........", "..........", "#####.####", "..........", "..........",
                      ".........."});
    object_types[1].ob_object_type = 11;
    zone_object& door = zone_objects[4];
    door.type = 1;
    door.pos.layer = 0;
    map_position_init(door.pos, 10 * 128, 6 * 128, 256, 256);
    kelmor::copy_string(door.name, "door");
    create_object_ai(4);
    fighter(0, "Hero", 14, 11, 0);
    arrive_at_object(0, 4);
    ASSERT_EQ(chars[0].action_kind, 5) << "the walk begins";
    for (int tick = 0; tick < 2000 && std::strcmp(notice_text, "The door opens.") != 0; ++tick) {
        now_ms += 32;
        update_creature_motion();
        continue_current_pc_action();
    }
    EXPECT_STREQ(notice_text, "The door opens.");
    EXPECT_EQ(chars[0].pos.world_area.left, door.pos.world_area.left) << "square before it";
    EXPECT_GE(chars[0].pos.world_area.top, door.pos.world_area.bottom);
}

TEST_F(CombatTest, MissilesNeedAnAbility)
{
    fighter(0, "Hero", 5, 5, 0);
    launch_missiles(0, 0, 0, 3, 1500, 1500);
    EXPECT_EQ(test_log::last_line(), "Error: ability_used not set for ability.");
}

} // namespace
