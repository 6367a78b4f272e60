/*
 * Tests of party and slot queries on the shared chars table, using the live helper from RulesTest.
 * Party members sit in low slots and creatures from slot 20 up, and slots 230 and -1 are rejected
 * throughout. They check presence, lookup by char_id, summons, busy kinds and slot swaps.
 * Party-wide stat and item sums are covered too, as is revive_char, which must find a free spot
 * near the first active member or leave the fallen member down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/log_reader.h"
#include "tests/support/rules_fixture.h"
#include "world/combat_rounds.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

class PartyTest : public test_rules::RulesTest {};

// Fallen Mira and absent Tov neither exist nor play, while the Wolf creature still exists and
// plays at health -1. Bat on layer 1 exists but is not in play. first_active_party_member drops to
// -1 once Aldric falls, since no other member is left standing.
TEST_F(PartyTest, PresenceTests)
{
    live(0, "Aldric");
    live(1, "Mira").health = -1;
    live(2, "Tov").party_state = party_state_absent;
    live(20, "Wolf").health = -1;
    char_record& bat = live(21, "Bat");
    bat.pos.layer = 1;
    struct presence_case {
        int slot;
        bool exists, in_play;
    };
    const presence_case cases[] = {{0, true, true},   {1, false, false}, {2, false, false}, {20, true, true},
                                   {21, true, false}, {22, false, false}, {-1, false, false}, {230, false, false}};
    for (const presence_case& k : cases) {
        EXPECT_EQ(char_exists(k.slot), k.exists) << k.slot;
        EXPECT_EQ(char_in_play(k.slot), k.in_play) << k.slot;
    }
    EXPECT_EQ(first_active_party_member(), 0);
    chars[0].health = -1;
    EXPECT_EQ(first_active_party_member(), -1);
}

// Without party_test, availability follows existence, so only Aldric and the Wolf pass. With it,
// fallen Mira and state-0 Tov become available, absent Ysa does not, and creatures never are.
// count_active_pcs_before(4) goes from 1 to 3 accordingly.
TEST_F(PartyTest, AvailabilityDuringThePartyChoice)
{
    live(0, "Aldric");
    live(1, "Mira").health = -1;
    live(2, "Tov").party_state = 0;
    live(3, "Ysa").party_state = party_state_absent;
    live(20, "Wolf");
    EXPECT_TRUE(char_is_available(0));
    EXPECT_FALSE(char_is_available(1));
    EXPECT_FALSE(char_is_available(2));
    EXPECT_TRUE(char_is_available(20));
    EXPECT_EQ(count_active_pcs_before(4), 1);

    world.party_test = 1;
    EXPECT_TRUE(char_is_available(1)) << "whatever its health";
    EXPECT_TRUE(char_is_available(2));
    EXPECT_FALSE(char_is_available(3));
    EXPECT_FALSE(char_is_available(20)) << "no creature";
    EXPECT_FALSE(char_is_available(230));
    EXPECT_EQ(count_active_pcs_before(4), 3);
}

// find_pc_by_id finds absent Mira (id 5), but char_in_party refuses her. set_pc_presence(5, 2)
// puts her in the party at full health, while set_pc_presence(6, 1) sets Tov's health to -1, so he
// no longer exists.
TEST_F(PartyTest, MembersById)
{
    live(0, "Aldric").char_id = 2;
    live(1, "Mira").char_id = 5;
    chars[1].party_state = party_state_absent;
    live(3, "Tov").char_id = 6;
    EXPECT_EQ(find_main_pc(), 0);
    EXPECT_EQ(find_pc_by_id(5), 1);
    EXPECT_EQ(char_in_party(5), -1) << "absent";
    EXPECT_EQ(char_in_party(6), 3);
    EXPECT_EQ(find_pc_by_id(7), -1);

    set_pc_presence(5, 2);
    EXPECT_EQ(chars[1].party_state, party_state_in_party);
    EXPECT_EQ(chars[1].health, chars[1].max_health);
    set_pc_presence(6, 1);
    EXPECT_EQ(chars[3].health, -1);
    EXPECT_FALSE(char_exists(3));
}

// The Imp counts as Aldric's summon only once summon_counter is nonzero. action_kind 4 is both
// busy and attacking, 15 is approaching but not busy, and a negative slot is never busy.
TEST_F(PartyTest, SummonsAndBusyKinds)
{
    live(0, "Aldric");
    char_record& pet = live(20, "Imp");
    pet.summon_owner = 0;
    EXPECT_EQ(find_summon_of(0), -1) << "no summon counter";
    pet.summon_counter = 5;
    EXPECT_EQ(find_summon_of(0), 20);
    EXPECT_EQ(find_summon_of(300), -1);

    pet.action_kind = 4;
    EXPECT_TRUE(char_is_busy(20));
    EXPECT_TRUE(char_is_attacking(20));
    pet.action_kind = 15;
    EXPECT_FALSE(char_is_busy(20));
    EXPECT_TRUE(char_is_approaching(20));
    EXPECT_FALSE(char_is_busy(-3));
}

TEST_F(PartyTest, CreatureOnAnObjectsRectangle)
{
    live(0, "Aldric", 50, 0, 0);
    live(20, "Wolf", 50, 1000, 1000);
    // creature_on_obj returns the creature slot found on the rectangle, or -1 when none is.
    EXPECT_EQ(creature_on_obj(world_rect{1100, 1100, 1200, 1200}), 20);
    EXPECT_EQ(creature_on_obj(world_rect{5000, 5000, 5100, 5100}), -1);
}

// Every place that names a slot follows the two records that change places.
TEST_F(PartyTest, SwappingSlotsRewritesEveryReference)
{
    live(2, "Mira");
    live(5, "Tov");
    char_record& wolf = live(20, "Wolf");
    char_record& bat = live(21, "Bat");
    chars[2].target = 5;
    chars[5].target = 2;
    chars[5].summon_owner = 5;
    wolf.target = 2;
    wolf.selection_target = 5;
    wolf.ai_target = 2;
    wolf.who_shot_me = 5;
    wolf.aggro_targets[0] = 5;
    wolf.aggro_targets[1] = 2;
    wolf.aggro_targets[2] = 7;
    bat.summon_owner = 2;
    bat.target = 1003;  // an object keeps its number
    selection_list[0] = 5;
    selection_list[1] = 2;
    selection_list[2] = 0;
    world.char_groups[0][0] = 2;
    world.char_groups[4][3] = 5;

    // Records change places, but each slot's own slot field stays. Every reference to 2 becomes 5
    // and every 5 becomes 2, while 7, 0 and object number 1003 stay put. For example, Tov's
    // self-owner 5 follows his record into slot 2 and reads 2.
    swap_char_slots(2, 5);

    EXPECT_STREQ(chars[2].name, "Tov");
    EXPECT_STREQ(chars[5].name, "Mira");
    EXPECT_EQ(chars[2].slot, 2);
    EXPECT_EQ(chars[5].slot, 5);
    EXPECT_EQ(chars[5].target, 2) << "Mira still aims at Tov";
    EXPECT_EQ(chars[2].target, 5);
    EXPECT_EQ(chars[2].summon_owner, 2);
    EXPECT_EQ(wolf.target, 5);
    EXPECT_EQ(wolf.selection_target, 2);
    EXPECT_EQ(wolf.ai_target, 5);
    EXPECT_EQ(wolf.who_shot_me, 2);
    EXPECT_EQ(wolf.aggro_targets[0], 2);
    EXPECT_EQ(wolf.aggro_targets[1], 5);
    EXPECT_EQ(wolf.aggro_targets[2], 7);
    EXPECT_EQ(bat.summon_owner, 5);
    EXPECT_EQ(bat.target, 1003);
    EXPECT_EQ(selection_list[0], 2);
    EXPECT_EQ(selection_list[1], 5);
    EXPECT_EQ(selection_list[2], 0);
    EXPECT_EQ(world.char_groups[0][0], 5);
    EXPECT_EQ(world.char_groups[4][3], 2);

    swap_char_slots(2, 230);
    swap_char_slots(-1, 2);
    EXPECT_STREQ(chars[2].name, "Tov") << "a slot out of range changes nothing";
}

// A creature stands in for a companion (id 4..7) of its creature type only
// while that companion is not travelling with the party; the main
// character's class type, party slots and free records stand in for nobody.
TEST_F(PartyTest, ACreatureStandsInForAWaitingCompanionOfItsType)
{
    live(0, "Aldric");
    char_record& tobin = live(3, "Tobin");
    tobin.char_id = 7;
    tobin.type = 2;
    tobin.party_state = party_state_absent;
    live(20, "Tobin").type = 2;
    live(21, "Guard").type = 1;  // the main character's type, id 0
    struct {
        uint16_t state;
        int slot;
        int expected;
    } const cases[] = {
        {party_state_absent, 20, 3}, {0, 20, 3},  {party_state_in_party, 20, -1},
        {party_state_absent, 21, -1}, {party_state_absent, 3, -1}, {party_state_absent, 22, -1},
        {party_state_absent, 230, -1}, {party_state_absent, -1, -1},
    };
    // The Tobin creature of type 2 stands in for companion slot 3 while Tobin's state is absent or
    // 0, but not while in the party. The Guard of type 1, slot 3 itself, an empty slot and
    // out-of-range slots give -1.
    for (const auto& c : cases) {
        tobin.party_state = c.state;
        EXPECT_EQ(companion_stood_in_for(c.slot), c.expected) << "slot " << c.slot << ", state " << c.state;
    }
}

// Fallen Tov (30) and the Wolf (50) are skipped, so the highest stat is 9 and the total is 4 + 9 =
// 13. num_of_item sums the party's type-9 amounts to 3 + 4 = 7. party_has_item with true takes one
// away, leaving 6.
TEST_F(PartyTest, PartyWideQueries)
{
    live(0, "Aldric").stats[5] = 4;
    live(1, "Mira").stats[5] = 9;
    live(2, "Tov").stats[5] = 30;
    chars[2].health = -1;  // fallen: not counted
    live(20, "Wolf").stats[5] = 50;
    EXPECT_EQ(get_highest_stat(5), 9);
    EXPECT_EQ(get_stat_total(5), 13);

    item_types[9].it_variety = 10;
    chars[0].items[20].type = 9;
    chars[0].items[20].amount = 3;
    chars[1].items[25].type = 9;
    chars[1].items[25].amount = 4;
    EXPECT_EQ(num_of_item(9), 7);
    EXPECT_TRUE(party_has_item(9, true));
    EXPECT_EQ(num_of_item(9), 6);
    EXPECT_FALSE(party_has_item(8, false));
}

} // namespace

namespace {

TEST_F(PartyTest, ReviveFindsAClearSpotNearTheLeader)
{
    live(0, "Aldric", 50, 8000, 8000);
    char_record& mira = live(1, "Mira", -1);
    // The message asserted next is read from the log through test_log::last_line.
    revive_char(50);
    EXPECT_GT(mira.health, 0);
    EXPECT_EQ(test_log::last_line(), "Mira regains consciousness.");
}

// A fallen member wakes beside the party, not cells away from it (where it
// fell or anywhere else): the spot her fade-in ends on lies two cells from
// the first active member, whatever the roll.
TEST_F(PartyTest, AFallenMemberWakesBesideTheParty)
{
    const char_record& aldric = live(0, "Aldric", 50, 8000, 8000);
    char_record& mira = live(1, "Mira", -1, 2048, 2048);
    // Forty falls, each with a different roll. The gap is the larger axis distance from the
    // fade-in target to Aldric's anchor. With 256 units a cell, two cells plus half a cell is 640,
    // and at least 128 keeps her off his own cell.
    for (int fall = 0; fall < 40; ++fall) {
        mira.health = -1;
        revive_char(50);
        ASSERT_GT(mira.health, 0) << "fall " << fall;
        const int32_t gap = std::max(std::abs(mira.dest_x - aldric.pos.x), std::abs(mira.dest_y - aldric.pos.y));
        EXPECT_LE(gap, 2 * 256 + 128) << "fall " << fall << ": woke at " << mira.dest_x << "," << mira.dest_y;
        EXPECT_GE(gap, 128) << "not on the leader";
    }
}

TEST_F(PartyTest, ReviveWithoutRoomKeepsTheMemberDown)
{
    live(0, "Aldric");
    char_record& mira = live(1, "Mira", -1);
    // With zero-size bounds no spot can lie inside the zone. Mira keeps health -1, and the failure
    // is logged.
    current_zone_data.layers[0].bounds = world_rect{0, 0, 0, 0};  // no spot lies inside the zone
    revive_char(50);
    EXPECT_EQ(mira.health, -1);
    EXPECT_EQ(test_log::last_line(), "Can't revive Mira. No room to place.");
}

} // namespace

namespace {

// A member who fell in a fight is left out when its end selects the party;
// waking again, it joins the party's selection if the player still has the
// rest selected as a whole (or nobody), and stays out of a narrower choice.
TEST_F(PartyTest, AMemberWhoWakesAfterAFightJoinsTheWholePartysSelection)
{
    // In each case Aldric is down when end_combat_mode(true) ends the fight, so he is left out of
    // the selection it makes of Mira and Tov. After he wakes, he is selected only when the rest is
    // still selected as the fight left it, or nobody is. Tov stays selected unless the selection
    // was cleared.
    struct Case {
        const char* what;
        int selected_after_fight;  // -1: as the fight's end leaves it; -2: nobody
        bool joins;
    };
    for (const Case& k : {Case{"the fight's end selected the rest", -1, true}, Case{"nobody selected", -2, true},
                          Case{"the player picked one", 2, false}}) {
        SCOPED_TRACE(k.what);
        live(0, "Aldric", -1, 2048, 2048);
        live(1, "Mira", 40, 2560, 2048);
        live(2, "Tov", 40, 2048, 2560);
        game_mode = game_mode_combat;
        end_combat_mode(true);
        ASSERT_EQ(game_mode, game_mode_exploring);
        EXPECT_FALSE(char_is_selected(0)) << "down when the fight ended";
        ASSERT_TRUE(char_is_selected(1));
        if (k.selected_after_fight != -1) {
            clear_selection();
            if (k.selected_after_fight >= 0)
                add_to_selection(k.selected_after_fight);
        }
        revive_char(50);
        ASSERT_GT(chars[0].health, 0);
        EXPECT_EQ(char_is_selected(0), k.joins);
        EXPECT_EQ(char_is_selected(2), k.selected_after_fight != -2);
    }
}

} // namespace
