// Drawn for real: the scroll bar's pieces and thumb, a text field's blinking
// cursor, and the message log window's lines by kind and scroll position.
// Interface picture 133 here holds the bar's pieces in plain colours.
#include "tests/view/view_fixture.h"

#include "shell/frame_loop.h"
#include "ui/message_log_window.h"
#include "ui/scroll_bars.h"
#include "ui/text_field.h"
#include "world/message_log.h"

#include "tests/support/block_font_picture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test_pictures::Rgba;

// Multiples of 17 survive pictures held with four bits per channel.
constexpr Rgba up_colour{204, 0, 0, 255};
constexpr Rgba down_colour{0, 204, 0, 255};
constexpr Rgba track_colour{0, 0, 204, 255};
constexpr Rgba thumb_colour{204, 204, 0, 255};
// The idle colours fill a second column of the sheet, x 194..207 beside the active pieces at
// 179..192, and a bar with nothing to scroll is expected to show them instead of the active ones.
constexpr Rgba idle_up_colour{102, 102, 102, 255};
constexpr Rgba idle_track_colour{34, 34, 34, 255};

// Packs a colour as 0xRRGGBB with alpha dropped, the form Pixel is compared in; thumb_colour {204,
// 204, 0} gives 0xCCCC00.
uint32_t rgb(Rgba c)
{
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

class LogAndControlsRenderTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        // font_tables is overwritten by the block font's metrics; this copy is written back in
        // TearDown so later tests see their own tables.
        std::memcpy(saved_tables_, font_tables, sizeof font_tables);
        block_font::use_tables();
        ASSERT_TRUE(block_font::write_picture(dir));
        // Reads the picture block_font::write_picture just put in dir, so the write has to come
        // first.
        load_font_picture();
        ASSERT_NE(font_graphic, nullptr);
        WriteBarPicture();
        // Loads the sheet WriteBarPicture just wrote; the scroll bar draws its pieces from
        // ui_graphic_133.
        ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
        reset_message_log();
        // Phase 0 falls in the half of the blink cycle where the text field cursor is shown, which
        // the cursor test reads first.
        anim_phase = 0;
    }
    void TearDown() override
    {
        std::memcpy(font_tables, saved_tables_, sizeof font_tables);
        reset_message_log();
        anim_phase = 0;
        ViewWindowTest::TearDown();
    }
    void WriteBarPicture()
    {
        const int w = 512, h = 512;
        std::vector<Rgba> pixels(static_cast<size_t>(w * h), Rgba{0, 0, 0, 255});
        // Fills rows top..bottom-1 and columns left..right-1; a later call overwrites an earlier
        // one where they overlap.
        auto paint = [&](int top, int left, int bottom, int right, Rgba c) {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    pixels[static_cast<size_t>(y * w + x)] = c;
        };
        paint(24, 179, 148, 193, track_colour);
        paint(1, 179, 15, 193, up_colour);
        paint(148, 179, 162, 193, down_colour);
        paint(15, 179, 25, 193, thumb_colour);
        paint(24, 194, 148, 208, idle_track_colour);
        paint(1, 194, 15, 208, idle_up_colour);
        char name[128];
        ASSERT_TRUE(graphic_file_name(133, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, w, h, pixels)));
    }
    // The screen is cleared to black, so any non-black pixel counts as drawn.
    bool Lit(int x, int y) { return Pixel(x, y) != 0; }

    font_metric_table saved_tables_[font_count];
};

TEST_F(LogAndControlsRenderTest, ScrollBarDrawsArrowsTrackAndThumbAtItsPosition)
{
    // Up arrow rows 5..18, track 19..90, down arrow 91..104.
    scroll_bar bar{};
    // 60 lines with 6 shown leave positions 0..54; at 0 the thumb sits at the top of the track.
    init_scroll_bar(&bar, 10, 5, 100, 60, 6, 0);
    draw_scroll_bar(&bar);
    EXPECT_EQ(Pixel(15, 10), rgb(up_colour));
    EXPECT_EQ(Pixel(15, 98), rgb(down_colour));
    EXPECT_EQ(Pixel(15, 60), rgb(track_colour));
    EXPECT_EQ(Pixel(15, 25), rgb(thumb_colour)) << "thumb rows 20..29 at the top";
    EXPECT_EQ(Pixel(23, 60), rgb(track_colour)) << "14 pixels wide";
    EXPECT_EQ(Pixel(24, 60), 0u);

    // Cleared first so pixels of the earlier thumb cannot pass for the new one.
    Clear(0, 0, 0);
    // 54 is 60 - 6, the last position, which puts the thumb at the bottom of the track.
    set_scroll_bar_pos(&bar, 54);
    draw_scroll_bar(&bar);
    EXPECT_EQ(Pixel(15, 85), rgb(thumb_colour)) << "thumb rows 81..90 at the end";
    EXPECT_EQ(Pixel(15, 25), rgb(track_colour));
}

TEST_F(LogAndControlsRenderTest, ScrollBarWithNothingToScrollIsDimAndHasNoThumb)
{
    scroll_bar bar{};
    // Only 4 lines against 6 shown, so there is nothing to scroll and the idle pieces are drawn.
    init_scroll_bar(&bar, 10, 5, 100, 4, 6, 0);
    draw_scroll_bar(&bar);
    EXPECT_EQ(Pixel(15, 10), rgb(idle_up_colour));
    // Every track row reads the idle colour, so no thumb was drawn anywhere in it.
    for (int y = 19; y < 91; ++y)
        ASSERT_EQ(Pixel(15, y), rgb(idle_track_colour)) << y;

    Clear(0, 0, 0);
    bar.active = 0;
    draw_scroll_bar(&bar);
    EXPECT_EQ(Pixel(15, 10), 0u) << "a bar not set up is not drawn";
}

