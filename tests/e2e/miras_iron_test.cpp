// Mira's quest played to its end by the real program: her quest taken in
// Brackenford, the road to Thornwood Edge and the rat's fight won, her iron
// bars picked up by the cart just past the north entry, the road's way out
// of the wilds, Brackenford on the travel map, and the iron handed to her for
// her reward; then out again to the Sunken Ruins, where the wolves by the
// west road fall on the party and her reward, the Strong Healing Draught, is
// drunk in the fight. Every input is one click or one key press where a
// player would make it; every step is checked on the screen, in the
// quicksave slot and in the settings file, where the medals earned are kept.
#ifdef KELMOR_HAVE_X_EVENTS

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/second_play_through.h"

namespace e2e {
namespace {

class MirasIronOnX : public SecondPlayThroughOnX {
protected:
    // The view as the travel map sets the party down in the wilds: on the
    // middle of the north entry's cell (24, 2), where the rat's fight leaves
    // it (the leader never steps near the window's edges in it).
    static constexpr View kWildsView{24.5, 2.5};

    // The medals of the settings file ("KelmorSettings.dat", 416 bytes):
    // fifteen little-endian words from byte 386, 1 when earned; empty while
    // the file is not there whole.
    std::vector<int> medals_in_settings() const
    {
        std::ifstream f(settings_path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        std::vector<int> medals;
        if (bytes.size() < 416)
            return medals;
        for (std::size_t n = 0; n < 15; ++n)
            medals.push_back(bytes[386 + 2 * n] | bytes[386 + 2 * n + 1] << 8);
        return medals;
    }

    // Mira by her forge, with the party at the east gate: her talk opens,
    // the answer on row `answer_y` is given, and her words change.
    void answer_mira(int answer_y)
    {
        press(kMiraX, kMiraY);
        ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "Mira did not talk";
        const std::vector<Rgb> talk = shown_pixels(360, 40, 460, 80, 2);
        press(480, answer_y);
        ASSERT_TRUE(wait_for_change(360, 40, 460, 80, 2, talk, 30s)) << "her answer";
    }

    // The New Quest window: its title's light letters over the middle top
    // (its brown body is neither dark nor titled at the top).
    bool new_quest_up() { return count(380, 60, 240, 40, light) >= 300; }

    // A slot read whole (a quicksave that was never written reads empty).
    static bool whole(const SlotView& v) { return v.data.size() >= 10396664u && v.header.size() == 196732u; }

    // The view as the travel map sets the party down in the Sunken Ruins:
    // on the middle of the west road's entry cell (6, 63).
    static constexpr View kRuinsView{6.5, 63.5};

    // Brackenford in the view at the east gate: the red and white awning of
    // Hobb's stall at the left (the wilds have no red about them).
    bool town_in_view() { return count(0, 160, 95, 22, reddish) >= 200; }
};

TEST_F(MirasIronOnX, HerIronBroughtBackEarnsADraughtDrunkInTheNextFight)
{
    // 1. A new Blademaster in the town, and Mira's quest: "Can we help you
    //    with anything?", her answer, the New Quest window's OK.
    start_in_the_town(0, "Ida");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(wait_for([&] { return town_in_view(); }, 30s)) << "the stall by the east gate";
    // The start, saved once the game has drawn its first frames in the town.
    const SlotView start = quicksave();
    ASSERT_TRUE(whole(start)) << "the quicksave";
    EXPECT_EQ(start.zone(), 0);
    answer_mira(kSecondAnswerY);
    if (HasFatalFailure())
        return;
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return new_quest_up(); }, 30s)) << "the New Quest window";
    press(676, 505);
    ASSERT_TRUE(wait_for([&] { return !new_quest_up() && !dark_window_up(); }, 30s)) << "the New Quest window stays";
    const SlotView given = quicksave();
    ASSERT_TRUE(whole(given)) << "the quicksave";
    EXPECT_EQ(given.flag(32, 0), 1) << "her quest given";
    EXPECT_EQ(given.coins(), 100);
    EXPECT_EQ(given.find_item(0, 163), -1) << "no iron yet";
    const std::vector<int> at_home = medals_in_settings();
    ASSERT_EQ(at_home.size(), 15u);
    EXPECT_EQ(at_home[0], 0) << "\"First Steps\" before leaving the town";
    EXPECT_EQ(at_home[4], 0) << "\"Smith's Friend\" before her iron";

