// Laying text out in a rectangle: fonts by size, wrapping, "|" breaks,
// centring, line heights, the 512-character limit, "[N]", string widths and
// the font metrics file. The fonts here are made by the tests: every glyph
// 5 pixels wide, 1 pixel apart, so character i of a line starts at 6 i.
#include "ui/hints.h"
#include "view/text_drawing.h"

#include "gamelib/system_tools.h"
#include "world/characters.h"
#include "world/settings_record.h"

#include "tests/support/block_font.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        saved_tables_.assign(reinterpret_cast<const uint8_t*>(font_tables),
                             reinterpret_cast<const uint8_t*>(font_tables) + sizeof font_tables);
        block_font::use_tables();
    }
    void TearDown() override
    {
        std::memcpy(font_tables, saved_tables_.data(), sizeof font_tables);
        reset_world_for_test();
    }
    // The drawn lines as strings.
    std::vector<std::string> Lines(const text_layout& l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l.line_count; ++i)
            out.emplace_back(l.text + l.lines[i].from, l.text + l.lines[i].to);
        return out;
    }
    text_layout layout{};
    std::vector<uint8_t> saved_tables_;
};

using Strings = std::vector<std::string>;

TEST_F(TextLayout, SizesPickTheirFontAndLineHeight)
{
    struct row {
        int16_t asked;
        int16_t drawn;
        int band;
    };
    const row rows[] = {{10, 12, 0}, {12, 12, 0}, {13, 12, 0}, {14, 14, 2}, {15, 15, 1}, {16, 16, 3},
                        {18, 16, 3}, {17, 12, 0}, {20, 24, 4}, {22, 24, 4}, {24, 24, 4}, {-3, 12, 0}};
    for (const row& r : rows) {
        ASSERT_TRUE(layout_text(0, "a|b|cde", r.asked, rect{0, 0, 100, 200}, layout)) << r.asked;
        EXPECT_EQ(layout.size, r.drawn) << r.asked;
        EXPECT_EQ(current_font_band, r.band) << r.asked;
        EXPECT_EQ(layout.height, 3 * (r.drawn + 1)) << "three lines of size " << r.asked;
        EXPECT_EQ(layout.lines[1].y - layout.lines[0].y, r.drawn + 1) << r.asked;
    }
}

TEST_F(TextLayout, WrapsAtBlanksWithinTheRectangleWidth)
{
    // Room is width - 6 = 30: a character starting past 30 ends the line.
    ASSERT_TRUE(layout_text(0, "aaaa bbbb cccc", 12, rect{10, 20, 50, 56}, layout));
    EXPECT_EQ(Lines(layout), (Strings{"aaaa", "bbbb", "cccc"}));
    EXPECT_EQ(layout.lines[0].x, 22);
    EXPECT_EQ(layout.lines[0].y, 12);
    EXPECT_EQ(layout.lines[2].x, 22);
    EXPECT_EQ(layout.lines[2].y, 12 + 26);
    EXPECT_EQ(layout.height, 39);

    // A character starting exactly at the room's edge still fits.
    ASSERT_TRUE(layout_text(0, "aa bb cc dd", 12, rect{0, 0, 10, 42}, layout));
    EXPECT_EQ(Lines(layout), (Strings{"aa bb", "cc dd"}));
}

TEST_F(TextLayout, AWordWiderThanTheRectangleIsNotSplit)
{
    ASSERT_TRUE(layout_text(0, "abcdefghijkl mn xyz", 12, rect{0, 0, 50, 30}, layout));
    EXPECT_EQ(Lines(layout), (Strings{"abcdefghijkl", "mn", "xyz"}));
}

