// Text drawn for real on SDL's software renderer: glyphs land where the
// layout puts them, in their colour, with outlines; the demo's font stays
// inside the width string_width gives.
#include "tests/view/view_fixture.h"

#include "tests/support/block_font_picture.h"

#include "view/object_drawing.h"
#include "view/text_drawing.h"
#include "world/geometry.h"
#include "world/zone_objects.h"

#include <cstring>
#include <vector>

namespace {

class TextRenderTest : public ViewWindowTest {
protected:
    static constexpr int glyph_rows = block_font::glyph_rows;

    void SetUp() override
    {
        ViewWindowTest::SetUp();
        std::memcpy(saved_tables_, font_tables, sizeof font_tables);
        saved_screen_ = screen_rect;
        screen_rect = rect{0, 0, window_height, window_width};
    }
    void TearDown() override
    {
        std::memcpy(font_tables, saved_tables_, sizeof font_tables);
        screen_rect = saved_screen_;
        ViewWindowTest::TearDown();
    }
    void UseBlockFont()
    {
        block_font::use_tables();
        ASSERT_TRUE(block_font::write_picture(dir));
        load_font_picture();
        ASSERT_NE(font_graphic, nullptr);
    }
    // True when the pixel is not the black background.
    bool Lit(int x, int y) { return Pixel(x, y) != 0; }

    font_metric_table saved_tables_[font_count];
    rect saved_screen_{};
};

TEST_F(TextRenderTest, GlyphsLandAtTheirLayoutPositionsInTheirColour)
{
    UseBlockFont();
    // Mode 2: the pen at (left + 2, top + 2); "A B" puts B two advances on.
    draw_text_in_rect(2, "A B", 12, 31, 0, 0, rect{10, 20, 40, 150});
    const int y = 12 + glyph_rows / 2;
    EXPECT_EQ(Pixel(22, y), 0xFF0000u) << "A's first column";
    EXPECT_EQ(Pixel(26, y), 0xFF0000u) << "A's last column";
    EXPECT_EQ(Pixel(27, y), 0u) << "the gap after A";
    EXPECT_EQ(Pixel(30, y), 0u) << "the blank is not drawn";
    EXPECT_EQ(Pixel(34, y), 0xFF0000u) << "B starts 12 pixels after A";
    EXPECT_EQ(Pixel(24, 11), 0u) << "above the pen";
    EXPECT_EQ(Pixel(24, 12), 0xFF0000u);
    EXPECT_EQ(Pixel(24, 12 + glyph_rows), 0u) << "below the glyph";
}

TEST_F(TextRenderTest, WrappedLinesAreDrawnOneLineHeightApart)
{
    UseBlockFont();
    // Room 30 pixels: "aaaa" and "bbbb" on two lines 15 apart in size 14.
    draw_text_in_rect(0, "aaaa bbbb", 14, 0, 31, 0, rect{0, 10, 100, 46});
    EXPECT_EQ(Pixel(12, 2 + 5), 0x00FF00u);
    EXPECT_EQ(Pixel(12, 2 + 15 + 5), 0x00FF00u) << "second line";
    EXPECT_EQ(Pixel(12 + 4 * 6 + 2, 2 + 5), 0u) << "nothing past the first word";
    EXPECT_EQ(text_line_height, 30);
}

TEST_F(TextRenderTest, OutlinedTextHasAnOutlineAroundTheStyleColour)
{
    UseBlockFont();
    Clear(0.5f, 0.5f, 0.5f);
    draw_outlined_text(2, "A", 12, 0, rect{20, 20, 60, 100});
    // The glyph lies at x 22..26, y 22..31; the outline one pixel around it.
    const uint32_t inside = Pixel(24, 26);
    EXPECT_EQ(inside >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 27 * 255 / 31, 2);
    EXPECT_EQ(Pixel(21, 26), 0u) << "outline left";
    EXPECT_EQ(Pixel(27, 26), 0u) << "outline right";
    EXPECT_EQ(Pixel(24, 21), 0u) << "outline above";
    EXPECT_EQ(Pixel(24, 32), 0u) << "outline below";
    EXPECT_NE(Pixel(19, 26), 0u) << "background beyond the outline";
}

TEST_F(TextRenderTest, FloatingLabelsStayClearOfTheScreenEdges)
{
    UseBlockFont();
    // Lifted 10 above a rect whose top is 20: the label's top would be 10,
    // within 15 pixels of the screen's top.
    draw_floating_label("AAA", 10, 0, rect{20, 40, 60, 80}, 2, 12);
    for (int x = 40; x < 80; ++x)
        ASSERT_FALSE(Lit(x, 14)) << x;
    // Lower down it is drawn, centred on the rect: "AAA" is 17 wide.
    draw_floating_label("AAA", 10, 0, rect{60, 40, 100, 80}, 2, 12);
    const int left = 60 - 17 / 2 + 2;
    EXPECT_TRUE(Lit(left + 1, 50 + 2 + 4));
    EXPECT_FALSE(Lit(left - 3, 50 + 2 + 4));
}

// A label whose place lies on a panel of text drawn before it in the frame
// (a notice, a hint box) stands just above the panel instead, whatever panel
// it then meets, until the frame forgets the panels.
TEST_F(TextRenderTest, FloatingLabelsStandAboveThePanelsOfTextTheyWouldLieOn)
{
    UseBlockFont();
    const rect area{70, 40, 80, 80};  // the label would take rows 64..80, columns 50..70
    struct Case {
        std::vector<rect> panels;
        int label_top;  // of the label as drawn
    };
    for (const Case& c : {Case{{}, 64}, Case{{rect{60, 0, 70, 160}}, 41},
                          Case{{rect{60, 0, 70, 160}, rect{40, 50, 50, 60}}, 21},
                          Case{{rect{60, 100, 70, 160}}, 64}}) {
        SCOPED_TRACE(c.panels.size());
        Clear(0.0f, 0.0f, 0.0f);
        for (const rect& p : c.panels)
            note_text_panel(p);
        draw_floating_label("AAA", 6, 0, area, 2, 12);
        forget_text_panels();
        int top = -1;
        for (int y = 0; y < window_height && top < 0; ++y)
            for (int x = 0; x < window_width && top < 0; ++x)
                top = Lit(x, y) ? y : -1;
        EXPECT_GE(top, c.label_top);
        EXPECT_LT(top, c.label_top + 8);
        for (const rect& p : c.panels)
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x)
                    ASSERT_FALSE(Lit(x, y)) << x << "," << y;
    }
}

