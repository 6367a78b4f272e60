// The Sunken Ruins' main route fought as a newcomer's party meets it: a new
// game's fighter and two of the companions who wait in Brackenford, at the
// level the fights of Thornwood Edge give them, set down on the west road
// where the travel map brings them; then click after click along the dirt
// path to the far hall, every foe where zone entry puts it. Each fight the
// path leads into is played to its end with the AI deciding for both sides
// (the party's members as the foes decide theirs), with the generator
// seeded several ways; the campfires along the path rest the party. The
// party fells the chief who waits before the far hall and pulls the hall's
// sealing lever every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/demo_play.h"
#include "tests/support/fight_steps.h"
#include "tests/support/ruins_path.h"
#include "ui/story_slides.h"
#include "view/draw_list.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_ai.h"
#include "world/experience.h"
#include "world/game_clock.h"
#include "world/game_random.h"
#include "world/party.h"
#include "world/projectiles.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

using ruins_path::ruins;

class RuinsFights : public demo_play::fixture {
protected:
    // A new game's fighter with two companions asked along and picked, all
    // grown to the level the first fights give.
    static void newcomers(int companion_a, int companion_b)
    {
        start_new_campaign();
        ASSERT_EQ(world.current_zone_index, 0);
        for (int id : {companion_a, companion_b}) {
            set_pc_presence(id, 0);
            set_pc_presence(id, party_state_in_party);
        }
        award_party_xp(experience_for_level(2) + 1, 0, false);
        int members = 0;
        for (int s = 0; s < party_slot_count; ++s) {
            if (chars[s].type < 0 || chars[s].party_state != party_state_in_party || chars[s].health <= 0)
                continue;
            ++members;
            EXPECT_GE(chars[s].level, 2) << chars[s].name;
            EXPECT_LE(chars[s].level, 3) << chars[s].name;
        }
        ASSERT_EQ(members, 3);
    }

    // One pass of the world between decisions, the fight stepped by hand,
    // with the screen rectangles refreshed as drawing the frame does.
    static void world_pass()
    {
        demo_world::test_now = now_ms + 32;
        fight_steps::world_pass();
        refresh_screen_rects();
    }

    // A fight played to its end: a party member on its turn decides as the
    // AI does, the combat control runs the foes' turns, the world finishes
    // what was started; a member whose decisions spend nothing for five
    // passes ends its turn, as the combat control does for creatures. While
    // no foe is in sight the party waits, ending its turns; once none has
    // shown itself for two rounds the player presses Peace.
    static void fight_it_out()
    {
        refresh_screen_rects();
        int idle = 0;
        uint16_t seen_in_round = world.current_tick;
        for (int frames = 0; frames < 20000 && game_mode == game_mode_combat && !party_all_gone(); ++frames) {
            const bool in_sight = enemy_visible_to_party();
            if (in_sight)
                seen_in_round = world.current_tick;
            else if (static_cast<uint16_t>(world.current_tick - seen_in_round) >= 2) {
                request_end_combat();  // the Peace button
                break;
            }
            const int a = combat_turn_char;
            const int16_t before = char_in_play(a) ? chars[a].action_points : 0;
            if (a >= 0 && a < party_slot_count && char_in_play(a) && !abil_locked && !game_is_busy()) {
                if (in_sight)
                    do_attack(a);
                else
                    end_char_turn(a);  // waits for the foe to show itself
            }
            combat_tick();
            world_pass();
            if (a >= 0 && a < party_slot_count && a == combat_turn_char && chars[a].action_points == before) {
                if (++idle >= 5)
                    end_char_turn(a);
            } else {
                idle = 0;
            }
        }
    }

    static int party_standing()
    {
        int n = 0;
        for (int s = 0; s < party_slot_count; ++s)
            n += char_exists(s) && chars[s].health > 0;
        return n;
    }
};

TEST_F(RuinsFights, ALevelTwoPartyOfThreeFightsItsWayAlongThePathToTheEnd)
{
    struct start {
        int companion_a, companion_b;
        uint32_t seed;
    };
    // Brannoc the swordsman and Elsa the hedge-witch; Wren the scout and
    // Tobin the scholar.
    for (const start s : {start{4, 6, 1}, start{4, 6, 3}, start{4, 6, 4}, start{5, 7, 4}, start{5, 7, 5}}) {
        SCOPED_TRACE("companions " + std::to_string(s.companion_a) + " and " + std::to_string(s.companion_b) +
                     ", seed " + std::to_string(s.seed));
        if (s.seed > 1)
            new_world_again();
        ASSERT_NO_FATAL_FAILURE(newcomers(s.companion_a, s.companion_b));
        game_srand(s.seed);
        ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
        select_whole_party(false);
        demo_world::frames_for(500);
        const std::vector<cell_point> path = ruins_path::path_to_the_lever();
        ASSERT_FALSE(path.empty());

        std::string fights;
        ruins_path::walk_hooks hooks;
        hooks.fight = [&](size_t at) {
            fights += " by " + std::to_string(at);
            fight_it_out();
            fights += ": " + std::to_string(party_standing()) + " standing;";
        };
        ASSERT_NO_FATAL_FAILURE(ruins_path::walk(path, hooks)) << fights;
        EXPECT_GE(std::count(fights.begin(), fights.end(), ';'), 3) << fights;

        // The chief fell, and the far hall's lever is free to pull.
        EXPECT_FALSE(party_all_gone()) << fights;
        EXPECT_EQ(get_sdf(35, 0), 1) << "the chief fallen;" << fights;

        // The lever, clicked: the one who acts now walks up to it and pulls
        // it, whoever of the party lies stunned or wakes meanwhile, and the
        // campaign ends.
        const int lever = ruins_path::sealing_lever();
        ASSERT_GE(lever, 0);
        arrive_at_object(first_active_party_member(), lever);
        demo_world::frames_for(20000, [] { return get_sdf(100, 15) != 0; });
        EXPECT_EQ(get_sdf(100, 15), 1) << "the lever pulled, the campaign finished;" << fights;
    }
}

} // namespace
