// The demo's end, played on the real data: in the far hall of the Sunken
// Ruins the sealing lever, or the old light beside it, finishes the campaign
// once the ruins' bandit chief has fallen, and says so; before that each
// refuses. The bandit captain of Thornwood Edge shares the chief's script:
// his fall, and the wilds' lever, finish nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/characters.h"
#include "world/damage.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/zone_entry.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

class DemoEnding : public demo_world::fixture {
protected:
    static constexpr int wilds = 3;
    static constexpr int ruins = 4;
    // The ruins' bandit chief; his captain holds Thornwood Edge.
    static constexpr int chief_type = 35, captain_type = 46;
    static constexpr int lever_type = 4;
    static constexpr int old_light_type = 31;

    // A new game, and the zone entered as the travel map enters it (the
    // party selected after the entry), with the chief its only creature:
    // every other placement fell on an earlier visit, so nothing else joins
    // in.
    static void enter_with_only_the_chief(int zone)
    {
        start_play(false);
        ASSERT_TRUE(read_zone_block(zone) == scenario_read::ok);
        for (int k = 0; k < creature_placement_count; ++k)
            if (current_zone_data.creatures[k].creature_type != chief_type &&
                current_zone_data.creatures[k].creature_type != captain_type)
                set_dead_char_bit(world, zone, k);
        ASSERT_TRUE(enter_zone(zone, 0, 0));
        select_whole_party(false);
        ASSERT_GE(chief(), 0) << "the chief is in play";
        reset_message_log();
    }

    static int chief()
    {
        for (int s = party_slot_count; s < char_count; ++s)
            if (creature_is_present(chars[s]) && (chars[s].type == chief_type || chars[s].type == captain_type))
                return s;
        return -1;
    }

    static int object_at_cell(int type, int x, int y)
    {
        for (const zone_object& o : zone_objects)
            if (o.type == type && o.pos.world_area.left == x * 256 && o.pos.world_area.top == y * 256)
                return o.index;
        return -1;
    }

    // The party set down on the cell (no walk, no trigger on the way),
    // and a moment to look round.
    static void party_at(int x, int y)
    {
        place_party_in_zone(0, 0, x * 256 + 128, y * 256 + 128);
        ASSERT_EQ(chars[0].pos.x / 256, x);
        ASSERT_EQ(chars[0].pos.y / 256, y);
        demo_world::frames_for(500);
    }

    // The chief cut down, as a blow of the party's fells him.
    static void fell_the_chief()
    {
        const int s = chief();
        ASSERT_GE(s, 0);
        damage_char(s, 30000, 0, false);
        ASSERT_FALSE(creature_is_present(chars[s])) << "the chief fell";
    }

    // The Peace button, when the chief had seen the party: back to exploring.
    static void back_to_peace()
    {
        if (game_mode == game_mode_combat) {
            request_end_combat();
            demo_world::frames_for(20000, [] { return game_mode == game_mode_exploring; });
        }
        ASSERT_EQ(game_mode, game_mode_exploring);
    }

    // The leader uses the object as the game does once the player clicked
    // it: walks up to it if need be, then runs its use state.
    static void use(int object)
    {
        arrive_at_object(0, object);
        demo_world::frames_for(20000, [] { return chars[0].action_kind == 0; });
        ASSERT_EQ(chars[0].action_kind, 0) << "the leader reached the object";
    }

    // The notice the player reads last (scripts' lines are notices; the
    // log holds them only when the player sends notices there).
    static std::string notice() { return notice_text; }

    static void expect_no_script_error()
    {
        for (const std::string& l : test_log::lines())
            EXPECT_EQ(l.find("rror"), std::string::npos) << l;
    }

    struct ending {
        int finished, way_down, lever_down, ruins_chief_fallen;
        bool operator==(const ending&) const = default;
    };
    static ending flags() { return {get_sdf(100, 15), get_sdf(100, 17), get_sdf(14, 20), get_sdf(35, 0)}; }
    friend std::ostream& operator<<(std::ostream& o, const ending& e)
    {
        return o << "(100,15) " << e.finished << " (100,17) " << e.way_down << " (14,20) " << e.lever_down
                 << " (35,0) " << e.ruins_chief_fallen;
    }
};

