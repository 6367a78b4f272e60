// The demo played again by the real program, as a Shaman, through what the
// first play-through leaves out. In the town: the gate guard's brother joins
// the party, the storeroom's key and the healing draughts are picked up and
// looked at, Mending Light is cast from the quick bar on the Shaman and on
// the companion, the storeroom's door is unlocked with its key and its chest
// emptied. Every input is one click or one key press where a player would
// make it; every step is checked on the screen and in the files the game
// writes.
#ifdef KELMOR_HAVE_X_EVENTS

#include <string>

#include "tests/e2e/second_play_through.h"

namespace e2e {
namespace {

TEST_F(SecondPlayThroughOnX, TheTownsErrands)
{
    start_in_the_town(2, "Ida");
    if (HasFatalFailure())
        return;
    const SlotView start = quicksave();
    ASSERT_EQ(start.zone(), 0);
    EXPECT_EQ(start.name(), "Ida");
    EXPECT_EQ(start.cell_x(), 36);
    EXPECT_EQ(start.cell_y(), 20);
    EXPECT_NE(start.party_state(1), 2) << "a party of one at the start";
    const int vitality = start.vitality(0);

    // 1. The storeroom's key by the forge: a walk onto it, then the
    //    inventory, where it lies on the ground; one click puts it in the
    //    pack.
    pick_up_from(34, 16, "the key");
    if (HasFatalFailure())
        return;

    // 2. The gate guard beside the key: "Do you know anyone who would come
    //    with us?", the group window with Brannoc taken, its OK; one more
    //    companion could come, so the game asks whether to set out with him
    //    alone; its OK: Brannoc Hale joins, and the roster shows his portrait
    //    under the Shaman's (its red health bar).
    auto second_portrait = [&] { return reddish(shown_pixel(128, 195)) && reddish(shown_pixel(128, 225)); };
    ASSERT_FALSE(second_portrait());
    press(kStartView.x(34, 17), kStartView.y(34, 17) + 5);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "the guard did not talk";
    press(500, 88);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the group window";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return question_box(); }, 30s)) << "no question with one of two companions taken";
    press(646, 372);
    ASSERT_TRUE(wait_for(second_portrait, 30s)) << "the companion's portrait never showed";
    // The portrait shows once the window has rebuilt the party on closing;
    // its dark body is gone. (Not its title strip: the leader stands by the
    // guard near the top of the view, and a companion put beside her there
    // shows bright armour in that strip.)
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    const SlotView joined = quicksave();
    EXPECT_EQ(joined.party_state(1), 2) << "in the party";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&joined.data[SlotView::member(1) + 4])), "Brannoc Hale");

    // 3. F5 the first time: the quick spell slot's choice; Mending Light.
    //    F5 again and a click on the Shaman's own portrait casts it on her;
    //    the button rests while the ability recovers, and the vitality it
    //    costs is gone.
    // The question's title, "Put What Ability In Quick Spell Slot?", over
    // the abilities' row (Mending Light third).
    auto spell_question = [&] { return count(330, 72, 340, 18, light) >= 30; };
    tap(XK_F5);
    ASSERT_TRUE(wait_for(spell_question, 30s)) << "F5 did not ask for a quick spell";
    press(510, 160);
    ASSERT_TRUE(wait_for([&] { return !spell_question(); }, 30s));
    ASSERT_TRUE(wait_for([&] { return quick_spell_ready(); }, 30s)) << "Mending Light is not on the quick bar";
    // The Shaman's vitality bar, blue beside the red health bar on her
    // portrait: shorter after each cast.
    auto vitality_bar = [&] {
        return count(136, 48, 9, 93, [](const Rgb& c) { return c[2] > c[0] + 60 && c[2] > c[1] + 30; });
    };
    const int full_bar = vitality_bar();
    // "Ida: Select friendly character (or hit Escape to cancel)." in the
    // notice line over the quick bar, before a portrait is clicked.
    const std::vector<Rgb> no_notice = shown_pixels(240, 470, 520, 20);
    auto choosing_friend = [&] { return shown_pixels(240, 470, 520, 20) != no_notice && count(245, 472, 300, 14, light) >= 100; };
    tap(XK_F5);
    ASSERT_TRUE(wait_for(choosing_friend, 30s)) << "F5 did not ask for a target";
    press(87, 95);
    ASSERT_TRUE(wait_for([&] { return vitality_bar() < full_bar - 5; }, 30s)) << "no cast on the Shaman";
    const SlotView on_self = quicksave();
    EXPECT_EQ(on_self.vitality(0), vitality - 6) << "what Mending Light costs";
    // The ability recovers out of combat as time passes (the button rests
    // meanwhile); then on Brannoc, who stands near.
    ASSERT_TRUE(wait_for([&] { return !quick_spell_ready(); }, 30s)) << "the button did not rest";
    ASSERT_TRUE(wait_for([&] { return quick_spell_ready(); }, 120s)) << "Mending Light never recovered";
    const int bar_after_one = vitality_bar();
    tap(XK_F5);
    ASSERT_TRUE(wait_for(choosing_friend, 30s)) << "F5 did not ask for a target";
    press(87, 195);
    ASSERT_TRUE(wait_for([&] { return vitality_bar() < bar_after_one - 5; }, 60s)) << "no cast on the companion";
    const SlotView on_companion = quicksave();
    EXPECT_EQ(on_companion.vitality(0), vitality - 12) << "the second cast";

    // 4. The healing draughts by the stall the same way; then the pointer
    //    rests on them in the pack: their mouseover box, its lines in light
    //    letters on the dark panel beside the pack ("Healing Draught",
    //    "Charges: 2.", "Ability: Drink Draught"), on the screen and in a
    //    screenshot.
    walk_onto_and_open_inventory(35, 22, "the draughts");
    if (HasFatalFailure())
        return;
    take_first_ground_item(1);
    // The box lies over the equipment left of the pack: its panel nearly
    // black, its lines light.
    const int box_x = 330, box_y = 56, box_w = 290, box_h = 54;
    auto panel = [](const Rgb& c) { return c[0] + c[1] + c[2] < 50; };
    const int dark_before = count(box_x, box_y, box_w, box_h, panel);
    move_pointer(kPackX + kCell, kPackY);
    ASSERT_TRUE(wait_for([&] { return count(box_x, box_y, box_w, box_h, panel) >= dark_before + 5000; }, 30s))
        << "no mouseover box over the draughts: " << count(box_x, box_y, box_w, box_h, panel) << " dark pixels, "
        << dark_before << " before";
    // Three lines of light letters, on the screen and in a screenshot.
    const Screenshot shot = screenshot();
    ASSERT_EQ(shot.width, 1000);
    for (int line = 0; line < 3; ++line) {
        const int top = box_y + 4 + 16 * line;
        int in_shot = 0;
        for (int y = top; y < top + 14; ++y)
            for (int x = box_x; x < box_x + 150; ++x)
                in_shot += light(shot.at(x, y)) ? 1 : 0;
        EXPECT_GE(count(box_x, top, 150, 14, light), 30) << "line " << line << " of the box";
        EXPECT_GE(in_shot, 30) << "line " << line << " of the box in the screenshot";
    }
    close_big_window();
    if (HasFatalFailure())
        return;
    const SlotView picked = quicksave();
    EXPECT_GE(picked.find_item(0, 21), 16) << "the Storeroom Key in the pack";
    const int draughts = picked.find_item(0, 160);
    ASSERT_GE(draughts, 16) << "the Healing Draughts in the pack";
    EXPECT_EQ(picked.item_amount(0, draughts), 2);

    // 5. The storeroom's iron door, opened with its key.
    open_the_storeroom();
    if (HasFatalFailure())
        return;
    const SlotView unlocked = quicksave();
    EXPECT_EQ(unlocked.flag(20, 1), 1) << "the lock open";

    // 6. The storeroom's chest: the charm into pack cell 2, and the coins.
    empty_the_storeroom_chest(2);
    if (HasFatalFailure())
        return;
    const SlotView emptied = quicksave();
    EXPECT_GE(emptied.find_item(0, 39), 16) << "the Warding Charm in the pack";
    EXPECT_EQ(emptied.coins(), 100 + 15 + 40);
}


