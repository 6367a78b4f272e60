// The demo's wild zone headless: the party meets the bandits on the trail,
// combat starts, and the AI plays both sides with the generator seeded until
// one side is defeated, the log telling the fight, with no script error and
// no stuck engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "tests/support/fight_steps.h"
#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/game_clock.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/creature_ai.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

constexpr int wild_zone = 3;

class DemoFight : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(enter_the_wilds()); }

    // A fresh world: the demo's data and its wild zone in play, exploring.
    static void enter_the_wilds()
    {
        reset_world_for_test();
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
        ASSERT_TRUE(read_zone_block(wild_zone) == scenario_read::ok);
        world.current_zone_index = wild_zone;
        world.current_layer = 0;
        game_mode = game_mode_exploring;
    }

    void TearDown() override { reset_world_for_test(); }

    static void place(char_record& c, int32_t x, int32_t y)
    {
        const creature_type* t = char_creature_type(c);
        map_position_init(c.pos, x, y, t->cr_size[0], t->cr_size[1]);
        c.pos.layer = 0;
        c.pos.screen_area = rect{100, 100, 160, 140};
    }

    // The four classes on the trail west of the bandits, weapons in hand;
    // the zone's creatures in their slots with their scripts, as zone entry
    // puts them (the hidden archers stay hidden).
    static void meet_the_bandits()
    {
        const int16_t classes[4] = {1, 6, 11, 16};
        for (int i = 0; i < 4; ++i) {
            char_record& c = test_chars::place_live_char(i, classes[i]);
            c.char_id = static_cast<int16_t>(i);
            load_creature_from_type(true, c);
            copy_creature_type_abilities(c);
            c.attitude = 0;
            c.items[item_slot_melee].type = 1;
            place(c, (24 + i % 2) * 256 + 64, (22 + i / 2) * 256 + 64);
        }
        for (int k = 0; k < creature_placement_count; ++k) {
            const creature_placement& p = current_zone_data.creatures[k];
            if (p.creature_type < 0 || p.hidden_group > 0)
                continue;
            char_record& c = test_chars::place_live_char(8 + k, p.creature_type);
            load_creature_from_type(true, c);
            copy_creature_type_abilities(c);
            c.attitude = char_creature_type(c)->cr_default_attitude;
            kelmor::copy_string(c.script_name,
                                p.script_name[0] != 0 ? p.script_name : char_creature_type(c)->cr_default_script);
            place(c, p.x, p.y);
        }
        build_region_map();
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
        compute_light_map(world_rect{0, 0, zone_cells - 1, zone_cells - 1});
        compute_party_view();
        for (int k = 0; k < creature_placement_count; ++k)
            if (char_in_play(8 + k))
                create_creature_ai(8 + k);
    }

    // One pass of the world between the AI's decisions, stepped by hand so
    // the fight is quick: the 32 ms world tick walks every walker, an attack
    // or cast animation fires its ability at once (casts of kind 7 do not
    // launch on the frame loop yet) and the ability's nodes run on their
    // 16 ms tick, then each character's action goes on.
    static void fly_projectiles() { fight_steps::fly_projectiles(); }
    static void world_pass() { fight_steps::world_pass(); }

    // Every log line written since the last call joins the story.
    void collect()
    {
        while (seen_ != log_next_line) {
            std::string l = log_lines[seen_];
            l.erase(l.find_last_not_of(' ') + 1);
            story_.push_back(l);
            seen_ = static_cast<uint16_t>((seen_ + 1) % log_line_count);
        }
    }

    int count_lines(const std::string& part) const
    {
        int n = 0;
        for (const std::string& l : story_)
            n += l.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> story_;
    uint16_t seen_ = 0;
};

