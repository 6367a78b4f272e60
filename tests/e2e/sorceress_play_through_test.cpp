// The demo played as a Sorceress by the real program, through what wears a
// caster down and brings her back: in a fight she starts by the east gate,
// Fire Burst cast on the open road until her vitality runs low; a Vitality
// Draught bought from Hobb and drunk; the Warding Charm from the storeroom,
// whose Endurance counts while she carries it; two companions asked along;
// and a night's rest at The Tired Boar. Every input is one click or one key
// press where a player would make it; every step is checked on the screen
// (her portrait's bars, the roster, her statistics) and in the quicksave.
#ifdef KELMOR_HAVE_X_EVENTS

#include <string>

#include "tests/e2e/second_play_through.h"

namespace e2e {
namespace {

class SorceressPlayThroughOnX : public SecondPlayThroughOnX {
protected:
    // The vitality bar of the portrait in roster row `row`: blue pixels in
    // its column beside the red health bar.
    int vitality_bar(int row = 0)
    {
        return count(136, 48 + 100 * row, 9, 93, [](const Rgb& c) { return c[2] > c[0] + 60 && c[2] > c[1] + 30; });
    }
    // A portrait in roster row `row` (its red health bar).
    bool portrait_in_row(int row)
    {
        return reddish(shown_pixel(128, 95 + 100 * row)) && reddish(shown_pixel(128, 125 + 100 * row));
    }
    // The quick bar's quick spell button, as drawn.
    std::vector<Rgb> quick_spell_button()
    {
        return shown_pixels(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40);
    }
    // Her portrait (its bars and action points) and the quick spell button
    // have kept still for half a second (the townsfolk about her fidget on).
    bool portrait_and_button_still()
    {
        return wait_for_still(20, 40, 140, 110, 60s) &&
               wait_for_still(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40, 30s);
    }
    // The notice line over the quick bar asks for a target ("Ida: Select
    // target space (or hit Escape to cancel).").
    bool asking_for_target() { return count(245, 472, 300, 14, light) >= 100; }
    // Her Endurance on the statistics window from her portrait: the
    // number's pixels, the window closed again by its OK.
    std::vector<Rgb> endurance_shown()
    {
        press(43, 125);
        EXPECT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the statistics window";
        EXPECT_TRUE(wait_for_still(270, 210, 40, 26, 30s));
        std::vector<Rgb> shown = shown_pixels(275, 214, 30, 20);
        press(kOkX, kOkY);
        EXPECT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the statistics window stays";
        return shown;
    }
};

TEST_F(SorceressPlayThroughOnX, CastsDownRestsAndTakesCompanions)
{
    start_in_the_town(3, "Ida");
    if (HasFatalFailure())
        return;
    const SlotView start = quicksave();
    ASSERT_EQ(start.zone(), 0);
    const int full_vitality = start.max_vitality(0);
    ASSERT_EQ(start.vitality(0), full_vitality);
    ASSERT_GE(full_vitality, 32) << "enough for four bursts";
    const int full_bar = vitality_bar();
    ASSERT_GE(full_bar, 80) << "her vitality bar";

    // 1. Fight on the quick bar: combat, the Peace button green. F5 the
    //    first time: the quick spell slot's choice, Fire Burst fourth in the
    //    row; its picture takes the slot.
    press(kFightX, kFightY);
    ASSERT_TRUE(wait_for([&] { return peace_button(); }, 30s)) << "Fight did not start combat";
    // Her turn: "AP: 8" under her portrait.
    ASSERT_TRUE(wait_for_pixels(60, 124, 50, 16, 20, light)) << "her turn never came";
    ASSERT_TRUE(portrait_and_button_still());
    auto spell_question = [&] { return count(330, 72, 340, 18, light) >= 30; };
    const std::vector<Rgb> empty_slot = quick_spell_button();
    tap(XK_F5);
    ASSERT_TRUE(wait_for(spell_question, 30s)) << "F5 did not ask for a quick spell";
    press(580, 160);
    ASSERT_TRUE(wait_for([&] { return !spell_question(); }, 30s));
    ASSERT_TRUE(wait_for_change(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40, 1, empty_slot, 30s))
        << "Fire Burst is not on the quick bar";
    ASSERT_TRUE(wait_for_still(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40, 30s));
    const std::vector<Rgb> ready = quick_spell_button();

    // 2. Fire Burst cast on the open road two cells north of her, whenever
    //    the button is ready (F5, then a click on the spot); Space ends her
    //    turn while it recovers. Four bursts: her vitality bar is short.
    const int spot_x = kStartView.x(36, 18), spot_y = kStartView.y(36, 18);
    int bursts = 0;
    for (int turn = 0; turn < 24 && bursts < 4; ++turn) {
        ASSERT_TRUE(portrait_and_button_still()) << "turn " << turn << " never came to rest";
        if (quick_spell_button() != ready) {
            const std::vector<Rgb> button = quick_spell_button();
            tap(XK_space);
            wait_for([&] { return quick_spell_button() != button; }, 10s);
            continue;
        }
        const int bar = vitality_bar();
        tap(XK_F5);
        ASSERT_TRUE(wait_for([&] { return asking_for_target(); }, 30s)) << "burst " << bursts << ": no target asked";
        press(spot_x, spot_y);
        ASSERT_TRUE(wait_for([&] { return vitality_bar() < bar - 5; }, 60s)) << "burst " << bursts << " cost nothing";
        ++bursts;
    }
    ASSERT_EQ(bursts, 4);
    EXPECT_LT(vitality_bar(), full_bar / 3) << "her vitality bar after four bursts";
    ASSERT_TRUE(portrait_and_button_still());
    press(kFightX, kFightY);
    ASSERT_TRUE(wait_for([&] { return fight_button(); }, 30s)) << "combat did not end";
    const SlotView spent = quicksave();
    EXPECT_EQ(spent.vitality(0), full_vitality - 4 * 8) << "what four bursts cost";

    // 3. Hobb: "Show us your wares.", the Vitality Draught's row (the fifth)
    //    bought; in the pack, its gem and her portrait: she drinks it, and
    //    her vitality bar grows by its 20.
    press(kHobbX, kHobbY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "Hobb did not talk";
    press(470, kFirstAnswerY);
    ASSERT_TRUE(wait_for_pixels(500, 60, 200, 160, 200, light)) << "the shop's list";
    const std::vector<Rgb> coins_line = shown_pixels(190, 412, 120, 16);
    press(600, 81 + 38 * 4);
    ASSERT_TRUE(wait_for_change(190, 412, 120, 16, 1, coins_line, 30s)) << "the coins shown after buying";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "back to Hobb's talk";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    const SlotView bought = quicksave();
    EXPECT_LT(bought.coins(), spent.coins()) << "paid for";
    ASSERT_EQ(bought.find_item(0, 164), 20) << "the Vitality Draught in the pack's first cell";
    open_inventory();
    if (HasFatalFailure())
        return;
    const int low_bar = vitality_bar();
    press(kPackX - 13, kPackY + 17);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the gem did not ask for a target";
    press(87, 95);
    ASSERT_TRUE(wait_for([&] { return vitality_bar() > low_bar + 20; }, 30s)) << "her vitality bar did not grow";
    const SlotView drunk = quicksave();
    EXPECT_EQ(drunk.vitality(0), spent.vitality(0) + 20) << "what the draught gives back";
    EXPECT_EQ(drunk.find_item(0, 164), -1) << "a draught left";

    // 4. The Warding Charm: the storeroom's key by the forge picked up, the
    //    door opened with it, the charm taken from the chest. Carried, it
    //    adds 1 to her Endurance: her statistics show another number, and
    //    her maximum vitality grows with it.
    const std::vector<Rgb> endurance_before = endurance_shown();
    pick_up_from(34, 16, "the key");
    if (HasFatalFailure())
        return;
    open_the_storeroom();
    if (HasFatalFailure())
        return;
    const SlotView unlocked = quicksave();
    EXPECT_EQ(unlocked.flag(20, 1), 1) << "the lock open";
    empty_the_storeroom_chest(1);
    if (HasFatalFailure())
        return;
    const SlotView charmed = quicksave();
    EXPECT_GE(charmed.find_item(0, 39), 16) << "the Warding Charm in the pack";
    EXPECT_GT(charmed.max_vitality(0), full_vitality) << "Endurance + 1 counts while carried";
    EXPECT_NE(endurance_shown(), endurance_before) << "her Endurance on the statistics window";

    // 5. Back by the east gate (a click on the zone map puts the view
    //    there), Wren Tallow on the green: "Will you come with us?", and the
    //    party choice opens with her taken; a click on Elsa Marrow's
    //    portrait, the third, takes her too, and OK: three portraits in the
    //    roster.
    ASSERT_FALSE(portrait_in_row(1));
    const View gate_view = centre_view_on(31, 6, 36, 20);
    // Out of the storeroom to where the party started, in sight of the
    // green.
    press(gate_view.x(36, 20), gate_view.y(36, 20));
    ASSERT_TRUE(wait_for([&] { return ring_at(gate_view.x(36, 20), gate_view.y(36, 20)); }, 120s))
        << "the leader did not walk back to the gate";
    press(gate_view.x(37, 22), gate_view.y(37, 22) + 5);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 90s)) << "Wren did not talk";
    press(500, 88);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the party choice";
    const std::vector<Rgb> elsa = shown_pixels(579 - 60, 193 - 60, 120, 120, 4);
    press(579, 193);
    ASSERT_TRUE(wait_for_change(579 - 60, 193 - 60, 120, 120, 4, elsa, 30s)) << "Elsa was not taken";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return portrait_in_row(1) && portrait_in_row(2); }, 30s))
        << "the companions' portraits never showed";
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    const SlotView joined = quicksave();
    EXPECT_EQ(joined.party_state(1), 2) << "in the party";
    EXPECT_EQ(joined.party_state(2), 2) << "in the party";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&joined.data[SlotView::member(1) + 4])), "Wren Tallow");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&joined.data[SlotView::member(2) + 4])), "Elsa Marrow");

    // 6. The Tired Boar: the view over it by the zone map, a walk to its
    //    door, a click opens it; Nell behind her counter: "We would like to
    //    rest here." Her vitality bar stands full again.
    const View inn_view = centre_view_on(36, 20, 9, 9);
    press(inn_view.x(8, 11), inn_view.y(8, 11));
    ASSERT_TRUE(wait_for([&] { return ring_at(inn_view.x(8, 11), inn_view.y(8, 11)); }, 120s))
        << "the leader did not walk to the inn";
    const int door_x = inn_view.x(8, 10), door_y = inn_view.y(8, 10) - 50;
    const std::vector<Rgb> door = shown_pixels(door_x - 20, door_y - 35, 40, 25);
    press(door_x, door_y);
    ASSERT_TRUE(wait_for_change(door_x - 20, door_y - 35, 40, 25, 1, door, 60s)) << "the inn's door did not open";
    const int before_rest = vitality_bar();
    press(inn_view.x(10, 6), inn_view.y(10, 6) + 5);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 90s)) << "Nell did not talk";
    const std::vector<Rgb> talk = shown_pixels(360, 40, 460, 80, 2);
    press(480, kFirstAnswerY);
    ASSERT_TRUE(wait_for_change(360, 40, 460, 80, 2, talk, 30s)) << "her answer";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    ASSERT_TRUE(wait_for([&] { return vitality_bar() > before_rest + 10; }, 30s)) << "her vitality bar after the rest";
    const SlotView rested = quicksave();
    EXPECT_EQ(rested.vitality(0), rested.max_vitality(0)) << "rested";
    EXPECT_EQ(rested.health(1), rested.max_health(1));
}

} // namespace
} // namespace e2e

#endif