TEST_F(TextLayout, AFinalLineOfOneOrTwoCharactersIsNotDrawnButCounts)
{
    ASSERT_TRUE(layout_text(0, "aaaa bbbb cc", 12, rect{0, 0, 50, 36}, layout));
    EXPECT_EQ(Lines(layout), (Strings{"aaaa", "bbbb"}));
    EXPECT_EQ(layout.height, 39);
    ASSERT_TRUE(layout_text(0, "ab", 12, rect{0, 0, 50, 300}, layout));
    EXPECT_EQ(layout.line_count, 0) << "a two-character text in mode 0 draws nothing";
    ASSERT_TRUE(layout_text(2, "ab", 12, rect{0, 0, 50, 300}, layout));
    EXPECT_EQ(Lines(layout), (Strings{"ab"}));
}

TEST_F(TextLayout, SizeToFitRefusesASizeThatLosesTheLastWords)
{
    // The size-14 font twice as wide: 12 pixels a character. In 50 pixels
    // "aaaa bb" wraps at 14 and its last line, "bb", is too short to draw;
    // at 12 it stands whole on one line.
    for (font_glyph& g : font_tables[2].glyphs)
        g.right = static_cast<uint16_t>(g.left + 11);
    const rect area{0, 0, 100, 50};
    ASSERT_TRUE(layout_text(0, "aaaa bb", 14, area, layout));
    EXPECT_EQ(Lines(layout), (Strings{"aaaa"}));
    EXPECT_EQ(size_to_fit(0, "aaaa bb", area, {14, 12}), 12);
    ASSERT_TRUE(layout_text(0, "aaaa bb", 12, area, layout));
    EXPECT_EQ(Lines(layout), (Strings{"aaaa bb"}));
    // A last line of three characters is drawn: the larger size fits.
    EXPECT_EQ(size_to_fit(0, "aaaa bbb", area, {14, 12}), 14);
}

TEST_F(TextLayout, BarsBreakLinesInModesZeroAndTwo)
{
    for (int16_t mode : {0, 2}) {
        ASSERT_TRUE(layout_text(mode, "one|two||three", 12, rect{0, 0, 100, 400}, layout));
        EXPECT_EQ(Lines(layout), (Strings{"one", "two", "", "three"})) << "mode " << mode;
        EXPECT_EQ(layout.height, 4 * 13);
        EXPECT_EQ(layout.lines[3].y, 2 + 3 * 13);
    }
    // Without a bar mode 2 keeps one line however narrow the rectangle.
    ASSERT_TRUE(layout_text(2, "one two three four", 12, rect{0, 0, 10, 20}, layout));
    EXPECT_EQ(Lines(layout), (Strings{"one two three four"}));
    EXPECT_EQ(layout.height, 13);
}

TEST_F(TextLayout, ModeOneCentresOneLine)
{
    // "abc" is 3 x 5 + 2 = 17 wide.
    ASSERT_TRUE(layout_text(1, "abc", 12, rect{20, 0, 60, 100}, layout));
    ASSERT_EQ(layout.line_count, 1);
    EXPECT_EQ(layout.lines[0].x, 50 - 17 / 2 + 2);
    EXPECT_EQ(layout.lines[0].y, (60 - 13 + 20) / 2 + 2);
    ASSERT_TRUE(layout_text(1, "one two three four", 12, rect{0, 0, 20, 30}, layout));
    EXPECT_EQ(layout.line_count, 1) << "centred text never wraps";
}

TEST_F(TextLayout, TextsOf512CharactersOrMoreDrawNothing)
{
    const std::string shorter(511, 'x');
    const std::string limit(512, 'x');
    EXPECT_TRUE(layout_text(2, shorter.c_str(), 12, rect{0, 0, 20, 30}, layout));
    EXPECT_FALSE(layout_text(2, limit.c_str(), 12, rect{0, 0, 20, 30}, layout));
    EXPECT_FALSE(layout_text(2, "", 12, rect{0, 0, 20, 30}, layout));
    EXPECT_FALSE(layout_text(2, nullptr, 12, rect{0, 0, 20, 30}, layout));

    // Nothing drawn leaves text_line_height as it was.
    text_line_height = 77;
    draw_text_in_rect(0, limit.c_str(), 12, 31, 31, 31, rect{0, 0, 20, 30});
    EXPECT_EQ(text_line_height, 77);
    draw_text_in_rect(0, "abc|def", 14, 31, 31, 31, rect{0, 0, 20, 300});
    EXPECT_EQ(text_line_height, 30);
}