    // 2. Out by the east gate to Thornwood Edge: the rat leaps, the fight is
    //    won with the level it teaches, and in the leader's next turn Peace
    //    ends combat.
    leave_for_thornwood_edge();
    if (HasFatalFailure())
        return;
    win_the_rat_fight();
    if (HasFatalFailure())
        return;
    // Leaving the town earned "First Steps", kept in the settings file.
    ASSERT_TRUE(wait_for([&] { return medals_in_settings().size() == 15 && medals_in_settings()[0] == 1; }, 30s))
        << "\"First Steps\" not in the settings file";

    // 3. The iron bars by the cart, three cells south-west of the entry: a
    //    walk onto them, the inventory, one click on the ground's first
    //    cell.
    press(kWildsView.x(21, 5), kWildsView.y(21, 5) - 10);
    ASSERT_TRUE(wait_for([&] { return ring_at(kWildsView.x(21, 5), kWildsView.y(21, 5)); }, 60s))
        << "the leader did not walk to the iron";
    open_inventory();
    if (HasFatalFailure())
        return;
    take_first_ground_item(0);
    if (HasFatalFailure())
        return;
    close_big_window();
    if (HasFatalFailure())
        return;
    const SlotView found = quicksave();
    ASSERT_TRUE(whole(found)) << "the quicksave";
    EXPECT_EQ(found.zone(), 3);
    EXPECT_GE(found.find_item(0, 163), 0) << "Mira's Iron Bars in the pack";

    // 4. Home by the road's way out through the north wall (cells 18..20 of
    //    its first two rows): a click on it, the leave question's OK, and
    //    Brackenford on the travel map, whose icon's top left lies at
    //    (630, 310) of the 1020 x 760 map drawn centred on the window. The
    //    party stands at the east gate again, the stall beside it.
    press(kWildsView.x(20, 1), kWildsView.y(20, 1));
    ASSERT_TRUE(wait_for([&] { return question_box(); }, 60s)) << "the way out asked nothing";
    press(646, 372);
    ASSERT_TRUE(wait_for([&] { return travel_map(); }, 60s)) << "the travel map";
    ASSERT_TRUE(wait_for_still(0, 0, 1000, 590, 30s));
    constexpr int map_left = (kFrameWidth - 1020) / 2, map_top = (kFrameHeight - 760) / 2;
    press(map_left + 630 + 36, map_top + 310 + 36);
    ASSERT_TRUE(wait_for([&] { return !travel_map() && town_in_view(); }, 60s)) << "Brackenford never showed";
    const SlotView home = quicksave();
    ASSERT_TRUE(whole(home)) << "the quicksave";
    EXPECT_EQ(home.zone(), 0);
    EXPECT_GE(home.find_item(0, 163), 0) << "the iron brought home";

