/*
 * Tests for the message log and the on-screen notices. The log is a ring of 60 lines in log_lines,
 * each padded with blanks to 79 characters, with its kind in log_line_kinds. log_next_line marks
 * the slot written next and wraps to 0 after the last. A notice is one notice_text with a
 * notice_timer. Repeating the current text keeps the timer, and with world.notices_to_log set,
 * short plain notices go into the log instead. reset_world_for_test starts each test with an empty
 * log.
 */
#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/world_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MessageLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
    }

    // The line as logged, without its padding.
    static std::string line(int i)
    {
        std::string s = log_lines[i];
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

// Text is padded with spaces to exactly 79 characters, and longer text is cut after character 78,
// so the 'E' survives. log_kind_warning is stored as 1.
TEST_F(MessageLog, LinesArePaddedTo79AndCut)
{
    add_string_to_log("Short.", log_kind_warning);
    EXPECT_EQ(std::strlen(log_lines[0]), 79u);
    EXPECT_EQ(line(0), "Short.");
    EXPECT_EQ(log_line_kinds[0], 1);

    std::string long_text(100, 'x');
    long_text[78] = 'E';
    add_string_to_log(long_text.c_str(), log_kind_normal);
    EXPECT_EQ(std::strlen(log_lines[1]), 79u);
    EXPECT_EQ(log_lines[1][78], 'E');
    EXPECT_EQ(log_next_line, 2);
}

// Message 60 wraps into slot 0 with kind 60 % 4 = 0. Slot 59 keeps kind 59 % 4 = 3, and the next
// write goes to slot 1.
TEST_F(MessageLog, SixtyFirstMessageOverwritesTheOldest)
{
    for (int i = 0; i < 61; ++i)
        add_string_to_log(("Message " + std::to_string(i)).c_str(), static_cast<int16_t>(i % 4));
    EXPECT_EQ(line(0), "Message 60");
    EXPECT_EQ(log_line_kinds[0], 0);
    EXPECT_EQ(line(1), "Message 1");
    EXPECT_EQ(line(59), "Message 59");
    EXPECT_EQ(log_line_kinds[59], 3);
    EXPECT_EQ(log_next_line, 1);
}

// Both "" and null are ignored: no line is written and log_next_line stays 0.
TEST_F(MessageLog, EmptyAndMissingTextsAreDropped)
{
    add_string_to_log("", 0);
    add_string_to_log(nullptr, 0);
    EXPECT_EQ(log_next_line, 0);
    EXPECT_EQ(log_lines[0][0], 0);
}

// Every code of 0x80 or above becomes an ASCII character or a blank. The change is made in a copy,
// so the caller's array is unchanged. A line made only of such codes is still logged, as 79
// blanks.
TEST_F(MessageLog, HighCodesAreCleanedInACopy)
{
    char text[] = "\xC4\xD0\xD2\xD3\xD4\xD5\x80\xFF!";
    const std::string before = text;
    add_string_to_log(text, 0);
    EXPECT_EQ(line(0), "--\"\"''  !");
    EXPECT_EQ(std::string(text), before) << "the caller's buffer must stay as it was";

    add_string_to_log("\x90\x91\xA0", 2);
    EXPECT_EQ(log_next_line, 2) << "a line of only high codes is logged as blanks";
    EXPECT_EQ(std::string(log_lines[1]), std::string(79, ' '));
}

// An active bar jumps to total - visible on each new line (60 - 6 = 54), or to 0 when visible is
// at least total. An inactive bar is left where it was.
TEST_F(MessageLog, NewLinesScrollAnActiveBarToTheNewest)
{
    add_string_to_log("Not active.", 0);
    EXPECT_EQ(log_scroll_bar.first, 0);

    log_scroll_bar.active = 1;
    log_scroll_bar.total = 60;
    log_scroll_bar.visible = 6;
    log_scroll_bar.first = 3;
    add_string_to_log("Active.", 0);
    EXPECT_EQ(log_scroll_bar.first, 54);

    log_scroll_bar.visible = 80;
    add_string_to_log("Everything fits.", 0);
    EXPECT_EQ(log_scroll_bar.first, 0);
}

TEST_F(MessageLog, FormattedAddsLeaveOutANegativeNumber)
{
    struct {
        int number;
        int16_t kind;
        const char* expected;
    } cases[] = {
        {-1, 0, "Rorn hits for ."},
        {0, 2, "Rorn hits for 0."},
        {25, 1, "Rorn hits for 25."},
    };
    for (auto& c : cases) {
        SetUp();
        if (c.kind == 0)
            add_formatted_to_log("Rorn", " hits", " for", " ", c.number, ".");
        else
            add_formatted_to_log_kind("Rorn", " hits", " for", " ", c.number, ".", c.kind);
        EXPECT_EQ(line(0), c.expected);
        EXPECT_EQ(log_line_kinds[0], c.kind);
    }
    std::string long_piece(120, 'y');
    add_formatted_to_log(long_piece.c_str(), "", "", "", 7, "");
    EXPECT_EQ(line(1), std::string(79, 'y'));
}

TEST_F(MessageLog, DebugNumbersAreSignedWithKind3)
{
    // All four values are printed signed, across the full int16 range, and logged with kind 3.
    log_debug_nums(1, -2, 32767, -32768);
    EXPECT_EQ(line(0), "Debug Nums: 1 -2 32767 -32768");
    EXPECT_EQ(log_line_kinds[0], 3);
}

// show_notice with the text already shown keeps the timer (40) but still resets notice_kind to -1
// and the place to 0, 0. A new text restarts the timer at 0, and so does a null text, which also
// clears notice_text.
TEST_F(MessageLog, SameNoticeDoesNotRestartItsFade)
{
    show_notice_at(300, "Look out.", 10, 20);
    EXPECT_EQ(notice_kind, 300);
    EXPECT_EQ(notice_loc.x, 10);
    EXPECT_EQ(notice_loc.y, 20);
    notice_timer = 40;
    show_notice("Look out.", 1);
    EXPECT_EQ(notice_timer, 40);
    EXPECT_EQ(notice_kind, -1);
    EXPECT_EQ(notice_loc.x, 0);
    EXPECT_EQ(notice_loc.y, 0);

    show_notice("Something else.", 1);
    EXPECT_STREQ(notice_text, "Something else.");
    EXPECT_EQ(notice_timer, 0);
    EXPECT_EQ(log_next_line, 0) << "with the option off nothing goes to the log";

    notice_timer = 50;
    show_notice_2("Something else.", 0);
    EXPECT_EQ(notice_timer, 50);
    show_notice(nullptr, 0);
    EXPECT_STREQ(notice_text, "");
    EXPECT_EQ(notice_timer, 0);
}

// With notices_to_log at 1, a notice of up to 69 characters is logged with its kind and not shown.
// At 70 characters it is shown and the log is left alone. Formatted notices follow the same cut:
// 60 + 9 digits is logged with kind 0, 60 + 10 is shown. A value of -1 shows the notice again.
TEST_F(MessageLog, ShortNoticesGoToTheLogWhenChosen)
{
    world.notices_to_log = 1;
    const std::string text69(69, 'a');
    const std::string text70(70, 'b');
    show_notice(text69.c_str(), 2);
    EXPECT_EQ(line(0), text69);
    EXPECT_EQ(log_line_kinds[0], 2);
    EXPECT_STREQ(notice_text, "") << "a notice sent to the log is not shown";

    show_notice(text70.c_str(), 2);
    EXPECT_EQ(log_next_line, 1);
    EXPECT_EQ(std::string(notice_text), text70);

    show_notice_formatted("Gained ", "", "", 5, " coins.");
    EXPECT_EQ(line(1), "Gained 5 coins.");
    EXPECT_EQ(log_line_kinds[1], 0);
    const std::string piece60(60, 'c');
    show_notice_formatted(piece60.c_str(), "", "", 123456789, "");
    EXPECT_EQ(line(2), piece60 + "123456789");
    show_notice_formatted(piece60.c_str(), "", "", 1234567890, "");
    EXPECT_EQ(std::string(notice_text), piece60 + "1234567890");
    EXPECT_EQ(log_next_line, 3);

    show_notice_at(200, "Near the well.", 5, 6);
    EXPECT_EQ(log_next_line, 3) << "a placed notice never goes to the log";
    EXPECT_STREQ(notice_text, "Near the well.");

    world.notices_to_log = -1;
    show_notice("Off again.", 0);
    EXPECT_STREQ(notice_text, "Off again.");
}

// notice_text holds at most 511 characters. Sending the same 600-character text again still counts
// as a repeat, so the timer stays at 70.
TEST_F(MessageLog, LongNoticesAreCutAndStillRecognised)
{
    std::string long_text(600, 'n');
    show_notice(long_text.c_str(), 0);
    EXPECT_EQ(std::strlen(notice_text), 511u);
    notice_timer = 70;
    show_notice(long_text.c_str(), 0);
    EXPECT_EQ(notice_timer, 70);
}

// A negative number is left out here too, and a repeated second notice keeps its timer of 90. An
// empty second notice clears both the text and the timer.
TEST_F(MessageLog, FormattedNoticeAndSecondNotice)
{
    show_notice_formatted("Found ", "gold", ": ", -1, "!");
    EXPECT_STREQ(notice_text, "Found gold: !");
    show_notice_formatted("Found ", "", "", 12, " coins.");
    EXPECT_STREQ(notice_text, "Found 12 coins.");

    set_second_notice("Second.");
    EXPECT_STREQ(second_notice_text, "Second.");
    second_notice_timer = 90;
    set_second_notice("Second.");
    EXPECT_EQ(second_notice_timer, 90);
    set_second_notice("");
    EXPECT_STREQ(second_notice_text, "");
    EXPECT_EQ(second_notice_timer, 0);
}

} // namespace
