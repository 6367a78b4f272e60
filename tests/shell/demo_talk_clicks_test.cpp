// Talking to the demo's townsfolk as a player does: a new game in the town,
// the party leader a good way off, one left click on a person where the
// person is drawn; the leader walks up and the conversation opens. The
// character's own target word is left as play leaves it (none after a new
// game; a creature met before), the person stands or walks a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "shell/input_dispatch.h"
#include "tests/support/demo_play.h"
#include "ui/conversation.h"
#include "view/primitives.h"
#include "view/terrain_scrolling.h"
#include "world/char_queries.h"
#include "world/creature_moves.h"
#include "world/geometry.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/world_clocks.h"

namespace {

constexpr int32_t talking_reach = 832;  // the gap within which a click talks at once

class DemoTalkClicks : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        begin_game();
    }

    // A new game in the town with the real conversation window.
    void begin_game()
    {
        presentation_calls c = demo_play::calls();
        c.begin_talk_mode = [](int speaker, int tag, bool barred, int personality, const char* name) {
            begin_talk_mode(speaker, tag, barred, personality, name);
        };
        presentation_.emplace(c);
        start_play(false);
        select_whole_party(false);
        reset_all_timers();
        demo_world::frames_for(2000);
    }

    // The character slot of the zone's first creature of the type that
    // talks, -1 none.
    static int person_of_type(int16_t type)
    {
        for (int c = party_slot_count; c < char_count; ++c)
            if (chars[c].type == type && creature_is_present(chars[c]) &&
                std::strcmp(chars[c].script_name, "wanderer") != 0)
                return c;
        return -1;
    }

    // The view on the leader and a point of the game area where a click
    // finds the character; false when none does.
    static bool point_on(int ch, int& sx, int& sy)
    {
        set_view_center(chars[0].pos.x, chars[0].pos.y);
        refresh_screen_rects();
        const rect s = chars[ch].pos.screen_area;
        const int mid = (s.left + s.right) / 2;
        for (int y = s.bottom - 8; y >= s.top - 80; y -= 2)
            for (int x = mid - 16; x <= mid + 16; x += 2)
                if (rect_holds(game_area, x, y) && find_thing_at_point(x, y) == ch) {
                    sx = x;
                    sy = y;
                    return true;
                }
        return false;
    }

    // Whether the character stands inside the game area with the view on
    // the point.
    static bool seen_from(int32_t x, int32_t y, int ch)
    {
        set_view_center(x, y);
        refresh_screen_rects();
        const rect s = chars[ch].pos.screen_area;
        const rect inner{static_cast<int16_t>(game_area.top + 100), static_cast<int16_t>(game_area.left + 40),
                         static_cast<int16_t>(game_area.bottom - 20), static_cast<int16_t>(game_area.right - 40)};
        return rect_holds(inner, (s.left + s.right) / 2, s.bottom);
    }

    // The person walks off four cells farther from the leader, as a
    // script's move sends it; false when no such move starts.
    static bool walk_away(int ch)
    {
        const int32_t dx = chars[ch].pos.x > chars[0].pos.x ? 1 : -1, dy = chars[ch].pos.y > chars[0].pos.y ? 1 : -1;
        for (int32_t sx : {dx, int32_t{0}})
            for (int32_t sy : {dy, int32_t{0}})
                if ((sx != 0 || sy != 0) && start_creature_move_to(ch, false, 1, true, -1, chars[ch].pos.x + sx * 1024,
                                                                   chars[ch].pos.y + sy * 1024))
                    return true;
        return false;
    }

    static int32_t gap_to(int ch) { return rect_gap(chars[0].pos.world_area, chars[ch].pos.world_area); }

    // The leader walked to an open cell 5 to 7 cells from the person, out
    // of talking reach, from where the person can be clicked; false when
    // none is found.
    static bool stand_off_from(int ch, int& sx, int& sy)
    {
        std::set<std::pair<int, int>> tried;
        for (int tries = 0; tries < 8; ++tries) {
            const int px = chars[ch].pos.x / 256, py = chars[ch].pos.y / 256;
            const int ax = chars[0].pos.x / 256, ay = chars[0].pos.y / 256;
            int best_x = -1, best_y = -1, best = 1 << 30;
            for (int x = 1; x < zone_cells - 1; ++x)
                for (int y = 1; y < zone_cells - 1; ++y) {
                    const int d = max_axis_distance(x, y, px, py);
                    const int32_t wx = x * 256 + 128, wy = y * 256 + 128;
                    const int walk = max_axis_distance(x, y, ax, ay);
                    if (d >= 5 && d <= 7 && walk < best && tile_explored(x, y) > 0 && tried.count({x, y}) == 0 &&
                        seen_from(wx, wy, ch) &&
                        rect_is_clear(nullptr, 1, world_rect{wy - 64, wx - 64, wy + 64, wx + 64})) {
                        best = walk;
                        best_x = x;
                        best_y = y;
                    }
                }
            if (best_x < 0) {
                // None seen yet: toward the person first.
                const int d = std::max<int>(max_axis_distance(ax, ay, px, py), 1);
                demo_world::walk_far_towards(px + (ax - px) * 6 / d, py + (ay - py) * 6 / d);
                continue;
            }
            tried.insert({best_x, best_y});
            demo_world::walk_far_towards(best_x, best_y);
            if (gap_to(ch) > talking_reach && point_on(ch, sx, sy))
                return true;
        }
        return false;
    }
};

