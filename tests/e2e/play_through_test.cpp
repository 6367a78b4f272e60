// The whole game played through on the demo world by the real program, as a
// player plays it: a new character from the title, the town, a walk, a talk
// that starts a quest, a purchase and a sale, the road to the wilds and a
// first fight won with its level-up, the journal and the menu, a save to a
// slot, a quit, a new start that loads the slot, and the way out. Every
// input is one click or one key press where a player would make it; every
// step is checked on the screen and in the files the game writes. Its
// opening (the title's buttons, the character's windows, the story and a
// walk in the town) is played once more in a full screen at a size the
// display does not list, where the frame is drawn scaled with bars around it.
#ifdef KELMOR_HAVE_X_EVENTS

#include "tests/e2e/play_through_fixture.h"

namespace e2e {
namespace {

class PlayThroughOnX : public PlayThroughFixture {
protected:
    // The play-through, step by step (below); only to the walk in the town
    // when not `to_the_end`.
    void play_through(bool to_the_end);
};

// The game in a full screen of 1000 x 590, which the 2000 x 1280 display
// does not list: the frame fills the screen's width twice over, with bars of
// 50 rows above and below, and every click and pixel of the play-through's
// opening lands on the frame where it does in the window.
class LetterboxedPlayThroughOnX : public PlayThroughOnX {
protected:
    LetterboxedPlayThroughOnX()
    {
        screen_width_ = 2000;
        screen_height_ = 1280;
    }

    void SetUp() override
    {
        PlayThroughOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A full screen is the window manager's to make (CI installs one):
        // the game starts once it has said it is there.
        if (window_manager_ < 0)
            GTEST_SKIP() << "no window manager to make the game's window full screen";
        settings_record s{};
        std::ifstream in(settings_path(), std::ios::binary);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&s), sizeof s));
        in.close();
        s.windowed = 0;
        s.window_width = kFrameWidth;
        s.window_height = kFrameHeight;
        std::ofstream(settings_path(), std::ios::binary).write(reinterpret_cast<const char*>(&s), sizeof s);
        frame_left_ = 0;
        frame_top_ = 50;
        frame_scale_ = 2;
    }

    void expect_window_size() const override
    {
        ASSERT_EQ(window_width_, 2000) << "the whole screen";
        ASSERT_EQ(window_height_, 1280);
    }
};

TEST_F(PlayThroughOnX, FromTheTitleToTheLastSave)
{
    play_through(true);
}

TEST_F(LetterboxedPlayThroughOnX, FromTheTitleToAWalkInTheTown)
{
    play_through(false);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(shown_pixel(500, -20), (Rgb{0, 0, 0})) << "the bar above the frame";
    EXPECT_EQ(shown_pixel(500, kFrameHeight + 20), (Rgb{0, 0, 0})) << "the bar below it";
}

