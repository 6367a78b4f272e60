// A foe who stands in a fight where the party sees it comes to the party:
// the party cannot make peace while it sees a foe within nine cells, so one
// that stood off, out of its own reach for a target, would hold the fight
// for good. A demo creature as its own script plays it, in the wilds, with
// the zone's other creatures gone.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/demo_play.h"
#include "script/script_instances.h"
#include "tests/support/fight_steps.h"
#include "view/draw_list.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/game_clock.h"
#include "world/geometry.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/summons.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace {

class FarFoe : public demo_play::fixture {};

TEST_F(FarFoe, AWolfSeenAtTheEdgeOfAFightComesToTheParty)
{
    constexpr int wilds = 3, grey_wolf = 30;
    start_new_campaign();
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    for (int i = party_slot_count; i < char_count; ++i) {
        chars[i].type = -1;
        create_creature_ai(i);  // none for an empty slot
    }
    const int lead = first_active_party_member();
    ASSERT_GE(lead, 0);
    const int32_t hx = chars[lead].pos.x, hy = chars[lead].pos.y;
    const int slot = party_slot_count;
    const auto apart = [&] {
        return max_axis_distance(chars[slot].pos.x / 256, chars[slot].pos.y / 256, chars[lead].pos.x / 256,
                                 chars[lead].pos.y / 256);
    };

    // Eight or nine cells off in a straight line over open ground: near
    // enough to keep the fight going, further than a wolf looks for a foe
    // by the steps of the combat grid.
    bool placed = false;
    for (int d = 9; d >= 8 && !placed; --d)
        for (const cell_point dir : {cell_point{1, 0}, cell_point{-1, 0}, cell_point{0, 1}, cell_point{0, -1}}) {
            const int32_t x = hx + dir.x * d * 256, y = hy + dir.y * d * 256;
            if (placed || !point_in_zone_bounds(x, y) || segment_blocked(0, line_sight, 0, 0, hx, hy, x, y) ||
                segment_blocked(0, line_move, 0, 0, hx, hy, x, y) ||
                !place_new_creature(0, grey_wolf, slot, 10, x, y))
                continue;
            create_creature_ai(slot);
            compute_party_view();
            refresh_screen_rects();
            placed = enemy_visible_to_party() && can_see_char(slot, lead);
            if (!placed)
                chars[slot].type = -1;
        }
    ASSERT_TRUE(placed) << "no open ground eight or nine cells from the leader";

    start_combat(true);
    ASSERT_EQ(game_mode, game_mode_combat);
    // The party waits, round after round, for the wolf to come and bite.
    const int16_t health = chars[lead].health;
    const uint16_t began = world.current_tick;
    for (int frames = 0; frames < 20000 && game_mode == game_mode_combat &&
                         static_cast<uint16_t>(world.current_tick - began) < 6 && chars[lead].health >= health;
         ++frames) {
        const int a = combat_turn_char;
        if (a >= 0 && a < party_slot_count && char_in_play(a) && !abil_locked && !game_is_busy())
            end_char_turn(a);
        combat_tick();
        demo_world::test_now = now_ms + 32;
        fight_steps::world_pass();
        refresh_screen_rects();
    }
    EXPECT_LE(apart(), 1) << "the wolf came to the party; it stands " << apart() << " cells off, and the party "
                          << (enemy_visible_to_party() ? "still sees it" : "no longer sees it");
}

} // namespace