// One click on a person from afar opens the conversation, however the
// leader's target word was left and whether the person stands or walks on;
// a move ordered on the way drops the talk.
TEST_F(DemoTalkClicks, OneClickFromAfarWalksUpAndTalks)
{
    using hook = std::function<void(int person, int sx, int sy)>;
    const hook nothing = [](int, int, int) {};
    struct Case {
        const char* what;
        int16_t person;
        // What the player did before the click: nothing, a right-click look
        // at the person, or a fight that left a creature in the leader's
        // target word.
        hook before;
        // What happens once the leader walks (every 400 ms of the walk when
        // `again` is set).
        hook meanwhile;
        bool talks;
        bool again = false;
    };
    const Case cases[] = {
        {"the gate guard after a right-click look", 44, [](int, int sx, int sy) { handle_right_click(sx, sy); },
         nothing, true},
        {"Wren after a new game", 7, nothing, nothing, true},
        {"Wren with another creature left as the leader's target", 7,
         [](int, int, int) { chars[0].target = static_cast<int16_t>(person_of_type(44)); }, nothing, true},
        {"the gate guard walking off as the leader comes", 44, nothing,
         [](int person, int, int) { ASSERT_TRUE(walk_away(person)); }, true},
        {"Wren, then a click on the ground on the way", 7, nothing,
         [](int, int, int) { order_move_to(chars[0].pos.x, chars[0].pos.y + 256); }, false},
        {"the gate guard wandering about all the while", 44, nothing,
         [](int person, int, int) {
             if (chars[person].action_kind == 0)
                 wander_step(person);
         },
         true, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            new_world_again();
            begin_game();
        }
        first = false;
        const int person = person_of_type(c.person);
        ASSERT_GE(person, 0);
        int sx = 0, sy = 0;
        ASSERT_TRUE(stand_off_from(person, sx, sy));
        c.before(person, sx, sy);
        ASSERT_EQ(ui_mode, ui_mode_none);
        ASSERT_GT(gap_to(person), talking_reach);
        ASSERT_EQ(find_thing_at_point(sx, sy), person);
        handle_left_click(sx, sy);
        ASSERT_EQ(chars[0].anim.kind, anim_walking) << "the leader sets off";
        demo_world::frames_for(64);
        c.meanwhile(person, sx, sy);
        auto arrived = [] { return ui_mode != ui_mode_none || chars[0].action_kind == 0; };
        for (int wait = 0; wait < (c.again ? 75 : 0) && !arrived(); ++wait) {
            demo_world::frames_for(400, arrived);
            if (!arrived())
                c.meanwhile(person, sx, sy);
        }
        demo_world::frames_for(30000, arrived);
        if (!c.talks) {
            EXPECT_EQ(ui_mode, ui_mode_none);
            EXPECT_EQ(chars[0].anim.kind, anim_idle) << "the leader stopped where the move ended";
            continue;
        }
        EXPECT_EQ(ui_mode, ui_mode_talking) << "the leader stands " << gap_to(person) << " units from "
                                            << chars[person].name << ", action " << chars[0].action_kind;
        EXPECT_EQ(talk_speaker, person);
        EXPECT_LE(gap_to(person), talking_reach) << "talks beside the person";
        if (ui_mode == ui_mode_talking)
            close_talk_window();
    }
}

} // namespace
