// A party that falls, played by the real program: a new Blademaster wins the
// rat's fight in the wilds and quicksaves, walks along the north road to the
// Thornwood Bear's den and fights the bear carelessly until it falls. Two
// seconds later the defeat picture shows with its lines; its OK goes back to
// the title, whose Load Game brings the quicksaved party back alive where it
// stood. Every input is one click or one key press where a player would make
// it; every step is checked on the screen and in the files the game writes.
#ifdef KELMOR_HAVE_X_EVENTS

#include <string>

#include "tests/e2e/second_play_through.h"

namespace e2e {
namespace {

class DefeatOnX : public SecondPlayThroughOnX {
protected:
    // The defeat picture: grey sky over dark hills, scaled down to the
    // frame's height (no roster, no quick bar), and its framed lines over
    // the hills. Line i of the text (0..4) is drawn 20 pixels under the one
    // before, in light letters from the panel's left.
    bool grey_sky()
    {
        return count(200, 10, 600, 100, [](const Rgb& c) {
                   return c[0] > 30 && c[0] < 90 && std::abs(c[0] - c[1]) < 8 && std::abs(c[1] - c[2]) < 8;
               }) >= 50000;
    }
    int line_pixels(int i) { return count(60, 379 + 20 * i, 440, 16, light); }
    bool defeat_picture_up()
    {
        if (!grey_sky())
            return false;
        for (int i = 0; i < 5; ++i)
            if (line_pixels(i) < 60)
                return false;
        return true;
    }
};

TEST_F(DefeatOnX, TheBearDefeatsThePartyAndTheQuicksaveBringsItBack)
{
    start_in_the_town(0, "Ida");
    if (HasFatalFailure())
        return;
    // The new party in the town, its leader's ring under its feet; F3
    // keeps the start.
    ASSERT_TRUE(wait_for([&] { return ring_at(kStartView.x(36, 20), kStartView.y(36, 20)); }, 30s))
        << "no leader at the start";
    const SlotView start = quicksave();
    ASSERT_EQ(start.zone(), 0);
    EXPECT_EQ(start.name(), "Ida");

    // 1. The wilds, the rat's fight won, Peace; F3 keeps the party as it
    //    stands in the quicksave slot.
    leave_for_thornwood_edge();
    if (HasFatalFailure())
        return;
    win_the_rat_fight();
    if (HasFatalFailure())
        return;
    const SlotView saved = quicksave();
    ASSERT_EQ(saved.zone(), 3);
    ASSERT_EQ(saved.party_state(0), 2);
    ASSERT_GT(saved.health(0), 0);
    EXPECT_EQ(saved.level(), 2);

    // 2. East along the north road: the view moved on by the zone map (the
    //    view still on the north entry's cell, (24, 2)), a click on the
    //    road ahead, the walk; then the view over the road near the den and
    //    a click on it. The bear sees the party coming and the fight starts
    //    on the way. Each walk is short enough to go straight along the
    //    road's first row (a longer one would take the waypoints round by
    //    the south, behind the walls of the bandit captain's corner), and that
    //    row keeps more than eight cells from the captain.
    //    Before each walk the test waits until the moved view shows the
    //    leader's ring where it stands (two clicks within one frame of a
    //    busy machine would be taken as one); each view keeps that ring
    //    clear of the roster and the zone map.
    const View road = centre_view_on(24, 2, 28, 2);
    const int32_t sx = saved.x(), sy = saved.y();
    ASSERT_TRUE(wait_for([&] { return ring_at(road.at_x(sx, sy), road.at_y(sx, sy)); }, 30s))
        << "the view did not move along the road";
    press(road.x(31, 1), road.y(31, 1));
    ASSERT_TRUE(wait_for([&] { return ring_at(road.x(31, 1), road.y(31, 1)); }, 90s))
        << "the leader did not walk along the road";
    ASSERT_TRUE(fight_button()) << "a fight on the road already";
    const View den = centre_view_on(28, 2, 36, 2);
    ASSERT_TRUE(wait_for([&] { return ring_at(den.x(31, 1), den.y(31, 1)); }, 30s)) << "the view did not move to the den";
    press(den.x(40, 1), den.y(40, 1));
    ASSERT_TRUE(wait_for([&] { return peace_button(); }, 90s)) << "the bear did not start a fight";

    // 3. The fight, carelessly: whenever the fight stands still (the
    //    leader's turn waiting for its player), the space bar ends the
    //    turn at once, until the leader has fallen and the defeat picture
    //    shows. The space bar ends a party member's turn only: pressed in
    //    the bear's turn it does nothing, so the loop needs no other sign
    //    of whose turn it is (the bear's figure can hide the leader's ring).
    int presses = 0;
    for (;;) {
        ASSERT_TRUE(fight_settled([&] { return grey_sky(); }))
            << "the fight never stood still after " << presses << " presses";
        if (grey_sky())
            break;
        ASSERT_LT(presses, 60) << "the party still stands";
        ++presses;
        tap(XK_space);
    }

    // 4. The defeat picture: its five lines fade in ("Your group has
    //    fallen." first), and its OK in the lower right corner.
    ASSERT_TRUE(wait_for([&] { return defeat_picture_up(); }, 60s))
        << "the defeat picture's lines: " << line_pixels(0) << " " << line_pixels(1) << " " << line_pixels(2) << " "
        << line_pixels(3) << " " << line_pixels(4);
    const FramePoint ok = story_ok_point(kFrameWidth, kFrameHeight);
    EXPECT_GE(count(ok.x - 23, ok.y - 14, 46, 24, light), 20) << "the OK";
    EXPECT_FALSE(reddish(shown_pixel(465, 530))) << "the quick bar under the picture";

    // 5. Its OK: back to the title.
    press(ok.x, ok.y);
    ASSERT_TRUE(wait_for([&] { return title_shown(); }, 60s)) << "the title never came back";

    // 6. Load Game on the title: its window offers the quicksave first (the
    //    autosave made on leaving the town comes after it); its OK loads it.
    //    The party stands again in the wilds, alive, where it was saved.
    tap(XK_space);
    const Point load = title_button(457);
    press(load.x, load.y);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the load window";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(465, 530)) && reddish(shown_pixel(87, 96)); }, 60s))
        << "the saved game never showed";
    const SlotView loaded = quicksave();
    EXPECT_EQ(loaded.zone(), 3) << "the quicksave, not the autosave of the town";
    EXPECT_EQ(loaded.x(), saved.x());
    EXPECT_EQ(loaded.y(), saved.y());
    EXPECT_EQ(loaded.party_state(0), 2);
    // Out of combat the party heals as time passes: at least the saved
    // health.
    EXPECT_GE(loaded.health(0), saved.health(0));
    EXPECT_LE(loaded.health(0), loaded.max_health(0));
    EXPECT_EQ(loaded.level(), saved.level());
    EXPECT_EQ(loaded.name(), "Ida");

    // 7. Quit Game from the menu, no to saving first: the program ends well.
    auto menu_shown = [&] {
        const Rgb c = shown_pixel(503, 152);
        return c[0] > c[2] + 20 && c[1] > c[2] && !greenish(c);
    };
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s)) << "Escape did not open the menu";
    press(503, 422);
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s));
    tap(XK_Escape);
    EXPECT_EQ(wait_for_exit(60s), 0);
}

} // namespace
} // namespace e2e

#endif
