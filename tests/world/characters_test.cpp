/*
 * Tests the character record rules: the reset state of every slot, a byte-by-byte reset of a used
 * record, slot lookup, and the active and present tests. It also covers stat gains by difficulty,
 * maximum health and vitality, loading a creature from its type, stat changes with their log
 * lines, level ups, creature level changes, sprite choice and trait counts. The fixture resets the
 * world and the message log before each test. place() sets a slot's type and, below
 * party_slot_count, makes it an in-party member whose char_id is the slot. Announcements are read
 * from the log, and presentation requests from a recording table installed through
 * scoped_presentation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {


class CharactersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
    }

    // A creature type with distinct values and a character of that type.
    char_record& place(int slot, int type)
    {
        // Only type is set here; slots from party_slot_count up keep the reset's char_id of -1 and
        // party_state of 0xFFFF.
        char_record& c = chars[slot];
        c.type = static_cast<int16_t>(type);
        if (slot < party_slot_count) {
            c.party_state = party_state_in_party;
            c.char_id = static_cast<int16_t>(slot);
        }
        return c;
    }
};

TEST_F(CharactersTest, ResetRecordIsAnEmptySlot)
{
    // Slots 0 and 229 are the ends of the table. Each record carries its own index and holds -1 or
    // 0xFFFF in every reference to another slot, item, point or ability.
    for (int slot : {0, 7, 8, 229}) {
        const char_record& c = chars[slot];
        EXPECT_EQ(c.slot, slot);
        EXPECT_EQ(c.type, -1);
        EXPECT_EQ(c.char_id, -1);
        EXPECT_EQ(c.party_state, 0xFFFF);
        EXPECT_EQ(c.level, 1);
        EXPECT_EQ(c.health, 1);
        EXPECT_EQ(c.max_health, 1);
        EXPECT_EQ(c.vitality, 1);
        EXPECT_EQ(c.walk_speed, 72);
        EXPECT_EQ(c.summon_owner, -1);
        EXPECT_EQ(c.target, -1);
        EXPECT_EQ(c.ai_target, -1);
        EXPECT_EQ(c.selection_target, -1);
        EXPECT_EQ(c.dest_x, -1);
        EXPECT_EQ(c.path_index, 0xFFFF);
        EXPECT_EQ(c.arrival_facing, -1);
        EXPECT_STREQ(c.name, "");
        EXPECT_STREQ(c.script_name, "");
        for (const auto& item : c.items)
            EXPECT_EQ(item.type, -1);
        for (int i = 0; i < char_path_point_count; ++i) {
            EXPECT_EQ(c.route_points[i].x, -1);
            EXPECT_EQ(c.path_points[i].x, -1);
        }
        for (const auto& slot_record : c.abilities)
            EXPECT_EQ(slot_record.cr_abil_num, -1);
        for (const auto& mark : c.marks)
            EXPECT_EQ(mark.kind, -1);
        for (int i = 0; i < char_aggro_count; ++i)
            EXPECT_EQ(c.aggro_targets[i], 0xFFFF);
        for (int16_t q : c.quick_spells)
            EXPECT_EQ(q, -1);
        for (uint16_t t : c.traits)
            EXPECT_EQ(t, 0xFFFF);
        // move_state starts at 0 except word 15, which holds 0xFFFF.
        EXPECT_EQ(c.move_state[15], 0xFFFF);
        EXPECT_EQ(c.move_state[0], 0);
        EXPECT_EQ(c.script_word_6532, -1);
        EXPECT_EQ(c.script_word_6536, 0);
        EXPECT_EQ(c.padding[0], 0);
    }
    // The record used for character creation gets the same reset.
    EXPECT_EQ(creation_char.type, -1);
    EXPECT_EQ(creation_char.walk_speed, 72);
}

TEST_F(CharactersTest, ResetPutsBackEveryFieldOfAUsedRecord)
{
    // Bytes reset_creature leaves alone: the slot index, the placement, the
    // spare words, the winding words and padding of the animation (it restarts
    // idle from now), the timing words of the ability slots and all but the
    // first word of each mark.
    auto kept = [](std::size_t at) {
        if (at < 2 || (at >= 32 && at < 84) || (at >= 86 && at < 88) || (at >= 614 && at < 616))
            return true;
        // Ability slots span bytes 1470 to 2030, and in each one only the first two bytes, the
        // number, are reset.
        if (at >= 1470 && at < 2030)
            return (at - 1470) % sizeof(creature_ability_slot) >= 2;
        if (at >= 5500 && at < 5540) {
            std::size_t in_anim = at - 5500;
            // Within the 40 bytes at 5500, the reset writes everything but offsets 10 to 19, 22 to
            // 23 and 36 onward.
            return (in_anim >= 10 && in_anim < 20) || (in_anim >= 22 && in_anim < 24) || in_anim >= 36;
        }
        if (at >= 2114 && at < 2116)
            return true;
        // Marks span 5572 to 6532, and only each mark's first word, its kind, is reset.
        if (at >= 5572 && at < 6532)
            return (at - 5572) % sizeof(creature_mark) >= 2;
        // Every byte from 6570 on is kept.
        return at >= 6570;
    };
    now_ms = 7000;
    char_record fresh;
    char_record_init(fresh);
    char_record used;
    // Filling with 0x5a lets every byte the reset writes be compared with fresh, while every byte
    // it skips must still read 0x5a.
    std::memset(static_cast<void*>(&used), 0x5a, sizeof used);
    reset_creature(used);
    EXPECT_EQ(used.anim.kind, 0);
    EXPECT_EQ(used.anim.frames, 1000);
    EXPECT_EQ(used.anim.step_ms, 120u);
    // The animation restarts idle at now_ms 7000, with its next step 120 ms later at 7120.
    EXPECT_EQ(used.anim.start_time, 7000u);
    EXPECT_EQ(used.anim.next_step, 7120u);
    const auto* want = reinterpret_cast<const unsigned char*>(&fresh);
    const auto* got = reinterpret_cast<const unsigned char*>(&used);
    for (std::size_t at = 0; at < sizeof used; ++at) {
        if (kept(at))
            EXPECT_EQ(got[at], 0x5a) << "byte " << at << " is not the reset's to change";
        else
            EXPECT_EQ(got[at], want[at]) << "byte " << at;
    }
}

TEST_F(CharactersTest, ConstructorGivesAbilitySlotsTheCreatureDefaults)
{
    const creature_ability_slot& s = chars[100].abilities[39];
    // Even the last ability slot of a mid-table record has the creature defaults from
    // construction.
    EXPECT_EQ(s.cr_abil_pose_for_casting, 2);
    EXPECT_EQ(s.cr_abil_time_per_step, 1);
    EXPECT_EQ(s.cr_abil_step_of_launch, 9);
    EXPECT_EQ(s.cr_abil_anim_in_reverse, 1);
    EXPECT_EQ(s.cr_abil_casting_sound, -1);
}

TEST_F(CharactersTest, SlotLookupRefusesBothEnds)
{
    // Valid slots are 0 to 229, and the neighbours on both sides give null.
    EXPECT_EQ(char_at(-1), nullptr);
    EXPECT_EQ(char_at(0), &chars[0]);
    EXPECT_EQ(char_at(229), &chars[229]);
    EXPECT_EQ(char_at(230), nullptr);
}

TEST_F(CharactersTest, ActiveAndPresentTests)
{
    char_record& pc = place(3, 1);
    // A party member is active at health 0 but not below it, and not when absent.
    pc.health = -1;
    EXPECT_FALSE(creature_is_active(pc)) << "a party member that is down";
    pc.health = 0;
    EXPECT_TRUE(creature_is_active(pc));
    pc.party_state = party_state_absent;
    EXPECT_FALSE(creature_is_active(pc));

    char_record& foe = place(12, 1);
    foe.health = -1;
    EXPECT_TRUE(creature_is_active(foe)) << "creatures count whatever their health";

    // Presence also needs the creature to be on the current layer.
    foe.pos.layer = 1;
    world.current_layer = 0;
    EXPECT_FALSE(creature_is_present(foe));
    world.current_layer = 1;
    EXPECT_TRUE(creature_is_present(foe));

    char_record& bad = place(13, 256);
    // Type 256 lies outside the creature table, and slot 14, left at type -1, is empty, so neither
    // is active.
    EXPECT_FALSE(creature_is_active(bad)) << "a type outside the table is not a creature";
    EXPECT_FALSE(creature_is_active(chars[14]));
}

TEST_F(CharactersTest, LevelStatGainByDifficulty)
{
    char_record& pc = place(2, 1);
    pc.level = 20;
    // A party member gains 2 in stats 0 to 2, 3 in stat 3 and nothing in stat 4.
    EXPECT_EQ(level_stat_gain(pc, 0), 2);
    EXPECT_EQ(level_stat_gain(pc, 2), 2);
    EXPECT_EQ(level_stat_gain(pc, 3), 3);
    EXPECT_EQ(level_stat_gain(pc, 4), 0);

    char_record& foe = place(50, 1);
    foe.level = 9;
    foe.attitude = 10;
    const struct {
        uint16_t difficulty;
        int16_t base;
        int16_t endurance;
    } cases[] = {{0, 3, 4}, {1, 4, 6}, {2, 6, 9}, {3, 8, 12}};
    for (const auto& k : cases) {
        world.difficulty = k.difficulty;
        for (int stat = 0; stat < 3; ++stat)
            EXPECT_EQ(level_stat_gain(foe, stat), k.base) << "difficulty " << k.difficulty;
        EXPECT_EQ(level_stat_gain(foe, 3), k.endurance) << "difficulty " << k.difficulty;
    }

    // A friendly summon keeps the plain value; a hostile one is scaled.
    world.difficulty = 3;
    foe.summon_counter = 5;
    foe.attitude = 2;
    // At difficulty 3 the friendly summon gets 4, the value of difficulty 1, against 8 for
    // attitude 10.
    EXPECT_EQ(level_stat_gain(foe, 0), 4);
    foe.attitude = 10;
    EXPECT_EQ(level_stat_gain(foe, 0), 8);

    // Negative stats, stats past the table, stat 4 and stat 99 all give 0.
    for (int stat : {-1, -32768, 100, 4, 99})
        EXPECT_EQ(level_stat_gain(foe, stat), 0) << "stat " << stat;
}

TEST_F(CharactersTest, RecalcMaxHealthFollowsEnduranceLevelAndBoosts)
{
    creature_types[4].cr_base_health = 10;
    creature_types[4].cr_base_vitality = 3;
    char_record& pc = place(1, 4);
    pc.level = 3;
    pc.stats[3] = 4;
    pc.stats[15] = 2;
    pc.stats[43] = 1;
    pc.extra_max_health = 5;
    pc.health = 1000;
    pc.vitality = 1000;
    // Health and vitality above the new maxima are lowered to them.
    recalc_max_health(pc);
    // 5 * (4 + 3) + 10 + 5 = 50; 22 * 50 * 5 / 100 = 55; 26 * 55 * 4 / 100 = 57.
    EXPECT_EQ(pc.max_health, 57);
    EXPECT_EQ(pc.health, 57);
    // 3 * 4 / 2 + 3 + 3 * 3 / 2 = 6 + 3 + 4.
    EXPECT_EQ(pc.max_vitality, 13);
    EXPECT_EQ(pc.vitality, 13);

    char_record& foe = place(40, 4);
    foe.level = 3;
    foe.stats[3] = 4;
    foe.boost_level = 2;
    foe.health = 5;
    recalc_max_health(foe);
    // 5 * 7 + 10 = 45; 3 * 45 + 200 = 335; 20 * 335 * 5 / 100 = 335; 25 * 335 * 4 / 100 = 335.
    EXPECT_EQ(foe.max_health, 335);
    EXPECT_EQ(foe.health, 5) << "health below the maximum stays";

    // A huge maximum is held at the top of the word instead of wrapping negative.
    foe.boost_level = 30000;
    recalc_max_health(foe);
    EXPECT_EQ(foe.max_health, 32767);

    char_record& empty = chars[41];
    empty.max_health = 9;
    recalc_max_health(empty);
    EXPECT_EQ(empty.max_health, 9) << "an empty slot is left alone";
}

TEST_F(CharactersTest, LoadFromTypeCopiesTheDefinition)
{
    creature_type& t = creature_types[5];
    std::strcpy(t.cr_name, "Cave Bear");
    t.cr_base_level = 9;
    t.cr_default_strategy = 3;
    t.cr_default_courage = 70;
    t.cr_default_aggression = 8;
    t.cr_walk_speed = 40;
    t.cr_base_health = 20;
    t.cr_resistances[2] = 25;
    t.cr_statistic[0] = 5;
    t.cr_statistic[3] = 2;
    t.cr_statistic[20] = 7;
    // Difficulty 3 with attitude 10 adds 8 to stats 0 to 2 and 12 to stat 3, as in the gain table
    // above; stat 20 gains nothing.
    world.difficulty = 3;

    char_record& c = place(30, 5);
    c.attitude = 10;
    c.status[status_cursed] = 6;
    c.status[status_weary] = 1;
    c.alertness = 9;
    c.action_kind = 2;
    c.ai_target = 4;
    c.inactive = 1;
    c.move_state[3] = 7;
    c.spawn_words[9] = 12;
    c.summon_counter = 3;
    // A full load rebuilds from the type and clears the state set above. That covers the summon
    // counter, spawn word, statuses, alertness, action, AI target, inactive flag and movement
    // state. Placement and script words go back to -1.
    load_creature_from_type(true, c);

    EXPECT_STREQ(c.name, "Cave Bear");
    EXPECT_EQ(c.level, 9);
    EXPECT_EQ(c.strategy, 3);
    EXPECT_EQ(c.courage, 70);
    EXPECT_EQ(c.aggression, 8);
    EXPECT_EQ(c.walk_speed, 40);
    EXPECT_EQ(c.resistances[2], 25);
    EXPECT_EQ(c.stats[0], 5 + 8);
    EXPECT_EQ(c.stats[1], 1 + 8);
    EXPECT_EQ(c.stats[3], 2 + 12);
    EXPECT_EQ(c.stats[20], 7);
    // 5 * (14 + 9) + 20 = 135; 20 * 135 * 5 / 100 = 135; 25 * 135 * 4 / 100 = 135.
    EXPECT_EQ(c.max_health, 135);
    EXPECT_EQ(c.health, 135);
    EXPECT_EQ(c.vitality, c.max_vitality);
    EXPECT_EQ(c.summon_counter, 0);
    EXPECT_EQ(c.spawn_words[9], 0);
    EXPECT_EQ(c.status[status_cursed], 0);
    EXPECT_EQ(c.status[status_weary], 0);
    EXPECT_EQ(c.alertness, 0);
    EXPECT_EQ(c.action_kind, 0);
    EXPECT_EQ(c.placement_words[0], -1);
    EXPECT_EQ(c.placement_words[1], -1);
    EXPECT_EQ(c.script_word_6532, -1);
    EXPECT_EQ(c.ai_target, -1);
    EXPECT_EQ(c.inactive, 0);
    EXPECT_EQ(c.move_state[3], 0);
    EXPECT_EQ(c.move_state[15], 0xFFFF);
}

TEST_F(CharactersTest, PartialLoadKeepsLevelPoolsAndName)
{
    char_record& c = place(31, 5);
    std::strcpy(c.name, "Kept");
    c.level = 4;
    c.health = 3;
    c.status[status_poisoned] = 2;
    c.anim.kind = 3;
    c.anim.frame = 2;
    now_ms = 9000;
    // A partial load keeps the name, level and health. It restarts the animation at now_ms 9000,
    // so the next step is at 9120, and clears the statuses.
    load_creature_from_type(false, c);
    EXPECT_EQ(c.anim.kind, 0) << "the previous run does not carry over";
    EXPECT_EQ(c.anim.frame, 0);
    EXPECT_EQ(c.anim.next_step, 9120u);
    EXPECT_STREQ(c.name, "Kept");
    EXPECT_EQ(c.level, 4);
    EXPECT_EQ(c.health, 3);
    EXPECT_EQ(c.status[status_poisoned], 0);
}

TEST_F(CharactersTest, LoadFromAnInvalidTypeChangesNothing)
{
    // Types -1, 256 and the int16 minimum are outside the table, so the record stays as it was.
    for (int type : {-1, 256, -32768}) {
        char_record& c = chars[32];
        c.type = static_cast<int16_t>(type);
        c.status[status_poisoned] = 2;
        c.level = 6;
        load_creature_from_type(true, c);
        EXPECT_EQ(c.status[status_poisoned], 2) << "type " << type;
        EXPECT_EQ(c.level, 6) << "type " << type;
    }
}

TEST_F(CharactersTest, CopyAbilitiesFillsGivenSlotsAndSharesSlotZeroTiming)
{
    creature_type& t = creature_types[6];
    // The initializers list the number first, the casting sound third, and then pose, time per
    // step, step of launch and reverse.
    t.cr_abilities[0] = {3, 2, 7, 5, 4, 6, 0};
    t.cr_abilities[4] = {11, 1, -1, 1, 2, 3, 1};
    char_record& c = place(33, 6);
    c.abilities[9].cr_abil_num = 77;
    // Type slot 9 is empty, so the record keeps number 77 but takes slot 0's timing: pose 5, time
    // 4, launch 6, reverse 0.
    copy_creature_type_abilities(c);

    EXPECT_EQ(c.abilities[0].cr_abil_num, 3);
    EXPECT_EQ(c.abilities[0].cr_abil_casting_sound, 7);
    EXPECT_EQ(c.abilities[4].cr_abil_num, 11);
    EXPECT_EQ(c.abilities[4].cr_abil_pose_for_casting, 1) << "a given slot keeps its own timing";
    EXPECT_EQ(c.abilities[9].cr_abil_num, 77) << "an empty type slot leaves the number";
    EXPECT_EQ(c.abilities[9].cr_abil_pose_for_casting, 5);
    EXPECT_EQ(c.abilities[9].cr_abil_time_per_step, 4);
    EXPECT_EQ(c.abilities[9].cr_abil_step_of_launch, 6);
    EXPECT_EQ(c.abilities[9].cr_abil_anim_in_reverse, 0);
}

TEST_F(CharactersTest, AlterStatRefusesStatsOutsideTheTable)
{
    char_record& pc = place(0, 1);
    std::strcpy(pc.name, "Aren");
    pc.stats[99] = 4;
    // Stats -1 and 100 fall outside the table; 99 is the last index accepted.
    alter_stat(pc, -1, 3, 1);
    alter_stat(pc, 100, 3, 1);
    EXPECT_EQ(pc.stats[99], 4);
    EXPECT_EQ(log_next_line, 0) << "nothing is read or logged";

    // Announce flag 0 changes the stat silently.
    alter_stat(pc, 99, 3, 0);
    EXPECT_EQ(pc.stats[99], 7);
    EXPECT_EQ(test_log::last_line().find("Aren"), std::string::npos) << "no announcement asked";
    uint16_t lines = log_next_line;
    alter_stat(pc, 99, 0, 1);
    EXPECT_EQ(log_next_line, lines) << "a change of 0 does nothing";
    EXPECT_EQ(pc.stats[99], 7);
}

TEST_F(CharactersTest, AlterStatAnnouncesAndRecalculates)
{
    char_record& pc = place(0, 1);
    std::strcpy(pc.name, "Aren");
    // The increase is logged under the name as a highlighted line, and the endurance change
    // re-runs the maximum health.
    alter_stat(pc, 3, 2, 1);
    EXPECT_EQ(pc.stats[3], 2);
    EXPECT_EQ(test_log::last_line().rfind("Aren increases ", 0), 0u) << test_log::last_line();
    EXPECT_NE(test_log::last_line().find(" by 2."), std::string::npos) << test_log::last_line();
    // The last line sits one before log_next_line. Adding log_line_count before the modulo wraps
    // index 0 to the end of the ring.
    EXPECT_EQ(log_line_kinds[(log_next_line + log_line_count - 1) % log_line_count], log_kind_highlight);
    EXPECT_EQ(pc.max_health, 5 * (2 + 1) + 1);

    alter_stat(pc, 3, -2, 1);
    EXPECT_EQ(pc.stats[3], 0);
    EXPECT_EQ(test_log::last_line().rfind("Aren decreases ", 0), 0u) << test_log::last_line();
    EXPECT_NE(test_log::last_line().find(" by 2."), std::string::npos) << test_log::last_line();
}

TEST_F(CharactersTest, ApplyLevelStatGainsByClassAndLevel)
{
    char_record& pc = place(1, 1);
    pc.char_id = 5; // a companion of class 1
    pc.level = 5;
    pc.traits[1] = 4;
    pc.creation_word = 3;
    // training_points becomes level - 1 = 4, and traits[1] and creation_word are cleared.
    apply_level_stat_gains(pc);
    // Type stats 1 for 0..3, party gains 2/2/2/3, class 1 adds stats 0, 1, 25, 31, 36, 37,
    // and levels 1..4 add Endurance, Strength, Dexterity, Intelligence.
    EXPECT_EQ(pc.stats[0], 1 + 2 + 1 + 1);
    EXPECT_EQ(pc.stats[1], 1 + 2 + 1 + 1);
    EXPECT_EQ(pc.stats[2], 1 + 2 + 1);
    EXPECT_EQ(pc.stats[3], 1 + 3 + 1);
    for (int s : {25, 31, 36, 37})
        EXPECT_EQ(pc.stats[s], 1) << "stat " << s;
    EXPECT_EQ(pc.stats[10], 0);
    EXPECT_EQ(pc.training_points, 4);
    EXPECT_EQ(pc.traits[1], 0xFFFF);
    EXPECT_EQ(pc.creation_word, 0);
}

TEST_F(CharactersTest, ApplyLevelStatGainsCountsEarlierLevelsFromOne)
{
    // Party members gain one stat for each earlier level l = 1 .. level - 1,
    // by l modulo 4: 0 Intelligence, 1 Endurance, 2 Strength, 3 Dexterity.
    // Base 1 from the type plus the party gains 2, 2, 2, 3; no class (id -1).
    const struct {
        int16_t level;
        int16_t str, dex, intel, end;
    } cases[] = {
        {1, 3, 3, 3, 4}, {2, 3, 3, 3, 5}, {3, 4, 3, 3, 5}, {4, 4, 4, 3, 5},
        {5, 4, 4, 4, 5}, {6, 4, 4, 4, 6}, {9, 5, 5, 5, 6}, {30, 10, 10, 10, 12},
    };
    for (const auto& k : cases) {
        char_record& pc = place(6, 1);
        pc.char_id = -1;
        pc.level = k.level;
        // Level 5, for example, takes l = 1 to 4 as Endurance, Strength, Dexterity and
        // Intelligence, giving 4, 4, 4 and 5.
        apply_level_stat_gains(pc);
        EXPECT_EQ(pc.stats[0], k.str) << "level " << k.level;
        EXPECT_EQ(pc.stats[1], k.dex) << "level " << k.level;
        EXPECT_EQ(pc.stats[2], k.intel) << "level " << k.level;
        EXPECT_EQ(pc.stats[3], k.end) << "level " << k.level;
        EXPECT_EQ(pc.training_points, k.level - 1);
    }

    // Creatures get only the level rebuild and their class stats.
    world.difficulty = 1;
    char_record& foe = place(70, 1);
    foe.char_id = 0;
    foe.level = 6;
    // For this creature, class 0 adds 1 to stats 0, 1 and 10 on top of the difficulty gains.
    apply_level_stat_gains(foe);
    EXPECT_EQ(foe.stats[0], 1 + 3 + 1);
    EXPECT_EQ(foe.stats[1], 1 + 3 + 1);
    EXPECT_EQ(foe.stats[2], 1 + 3);
    EXPECT_EQ(foe.stats[3], 1 + 5);
    EXPECT_EQ(foe.stats[10], 1);
}

TEST_F(CharactersTest, LevelUpAtTheCapChangesNothing)
{
    char_record& pc = place(0, 1);
    pc.level = 30;
    pc.stats[0] = 5;
    char_record before = pc;
    level_up_character(pc);
    // At level 30 not one byte of the record changes.
    EXPECT_EQ(std::memcmp(&before, &pc, sizeof pc), 0);
}

TEST_F(CharactersTest, LevelUpReachingTheCapGainsStrengthAndAnnounces)
{
    char_record& pc = place(0, 1);
    std::strcpy(pc.name, "Aren");
    pc.level = 29;
    pc.training_points = 2;
    recalc_max_health(pc);
    pc.health = pc.max_health - 3;
    pc.vitality = pc.max_vitality - 1;
    int health_before = pc.health;
    int max_before = pc.max_health;
    int vitality_before = pc.vitality;
    int max_vitality_before = pc.max_vitality;

    // From level 29 the gain goes to stat 0, since (29 - 1) % 4 = 0, and one training point is
    // added.
    level_up_character(pc);
    EXPECT_EQ(pc.level, 30);
    EXPECT_EQ(pc.training_points, 3);
    EXPECT_EQ(pc.stats[0], 1);
    EXPECT_EQ(test_log::last_line(), "Aren is now level 30!");
    // The level term of 5 * (endurance + level) raises the maximum by 5, and health rises with it.
    EXPECT_EQ(pc.max_health, max_before + 5);
    EXPECT_EQ(pc.health, health_before + 5);
    // 3 * 30 / 2 - 3 * 29 / 2 = 45 - 43.
    EXPECT_EQ(pc.max_vitality, max_vitality_before + 2);
    EXPECT_EQ(pc.vitality, vitality_before + 2);
}

// A name filling all 24 bytes of its field ends where the field ends: the
// fields after it (here the id, whose bytes read "XX") are never printed.
TEST_F(CharactersTest, NamesFillingTheirFieldArePrintedWithinIt)
{
    const std::string full(sizeof(chars[0].name), 'N');
    char_record& pc = place(0, 1);
    // memcpy leaves no terminator in the field.
    std::memcpy(pc.name, full.data(), sizeof pc.name);
    pc.char_id = 0x5858;

    alter_stat(pc, 3, 1, 1);
    EXPECT_EQ(test_log::last_line().rfind(full + " increases ", 0), 0u) << test_log::last_line();
    alter_stat(pc, 3, -1, 1);
    EXPECT_EQ(test_log::last_line().rfind(full + " decreases ", 0), 0u) << test_log::last_line();
    level_up_character(pc);
    EXPECT_EQ(test_log::last_line(), full + " is now level 2!");
}

// What the rules asked the presentation for, in order.
std::vector<std::string> presented;

// Captureless lambdas can reach presented only because it is global; each one records a single
// request as text.
presentation_calls recording_presentation()
{
    presentation_calls p = silent_presentation();
    p.play_sound = [](int n, int volume) {
        presented.push_back("sound " + std::to_string(n) + " " + std::to_string(volume));
    };
    p.float_text = [](int ch, const char* text) {
        presented.push_back("text " + std::to_string(ch) + " " + text);
    };
    p.spawn_particles = [](int count, int, int, int, int, int, int, rect area) {
        presented.push_back("particles " + std::to_string(count) + " at " + std::to_string(area.left));
    };
    // Slot s gets left edge 100 + s, so particles at 101 show they were placed over slot 1's
    // entry.
    p.roster_entry_rect = [](int slot) { return rect{10, static_cast<int16_t>(100 + slot), 50, 140}; };
    p.assert_hint = [](rect, int n, bool) { presented.push_back("hint " + std::to_string(n)); };
    return p;
}

TEST_F(CharactersTest, LevelUpAsksForItsSoundTextsParticlesAndHint)
{
    presented.clear();
    scoped_presentation recorder(recording_presentation());
    char_record& pc = place(1, 1);
    pc.level = 3;
    level_up_character(pc);
    ASSERT_GE(presented.size(), 6u);
    // Sound 8 at volume 255 comes first, then the two floating texts, two bursts of 25 particles
    // and hint 21.
    EXPECT_EQ(presented[0], "sound 8 255");
    EXPECT_EQ(presented[1], "text 1 Level up!");
    EXPECT_EQ(presented[2].rfind("text 1 ", 0), 0u) << "the stat gained";
    EXPECT_EQ(presented[3], "particles 25 at 101") << "over the member's portrait";
    EXPECT_EQ(presented[4], "particles 25 at 101");
    EXPECT_EQ(presented[5], "hint 21");

    // A creature outside the party levels up silently.
    presented.clear();
    char_record& foe = place(90, 1);
    // char_id 40 at slot 90 is outside the party, so nothing is asked of the presentation.
    foe.char_id = 40;
    level_up_character(foe);
    EXPECT_TRUE(presented.empty());
}

TEST_F(CharactersTest, LevelUpGainsTheStatOfTheNewLevel)
{
    const struct {
        int from;
        int stat;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {6, 1}, {7, 2}, {8, 3}};
    for (const auto& k : cases) {
        // A fresh world per case keeps each gain separate: from level L the gain goes to stat (L -
        // 1) % 4.
        reset_world_for_test();
        char_record& pc = place(4, 1);
        pc.level = static_cast<int16_t>(k.from);
        level_up_character(pc);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(pc.stats[s], s == k.stat ? 1 : 0) << "from level " << k.from << " stat " << s;
    }
}

TEST_F(CharactersTest, LevelUpOutsideThePartyIsAnnouncedOnlyForTheMainCharacter)
{
    char_record& companion = place(5, 1);
    std::strcpy(companion.name, "Vel");
    companion.char_id = 6;
    // With party_state 0 this companion levels up without a log line and stays outside the party.
    companion.party_state = 0;
    level_up_character(companion);
    EXPECT_EQ(companion.level, 2);
    EXPECT_EQ(companion.party_state, 0);
    EXPECT_EQ(test_log::last_line(), "");

    char_record& main_pc = place(1, 1);
    std::strcpy(main_pc.name, "Aren");
    main_pc.char_id = 2;
    main_pc.party_state = 0;
    // char_id 2 is brought back into the party and announced.
    level_up_character(main_pc);
    EXPECT_EQ(main_pc.party_state, party_state_in_party);
    EXPECT_EQ(test_log::last_line(), "Aren is now level 2!");

    char_record& foe = place(9, 1);
    foe.level = 3;
    level_up_character(foe);
    EXPECT_EQ(foe.level, 3) << "creatures do not level up";
}

TEST_F(CharactersTest, LevelUpOfAFallenMemberLeavesItsHealth)
{
    char_record& pc = place(0, 1);
    pc.party_state = party_state_in_party;
    pc.health = 0;
    pc.vitality = 0;
    // Health and vitality of 0 are not raised by the level up.
    level_up_character(pc);
    EXPECT_EQ(pc.health, 0);
    EXPECT_EQ(pc.vitality, 0);
}

TEST_F(CharactersTest, ChangeCreatureLevel)
{
    creature_types[7].cr_base_health = 80;
    char_record& foe = place(60, 7);
    foe.level = 1;
    foe.stats[3] = 1;
    world.difficulty = 1;

    // From level 1 a change of -1 would reach level 0, so it is refused.
    change_creature_level(-1, foe);
    EXPECT_EQ(foe.level, 1) << "level 0 is refused";

    foe.max_health = 110;
    foe.health = 55;
    // Three levels at difficulty 1 add 2 to stat 0 and 4 to stat 3, and health is scaled against
    // the new maximum of 125.
    change_creature_level(3, foe);
    EXPECT_EQ(foe.level, 4);
    EXPECT_EQ(foe.stats[0], 1 + 2);
    EXPECT_EQ(foe.stats[3], 1 + 4);
    // 5 * (5 + 4) + 80 = 125, so health 125 * 5 / 11.
    EXPECT_EQ(foe.max_health, 125);
    EXPECT_EQ(foe.health, 125 * 5 / 11);

    foe.health = 3;
    change_creature_level(1, foe);
    EXPECT_EQ(foe.health, foe.max_health * 1 / 12) << "low health counts as a tenth of 1";
    foe.health = -5;
    // Even from negative health the scaled value is at least 1.
    change_creature_level(-1, foe);
    EXPECT_GE(foe.health, 1);
}

TEST_F(CharactersTest, SpriteIndexByModeStatusAndWeapon)
{
    creature_type& t = creature_types[8];
    t.cr_graphic_template = 40;
    t.cr_alt_missile_template = 90;
    char_record& pc = place(2, 8);

    game_mode = game_mode_combat;
    // A party member uses the graphic template in combat and the alternate template while
    // exploring.
    EXPECT_EQ(creature_sprite_index(pc), 40);
    game_mode = game_mode_exploring;
    EXPECT_EQ(creature_sprite_index(pc), 90);

    pc.status[status_disguised] = 2;
    // While disguised, the sprite depends on the zone index modulo 3, so zones 2 and 5 share 167.
    for (uint16_t zone : {0, 1, 2, 5}) {
        world.current_zone_index = zone;
        static const int16_t expected[3] = {152, 159, 167};
        EXPECT_EQ(creature_sprite_index(pc), expected[zone % 3]);
    }
    pc.status[status_disguised] = 0;

    game_mode = game_mode_combat;
    pc.attack_mode = 1;
    // attack_mode 1 with item type 3 in slot 11 gives 43. A type of 600 or more is emptied, and
    // the sprite falls back to 40.
    pc.items[11].type = 3;
    EXPECT_EQ(creature_sprite_index(pc), 43);
    pc.items[11].type = 600;
    EXPECT_EQ(creature_sprite_index(pc), 40);
    EXPECT_EQ(pc.items[11].type, -1) << "an item type of 600 or more is emptied";

    char_record& foe = place(20, 8);
    EXPECT_EQ(creature_sprite_index(foe), 40);
    foe.attack_mode = 1;
    // A creature takes the alternate template only with attack_mode 1, and only while that
    // template is not -1.
    EXPECT_EQ(creature_sprite_index(foe), 90);
    t.cr_alt_missile_template = -1;
    EXPECT_EQ(creature_sprite_index(foe), 40);

    // An empty slot has no sprite.
    EXPECT_EQ(creature_sprite_index(chars[21]), -1);
}

TEST_F(CharactersTest, CountTraitPicks)
{
    char_record& pc = chars[0];
    pc.traits[0] = 3;
    pc.traits[1] = 3;
    pc.traits[2] = 1;
    // Two entries hold 3 and one holds 1, while 0 matches none.
    EXPECT_EQ(count_trait_picks(3, pc), 2);
    EXPECT_EQ(count_trait_picks(1, pc), 1);
    EXPECT_EQ(count_trait_picks(0, pc), 0);
    pc.traits[2] = 0xFFFF;
    EXPECT_EQ(count_trait_picks(-1, pc), 1);
}

} // namespace

namespace {

TEST(CharacterBoundsTest, PartyMemberPictureIsSizedToItsTemplateAndRaised)
{
    reset_world_for_test();
    // Template 40's icon size and offset are what the party member's rectangle is built from.
    graphic_template_types[40].tmp_icon_width = 100;
    graphic_template_types[40].tmp_icon_height = 80;
    graphic_template_types[40].tmp_horiz_offset = 6;
    creature_types[8].cr_graphic_template = 40;

    char_record& pc = chars[1];
    pc.type = 8;
    pc.party_state = party_state_in_party;
    pc.pos.screen_area = rect{0, 0, 20, 20};
    update_creature_bounds(pc);
    // 100 x 80 standing on the projection of its rectangle's lowest corner
    // (world point (0, 0), screen point (0, 0)), then 6 right and 10 up.
    EXPECT_EQ(pc.pos.screen_area.left, -44);
    EXPECT_EQ(pc.pos.screen_area.right, 56);
    EXPECT_EQ(pc.pos.screen_area.top, -90);
    EXPECT_EQ(pc.pos.screen_area.bottom, -10);

    char_record& foe = chars[30];
    foe.type = 8;
    foe.pos.screen_area = rect{0, 0, 20, 20};
    update_creature_bounds(foe);
    EXPECT_EQ(foe.pos.screen_area.left, -4) << "creatures keep their size";
    EXPECT_EQ(foe.pos.screen_area.right, 16);
    EXPECT_EQ(foe.pos.screen_area.top, -30);

    char_record& empty = chars[31];
    empty.pos.screen_area = rect{0, 0, 20, 20};
    update_creature_bounds(empty);
    EXPECT_EQ(empty.pos.screen_area.top, 0) << "an empty slot is left alone";
}

} // namespace