// The Shaman's way into the wilds: the draughts picked up in the town, out
// by the east gate, and in the fight the cellar rat starts at the arrival her
// Call Wolf, chosen for the quick spell slot by F5 and cast by F5 again,
// brings a spirit wolf beside her; in her next turn she drinks a draught
// from the pack. The wolf's turns are ended by clicks on it while the rat
// bites her; then the rat is fought down, and after the fight the last
// draught goes into a quick-use slot and heals her from there.
TEST_F(SecondPlayThroughOnX, TheShamansWolfInTheWilds)
{
    start_in_the_town(2, "Ida");
    if (HasFatalFailure())
        return;

    // 1. The healing draughts by the stall: a walk onto them, the inventory,
    //    one click on the ground's first cell.
    pick_up_from(35, 22, "the draughts");
    if (HasFatalFailure())
        return;
    const SlotView picked = quicksave();
    const int draughts = picked.find_item(0, 160);
    ASSERT_GE(draughts, 16) << "the Healing Draughts in the pack";
    EXPECT_EQ(picked.item_amount(0, draughts), 2);

    // 2. The east gate, the question's OK, Thornwood Edge on the travel map:
    //    the rat by the arrival leaps at her, and the quick bar's Peace
    //    button shows green.
    leave_for_thornwood_edge();
    if (HasFatalFailure())
        return;

    // 3. F5: the quick spell slot's choice, Call Wolf fourth in the row; its
    //    paw takes the empty slot on the quick bar.
    auto spell_question = [&] { return count(330, 72, 340, 18, light) >= 30; };
    const std::vector<Rgb> empty_slot = shown_pixels(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40);
    tap(XK_F5);
    ASSERT_TRUE(wait_for(spell_question, 30s)) << "F5 did not ask for a quick spell";
    press(580, 160);
    ASSERT_TRUE(wait_for([&] { return !spell_question(); }, 30s));
    ASSERT_TRUE(wait_for_change(kQuickSpellX - 20, kQuickSpellY - 20, 40, 40, 1, empty_slot, 30s))
        << "Call Wolf is not on the quick bar";

    // 4. F5 again casts it: the spirit wolf, pale blue, stands beside her
    //    (she at the view's middle, the rat below right of her).
    auto spirit_blue = [](const Rgb& c) { return c[2] > 190 && c[1] > 170 && c[2] > c[0] + 25; };
    EXPECT_LT(count(490, 240, 85, 60, spirit_blue), 100) << "a wolf before the call";
    const std::vector<Rgb> full_turn = ap_line();
    tap(XK_F5);
    ASSERT_TRUE(wait_for_pixels(490, 240, 85, 60, 150, spirit_blue, 60s))
        << "no spirit wolf: " << count(490, 240, 85, 60, spirit_blue);

    // 5. Her next turn ("AP: 8" under her portrait again, after the rat's):
    //    a draught from the pack by the gem beside it, on her own portrait.
    //    One of the two is gone from the pack's first cell, and her health
    //    bar stands full.
    ASSERT_TRUE(wait_for([&] { return ap_line() != full_turn; }, 60s)) << "the cast took no AP";
    ASSERT_TRUE(wait_for([&] { return ap_line() == full_turn; }, 120s)) << "her next turn never came";
    open_inventory();
    if (HasFatalFailure())
        return;
    const std::vector<Rgb> two = shown_pixels(kPackX - 20, kPackY - 20, 40, 40);
    press(kPackX - 13, kPackY + 17);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the gem did not ask for a target";
    press(87, 95);
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(128, 50)); }, 30s)) << "her health bar is not full";
    open_inventory();
    if (HasFatalFailure())
        return;
    EXPECT_NE(shown_pixels(kPackX - 20, kPackY - 20, 40, 40), two) << "the draughts' count in the pack";
    close_big_window();
    if (HasFatalFailure())
        return;

    // 6. The wolf's turn: Space ends hers (the draught left her 3 action
    //    points), and the wolf, acting now, glows. It stands behind the rat,
    //    whose figure hides the wolf's legs; a click on its back, clear of
    //    the rat, asks "Are you sure you want to end this character's turn?
    //    (Select again to end turn.)" in the notice line, and a second click
    //    ends its turn: the question goes, the rat plays its turn, and hers
    //    comes again ("AP: 8").
    const int wolf_x = 540, wolf_y = 272;
    auto wolf_glows = [&] {
        return count(505, 250, 50, 45, [](const Rgb& c) { return c[0] > 220 && c[1] > 220 && c[2] > 220; }) >= 200;
    };
    // The question's two lines: the first reaching far right, the second
    // with "turn.)" alone at its left.
    auto end_turn_question = [&] {
        return count(600, 458, 140, 14, light) >= 120 && count(245, 472, 45, 14, light) >= 30;
    };
    auto wolf_turn_ended = [&](int round) {
        const std::vector<Rgb> her_points = ap_line();
        tap(XK_space);
        ASSERT_TRUE(wait_for([&] { return ap_line() != her_points; }, 30s))
            << "round " << round << ": Space did not end her turn";
        ASSERT_TRUE(wait_for(wolf_glows, 60s)) << "round " << round << ": the wolf's turn never came";
        ASSERT_FALSE(end_turn_question()) << "round " << round << ": the question before the click";
        press(wolf_x, wolf_y);
        ASSERT_TRUE(wait_for(end_turn_question, 30s)) << "round " << round << ": a click on the wolf asked nothing";
        press(wolf_x, wolf_y);
        ASSERT_TRUE(wait_for([&] { return !end_turn_question(); }, 30s))
            << "round " << round << ": the second click did not answer the question";
        ASSERT_TRUE(wait_for([&] { return ap_line() == full_turn; }, 120s))
            << "round " << round << ": her turn did not come back after the wolf's";
    };
    wolf_turn_ended(0);
    if (HasFatalFailure())
        return;

    // 7. The rat bites her in its turns: rounds the same way (the wolf's
    //    turns ended, she waits), until her health bar (93 pixels high from
    //    y 48) is a quarter short, enough to outlast what she heals by
    //    herself in the few seconds after the fight.
    auto hurt = [&] { return !reddish(shown_pixel(128, 48 + 93 / 4)); };
    for (int round = 1; round <= 30 && !hurt(); ++round) {
        wolf_turn_ended(round);
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(hurt()) << "the rat never hurt her";

    // 8. The rat fought down where it stands now, beside the wolf and a
    //    step up from where it leapt from, until the win's level marks her
    //    portrait; the wolf's turns strike at it too.
    const RatView rat_by_wolf{kRatX - 30, kRatY - 18, 518, 306, 28, 14};
    fight_the_rat_until([&] { return trained(); }, rat_by_wolf);
    if (HasFatalFailure())
        return;

    // 9. Peace ends combat (in her turn or the wolf's, the quick bar serves
    //    either); the quicksave: her health below its maximum.
    ASSERT_TRUE(settled(rat_by_wolf));
    press(kFightX, kFightY);
    ASSERT_TRUE(wait_for([&] { return fight_button(); }, 30s)) << "combat did not end";
    const SlotView after_fight = quicksave();
    if (HasFailure())
        return;
    EXPECT_EQ(after_fight.level(), 2);
    ASSERT_LT(after_fight.health(0), after_fight.max_health(0)) << "unhurt after the fight";
    ASSERT_EQ(after_fight.find_item(0, 160), 20) << "the last draught in the pack's first cell";
    EXPECT_EQ(after_fight.item_amount(0, 20), 1);

    // 10. The inventory: a click on the draught in the pack takes it on the
    //    pointer, a click on the first quick-use slot under "Quick Use
    //    Items:" puts it there; closed, the quick bar's first quick-use
    //    button shows its red flask. A click on the button, then on her
    //    portrait: she drinks it, and the quicksave shows her health higher
    //    by the draught's 15 (or full) and no draught left anywhere.
    ready_for_quick_use(0);
    if (HasFatalFailure())
        return;
    EXPECT_GE(count(kQuickUseX - 20, kQuickUseY - 20, 40, 40, reddish), 100) << "the red flask on the quick bar";
    drink_from_quick_use();
    if (HasFatalFailure())
        return;
    const SlotView healed = quicksave();
    if (HasFailure())
        return;
    EXPECT_GE(healed.health(0), std::min(after_fight.health(0) + 15, after_fight.max_health(0)))
        << "what the draught heals";
    EXPECT_GT(healed.health(0), after_fight.health(0));
    EXPECT_EQ(healed.find_item(0, 160), -1) << "a draught left";
}

} // namespace
} // namespace e2e

#endif
