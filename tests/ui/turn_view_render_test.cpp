// When a fighter of the party begins its turn the view comes to it unless the
// player already sees it well: a fighter standing behind the quick bar is
// out of sight although it is inside the window. Frames of the demo composed
// as the frame loop composes them, the view where the player scrolled it,
// then the Fight.
#include "tests/view/demo_game_window.h"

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

TEST_F(TurnView, ATurnBegunBehindTheQuickBarBringsTheViewToTheFighter)
{
    ASSERT_NO_FATAL_FAILURE(NewGame(1024, 768, 1));
    struct view_case {
        const char* where;
        int32_t shift;  // world units the view stands off the fighter on both axes
        bool moves;
    };
    // 1000 units on both axes put the fighter's feet about 40 pixels above
    // the window's bottom, its legs behind the quick bar.
    const view_case cases[] = {
        {"behind the quick bar", -1000, true},
        {"a little above the middle", 256, false},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.where);
        const world_point fighter{chars[0].pos.x, chars[0].pos.y};
        set_view_center(fighter.x + c.shift, fighter.y + c.shift);
        build_draw_list();
        compose_screen();
        const rect bar = get_window_rect(window_quick_bar);
        const rect& drawn = chars[0].pos.screen_area;
        const rect clear_of_edges{30, 30, static_cast<int16_t>(screen_rect.bottom - 30),
                                  static_cast<int16_t>(screen_rect.right - 30)};
        ASSERT_TRUE(inside(drawn, clear_of_edges)) << "the fighter is inside the window, clear of its edges";
        ASSERT_EQ(rects_overlap16(drawn, bar), c.moves) << "the quick bar covers the fighter";

        start_combat(true);
        ASSERT_EQ(game_mode, game_mode_combat);
        demo_world::frames_for(10000, [] { return combat_turn_char == 0; });
        ASSERT_EQ(combat_turn_char, 0) << "the fighter's turn";
        if (c.moves) {
            EXPECT_EQ(view_origin.x, chars[0].pos.x);
            EXPECT_EQ(view_origin.y, chars[0].pos.y);
            build_draw_list();
            compose_screen();
            EXPECT_FALSE(rects_overlap16(chars[0].pos.screen_area, bar)) << "the fighter is seen above the bar";
        } else {
            EXPECT_EQ(view_origin.x, fighter.x + c.shift);
            EXPECT_EQ(view_origin.y, fighter.y + c.shift);
        }
        end_combat_mode(true);
        ASSERT_EQ(game_mode, game_mode_exploring);
    }
}

} // namespace
