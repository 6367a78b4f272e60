// The demo played as a Sorceress by the real program, through what wears a
// caster down and brings her back: in a fight she starts by the east gate,
// Fire Burst cast on the open road until her vitality runs low; a Vitality
// Draught bought from Hobb and drunk; a night's rest at The Tired Boar; the
// Warding Charm from the storeroom,
// whose Endurance counts while she carries it; and two companions asked
// along. Every input is one click or one key press where a player would make
// it; every step is checked on the screen (her portrait's bars, the roster,
// her statistics) and in the quicksave.
#ifdef KELMOR_HAVE_X_EVENTS

#include <array>
#include <cstdlib>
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

TEST_F(SorceressPlayThroughOnX, CastsDownDrinksCarriesTheCharmAndTakesCompanions)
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

    // 4. A night at The Tired Boar, in the town's north-west, out of sight
    //    of the gate: the view moved west along the road by a click on the
    //    zone map (which goes no further than ten cells past what the party
    //    has seen), a click on the road there, the walk; then the view over
    //    the inn, a walk to the grass south-east of it and on to the grass
    //    two steps south of the door, which comes into sight there; a click
    //    on the door. She walks up square before it, and it opens on the
    //    taproom. A click on Nell the Innkeeper behind her
    //    counter, "We would like to rest here.": her vitality bar fills
    //    again.
    ASSERT_LT(drunk.vitality(0), full_vitality) << "nothing left for the rest to give back";
    const View road_view = centre_view_on(36, 20, 24, 20);
    press(road_view.x(24, 20), road_view.y(24, 20));
    ASSERT_TRUE(wait_for([&] { return ring_at(road_view.x(24, 20), road_view.y(24, 20)); }, 120s))
        << "the leader did not walk west along the road";
    const View inn_view = centre_view_on(24, 20, 12, 10);
    press(inn_view.x(12, 12), inn_view.y(12, 12));
    ASSERT_TRUE(wait_for([&] { return ring_at(inn_view.x(12, 12), inn_view.y(12, 12)); }, 120s))
        << "the leader did not walk to the grass south-east of the inn";
    press(inn_view.x(8, 12), inn_view.y(8, 12));
    ASSERT_TRUE(wait_for([&] { return ring_at(inn_view.x(8, 12), inn_view.y(8, 12)); }, 120s))
        << "the leader did not walk to the grass before the door";
    // The doorway's arch, left of the door cell's middle: the shut door's
    // brown leaf fills it; open, it is dark.
    const int door_x = inn_view.x(8, 10) - 20, door_y = inn_view.y(8, 10) - 20;
    auto doorway_dark = [&] {
        return count(door_x, door_y, 18, 25, [](const Rgb& c) { return c[0] + c[1] + c[2] < 100; });
    };
    ASSERT_TRUE(wait_for([&] { return doorway_dark() < 100; }, 30s)) << "the inn's door in sight, shut: " << doorway_dark();
    press(door_x + 10, door_y);
    ASSERT_TRUE(wait_for([&] { return doorway_dark() >= 350; }, 120s)) << "the door did not open";
    const SlotView at_door = quicksave();
    EXPECT_EQ(at_door.cell_x(), 8) << "square before the door";
    EXPECT_EQ(at_door.cell_y(), 11) << "square before the door";
    // In: the view over the taproom (the inn's south wall hides it from
    //    outside), a click on its floor a step inside the door. Nell
    //    wanders a step either way about her counter, in sight now: the
    //    one pale head right of the leader's is hers, and once she stands
    //    still the click goes on her body below it.
    const View room_view = centre_view_on(12, 10, 8, 6);
    press(room_view.x(8, 7), room_view.y(8, 7));
    auto ring_on_planks = [](const Rgb& c) { return ring_green(c) || ring_on_dirt(c); };
    ASSERT_TRUE(wait_for([&] { return ring_at(room_view.x(8, 7), room_view.y(8, 7), ring_on_planks); }, 60s))
        << "the leader did not step into the taproom";
    std::array<int, 2> nell{};
    auto nell_seen = [&] {
        int n = 0, sx = 0, sy = 0;
        const int left = 480, top = 250, width = 220, height = 210;
        const std::vector<Rgb> room = shown_pixels(left, top, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb& c = room[static_cast<std::size_t>(y) * width + x];
                if (c[0] >= 190 && c[1] >= 190 && std::abs(c[0] - c[1]) <= 12 && c[2] >= 130 && c[0] - c[2] >= 25)
                    ++n, sx += left + x, sy += top + y;
            }
        if (n < 4)
            return false;
        nell = {sx / n, sy / n};
        return true;
    };
    // She is clicked once she has stood still for a moment.
    std::array<int, 2> last{};
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_for(
        [&] {
            if (!nell_seen() || std::abs(nell[0] - last[0]) > 4 || std::abs(nell[1] - last[1]) > 4) {
                last = nell;
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= 600ms;
        },
        90s))
        << "Nell is not in sight, standing";
    debug_shot("n0_nell_" + std::to_string(nell[0]) + "_" + std::to_string(nell[1]));
    press(nell[0], nell[1] + 25);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 90s)) << "Nell did not talk";
    // Her welcome fades in; once it stands still, its two lines and under
    // them her answers, the first a line lower than after a greeting of one.
    std::vector<Rgb> welcome = shown_pixels(360, 40, 460, 80, 2);
    ASSERT_TRUE(wait_for(
        [&] {
            std::vector<Rgb> now = shown_pixels(360, 40, 460, 80, 2);
            const bool still = now == welcome;
            welcome = std::move(now);
            return still && count(360, 80, 220, 14, [](const Rgb& c) {
                       return c[0] > 170 && c[1] > 150 && c[0] - c[2] > 40;
                   }) >= 20;
        },
        30s))
        << "her welcome and answers never showed";
    const int tired_bar = vitality_bar();
    debug_shot("n1_welcome");
    // Her answer takes the greeting's place (the pointer over the answers
    // lights them, not the line above).
    const std::vector<Rgb> greeting = shown_pixels(360, 48, 440, 14);
    press(470, kFirstAnswerY + 13);
    ASSERT_TRUE(wait_for_change(360, 48, 440, 14, 1, greeting, 30s)) << "her answer to resting";
    debug_shot("n2_answer");
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s)) << "her talk did not close";
    EXPECT_TRUE(wait_for([&] { return vitality_bar() >= full_bar - 1; }, 30s))
        << "her vitality bar after the rest: " << vitality_bar() << " of " << full_bar << ", " << tired_bar
        << " before";
    const SlotView rested = quicksave();
    EXPECT_EQ(rested.vitality(0), full_vitality) << "the night's rest";
    EXPECT_EQ(rested.health(0), rested.max_health(0));

    // Back by the east gate: the view there by a click on the zone map, a
    // click on the road.
    const View gate_view = centre_view_on(8, 6, 36, 20);
    press(gate_view.x(36, 20), gate_view.y(36, 20));
    ASSERT_TRUE(wait_for([&] { return ring_at(gate_view.x(36, 20), gate_view.y(36, 20)); }, 120s))
        << "the leader did not walk back to the gate";

    // 5. The Warding Charm: the storeroom's key by the forge picked up, the
    //    door opened with it, the charm taken from the chest. Carried, it
    //    adds 1 to her Endurance: her statistics show another number, and
    //    her maximum vitality grows with it.
    const std::vector<Rgb> endurance_before = endurance_shown();
    pick_up_from(34, 16, "the key", gate_view);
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

    // 6. Back by the east gate (a click on the zone map puts the view
    //    there, a click on the road walks the party out of the storeroom),
    //    the companions on the green. Wren Tallow: "Will you come with
    //    us?", the party choice with her taken, its OK; one more could
    //    come, so the game asks whether to set out with her alone; its OK:
    //    her portrait under the Sorceress's. Then Elsa Marrow, the same
    //    question: the party choice keeps Wren and takes Elsa, and its OK
    //    closes it at once (no room for more): three portraits.
    ASSERT_FALSE(portrait_in_row(1));
    centre_view_on(31, 6, 36, 20);
    press(gate_view.x(36, 20), gate_view.y(36, 20));
    ASSERT_TRUE(wait_for([&] { return ring_at(gate_view.x(36, 20), gate_view.y(36, 20)); }, 120s))
        << "the leader did not walk back to the gate";
    auto ask_along = [&](int cx, int cy, const char* who) {
        press(gate_view.x(cx, cy), gate_view.y(cx, cy) + 5);
        ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 90s)) << who << " did not talk";
        press(500, 88);
        ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the party choice for " << who;
        press(kOkX, kOkY);
    };
    ask_along(37, 22, "Wren");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(wait_for([&] { return question_box(); }, 30s)) << "no question with one of two companions taken";
    press(646, 372);
    ASSERT_TRUE(wait_for([&] { return portrait_in_row(1); }, 30s)) << "Wren's portrait never showed";
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    ask_along(36, 23, "Elsa");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(wait_for([&] { return portrait_in_row(1) && portrait_in_row(2); }, 30s))
        << "the companions' portraits never showed";
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    const SlotView joined = quicksave();
    // The companions' character slots follow the leader's: Brannoc Hale's
    // first (he stays behind), then Wren's and Elsa's.
    auto slot_of = [&](const std::string& name) {
        for (int slot = 1; slot < 8; ++slot)
            if (std::string(reinterpret_cast<const char*>(&joined.data[SlotView::member(slot) + 4])) == name)
                return slot;
        return -1;
    };
    const int wren = slot_of("Wren Tallow"), elsa = slot_of("Elsa Marrow");
    ASSERT_GT(wren, 0);
    ASSERT_GT(elsa, 0);
    EXPECT_EQ(joined.party_state(wren), 2) << "Wren in the party";
    EXPECT_EQ(joined.party_state(elsa), 2) << "Elsa in the party";
}

} // namespace
} // namespace e2e

#endif