TEST_F(TextLayout, CharactersAreCleanedOnACopy)
{
    const char text[] = {'a', static_cast<char>(196), static_cast<char>(212), static_cast<char>(210),
                         static_cast<char>(200), 'b', 0};
    const std::string before = text;
    ASSERT_TRUE(layout_text(2, text, 12, rect{0, 0, 20, 300}, layout));
    EXPECT_STREQ(layout.text, "a-'\" b");
    EXPECT_EQ(before, text) << "the caller's text is not changed";
}

TEST_F(TextLayout, NamePlaceholderTakesTheMainCharactersName)
{
    char_record& pc = test_chars::place_live_char(0);
    pc.char_id = 2;
    kelmor::copy_string(pc.name, "Aria");

    ASSERT_TRUE(layout_text(2, "[N], the [N]", 12, rect{0, 0, 20, 300}, layout));
    EXPECT_STREQ(layout.text, "Aria, the Aria");

    struct row {
        const char* given;
        const char* result;
    };
    const row rows[] = {
        {"Hi [N]", "Hi Aria"},   // at the very end
        {"[N]", "Aria"},         // exactly three characters
        {"[N", "[N"},            // too short to hold one
        {"[n] [N ]", "[n] [N ]"} // only a capital N in brackets counts
    };
    for (const row& r : rows) {
        char buffer[512];
        kelmor::copy_string(buffer, r.given);
        substitute_pc_name(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, r.result) << r.given;
    }
}