TEST_F(DemoEnding, TheRuinsLeverSealsTheWayDownOnceTheChiefHasFallen)
{
    ASSERT_NO_FATAL_FAILURE(enter_with_only_the_chief(ruins));
    const int lever = object_at_cell(lever_type, 100, 95);
    ASSERT_GE(lever, 0) << "the far hall's lever";
    EXPECT_STREQ(zone_objects[lever].name, "seal");

    // Pulled while the chief holds the road to the hall, it will not move.
    ASSERT_NO_FATAL_FAILURE(party_at(100, 95));
    ASSERT_NO_FATAL_FAILURE(use(lever));
    EXPECT_EQ(notice(), "The bandit chief still holds the road to this hall. Deal with him first.");
    EXPECT_EQ(flags(), (ending{0, 0, 0, 0}));

    ASSERT_NO_FATAL_FAILURE(fell_the_chief());
    EXPECT_EQ(notice(), "The bandit chief falls, and his men lose heart.");
    EXPECT_EQ(flags(), (ending{0, 0, 0, 1})) << "the ruins' chief is down; nothing is finished yet";
    ASSERT_NO_FATAL_FAILURE(back_to_peace());

    // In through the gap where the hall's door stood: the hall tells of its
    // lever, once.
    EXPECT_LT(object_at_cell(0, 100, 99), 0) << "no door in the far hall's gap";
    ASSERT_NO_FATAL_FAILURE(party_at(100, 101));
    ASSERT_NO_FATAL_FAILURE(demo_world::walk_to(100, 97));
    const std::string hall = "The far hall. The old lever in its middle seals the way down beneath the hill, and "
                             "a pale light burns beside it: once the bandit chief is dealt with, pull the lever, "
                             "or carry the light off.";
    EXPECT_EQ(notice(), hall);
    ASSERT_NO_FATAL_FAILURE(party_at(100, 101));
    notice_text[0] = 0;
    ASSERT_NO_FATAL_FAILURE(demo_world::walk_to(100, 97));
    EXPECT_EQ(notice(), "") << "told once";

    ASSERT_NO_FATAL_FAILURE(use(lever));
    EXPECT_EQ(notice(), "You haul the old lever down. Deep below, stone grinds on stone: the way down is sealed.");
    EXPECT_EQ(flags(), (ending{1, 4, 1, 1})) << "the campaign finished, the way down sealed, the lever down";
    EXPECT_EQ(zone_objects[lever].icon, 19) << "the lever shows pulled";
    expect_no_script_error();
}

// The other end: the old light beside the lever, carried off once the chief
// has fallen, finishes the campaign with the way down left open (ending 2).
TEST_F(DemoEnding, TheOldLightIsCarriedOffOnceTheChiefHasFallen)
{
    ASSERT_NO_FATAL_FAILURE(enter_with_only_the_chief(ruins));
    const int light = object_at_cell(old_light_type, 102, 95);
    ASSERT_GE(light, 0) << "the far hall's old light";
    EXPECT_STREQ(zone_objects[light].name, "oldlight");

    ASSERT_NO_FATAL_FAILURE(party_at(101, 95));
    ASSERT_NO_FATAL_FAILURE(use(light));
    EXPECT_EQ(notice(), "The bandit chief still holds the road to this hall. Deal with him first.");
    EXPECT_EQ(flags(), (ending{0, 0, 0, 0}));

    ASSERT_NO_FATAL_FAILURE(fell_the_chief());
    ASSERT_NO_FATAL_FAILURE(back_to_peace());
    ASSERT_NO_FATAL_FAILURE(use(light));
    EXPECT_EQ(notice(), "You lift the pale flame from the brazier. It does not burn: it is yours to carry out "
                        "from under the hill.");
    EXPECT_EQ(flags(), (ending{2, 0, 0, 1})) << "the campaign finished the other way, the way down open";
    expect_no_script_error();
}

// A companion who walked with the party carries the light out with it: the
// closing slides count her (her flag 5 or more), the others stay as they were.
TEST_F(DemoEnding, TheOldLightCountsTheCompanionWhoCarriedItOut)
{
    ASSERT_NO_FATAL_FAILURE(enter_with_only_the_chief(ruins));
    char_record& wren = test_chars::place_live_char(1, 7);
    load_creature_from_type(true, wren);
    wren.party_state = party_state_in_party;
    wren.char_id = 5;
    world.stuff_done[100][2] = 3;  // as her joining in the town leaves it
    ASSERT_EQ(char_in_party(5), 1);

    const int light = object_at_cell(old_light_type, 102, 95);
    ASSERT_GE(light, 0);
    ASSERT_NO_FATAL_FAILURE(party_at(101, 95));
    ASSERT_NO_FATAL_FAILURE(fell_the_chief());
    ASSERT_NO_FATAL_FAILURE(back_to_peace());
    ASSERT_NO_FATAL_FAILURE(use(light));
    EXPECT_EQ(get_sdf(100, 15), 2);
    EXPECT_EQ(get_sdf(100, 2), 5) << "Wren saw it with the party";
    for (int i : {1, 3, 4})
        EXPECT_EQ(get_sdf(100, i), 0) << "companion flag " << i << " of one who never joined";
    expect_no_script_error();
}

TEST_F(DemoEnding, TheWildsCaptainAndLeverFinishNothing)
{
    ASSERT_NO_FATAL_FAILURE(enter_with_only_the_chief(wilds));
    const int lever = object_at_cell(lever_type, 40, 9);
    ASSERT_GE(lever, 0) << "the lever by the wilds' captain";
    ASSERT_NO_FATAL_FAILURE(party_at(40, 10));
    ASSERT_NO_FATAL_FAILURE(fell_the_chief());
    EXPECT_EQ(notice(), "The bandit captain falls, and his men lose heart.");
    ASSERT_NO_FATAL_FAILURE(use(lever));
    EXPECT_EQ(notice(), "The lever clanks over.");
    EXPECT_EQ(flags(), (ending{0, 0, 0, 0}));
    expect_no_script_error();
}

} // namespace