TEST_F(DemoFight, ThePartyMeetsTheBanditsAndTheAIPlaysBothSides)
{
    game_srand(2026);
    meet_the_bandits();
    int bandits = 0;
    for (int c = party_slot_count; c < char_count; ++c)
        if (char_in_play(c) && creature_is_effectively_hostile(c))
            ++bandits;
    ASSERT_GE(bandits, 4);

    // A bandit's turn on the world clock (its script's do_attack): it sees
    // the party and the fight begins.
    int first = -1;
    for (int c = party_slot_count; c < char_count && first < 0; ++c)
        if (char_in_play(c) && std::string(chars[c].name) == "Road Bandit")
            first = c;
    ASSERT_GE(first, 0);
    for (int i = 0; i < 5 && game_mode != game_mode_combat; ++i)
        run_creature_script_turn(first);
    ASSERT_EQ(game_mode, game_mode_combat);
    collect();
    EXPECT_EQ(count_lines("Road Bandit sees you!"), 1);
    EXPECT_EQ(count_lines("Combat has begun! (To end combat, press the Peace button below.)"), 1);

    // Frames: a party member decides as the player would, the combat control
    // runs the creatures' scripts, the world finishes what was started.
    // A party member's player ends its turn after five passes in which it
    // did nothing, as the combat control does for creatures.
    int frames = 0, idle = 0;
    auto foes_left = [] {
        int n = 0;
        for (int c = party_slot_count; c < char_count; ++c)
            n += char_in_play(c) && creature_is_effectively_hostile(c);
        return n;
    };
    const uint16_t first_tick = world.current_tick;
    uint16_t seen_in_round = world.current_tick;
    bool peace = false;
    for (; frames < 20000 && game_mode == game_mode_combat && !party_all_gone() && foes_left() > 0; ++frames) {
        // Once no foe has shown itself for two rounds (one fled), the
        // player presses Peace.
        if (enemy_visible_to_party())
            seen_in_round = world.current_tick;
        else if (static_cast<uint16_t>(world.current_tick - seen_in_round) >= 2) {
            request_end_combat();
            peace = game_mode == game_mode_exploring;
            break;
        }
        const int a = combat_turn_char;
        const int16_t before = char_in_play(a) ? chars[a].action_points : 0;
        if (a >= 0 && a < party_slot_count && char_in_play(a) && !abil_locked && !game_is_busy())
            do_attack(a);
        combat_tick();
        world_pass();
        if (a >= 0 && a < party_slot_count && a == combat_turn_char && chars[a].action_points == before) {
            if (++idle >= 5)
                end_char_turn(a);
        } else {
            idle = 0;
        }
        collect();
    }
    // One side is defeated, or peace made once no foe shows itself, well
    // before the frame limit.
    EXPECT_LT(frames, 20000) << "the engine got stuck";
    EXPECT_TRUE(party_all_gone() || foes_left() == 0 || peace);
    const int rounds = world.current_tick - first_tick;
    EXPECT_GE(rounds, 2);
    EXPECT_EQ(count_lines("Starting new round."), rounds + 1);
    EXPECT_GE(count_lines("Now active: "), 4);
    EXPECT_GE(count_lines("Road Bandit uses ability: Melee Attack."), 2);
    EXPECT_GE(count_lines("Bandit Hexer uses ability: Firebolt."), 1);
    EXPECT_GE(count_lines("Bandit Lookout flees in terror!"), 1);
    EXPECT_GE(count_lines(" takes "), 4);
    EXPECT_EQ(count_lines("Error"), 0);
    for (int c = 0; c < char_count; ++c)
        EXPECT_TRUE(chars[c].type < 0 || chars[c].action_points >= 0);
}

