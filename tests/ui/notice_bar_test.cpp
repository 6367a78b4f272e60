// The notice bar's rules that hold without a display: when notices are
// left out, a placed notice dropped once the character walks away from it,
// and the fade-in timers.
#include "ui/hints.h"
#include "ui/message_log_window.h"

#include "world/characters.h"
#include "world/game_modes.h"
#include "world/message_log.h"

#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a live character 0 at cell (10, 10), in exploring mode with nothing modal
// up, and with the message log and hints cleared before and after.
class NoticeBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        reset_hints();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        StandAt(10, 10);
    }
    void TearDown() override
    {
        reset_message_log();
        reset_hints();
        reset_world_for_test();
    }
    void StandAt(int x, int y)
    {
        // Places character 0 at the centre of cell (x, y) in units of 256 per cell; cell 12 gives
        // 12 * 256 + 128 = 3200. cell_x and cell_y are set as well, so the position and the cell
        // agree.
        char_record& c = test_chars::place_live_char(0, 1, x * 256 + 128, y * 256 + 128);
        c.pos.cell_x = static_cast<int16_t>(x);
        c.pos.cell_y = static_cast<int16_t>(y);
    }
};

TEST_F(NoticeBarTest, APlacedNoticeStaysNearItsCellAndGoesOnceLeftBehind)
{
    show_notice_at(2, "Read the sign.", 10, 10);
    // The notice stays within two cells of its own cell (10, 10).
    StandAt(12, 10);
    step_notice_bar();
    EXPECT_STREQ(notice_text, "Read the sign.") << "two tiles away is still near";
    StandAt(13, 10);
    step_notice_bar();
    EXPECT_STREQ(notice_text, "") << "three tiles away";

    show_notice("Plain notices stay wherever the party goes.", 0);
    StandAt(40, 40);
    step_notice_bar();
    EXPECT_STREQ(notice_text, "Plain notices stay wherever the party goes.");
}

TEST_F(NoticeBarTest, NoticesFadeInByTensAndStopAtFull)
{
    show_notice("Hello.", 0);
    set_second_notice("Top line.");
    for (int frame = 1; frame <= 12; ++frame) {
        step_notice_bar();
        // The fade gains 10 each step and is capped at 100: frame 1 gives 10, frame 10 gives 100,
        // and frames 11 and 12 stay at 100.
        const int want = frame * 10 < 100 ? frame * 10 : 100;
        EXPECT_EQ(notice_timer, want) << frame;
        EXPECT_EQ(second_notice_timer, want) << frame;
    }
}

TEST_F(NoticeBarTest, NothingHappensUnderAModalScreenTheFirstHintOrWithoutACharacter)
{
    show_notice_at(1, "Far away.", 50, 50);
    ui_mode = ui_mode_confirm;
    // The timer staying at 0 shows that the whole step was skipped, fading included, not just the
    // distance check.
    step_notice_bar();
    EXPECT_STREQ(notice_text, "Far away.") << "a modal screen is up";
    EXPECT_EQ(notice_timer, 0);

    ui_mode = ui_mode_moving_map;  // moving the map window is not modal
    hint_box_shown[0] = 1;
    step_notice_bar();
    EXPECT_STREQ(notice_text, "Far away.") << "the first hint box is shown";

    hint_box_shown[0] = 0;
    // Setting type to -1 leaves character 0 without a record, so there is no current character.
    chars[0].type = -1;
    step_notice_bar();
    EXPECT_STREQ(notice_text, "Far away.") << "no current character";
    EXPECT_EQ(notice_timer, 0);
}

} // namespace
