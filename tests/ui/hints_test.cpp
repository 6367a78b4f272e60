// Tutorial hints: each shown at most once per game through its state, the
// out-of-range reports, the box placement and pointer, the sparkle of a new
// hint, and the tutorial checks on a player's turn.
#include "ui/hints.h"
#include "ui/query_window.h"
#include "ui/window_manager.h"

#include "shell/startup.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/status_effects.h"
#include "world/world_state.h"

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts from a reset world, message log, hint set and window set, with the screen's
// inner rectangle fixed so that placement results do not depend on the window size.
class HintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        reset_hints();
        windows_reset();
        // The inner rectangle is shared global state, so it is saved here and put back in TearDown
        // for later tests.
        saved_inner_ = screen_inner_rect;
        // Placed boxes are clamped to these edges: top 5 and right 1019, as the off-the-edge case
        // below checks.
        screen_inner_rect = rect{5, 5, 763, 1019};
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }
    void TearDown() override
    {
        screen_inner_rect = saved_inner_;
        windows_reset();
        ui_mode = ui_mode_none;
        reset_hints();
        reset_message_log();
        reset_world_for_test();
    }
    // The tests read a hint's state here as 0 for not enabled, 1 for enabled or shown, and 2 for
    // done. It is returned by reference so a test can set it directly.
    uint8_t& State(int n) { return world.stuff_done[hint_state_group][n]; }
    // The hint window has three box slots, and a hint can fill more than one of them.
    bool AnyShown() { return hint_box_shown[0] || hint_box_shown[1] || hint_box_shown[2]; }

    rect saved_inner_{};
};

TEST_F(HintsTest, AHintNotEnabledShowsOnlyWhenForced)
{
    assert_hint(rect{}, 6, false);
    EXPECT_FALSE(AnyShown());
    EXPECT_EQ(State(6), 0);
    assert_hint(rect{}, 6, true);
    EXPECT_TRUE(hint_box_shown[0]);
    EXPECT_EQ(State(6), 1);
    EXPECT_EQ(std::string(hint_box_texts[0]), "When you click on an enemy, you will attack it with your current weapon.");
}

// State 1 lets a hint show unforced and stays 1. State 2 blocks the hint even when forced.
TEST_F(HintsTest, AnEnabledHintShowsAndADoneHintNeverAgain)
{
    State(10) = 1;
    assert_hint(rect{}, 10, false);
    EXPECT_TRUE(hint_box_shown[0]);
    EXPECT_EQ(State(10), 1);

    // clear_hints empties the boxes before each try, so AnyShown only reflects this call.
    State(10) = 2;
    for (bool force : {false, true}) {
        clear_hints();
        assert_hint(rect{}, 10, force);
        EXPECT_FALSE(AnyShown()) << "force " << force;
        EXPECT_EQ(State(10), 2);
    }
}

// Hint 5 fills two boxes, one for each button. Raising hint 6 leaves only its own box, so each
// raise first clears every box.
TEST_F(HintsTest, RaisingAHintHidesTheBoxesShownBefore)
{
    assert_hint(rect{}, 5, true);
    EXPECT_TRUE(hint_box_shown[0]);
    EXPECT_TRUE(hint_box_shown[1]) << "melee and missile buttons";
    assert_hint(rect{}, 6, true);
    EXPECT_TRUE(hint_box_shown[0]);
    EXPECT_FALSE(hint_box_shown[1]);
    // A hint whose number places nothing still hides them.
    State(40) = 1;
    assert_hint(rect{}, 40, false);
    EXPECT_FALSE(AnyShown());
    EXPECT_EQ(State(40), 1);
}

// Hint numbers 80, 95 and -1 each log an access error. Forcing 95 also logs a second error,
// because the state write is tried as well.
TEST_F(HintsTest, OutOfRangeHintsAreReported)
{
    assert_hint(rect{}, 80, false);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"Error: Accessed out of range Stuff Done Flag."}));
    reset_message_log();
    assert_hint(rect{}, 95, true);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"Error: Accessed out of range Stuff Done Flag.",
                                                           "Error: Attempted to change out of range Stuff Done Flag."}));
    reset_message_log();
    assert_hint(rect{}, -1, false);
    EXPECT_EQ(test_log::last_line(), "Error: Accessed out of range Stuff Done Flag.");
    EXPECT_FALSE(AnyShown());
}

