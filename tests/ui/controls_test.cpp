// The two small controls: scroll bars (geometry, clamped positions, arrow
// and page clicks) and text fields (typing, digits only, the maximum,
// backspace). Their sounds are the demo's, played through the real sound
// code.
#include "ui/scroll_bars.h"
#include "ui/text_field.h"

#include "gamelib/system_tools.h"
#include "shell/sounds.h"

#include "tests/support/world_reset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts from a reset world with sounds on, and the start directory points at the game's
// directory so the real sound code can load the sounds it plays; TearDown clears both so later
// tests do not inherit them.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_sounds();
        sounds_enabled = 1;
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    }
    void TearDown() override
    {
        reset_sounds();
        KSystemTools::SetStartDir("");
    }
    // Whether sound n was played since the last call: playing loads it, and
    // nothing else here does (so this holds with or without a sound device).
    bool Played(int n)
    {
        const bool played = sounds[n] != nullptr;
        // Clearing here makes each Played call cover only what happened since the previous one,
        // and sounds_enabled is set again just as SetUp sets it after its reset.
        reset_sounds();
        sounds_enabled = 1;
        return played;
    }
};

::testing::AssertionResult is(rect got, rect want)
{
    if (got.top == want.top && got.left == want.left && got.bottom == want.bottom && got.right == want.right)
        return ::testing::AssertionSuccess();
    // Printed in the same top, left, bottom, right order as the braces at the call sites.
    return ::testing::AssertionFailure() << "got (" << got.top << ", " << got.left << ", " << got.bottom << ", "
                                         << got.right << ")";
}

// The log's bar: 60 lines, 6 visible, 92 pixels high at (100, 50).
scroll_bar log_like_bar(int first = 54)
{
    scroll_bar bar{};
    // Arguments are x 100, y 50, height 92, total 60, visible 6, so the last first line is 60 - 6
    // = 54.
    init_scroll_bar(&bar, 100, 50, 92, 60, 6, first);
    return bar;
}

TEST_F(ControlsTest, ScrollBarGeometryFollowsItsPlace)
{
    scroll_bar bar = log_like_bar();
    EXPECT_EQ(bar.active, 1);
    // The bar is 14 pixels wide: left 100 to right 114, top 50 to bottom 50 + 92 = 142; each arrow
    // is a 14-pixel square at one end.
    EXPECT_TRUE(is(bar.bar, {50, 100, 142, 114}));
    EXPECT_TRUE(is(bar.up_arrow, {50, 100, 64, 114}));
    EXPECT_TRUE(is(bar.down_arrow, {128, 100, 142, 114}));
    EXPECT_EQ(bar.first, 54);

    // Moved to x 10, y 20, height 50, the bar spans 20..70 and the down arrow 70 - 14 = 56..70.
    set_scroll_bar_rect(&bar, 10, 20, 50);
    EXPECT_TRUE(is(bar.bar, {20, 10, 70, 24}));
    EXPECT_TRUE(is(bar.down_arrow, {56, 10, 70, 24}));
    EXPECT_EQ(bar.total, 60) << "the counts stay";
    EXPECT_EQ(bar.first, 54);

    scroll_bar idle{};
    set_scroll_bar_rect(&idle, 10, 20, 50);
    EXPECT_EQ(idle.active, 0) << "moving a bar does not set it up";
}

TEST_F(ControlsTest, ScrollBarPositionIsClamped)
{
    struct row {
        int asked;
        int first;
    };
    // Each row is the asked position and the expected first line, clamped to 0..54, so -3 gives 0
    // and 55 or 3000 give 54.
    for (const row r : {row{-3, 0}, row{0, 0}, row{10, 10}, row{54, 54}, row{55, 54}, row{3000, 54}}) {
        scroll_bar bar = log_like_bar(20);
        set_scroll_bar_pos(&bar, r.asked);
        EXPECT_EQ(bar.first, r.first) << r.asked;
    }
    scroll_bar few = log_like_bar(20);
    // With visible equal to total the range is empty and any asked position becomes 0.
    few.visible = 60;
    set_scroll_bar_pos(&few, 7);
    EXPECT_EQ(few.first, 0) << "nothing to scroll";
    scroll_bar idle{};
    idle.total = 60;
    idle.visible = 6;
    idle.first = 9;
    set_scroll_bar_pos(&idle, 3);
    EXPECT_EQ(idle.first, 9) << "a bar not set up is left alone";
}

TEST_F(ControlsTest, ArrowClicksStepOneLineWithASound)
{
    scroll_bar bar = log_like_bar(20);
    // The point (105, 55) lies in the up arrow (50..64) and (113, 141) in the down arrow
    // (128..142), each a one-line step.
    EXPECT_TRUE(click_scroll_bar(&bar, 105, 55));
    EXPECT_EQ(bar.first, 19);
    EXPECT_TRUE(Played(16));
    EXPECT_TRUE(click_scroll_bar(&bar, 113, 141));
    EXPECT_EQ(bar.first, 20);

    // At the top the up arrow still answers and sounds, but stays at 0.
    bar = log_like_bar(0);
    EXPECT_TRUE(click_scroll_bar(&bar, 105, 55));
    EXPECT_EQ(bar.first, 0);
    EXPECT_TRUE(Played(16));
}

TEST_F(ControlsTest, TrackClicksPageByOneLessThanTheVisibleLines)
{
    // At first 20 the thumb's line is 64 + 4 + 55 x 20 / 54 = 88.
    scroll_bar bar = log_like_bar(20);
    // The thumb's own line counts as above it: y 88 pages up by 6 - 1 = 5 to 15, and y 89 pages
    // down to 25.
    EXPECT_TRUE(click_scroll_bar(&bar, 105, 88));
    EXPECT_EQ(bar.first, 15);
    bar = log_like_bar(20);
    EXPECT_TRUE(click_scroll_bar(&bar, 105, 89));
    EXPECT_EQ(bar.first, 25);
    // At the end the thumb's line is 123; paging down clamps to the end.
    bar = log_like_bar(54);
    EXPECT_TRUE(click_scroll_bar(&bar, 105, 124));
    EXPECT_EQ(bar.first, 54);
}