TEST_F(TextRenderTest, AnObjectsDebugLabelNamesItsIndexAboveIt)
{
    UseBlockFont();
    zone_object& o = zone_objects[5];
    o.type = 1;
    o.pos.layer = 0;
    o.pos.screen_area = rect{80, 60, 120, 100};
    draw_object_debug_label(5);
    std::vector<uint32_t> drawn;
    for (int y = 0; y < window_height; ++y)
        for (int x = 0; x < window_width; ++x)
            drawn.push_back(Pixel(x, y));
    Clear(0.0f, 0.0f, 0.0f);
    draw_floating_label("Num = 5", 6, 0, o.pos.screen_area, 1, 12);
    int lit = 0;
    for (int y = 0, k = 0; y < window_height; ++y)
        for (int x = 0; x < window_width; ++x, ++k) {
            ASSERT_EQ(drawn[static_cast<size_t>(k)], Pixel(x, y)) << x << "," << y;
            lit += Lit(x, y) ? 1 : 0;
        }
    EXPECT_GT(lit, 0) << "the label is drawn";

    // A free slot, or an object on the other layer, has no label.
    Clear(0.0f, 0.0f, 0.0f);
    o.pos.layer = 1;
    draw_object_debug_label(5);
    draw_object_debug_label(6);
    draw_object_debug_label(600);
    for (int y = 0; y < window_height; ++y)
        for (int x = 0; x < window_width; ++x)
            ASSERT_FALSE(Lit(x, y)) << x << "," << y;
}

TEST_F(TextRenderTest, NothingIsDrawnWithoutMetricsOrPastTheLimit)
{
    UseBlockFont();
    const std::string limit(512, 'A');
    draw_text_in_rect(2, limit.c_str(), 12, 31, 31, 31, rect{0, 0, 100, 150});
    for (int x = 0; x < 40; ++x)
        ASSERT_FALSE(Lit(x, 6)) << x;
    std::memset(font_tables, 0, sizeof font_tables);
    draw_text_in_rect(2, "AAA", 12, 31, 31, 31, rect{0, 0, 100, 150});
    for (int x = 0; x < 40; ++x)
        ASSERT_FALSE(Lit(x, 6)) << x;
}

// The demo font: every lit pixel of a centred word lies inside the box its
// layout and string_width give.
TEST_F(TextRenderTest, DemoFontStaysInsideItsMeasuredBox)
{
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    load_font_picture();
    KSystemTools::SetStartDir(dir.c_str());
    ASSERT_NE(font_graphic, nullptr);
    const char* word = "Kelmor";
    const int width = string_width(word);
    ASSERT_GT(width, 20);
    const rect area{30, 0, 70, window_width};
    draw_text_in_rect(1, word, 12, 31, 31, 31, area);
    const int x0 = window_width / 2 - width / 2 + 2;
    const int y0 = (70 - 13 + 30) / 2 + 2;
    const int rows = font_tables[0].glyph_bottom - font_tables[0].glyph_top;
    int lit = 0;
    for (int y = 0; y < window_height; ++y) {
        for (int x = 0; x < window_width; ++x) {
            if (!Lit(x, y))
                continue;
            ++lit;
            EXPECT_TRUE(x >= x0 && x < x0 + width && y >= y0 && y < y0 + rows) << x << ", " << y;
        }
    }
    EXPECT_GT(lit, 30);
}

} // namespace