void PlayThroughOnX::play_through(bool to_the_end)
{
    // 1. The title, New Game, the Blademaster, a typed name, a difficulty
    //    and the story slides.
    start_in_the_town(0, "Ida");
    if (HasFatalFailure())
        return;

    // 2. The town: the leader standing on the road with its selection ring
    //    under its feet. The ring runs behind the legs: ring green beside
    //    them, none where they stand.
    auto ring_under_legs = [&] {
        return count(470, 300, 60, 37, ring_green) >= 20 && count(476, 300, 16, 14, ring_green) >= 2 &&
               count(509, 300, 14, 14, ring_green) >= 2 && count(496, 303, 10, 9, ring_green) == 0 &&
               count(496, 303, 10, 9, [](const Rgb& c) { return c[0] < 100 && c[1] < 100; }) >= 10;
    };
    EXPECT_TRUE(wait_for(ring_under_legs, 30s))
        << "the ring: " << count(470, 300, 60, 37, ring_green) << " green, left " << count(476, 300, 16, 14, ring_green)
        << ", right " << count(509, 300, 14, 14, ring_green) << ", under the legs "
        << count(496, 303, 10, 9, ring_green);

    // 3. A walk by one click, seen in the quicksave slot.
    const SlotView start = quicksave();
    ASSERT_EQ(start.zone(), 0);
    EXPECT_EQ(start.name(), "Ida");
    EXPECT_EQ(start.difficulty(), 0) << "Casual";
    EXPECT_EQ(start.coins(), 100);
    EXPECT_EQ(start.level(), 1);
    press(kWalkX, kWalkY);
    // The selection ring arrives with the leader. It stands whole in the box, green at both its ends, only once
    // the leader is on the spot (a step short, one end of the box is bare):
    // on a busy machine a quicksave at the first green would catch the last
    // step under way.
    ASSERT_TRUE(wait_for([&] {
        return count(kWalkX - 30, kWalkY + 4, 60, 37, ring_green) >= 20 &&
               count(kWalkX - 30, kWalkY + 4, 14, 37, ring_green) >= 2 &&
               count(kWalkX + 16, kWalkY + 4, 14, 37, ring_green) >= 2;
    }, 30s)) << "the leader did not walk";
    if (!to_the_end)
        return;
    const SlotView walked = quicksave();
    EXPECT_EQ(walked.cell_x(), 35) << "walked from " << start.cell_x() << "," << start.cell_y() << " (" << start.x()
                                   << "," << start.y() << ") to (" << walked.x() << "," << walked.y() << ")";
    EXPECT_EQ(walked.cell_y(), 21);

    // 4. Mira: "Can we help you with anything?" starts her quest; the New
    //    Quest window says so, the journal lists it, the slot holds it.
    press(kMiraX, kMiraY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "Mira did not talk";
    press(480, kSecondAnswerY);
    const std::vector<Rgb> talk = shown_pixels(360, 40, 460, 80, 2);
    ASSERT_TRUE(wait_for_change(360, 40, 460, 80, 2, talk, 30s)) << "her answer";
    press(kOkX, kOkY);
    // The New Quest window's OK.
    ASSERT_TRUE(wait_for_pixels(300, 120, 400, 40, 30, light)) << "the New Quest window";
    press(676, 505);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    press(kJournalX, kJournalY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up() && titled_window_up(); }, 30s)) << "the journal";
    press(580, 58);  // Current Quests
    // Two quests listed (the one a new game starts with and Mira's), the
    // row under them empty.
    ASSERT_TRUE(wait_for_pixels(192, 98, 180, 14, 20, light)) << "Mira's quest in the list";
    EXPECT_GE(count(192, 77, 180, 14, light), 20) << "the first quest";
    EXPECT_EQ(count(192, 119, 180, 14, light), 0) << "no third quest";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    const SlotView quest = quicksave();
    EXPECT_EQ(quest.flag(32, 0), 1) << "the flag her talk sets";
    EXPECT_GE(quest.quest(1), 1) << "her quest given";

    // 5. Hobb: his wares (the Iron Sword costs 35), then selling the sword
    //    back (he pays a fifth of its worth, 7).
    press(kHobbX, kHobbY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "Hobb did not talk";
    press(470, kFirstAnswerY);  // "Show us your wares."
    // The shop's list: four rows of wares with their icons.
    ASSERT_TRUE(wait_for_pixels(500, 60, 200, 160, 200, light)) << "the shop's list";
    const std::vector<Rgb> coins_line = shown_pixels(190, 412, 120, 16);
    press(600, 157);  // the Iron Sword's row
    ASSERT_TRUE(wait_for_change(190, 412, 120, 16, 1, coins_line, 30s)) << "the coins shown after buying";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "back to Hobb's talk";
    press(450, kSecondAnswerY);  // "We have things to sell.", under his wares offered again
    ASSERT_TRUE(wait_for_pixels(600, 50, 160, 20, 30, light)) << "the pack for selling";
    press(622, 82);  // the sword, first in the pack
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "back to Hobb's talk";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    const SlotView traded = quicksave();
    EXPECT_EQ(traded.coins(), 100 - 35 + 7);

    // 6. Out through the east gate: the question, the travel map, the wilds.
    const std::string autosave_before = slot_stamp(19);
    press(kGateX, kGateY);
    auto leave_question = [&] { return question_box(); };
    auto travel_map = [&] { return PlayThroughFixture::travel_map(); };
    ASSERT_TRUE(wait_for(leave_question, 30s)) << "the leave-zone question";
    press(646, 372);
    ASSERT_TRUE(wait_for(travel_map, 60s)) << "the travel map";
    // Escape on the map: back at the gate, the town not left (no autosave);
    // the question comes again while the party stands there.
    ASSERT_TRUE(wait_for_still(0, 0, 1000, 590, 30s));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !travel_map(); }, 30s)) << "Escape left the travel map up";
    ASSERT_TRUE(wait_for(leave_question, 60s)) << "the leave-zone question, asked again";
    EXPECT_EQ(slot_stamp(19), autosave_before) << "the town was left on Escape";
    press(646, 372);
    ASSERT_TRUE(wait_for(travel_map, 60s)) << "the travel map, again";
    ASSERT_TRUE(wait_for_still(0, 0, 1000, 590, 30s));
    press(740, 183);
    // The town is left for good: the autosave holds it as it was.
    const SlotView autosaved = wait_for_slot(19, autosave_before);
    EXPECT_EQ(autosaved.zone(), 0) << "the autosave made on leaving the town";
    EXPECT_EQ(autosaved.title(), "Autosave");
    // The rat by the north entry leaps at the party: combat, the quick bar's
    // Peace button green.
    auto peace_button = [&] { return PlayThroughFixture::peace_button(); };
    ASSERT_TRUE(wait_for(peace_button, 60s)) << "no fight in the wilds";
    // The fight, as a player fights it, until the level the win teaches
    // marks the portrait; then Peace.
    win_the_rat_fight();
    if (HasFatalFailure())
        return;
    const SlotView won = quicksave();
    EXPECT_EQ(won.zone(), 3);
    EXPECT_EQ(won.level(), 2) << "a level from the first fight";
    EXPECT_GT(won.experience(), 1300);
    // The training screen from the portrait.
    press(43, 125);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the training screen";
    // The level's point goes to Strength (its number changes); the ability
    // points wait for later: the X button leaves the screen.
    const std::vector<Rgb> strength = shown_pixels(280, 144, 20, 18);
    press(332, 150);
    EXPECT_TRUE(wait_for_change(280, 144, 20, 18, 1, strength, 30s)) << "Strength did not rise";
    press(750, 548);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the training screen did not close";

    // 7. The journal again, and the game menu opened and closed by Escape.
    press(kJournalX, kJournalY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up() && titled_window_up(); }, 30s)) << "the journal";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    auto menu_shown = [&] {
        const Rgb c = shown_pixel(503, 152);
        return c[0] > c[2] + 20 && c[1] > c[2] && !greenish(c);
    };
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s)) << "Escape did not open the menu";
    tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s)) << "Escape did not close the menu";

    // 8. Saved to a slot from the menu, the game left, started again, the
    //    medals looked at and the slot loaded from the title.
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s));
    press(503, 212);  // Save Game
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the save window";
    const std::string slot0_before = slot_stamp(0);
    press(kOkX, kOkY);  // into the first empty slot
    const SlotView saved = wait_for_slot(0, slot0_before);
    EXPECT_EQ(saved.magic(), 13145);
    EXPECT_EQ(saved.zone_name(), "Thornwood Edge");
    EXPECT_EQ(saved.title(), "Saved Game");
    EXPECT_EQ(saved.zone(), 3);
    EXPECT_EQ(saved.level(), 2);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s));
    press(503, 422);  // Quit Game; no to saving first
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s)) << "Quit Game asked nothing";
    tap(XK_Escape);
    ASSERT_EQ(wait_for_exit(60s), 0) << "the game did not end through its menu";

    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared again";
    expect_window_size();
    ASSERT_TRUE(wait_for([&] { return title_shown(); }, 60s));
    tap(XK_space);
    const Point medals = title_button(597);
    press(medals.x, medals.y);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the medals window";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the medals window did not close";
    const Point load = title_button(457);
    press(load.x, load.y);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the load window";
    press(kOkX, kOkY);  // the first slot with a save: slot 0
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(465, 530)) && reddish(shown_pixel(87, 96)); }, 60s))
        << "the saved game never showed";
    const SlotView loaded = quicksave();
    EXPECT_EQ(loaded.zone(), saved.zone());
    EXPECT_EQ(loaded.x(), saved.x());
    EXPECT_EQ(loaded.y(), saved.y());
    EXPECT_EQ(loaded.coins(), saved.coins());
    EXPECT_EQ(loaded.level(), saved.level());
    EXPECT_EQ(loaded.experience(), saved.experience());
    EXPECT_EQ(loaded.flag(32, 0), 1);
    EXPECT_EQ(loaded.name(), "Ida");

    // 9. Quit Game from the menu: the question, no to saving first, the
    //    program ends well and its settings stay as they were.
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s));
    press(503, 422);
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s));
    tap(XK_Escape);
    EXPECT_EQ(wait_for_exit(60s), 0);
    settings_record written{};
    std::ifstream f(settings_path(), std::ios::binary);
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(written.windowed, 1);
    EXPECT_EQ(written.skip_startup_dialog, 1);
    EXPECT_EQ(written.load_marker, 5) << "written again on the way out";
}

} // namespace
} // namespace e2e

#endif