TEST_F(HintsTest, ANewHintSparklesOnce)
{
    assert_hint(rect{}, 6, true);
    // The id is the hint number times 100. The last two digits pick a variant, as 302 and 2301
    // show below.
    EXPECT_EQ(current_hint_id, 600);
    EXPECT_EQ(hint_sparkled, 0);
    // The sparkle flag is only cleared when the hint id changes, so raising the same hint again
    // does not sparkle it a second time.
    hint_sparkled = 1;  // as after its first drawing
    State(6) = 1;
    assert_hint(rect{}, 6, false);
    EXPECT_EQ(hint_sparkled, 1) << "the same hint again";
    assert_hint(rect{}, 10, true);
    EXPECT_EQ(current_hint_id, 1000);
    EXPECT_EQ(hint_sparkled, 0);
}

TEST_F(HintsTest, BoxesMoveByTheOffsetStayOnScreenAndPointAtTheAnchor)
{
    const rect anchor{100, 100, 120, 140};
    // The box is moved by the offset: x 10 and y 20 give top 20+20=40 and left 50+10=60. The
    // anchor's centre (120,110) moved by the same offset, plus 1 in x, gives the pointer's start.
    place_hint_box("Here.", 1, 0, screen_point{10, 20}, anchor, rect{20, 50, 80, 350});
    const rect& r = hint_box_rects[1];
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.bottom, 100);
    EXPECT_EQ(r.right, 360);
    EXPECT_TRUE(hint_box_shown[1]);
    EXPECT_STREQ(hint_box_texts[1], "Here.");
    const hint_pointer& p = hint_box_pointers[1];
    EXPECT_EQ(p.x1, 120 + 10 + 1);
    EXPECT_EQ(p.y1, 110 + 20);
    EXPECT_EQ(p.x2, 120 + 10 + 1) << "straight up from the anchor's centre";
    EXPECT_EQ(p.y2, 80 + 20) << "to the box's bottom";

    // Direction 3 points at the box's left edge plus 1 (200+1=201), at the box's middle height
    // ((100+140)/2=120).
    place_hint_box("Left.", 0, 3, screen_point{0, 0}, anchor, rect{100, 200, 140, 300});
    EXPECT_EQ(hint_box_pointers[0].x2, 201);
    EXPECT_EQ(hint_box_pointers[0].y2, 120);

    // The box keeps its height of 80 but is pushed inside the inner rectangle. Direction -1 marks
    // that no pointer is drawn, with x1 set to -1.
    place_hint_box("Off the edge.", 2, -1, screen_point{0, 0}, anchor, rect{-50, 900, 30, 1200});
    EXPECT_EQ(hint_box_rects[2].top, 5);
    EXPECT_EQ(hint_box_rects[2].right, 1019);
    EXPECT_EQ(hint_box_rects[2].bottom - hint_box_rects[2].top, 80);
    EXPECT_EQ(hint_box_pointers[2].x1, -1) << "no pointer";
}

// Hints 21 and 22 put the box on the roomier side of the portrait, and the pointer ends one pixel
// inside the box's near edge.
TEST_F(HintsTest, LevelUpHintPointsAtThePortraitFromTheRoomySide)
{
    const rect left_portrait{100, 20, 201, 154};
    State(21) = 1;
    assert_hint(left_portrait, 21, false);
    ASSERT_TRUE(hint_box_shown[0]);
    EXPECT_GT(hint_box_rects[0].left, left_portrait.right) << "to the right of it";
    EXPECT_EQ(hint_box_pointers[0].x2, hint_box_rects[0].left + 1);

    const rect right_portrait{100, 860, 201, 994};
    State(22) = 1;
    assert_hint(right_portrait, 22, false);
    EXPECT_LT(hint_box_rects[0].right, right_portrait.left) << "to the left of it";
    EXPECT_EQ(hint_box_pointers[0].x2, hint_box_rects[0].right + 1);

    // In training mode, hint 23 takes variant 01 and fills two boxes.
    ui_mode = ui_mode_char_training;  // training
    State(23) = 1;
    assert_hint(left_portrait, 23, false);
    EXPECT_TRUE(hint_box_shown[0]);
    EXPECT_TRUE(hint_box_shown[1]);
    EXPECT_EQ(current_hint_id, 2301);
}

