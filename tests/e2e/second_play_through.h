// The second play-through's common ground: where a map cell shows on the
// screen, the zone map's jumps, the leader's ring, the inventory's cells and
// the quick bar's buttons, and the steps its runs share (picking up what lies
// on a cell, the quick spell's readiness).
#pragma once
#ifdef KELMOR_HAVE_X_EVENTS

#include <string>

#include "tests/e2e/play_through_fixture.h"

namespace e2e {

class SecondPlayThroughOnX : public PlayThroughFixture {
protected:
    // Where the middle of a map cell shows in the game area while the view
    // is on the world point (ox, oy), in cells: a cell is 120 x 80 pixels,
    // and the view's point lies at (500, 295).
    struct View {
        double ox, oy;
        int x(int cx, int cy) const { return at_x(cx * 256 + 128, cy * 256 + 128); }
        int y(int cx, int cy) const { return at_y(cx * 256 + 128, cy * 256 + 128); }
        // Where a world point (256 units to a cell) shows: a fighter stands
        // on a combat cell, half a map cell wide, not always in a map cell's
        // middle.
        int at_x(int32_t wx, int32_t wy) const
        {
            return static_cast<int>(500 + 60 * ((wx / 256.0 - ox) - (wy / 256.0 - oy)));
        }
        int at_y(int32_t wx, int32_t wy) const
        {
            return static_cast<int>(295 + 40 * ((wx / 256.0 - ox) + (wy / 256.0 - oy)));
        }
    };
    // A new party's view in the town: on the middle of its cell (36, 20).
    static constexpr View kStartView{36.5, 20.5};

    // The zone map at the top right (4 pixels a cell, 64 cells across, the
    // view's cell in the middle): a click on a cell puts the view's point on
    // that cell's corner at once. From the view of cell (vx, vy) to cell
    // (cx, cy).
    View centre_view_on(int vx, int vy, int cx, int cy)
    {
        press(701 + 11 + 4 * (cx - vx + 32) + 2, 45 + 4 * (cy - vy + 32) + 2);
        return View{static_cast<double>(cx), static_cast<double>(cy)};
    }

    // The leader's selection ring stands whole round the feet of one on the
    // cell whose middle shows at (x, y).
    bool ring_at(int x, int y)
    {
        return count(x - 30, y + 4, 60, 37, ring_green) >= 20 && count(x - 30, y + 4, 14, 37, ring_green) >= 2 &&
               count(x + 16, y + 4, 14, 37, ring_green) >= 2;
    }

    // The inventory's cells: the pack's five columns from (622, 82), 42
    // pixels apart; the ground's or the container's from (622, 408).
    static constexpr int kPackX = 622, kPackY = 82, kGroundX = 622, kGroundY = 408, kCell = 42;
    static constexpr int kItemsX = 250, kItemsY = 533;  // Items on the quick bar
    static constexpr int kQuickSpellX = 565, kQuickSpellY = 532;

    // The inventory from the quick bar; its title along the top.
    void open_inventory()
    {
        press(kItemsX, kItemsY);
        ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the inventory did not open";
    }
    void close_big_window()
    {
        press(kOkX, kOkY);
        ASSERT_TRUE(wait_for([&] { return !titled_window_up() && !dark_window_up(); }, 30s))
            << "the window did not close";
    }
    // One click on the first cell of the ground (or container): the item
    // there goes into the pack, whose cell k shows it.
    void take_first_ground_item(int pack_cell)
    {
        const int x = kPackX + kCell * (pack_cell % 5), y = kPackY + kCell * (pack_cell / 5);
        const std::vector<Rgb> cell = shown_pixels(x - 16, y - 16, 32, 32);
        press(kGroundX, kGroundY);
        ASSERT_TRUE(wait_for_change(x - 16, y - 16, 32, 32, 1, cell, 30s))
            << "the item did not come into pack cell " << pack_cell;
    }

    // A walk onto cell (cx, cy) of the start's view, where something lies,
    // then the inventory with it on the ground.
    void walk_onto_and_open_inventory(int cx, int cy, const char* what)
    {
        press(kStartView.x(cx, cy), kStartView.y(cx, cy) - 10);
        ASSERT_TRUE(wait_for([&] { return ring_at(kStartView.x(cx, cy), kStartView.y(cx, cy)); }, 60s))
            << "the leader did not walk to " << what;
        open_inventory();
    }

    // What lies on cell (cx, cy) picked up whole: the walk there, the
    // inventory, one click on the ground's first cell (into pack cell 0),
    // the inventory closed.
    void pick_up_from(int cx, int cy, const char* what)
    {
        walk_onto_and_open_inventory(cx, cy, what);
        if (HasFatalFailure())
            return;
        take_first_ground_item(0);
        close_big_window();
    }

    // The quick spell button can be pressed: Mending Light's cross on it
    // bright green (dimmed while the ability recovers).
    bool quick_spell_ready()
    {
        return count(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40,
                     [](const Rgb& c) { return c[1] > 170 && c[1] > c[0] + 70 && c[1] > c[2] + 70; }) >= 100;
    }
};

} // namespace e2e

#endif
