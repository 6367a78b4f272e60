// When a fighter of the party begins its turn the view comes to it unless the
// player already sees it well: a fighter standing behind the quick bar, or
// under the roster's portraits, is out of sight although it is inside the
// window. Frames of the demo composed
// as the frame loop composes them, the view where the player scrolled it,
// then the Fight.
#include "tests/view/demo_game_window.h"

#include <algorithm>

#include "ui/screen_composition.h"
#include "view/draw_list.h"
#include "view/terrain_scrolling.h"
#include "world/combat_rounds.h"
#include "world/game_modes.h"
#include "world/geometry.h"

namespace {

class TurnView : public DemoGameWindowTest {};

bool inside(const rect& a, const rect& b)
{
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

// How much of a's area b covers, in hundredths.
int covered_percent(const rect& a, const rect& b)
{
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    const int own = (a.right - a.left) * (a.bottom - a.top);
    return w > 0 && h > 0 && own > 0 ? 100 * w * h / own : 0;
}

TEST_F(TurnView, ATurnBegunBehindAPanelBringsTheViewToTheFighter)
{
    ASSERT_NO_FATAL_FAILURE(NewGame(1024, 768, 1));
    struct view_case {
        const char* where;
        int32_t shift_x, shift_y;  // world units the view stands off the fighter
        int panel;                 // the window type that covers it, or -1
        int covered;               // at least this much of it, in hundredths
    };
    // 1000 units on both axes put the fighter's feet about 40 pixels above
    // the window's bottom, its legs behind the quick bar; 1644 on x and -113
    // on y put it near the top left corner, under the roster's portrait.
    const view_case cases[] = {
        {"behind the quick bar", -1000, -1000, window_quick_bar, 1},
        {"under the roster", 1644, -113, window_roster_frame, 50},
        {"a little above the middle", 256, 256, -1, 0},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.where);
        const world_point fighter{chars[0].pos.x, chars[0].pos.y};
        set_view_center(fighter.x + c.shift_x, fighter.y + c.shift_y);
        build_draw_list();
        compose_screen();
        // The roster's panel runs down over the portraits below its frame.
        const auto panel = [](int type) {
            rect r = get_window_rect(type);
            if (type == window_roster_frame)
                r.bottom = get_window_rect(1).bottom;
            return r;
        };
        const rect& drawn = chars[0].pos.screen_area;
        const rect clear_of_edges{30, 30, static_cast<int16_t>(screen_rect.bottom - 30),
                                  static_cast<int16_t>(screen_rect.right - 30)};
        ASSERT_TRUE(inside(drawn, clear_of_edges)) << "the fighter is inside the window, clear of its edges";
        if (c.panel >= 0) {
            ASSERT_GE(covered_percent(drawn, panel(c.panel)), c.covered) << "the panel covers the fighter";
        }
        for (int type : {window_quick_bar, window_roster_frame})
            ASSERT_TRUE(type == c.panel || covered_percent(drawn, panel(type)) == 0) << "window type " << type;

        start_combat(true);
        ASSERT_EQ(game_mode, game_mode_combat);
        demo_world::frames_for(10000, [] { return combat_turn_char == 0; });
        ASSERT_EQ(combat_turn_char, 0) << "the fighter's turn";
        if (c.panel >= 0) {
            EXPECT_EQ(view_origin.x, chars[0].pos.x);
            EXPECT_EQ(view_origin.y, chars[0].pos.y);
            build_draw_list();
            compose_screen();
            EXPECT_EQ(covered_percent(chars[0].pos.screen_area, panel(c.panel)), 0) << "the fighter is seen";
        } else {
            EXPECT_EQ(view_origin.x, fighter.x + c.shift_x);
            EXPECT_EQ(view_origin.y, fighter.y + c.shift_y);
        }
        end_combat_mode(true);
        ASSERT_EQ(game_mode, game_mode_exploring);
    }
}

} // namespace