TEST_F(ControlsTest, ScrollBarRefusesClicksItCannotTake)
{
    scroll_bar bar = log_like_bar(20);
    // Rectangles exclude their right and bottom edges, so x 114 and y 142 fall outside the bar.
    EXPECT_FALSE(click_scroll_bar(&bar, 114, 55)) << "right edge is outside";
    EXPECT_FALSE(click_scroll_bar(&bar, 105, 142)) << "bottom edge is outside";
    EXPECT_FALSE(click_scroll_bar(&bar, 99, 55));
    EXPECT_EQ(bar.first, 20);

    scroll_bar few = log_like_bar(0);
    // A total of 6 equals visible 6, leaving nothing to scroll, so even the down arrow refuses.
    few.total = 6;
    EXPECT_FALSE(click_scroll_bar(&few, 105, 141)) << "nothing to scroll";
    EXPECT_EQ(few.first, 0);

    scroll_bar idle = log_like_bar(20);
    idle.active = 0;
    EXPECT_FALSE(click_scroll_bar(&idle, 105, 55));
    EXPECT_FALSE(click_scroll_bar(nullptr, 105, 55));

    // A page of one line (visible 1) moves nowhere: not taken, no sound.
    scroll_bar one{};
    // With total 10, visible 1 and first 4, y 100 hits the track, where a page of 1 - 1 = 0 lines
    // would move nothing.
    init_scroll_bar(&one, 100, 50, 92, 10, 1, 4);
    EXPECT_FALSE(click_scroll_bar(&one, 105, 100));
    EXPECT_EQ(one.first, 4);
    EXPECT_FALSE(Played(16));
}

text_field field_with(const char* text, int maximum, bool digits = false)
{
    text_field f{};
    // Set before init_text_field, and the digits-only test relies on it still holding afterwards.
    f.digits_only = digits ? 1 : 0;
    // Arguments are left 30, top 40, right 200, giving a frame 28 pixels high: {40, 30, 68, 200}.
    init_text_field(&f, 30, 40, 200, maximum, text);
    return f;
}

TEST_F(ControlsTest, TextFieldIsSetUpCutToItsMaximum)
{
    text_field f = field_with("abcdefg", 4);
    EXPECT_EQ(f.active, 1);
    EXPECT_TRUE(is(f.frame, {40, 30, 68, 200}));
    EXPECT_STREQ(f.text, "abcd");
    EXPECT_EQ(f.length, 4);
    set_text_field(&f, "xy");
    EXPECT_STREQ(f.text, "xy");
    EXPECT_EQ(f.length, 2);
    // A null text clears the field instead of being refused.
    set_text_field(&f, nullptr);
    EXPECT_STREQ(f.text, "");

    text_field idle{};
    set_text_field(&idle, "abc");
    EXPECT_EQ(idle.length, 0) << "a field not set up takes nothing";
}

TEST_F(ControlsTest, TypingAppendsUpToTheMaximumWithASound)
{
    text_field f = field_with("ab", 3);
    text_field_type_char(&f, 'c');
    EXPECT_STREQ(f.text, "abc");
    EXPECT_TRUE(Played(15));
    text_field_type_char(&f, 'd');
    EXPECT_STREQ(f.text, "abc");
    EXPECT_FALSE(Played(15)) << "a full field stays silent";

    text_field_backspace(&f);
    EXPECT_STREQ(f.text, "ab");
    EXPECT_EQ(f.length, 2);
    EXPECT_TRUE(Played(15));
    text_field_backspace(&f);
    text_field_backspace(&f);
    EXPECT_EQ(f.length, 0);
    // Cleared by hand because the backspaces just before would otherwise count as sound for the
    // next check.
    reset_sounds();
    sounds_enabled = 1;
    text_field_backspace(&f);
    EXPECT_EQ(f.length, 0);
    EXPECT_FALSE(Played(15)) << "nothing to remove";
}

TEST_F(ControlsTest, DigitsOnlyFieldsTakeDigitsAlone)
{
    text_field f = field_with("", 5, true);
    // Of "1a 2-x9" only 1, 2 and 9 are kept, giving "129".
    for (char c : std::string("1a 2-x9"))
        text_field_type_char(&f, c);
    EXPECT_STREQ(f.text, "129");
    // One accepted digit is enough for the sound to show as played.
    EXPECT_TRUE(Played(15));
    text_field g = field_with("", 5, true);
    text_field_type_char(&g, 'q');
    EXPECT_FALSE(Played(15));
}

TEST_F(ControlsTest, AFieldNeverHoldsMoreThanItsBuffer)
{
    // The maximum of 2000 and the 600 characters typed are set high so that the buffer, not the
    // maximum, stops the typing, one byte short of text_field_capacity to leave room for the
    // terminator.
    text_field f = field_with("", 2000);
    for (int i = 0; i < 600; ++i)
        text_field_type_char(&f, 'z');
    EXPECT_EQ(f.length, text_field_capacity - 1);
    EXPECT_EQ(std::string(f.text), std::string(text_field_capacity - 1, 'z'));

    text_field idle{};
    text_field_type_char(&idle, 'a');
    text_field_backspace(&idle);
    EXPECT_EQ(idle.length, 0);
    // Null fields are only called here; passing means neither call crashes.
    text_field_type_char(nullptr, 'a');
    text_field_backspace(nullptr);
}

} // namespace