    // 5. Mira: "We found your iron." (second now that her quest is given):
    //    40 coins, a Strong Healing Draught, her quest done and the iron
    //    gone.
    answer_mira(kSecondAnswerY);
    if (HasFatalFailure())
        return;
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s)) << "her talk did not close";
    const SlotView rewarded = quicksave();
    ASSERT_TRUE(whole(rewarded)) << "the quicksave";
    EXPECT_EQ(rewarded.coins(), home.coins() + 40);
    EXPECT_GE(rewarded.find_item(0, 161), 0) << "the Strong Healing Draught in the pack";
    EXPECT_EQ(rewarded.find_item(0, 163), -1) << "the iron handed over";
    EXPECT_EQ(rewarded.quest(1), 3) << "her quest completed";
    EXPECT_EQ(rewarded.flag(32, 0), 2);

    // The journal's current quests: only the one a new game starts with is
    // left; the row where Mira's stood is empty.
    press(kJournalX, kJournalY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up() && titled_window_up(); }, 30s)) << "the journal";
    press(580, 58);  // Current Quests
    EXPECT_TRUE(wait_for(
        [&] { return count(192, 77, 180, 14, light) >= 20 && count(192, 98, 180, 14, light) == 0; }, 30s))
        << "the current quests: " << count(192, 77, 180, 14, light) << " light in the first row, "
        << count(192, 98, 180, 14, light) << " in the second";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));

    // "Smith's Friend" (medal 4) earned and kept in the settings file with
    // "First Steps".
    EXPECT_TRUE(wait_for([&] { return medals_in_settings().size() == 15 && medals_in_settings()[4] == 1; }, 60s))
        << "\"Smith's Friend\" not in the settings file";
    const std::vector<int> medals = medals_in_settings();
    ASSERT_EQ(medals.size(), 15u);
    EXPECT_EQ(medals[0], 1) << "\"First Steps\"";
    EXPECT_EQ(medals[4], 1) << "\"Smith's Friend\"";

    // 6. Out of combat the party heals by itself: the draught is for a
    //    fight. Readied for one on the quick bar: the inventory, a click on
    //    it in the pack, a click on the first quick-use slot.
    const int draught = rewarded.find_item(0, 161);
    ASSERT_GE(draught, 20) << "the draught in the pack";
    ready_for_quick_use(draught - 20);
    if (HasFatalFailure())
        return;

    // 7. Out by the east gate to the Sunken Ruins, north-west of Thornwood
    //    Edge on the travel map (its icon's top left at (623, 190)): the
    //    party stands on the west road, where no foe waits (the ruins keep
    //    theirs well away from the ways in). East along it, a walk of ten
    //    cells at a time (the view moved on by a click on the zone map, a
    //    click on the road), and eight more: the two grey wolves by the
    //    road, the first fight on the way to the far hall, see the party
    //    coming and the fight starts.
    leave_by_the_east_gate();
    if (HasFatalFailure())
        return;
    press(map_left + 623 + 36, map_top + 190 + 36);
    ASSERT_TRUE(wait_for([&] { return !travel_map(); }, 60s)) << "the ruins never showed";
    ASSERT_TRUE(wait_for([&] { return ring_at(kRuinsView.x(6, 63), kRuinsView.y(6, 63), ring_on_dirt); }, 60s))
        << "the party is not on the west road";
    ASSERT_TRUE(fight_button()) << "a fight where the party arrives";
    const int full_health = health_bar();
    const View road = centre_view_on(6, 63, 16, 63);
    press(road.x(16, 63), road.y(16, 63));
    ASSERT_TRUE(wait_for([&] { return ring_at(road.x(16, 63), road.y(16, 63), ring_on_dirt); }, 90s))
        << "the leader did not walk along the road";
    ASSERT_TRUE(fight_button()) << "a fight on the road already";
    const View on = centre_view_on(16, 63, 26, 63);
    press(on.x(26, 63), on.y(26, 63));
    ASSERT_TRUE(wait_for([&] { return ring_at(on.x(26, 63), on.y(26, 63), ring_on_dirt); }, 90s))
        << "the leader did not walk on along the road";
    ASSERT_TRUE(fight_button()) << "a fight on the road already";
    const View wolves = centre_view_on(26, 63, 34, 63);
    press(wolves.x(34, 63), wolves.y(34, 63));
    ASSERT_TRUE(wait_for([&] { return peace_button(); }, 90s)) << "the wolves did not start a fight";

    // 8. Her turns ended (Space) while the wolves come and bite, until her
    //    health bar is short; a few rounds at most, far from falling.
    ASSERT_TRUE(fight_settled()) << "the fight never came to rest";
    const std::vector<Rgb> full_turn = ap_line();
    int rounds = 0;
    while (rounds < 8 && health_bar() >= full_health) {
        const std::vector<Rgb> her_points = ap_line();
        tap(XK_space);
        ++rounds;
        ASSERT_TRUE(wait_for([&] { return ap_line() != her_points; }, 30s))
            << "round " << rounds << ": Space did not end her turn";
        ASSERT_TRUE(wait_for([&] { return ap_line() == full_turn; }, 120s))
            << "round " << rounds << ": her turn did not come back";
        ASSERT_TRUE(fight_settled()) << "round " << rounds << " never came to rest";
    }
    ASSERT_LT(health_bar(), full_health) << "the wolves never hurt her in " << rounds << " rounds";
    ASSERT_GT(health_bar(), full_health / 3) << "near falling";

    // 9. The quick-use button, her portrait: she drinks the draught in her
    //    turn, her health bar grows and the button is empty again. (The
    //    game keeps no quicksave in combat, and after it she heals by
    //    herself: the portrait is the evidence.)
    drink_from_quick_use();
}

} // namespace
} // namespace e2e

#endif