// The bandits' archers shoot the party from afar, each shot loosed where the
// archer stands; beside their foe they strike with the blade instead (a
// missile attack is never shot point-blank). Their turn as the AI plays it,
// with the generator seeded several ways.
TEST_F(DemoFight, ABanditArcherShootsFromAfarAndStrikesBesideItsFoe)
{
    struct row {
        int gap;  // combat cells between them
        const char* used;
        const char* never;
    };
    const row rows[] = {
        {8, "Bandit Archer uses ability: Missile Shot.", "Bandit Archer uses ability: Melee Attack."},
        {1, "Bandit Archer uses ability: Melee Attack.", "Bandit Archer uses ability: Missile Shot."},
    };
    for (const row& r : rows)
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("gap " + std::to_string(r.gap) + ", seed " + std::to_string(seed));
            ASSERT_NO_FATAL_FAILURE(enter_the_wilds());
            game_mode = game_mode_combat;
            char_record& hero = test_chars::place_live_char(0, 1);
            hero.char_id = 0;
            load_creature_from_type(true, hero);
            copy_creature_type_abilities(hero);
            hero.attitude = 0;
            place(hero, 24 * 256, 22 * 256);
            char_record& archer = test_chars::place_live_char(8, 33);
            load_creature_from_type(true, archer);
            copy_creature_type_abilities(archer);
            archer.attitude = char_creature_type(archer)->cr_default_attitude;
            place(archer, 24 * 256 + r.gap * 128, 22 * 256);
            archer.target = 0;
            archer.action_points = 8000;
            rebuild_blockers(whole_map_rect);
            compute_party_view();
            combat_turn_char = 8;
            reset_message_log();
            seen_ = 0;
            story_.clear();
            game_srand(seed);
            const int32_t stood_at = archer.pos.x;
            do_attack(8);
            world_pass();
            collect();
            EXPECT_EQ(count_lines(r.used), 1);
            EXPECT_EQ(count_lines(r.never), 0);
            EXPECT_EQ(archer.pos.x, stood_at) << "from where it stands";
        }
}

// The demo's blows at one foe, struck again and again with the generator
// seeded: every one that leaves the wolf unhurt is told in the log ("Grey
// Wolf is missed." or its parry), never passed over in silence.
TEST_F(DemoFight, EveryBlowThatMissesItsFoeIsToldInTheLog)
{
    struct Blow {
        const char* name;
        int ability;
        int slot;
    };
    const Blow blows[] = {{"Melee Attack", 0, 0}, {"Missile Shot", 1, 1}, {"Firebolt", 3, 2}, {"Leap Strike", 7, 2}};
    for (const Blow& b : blows) {
        SCOPED_TRACE(b.name);
        int misses = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            ASSERT_NO_FATAL_FAILURE(enter_the_wilds());
            game_mode = game_mode_combat;
            char_record& hero = test_chars::place_live_char(0, 1);
            hero.char_id = 0;
            load_creature_from_type(true, hero);
            copy_creature_type_abilities(hero);
            hero.abilities[2].cr_abil_num = static_cast<int16_t>(b.ability);
            hero.abilities[2].cr_abil_level = 1;
            hero.attitude = 0;
            hero.items[item_slot_melee].type = 1;
            hero.items[item_slot_missile].type = 45;
            place(hero, 24 * 256, 22 * 256);
            char_record& wolf = test_chars::place_live_char(8, 30);
            load_creature_from_type(true, wolf);
            copy_creature_type_abilities(wolf);
            wolf.attitude = 10;
            wolf.health = wolf.max_health = 500;
            // Three cells off for the blows that fly or leap, beside him for
            // the sword.
            place(wolf, (b.ability == 0 ? 24 * 256 + 128 : 25 * 256 + 128), 22 * 256);
            rebuild_blockers(whole_map_rect);
            reset_message_log();
            seen_ = 0;
            story_.clear();
            game_srand(seed);
            abil_reset();
            abil_set_user(0);
            abil_set_ability(b.ability);
            abil_set_ability_slot(b.slot);
            abil_set_target_char(8);
            abil_locked = 1;
            abil_use();
            for (int i = 0; i < 800 && abil_running; ++i) {
                now_ms += 16;
                fly_projectiles();
                abil_carry_out();
            }
            ASSERT_EQ(abil_running, 0) << "seed " << seed;
            collect();
            if (wolf.health < 500)
                continue;
            ++misses;
            EXPECT_EQ(count_lines("Grey Wolf is missed.") + count_lines("Grey Wolf parries the attack."), 1)
                << "seed " << seed << ": an unhurt wolf and no word of the miss";
        }
        EXPECT_GE(misses, 1) << "some blow missed";
    }
}

} // namespace
