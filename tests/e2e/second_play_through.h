// The second play-through's common ground: where a map cell shows on the
// screen, the zone map's jumps, the leader's ring, the inventory's cells and
// the quick bar's buttons, and the steps its runs share (picking up what lies
// on a cell, the quick spell's readiness).
#pragma once
#ifdef KELMOR_HAVE_X_EVENTS

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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
    // The test goes on once the game area between the roster and the zone
    // map shows another picture (a tenth of it at least; the townsfolk
    // fidgeting change far less): a click on the ground made before
    // the jump is drawn would be made on the old view.
    View centre_view_on(int vx, int vy, int cx, int cy)
    {
        const std::vector<Rgb> before = shown_pixels(160, 0, 540, 470, 4);
        press(701 + 11 + 4 * (cx - vx + 32) + 2, 45 + 4 * (cy - vy + 32) + 2);
        EXPECT_TRUE(wait_for(
            [&] {
                const std::vector<Rgb> now = shown_pixels(160, 0, 540, 470, 4);
                std::size_t other = 0;
                for (std::size_t k = 0; k < now.size() && k < before.size(); ++k)
                    other += now[k] != before[k] ? 1 : 0;
                return other > before.size() / 10;
            },
            30s))
            << "the view did not move to cell (" << cx << ", " << cy << ")";
        return View{static_cast<double>(cx), static_cast<double>(cy)};
    }

    // The leader's selection ring stands whole round the feet of one on the
    // cell whose middle shows at (x, y). The ring is drawn half see-through:
    // over the brown dirt of a path its green takes less blue than over the
    // grass and the cobbles (`ring_on_dirt`).
    bool ring_at(int x, int y, const std::function<bool(const Rgb&)>& ring = ring_green)
    {
        return count(x - 30, y + 4, 60, 37, ring) >= 20 && count(x - 30, y + 4, 14, 37, ring) >= 2 &&
               count(x + 16, y + 4, 14, 37, ring) >= 2;
    }
    static bool ring_on_dirt(const Rgb& c)
    {
        return c[1] >= 120 && c[1] - c[0] > 40 && c[1] - c[2] > 40 && c[2] + 20 >= c[0];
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

    // A walk onto cell (cx, cy) of the view (the start's unless told),
    // where something lies, then the inventory with it on the ground.
    void walk_onto_and_open_inventory(int cx, int cy, const char* what, const View& view = kStartView)
    {
        press(view.x(cx, cy), view.y(cx, cy) - 10);
        ASSERT_TRUE(wait_for([&] { return ring_at(view.x(cx, cy), view.y(cx, cy)); }, 60s))
            << "the leader did not walk to " << what;
        open_inventory();
    }

    // What lies on cell (cx, cy) picked up whole: the walk there, the
    // inventory, one click on the ground's first cell (into pack cell 0),
    // the inventory closed.
    void pick_up_from(int cx, int cy, const char* what, const View& view = kStartView)
    {
        walk_onto_and_open_inventory(cx, cy, what, view);
        if (HasFatalFailure())
            return;
        take_first_ground_item(0);
        close_big_window();
    }

    // The storeroom from the start's view: the view moved over it by a click
    // on the zone map; the party walks to its iron door, a click on the door,
    // and the key in the pack opens the lock. The view stays on cell (33, 11).
    void open_the_storeroom()
    {
        const View door_view = centre_view_on(36, 20, 33, 11);
        // The view is there once the forge's slag pit shows where it lies in it.
        auto lava = [](const Rgb& c) { return c[0] > 200 && c[1] > 90 && c[1] < 190 && c[2] < 90; };
        ASSERT_TRUE(wait_for_pixels(door_view.x(32, 16) - 20, door_view.y(32, 16) - 10, 40, 20, 200, lava))
            << "the view did not move over the storeroom";
        const int door_x = door_view.x(30, 10), door_y = door_view.y(30, 10) - 50;
        // The shut door's blue-grey leaf fills its arch; open, the arch is a
        // dark doorway. Its top stays clear of the leader standing before it.
        auto leaf = [](const Rgb& c) { return c[2] > c[0] + 10 && c[2] > 90 && c[2] < 220; };
        // A click on the ground before the door from afar walks the party
        // there over the waypoints; the door, in sight and lit, is shut.
        press(door_view.x(29, 11), door_view.y(29, 11));
        ASSERT_TRUE(wait_for([&] { return ring_at(door_view.x(29, 11), door_view.y(29, 11)); }, 90s))
            << "the leader did not walk to the door";
        ASSERT_TRUE(wait_for([&] { return count(door_x - 20, door_y - 35, 40, 25, leaf) >= 300; }, 30s))
            << "the shut door: " << count(door_x - 20, door_y - 35, 40, 25, leaf);
        const int shut = count(door_x - 20, door_y - 35, 40, 25, leaf);
        press(door_x, door_y);
        ASSERT_TRUE(wait_for([&] { return count(door_x - 20, door_y - 35, 40, 25, leaf) < shut / 4; }, 90s))
            << "the door did not open";
    }

    // In through the open storeroom door (the view on cell (33, 11)): a
    // step to the cell straight before it, whence the room shows through
    // the doorway (from the cell diagonally before it the wall's corner hides
    // the room, where no walk can be ordered), and a click inside. Then the
    // view on the chest, a click on it: it opens with a purse of 15 coins on
    // top, the charm and 40 coins inside; two clicks take them, the charm
    // into pack cell `charm_cell`.
    void empty_the_storeroom_chest(int charm_cell)
    {
        const View door_view{33, 11};
        press(door_view.x(30, 11), door_view.y(30, 11));
        ASSERT_TRUE(wait_for([&] { return ring_at(door_view.x(30, 11), door_view.y(30, 11)); }, 60s))
            << "the leader did not step before the doorway";
        press(door_view.x(30, 9), door_view.y(30, 9));
        const View chest_view = centre_view_on(33, 11, 31, 6);
        const int chest_x = chest_view.x(32, 6), chest_y = chest_view.y(32, 6) - 30;
        // The chest is drawn (and can be clicked) once the party sees its
        // cell: its brass band shows below its lid (the planks about it are
        // a duller brown).
        auto chest_seen = [&] {
            return count(chest_x - 30, chest_y + 15, 60, 30,
                         [](const Rgb& c) { return c[0] > 180 && c[1] > 140 && c[2] < 110; }) >= 20;
        };
        ASSERT_TRUE(wait_for(chest_seen, 60s)) << "the chest never came into sight";
        press(chest_x, chest_y);
        ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 60s)) << "the chest did not open";
        take_first_ground_item(charm_cell);
        if (HasFatalFailure())
            return;
        const std::vector<Rgb> coins_line = shown_pixels(186, 414, 90, 16);
        press(kGroundX, kGroundY);
        ASSERT_TRUE(wait_for_change(186, 414, 90, 16, 1, coins_line, 30s)) << "the coins were not taken";
        close_big_window();
    }

    // The health bars in combat: flat bars of a foe's red or a party
    // member's green over black ones, under the feet. Answers the top left
    // corners of those in the game area (the roster and the zone map aside).
    std::vector<std::array<int, 2>> bars()
    {
        const int w = 1000, h = 470;
        const std::vector<Rgb> area = shown_pixels(0, 0, w, h);
        auto is = [&](int x, int y, const Rgb& colour) {
            if (x < 0 || y < 0)
                return false;
            const Rgb& c = area[static_cast<std::size_t>(y) * w + x];
            return std::abs(c[0] - colour[0]) <= 12 && std::abs(c[1] - colour[1]) <= 12 &&
                   std::abs(c[2] - colour[2]) <= 12;
        };
        std::vector<std::array<int, 2>> found;
        for (const Rgb& colour : {Rgb{238, 51, 34}, Rgb{51, 221, 68}})
            for (int y = 0; y + 4 <= h; ++y)
                for (int x = 160; x + 4 <= w; ++x) {
                    if ((x >= 700 && y < 310) || is(x - 1, y, colour) || is(x, y - 1, colour))
                        continue;
                    bool block = true;
                    for (int dy = 0; dy < 4 && block; ++dy)
                        for (int dx = 0; dx < 4 && block; ++dx)
                            block = is(x + dx, y + dy, colour);
                    if (block)
                        found.push_back({x, y});
                }
        return found;
    }

    // What shows of the fight: the leader's action points and health bar on
    // its portrait, and where the fighters' bars stand.
    std::vector<Rgb> fight_field()
    {
        std::vector<Rgb> f = ap_line();
        const std::vector<Rgb> health = shown_pixels(123, 48, 10, 93);
        f.insert(f.end(), health.begin(), health.end());
        for (const auto& b : bars())
            f.push_back(Rgb{b[0], b[1], 0});
        return f;
    }
    // Waits until the fight has kept still for three seconds (a turn played
    // out, the next one waiting for its player: a foe never stands still
    // that long in its own turn) or `over` holds.
    bool fight_settled(const std::function<bool()>& over = [] { return false; })
    {
        std::vector<Rgb> last = fight_field();
        auto since = std::chrono::steady_clock::now();
        return wait_for(
            [&] {
                if (over())
                    return true;
                std::vector<Rgb> now = fight_field();
                if (now != last) {
                    last = std::move(now);
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >= 3s;
            },
            120s);
    }
    // The leader's red health bar on its portrait, 93 pixels high: how
    // much of it shows.
    int health_bar() { return count(128, 48, 1, 93, reddish); }

    // The inventory's first quick-use slot, under "Quick Use Items:", and
    // the quick bar's first quick-use button, which shows the item's
    // coloured picture or its empty dark frame (the sparks of a quicksave
    // drifting over it are white).
    static constexpr int kQuickUseSlotX = 204, kQuickUseSlotY = 471, kQuickUseX = 777, kQuickUseY = 533;
    bool quick_use_shows_item()
    {
        return count(kQuickUseX - 16, kQuickUseY - 16, 32, 32, [](const Rgb& c) {
                   const int high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
                   return high > 150 && high - low > 80;
               }) >= 40;
    }
    // What lies in pack cell `cell` readied for use: the inventory, a click
    // on it (it goes on the pointer), a click on the first quick-use slot;
    // the inventory closed, the quick bar's first quick-use button shows it.
    void ready_for_quick_use(int cell)
    {
        ASSERT_FALSE(quick_use_shows_item()) << "the quick-use button is taken";
        open_inventory();
        if (HasFatalFailure())
            return;
        const int x = kPackX + kCell * (cell % 5), y = kPackY + kCell * (cell / 5);
        const std::vector<Rgb> empty_slot = shown_pixels(kQuickUseSlotX - 16, kQuickUseSlotY - 16, 32, 32);
        const std::vector<Rgb> pack_cell = shown_pixels(x - 16, y - 16, 32, 32);
        press(x, y);
        ASSERT_TRUE(wait_for_change(x - 16, y - 16, 32, 32, 1, pack_cell, 30s)) << "it stayed in the pack";
        press(kQuickUseSlotX, kQuickUseSlotY);
        ASSERT_TRUE(wait_for_change(kQuickUseSlotX - 16, kQuickUseSlotY - 16, 32, 32, 1, empty_slot, 30s))
            << "it did not go into the quick-use slot";
        close_big_window();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(wait_for([&] { return quick_use_shows_item(); }, 30s)) << "the quick bar does not show it";
    }
    // A click on the quick bar's first quick-use button ("Ida: Select
    // friendly character (or hit Escape to cancel)." in the notice line),
    // then on the leader's portrait: it drinks what is there, its health
    // bar rises and the button is empty again.
    void drink_from_quick_use()
    {
        auto choosing_friend = [&] { return count(245, 472, 300, 14, light) >= 100; };
        ASSERT_FALSE(choosing_friend());
        press(kQuickUseX, kQuickUseY);
        ASSERT_TRUE(wait_for(choosing_friend, 30s)) << "the quick-use button did not ask for a target";
        const int bar_before = health_bar();
        press(87, 95);
        ASSERT_TRUE(wait_for([&] { return health_bar() > bar_before; }, 30s)) << "her health bar did not rise";
        ASSERT_TRUE(wait_for([&] { return !quick_use_shows_item(); }, 30s)) << "the quick-use button still shows it";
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