// The placed character's char_id of 3 selects variant 02 of hint 3.
TEST_F(HintsTest, ClassChoosesTheAbilityHintsVariant)
{
    char_record& pc = test_chars::place_live_char(0);
    pc.char_id = 3;
    assert_hint(rect{}, 3, true);
    EXPECT_EQ(current_hint_id, 302);
    EXPECT_EQ(std::string(hint_box_texts[0]).rfind("Select the ability you wish to use.", 0), 0u);
}

// Two live party members are placed with full vitality. Pages 12, 13 and 15 are marked as seen, so
// each test below reopens only the page it clears.
class TutorialChecksTest : public HintsTest {
protected:
    void SetUp() override
    {
        HintsTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            char_record& c = test_chars::place_live_char(i);
            c.vitality = 20;
        }
        State(12) = State(13) = State(15) = 1;  // the pages seen already
    }
};

TEST_F(TutorialChecksTest, APageOpensOnceForItsEvent)
{
    State(13) = 0;
    // An acid burn on member 1 opens page 13 through the query window. The window's kind is 16 and
    // its argument is 1.
    chars[1].status[status_acid_burn] = 3;
    check_tutorial_hints(0);
    EXPECT_EQ(State(13), 1);
    EXPECT_FALSE(AnyShown());
    EXPECT_EQ(ui_mode, ui_mode_query) << "the page opens in the query window";
    EXPECT_EQ(query_kind, 16);
    EXPECT_EQ(query_arg, 1);
    close_query_window();

    // Under a modal screen nothing opens.
    State(15) = 0;
    // Low vitality qualifies for page 15, but the page waits until no modal mode is open.
    chars[1].vitality = 5;
    ui_mode = ui_mode_confirm;
    check_tutorial_hints(0);
    EXPECT_EQ(State(15), 0);
    ui_mode = ui_mode_none;
    check_tutorial_hints(0);
    EXPECT_EQ(State(15), 1);
    EXPECT_EQ(query_arg, 3);
    close_query_window();

    // Negative health counts as fallen and opens page 12.
    State(12) = 0;
    chars[1].health = -1;
    check_tutorial_hints(0);
    EXPECT_EQ(State(12), 1) << "a fallen party member";
}

// Slot 11 holding item type 12 raises hint 5 in combat while the hint's state is below 2.
TEST_F(TutorialChecksTest, HintFiveForTheMissileWeaponOnce)
{
    game_mode = game_mode_combat;
    chars[0].items[11].type = 12;
    check_tutorial_hints(0);
    EXPECT_TRUE(hint_box_shown[0]);
    EXPECT_EQ(State(5), 1);

    State(5) = 2;
    clear_hints();
    check_tutorial_hints(0);
    EXPECT_FALSE(AnyShown()) << "done";

    State(5) = 0;
    // A type of 600 is cleared before the hint check, so no hint is shown.
    chars[0].items[11].type = 600;
    check_tutorial_hints(0);
    EXPECT_EQ(chars[0].items[11].type, -1) << "a type past the table is dropped";
    EXPECT_FALSE(AnyShown());

    game_mode = game_mode_exploring;
    chars[0].items[11].type = 12;
    check_tutorial_hints(0);
    EXPECT_FALSE(AnyShown()) << "only in combat";
    // Story flag [1][4] lets hint 5 show outside combat.
    world.stuff_done[1][4] = 1;
    check_tutorial_hints(0);
    EXPECT_TRUE(hint_box_shown[0]) << "the story flag raises it while exploring too";
}

} // namespace