TEST_F(LogAndControlsRenderTest, TextFieldCursorBlinksWithTheAnimationPhase)
{
    // " AB_" from (left - 2 + 2, top + 1 + 2): the cursor is the fourth glyph.
    text_field field{};
    init_text_field(&field, 20, 40, 150, 10, "AB");
    // Glyph index 3 from the field's left edge of 20, two pixels into the glyph.
    const int cursor_x = 20 + 3 * block_font::advance + 2;
    // 43 is the top 40 plus 3, and 5 rows further down lands inside a glyph.
    const int y = 43 + 5;
    draw_text_field(&field);
    EXPECT_TRUE(Lit(20 + block_font::advance + 2, y)) << "A";
    EXPECT_TRUE(Lit(cursor_x, y)) << "cursor on";
    const uint32_t text = Pixel(20 + block_font::advance + 2, y);
    EXPECT_EQ(text >> 16, 0xFFu);
    // Red is full and green near 29 of 31 scaled to 8 bits, 29 * 255 / 31 = 238, within 2 for
    // rounding.
    EXPECT_NEAR(static_cast<int>((text >> 8) & 0xFF), 29 * 255 / 31, 2);

    Clear(0, 0, 0);
    // 128 lies in the half of the cycle where the text still draws but the cursor does not.
    anim_phase = 128;
    draw_text_field(&field);
    EXPECT_TRUE(Lit(20 + block_font::advance + 2, y));
    EXPECT_FALSE(Lit(cursor_x, y)) << "cursor off in the second half of the cycle";
}

class MessageLogRenderTest : public LogAndControlsRenderTest {
protected:
    // Fields run top, left, bottom, right: top 10, left 0, bottom 102, right 160.
    static constexpr rect window{10, 0, 102, 160};
    // The number of glyphs lit on the log window's row n.
    int GlyphsOnRow(int n)
    {
        // Rows are 15 pixels apart starting 4 below the top, plus 5 to reach inside a glyph; row 3
        // reads y = 10 + 45 + 9 = 64.
        const int y = window.top + 15 * n + 4 + 5;
        int count = 0;
        while (count < 25 && Lit(window.left + 6 + count * block_font::advance + 2, y))
            ++count;
        return count;
    }
};

TEST_F(MessageLogRenderTest, NewestLinesShowAtTheEndInTheirKindColours)
{
    // Placed at x 300, right of the window's edge at 160, so its pixels never fall among the
    // counted glyphs; at position 54 of 60 lines with 6 shown it sits at the end.
    init_scroll_bar(&log_scroll_bar, 300, 10, 92, 60, 6, 54);  // off the window
    add_string_to_log("AAAA", 0);
    add_string_to_log("AAA", 1);
    add_string_to_log("AAAAA", 7);
    EXPECT_EQ(log_scroll_bar.first, 54);
    draw_message_log_window(window);
    // Six lines end with the newest: the three messages on rows 3, 4, 5.
    EXPECT_EQ(GlyphsOnRow(2), 0);
    EXPECT_EQ(GlyphsOnRow(3), 4);
    EXPECT_EQ(GlyphsOnRow(4), 3);
    // Row 5 holds the kind 7 message, which takes a line but draws no glyphs.
    EXPECT_EQ(GlyphsOnRow(5), 0) << "a kind past 3 is not drawn";
    const int y = window.top + 15 * 3 + 4 + 5;
    auto near = [](uint32_t got, int r, int g, int b) {
        return std::abs(static_cast<int>(got >> 16) - r * 255 / 31) <= 2 &&
               std::abs(static_cast<int>((got >> 8) & 0xFF) - g * 255 / 31) <= 2 &&
               std::abs(static_cast<int>(got & 0xFF) - b * 255 / 31) <= 2;
    };
    // x 9 lies inside the row's first glyph, which starts at x 6.
    EXPECT_TRUE(near(Pixel(9, y), 31, 27, 27)) << "kind 0";
    EXPECT_TRUE(near(Pixel(9, y + 15), 31, 13, 13)) << "kind 1";
}

TEST_F(MessageLogRenderTest, ScrolledFullyUpAfterAFullRingItStartsPastTheNextLine)
{
    init_scroll_bar(&log_scroll_bar, 300, 10, 92, 60, 6, 54);  // off the window
    // Message i has i % 20 + 3 glyphs; 61 messages wrap the ring once.
    for (int i = 0; i < 61; ++i)
        add_string_to_log(std::string(static_cast<size_t>(i % 20 + 3), 'A').c_str(), 0);
    // 61 writes into a 60-line ring leave the next write at slot 61 % 60 = 1.
    ASSERT_EQ(log_next_line, 1);
    set_scroll_bar_pos(&log_scroll_bar, 0);
    draw_message_log(window);
    // Row 0 holds message 2, one past message 1 in the next write slot; message 2 has 2 % 20 + 3 =
    // 5 glyphs.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(GlyphsOnRow(n), (2 + n) % 20 + 3) << "row " << n << " holds message " << 2 + n;

    Clear(0, 0, 0);
    // Position 54, the end, shows messages 55..60, the newest six.
    set_scroll_bar_pos(&log_scroll_bar, 54);
    draw_message_log(window);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(GlyphsOnRow(n), (55 + n) % 20 + 3) << "row " << n << " holds message " << 55 + n;
}

} // namespace