TEST_F(TextLayout, NamePlaceholderIsRemovedWithoutAMainCharacterAndKeptWhenTooLong)
{
    char buffer[1024];
    kelmor::copy_string(buffer, "Go, [N]!");
    substitute_pc_name(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Go, !");

    // The last party slot with an id 0..3 is the main character.
    test_chars::place_live_char(1).char_id = 0;
    kelmor::copy_string(chars[1].name, "First");
    test_chars::place_live_char(3).char_id = 3;
    kelmor::copy_string(chars[3].name, "Later");
    kelmor::copy_string(buffer, "[N]!");
    substitute_pc_name(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Later!");

    // A result of 512 characters or more leaves the text as it was.
    std::string long_text(507, 'x');  // with "Later": 512
    long_text += "[N]";
    kelmor::copy_string(buffer, long_text.c_str());
    substitute_pc_name(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), long_text);
}

TEST_F(TextLayout, StringWidthUsesFont12AndKerning)
{
    font_tables[0].glyphs[0].right = 8;  // 'A' is 8 wide in font 12 only
    select_font_for_size(24);
    EXPECT_EQ(string_width("AAb"), 8 + 1 + 8 + 1 + 5);
    EXPECT_EQ(current_font_band, 0);
    EXPECT_EQ(string_width(""), 0);
    EXPECT_EQ(string_width(nullptr), 0);

    // 'b' may be pulled back toward an 'A' that allows 3 pixels.
    font_tables[0].glyphs[0].kern_after = 3;
    font_tables[0].glyphs[27].kern_before = 1;
    EXPECT_EQ(string_width("Ab"), 8 - 3 + 5);
    EXPECT_EQ(string_width("bA"), 5 + 1 + 8) << "only the following glyph's flag counts";

    // A text past the limit is measured over its first 512 characters.
    const std::string long_text(600, 'c');
    EXPECT_EQ(string_width(long_text.c_str()), 512 * 6 - 1);
}

TEST_F(TextLayout, SameStringComparesBytesAndTakesNullAsEmpty)
{
    EXPECT_TRUE(same_string(nullptr, ""));
    EXPECT_TRUE(same_string("", nullptr));
    EXPECT_TRUE(same_string(nullptr, nullptr));
    EXPECT_TRUE(same_string("Ab", "Ab"));
    EXPECT_FALSE(same_string("a", "A"));
    EXPECT_FALSE(same_string("ab", "abc"));
    EXPECT_FALSE(same_string(nullptr, "x"));
}

TEST_F(TextLayout, BodyFontFollowsTheLargeTextSetting)
{
    const uint16_t saved = settings.larger_text;
    settings.larger_text = 0;
    EXPECT_EQ(body_font_size(), 10);
    settings.larger_text = 1;
    EXPECT_EQ(body_font_size(), 15);
    settings.larger_text = saved;
}

TEST_F(TextLayout, MetricsFileMustBeWhole)
{
    std::vector<uint8_t> bytes(font_metrics_file_size, 0);
    bytes[12 * 1 + 0] = 0;
    // Font 15's table starts at 784; its glyph 0 right column at 784 + 14.
    bytes[784 + 14] = 9;
    EXPECT_FALSE(read_font_metrics(bytes.data(), bytes.size() - 1));
    EXPECT_EQ(font_tables[1].glyphs[0].right, 5) << "a short file changes nothing";
    bytes.push_back(0);
    EXPECT_FALSE(read_font_metrics(bytes.data(), bytes.size()));
    bytes.pop_back();
    EXPECT_TRUE(read_font_metrics(bytes.data(), bytes.size()));
    EXPECT_EQ(font_tables[1].glyphs[0].right, 9);
}

// The demo's metrics file, as the build drew it with the font picture.
TEST_F(TextLayout, DemoMetricsLoadBesideTheProgram)
{
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    const bool loaded = load_font_metrics();
    KSystemTools::SetStartDir("");
    ASSERT_TRUE(loaded);
    for (int f = 0; f < font_count; ++f) {
        EXPECT_EQ(font_tables[f].glyph_top, font_bands[f].glyph_top);
        EXPECT_EQ(font_tables[f].glyph_bottom, font_bands[f].glyph_bottom);
    }
    const font_glyph& a = font_tables[0].glyphs[char_to_glyph['A']];
    EXPECT_EQ(string_width("A"), a.right - a.left);
    EXPECT_GT(string_width("Kelmor"), string_width("Kel"));
    KSystemTools::SetStartDir("/nonexistent-folder");
    EXPECT_FALSE(load_font_metrics());
    KSystemTools::SetStartDir("");
}

TEST(FontGlyphTable, CharactersMapToTheirGlyphs)
{
    EXPECT_EQ(char_to_glyph['A'], 0);
    EXPECT_EQ(char_to_glyph['z'], 51);
    EXPECT_EQ(char_to_glyph['0'], 52);
    EXPECT_EQ(char_to_glyph['!'], 62);
    EXPECT_EQ(char_to_glyph[','], 88);
    EXPECT_EQ(char_to_glyph['"'], 87);
    EXPECT_EQ(char_to_glyph[210], 87);
    EXPECT_EQ(char_to_glyph[211], 87);
    EXPECT_EQ(char_to_glyph['<'], 89);
    EXPECT_EQ(char_to_glyph['='], 95);
    EXPECT_EQ(char_to_glyph[' '], blank_glyph);
    EXPECT_EQ(char_to_glyph[200], blank_glyph);
    for (int code = 0; code < 256; ++code)
        EXPECT_NE(char_to_glyph[static_cast<size_t>(code)], 90) << "glyph 90 is reached by no code";
    EXPECT_EQ(glyph_character(0), 'A');
    EXPECT_EQ(glyph_character(93), '?');
    EXPECT_EQ(glyph_character(blank_glyph), 0);
}

} // namespace
