// The mouseover box's lines (the 32-line limit and its notice, empty and
// formatted lines, indents and colours), its measured size, and where it is
// placed beside its anchor. Measured with the block font (lines of body size
// 10 are 13 high).
#include "ui/mouseover.h"
#include "ui/mouseover_items.h"

#include "shell/startup.h"
#include "view/text_drawing.h"
#include "world/definitions.h"
#include "world/item_instance.h"
#include "world/message_log.h"
#include "world/settings_record.h"
#include "world/world_state.h"

#include "tests/support/block_font.h"
#include "tests/support/world_reset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every test starts with an empty box, the block font, no larger text, and a screen inner rect of
// top 5, left 5, bottom 763, right 1019. TearDown puts the font tables and the rect back and
// empties the box again, so no other test sees them.
class MouseoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        // The real font tables are copied out before the block font replaces them, because
        // TearDown copies them back.
        std::memcpy(saved_tables_, font_tables, sizeof font_tables);
        block_font::use_tables();
        saved_inner_ = screen_inner_rect;
        screen_inner_rect = rect{5, 5, 763, 1019};
        settings.larger_text = 0;
        begin_mouseover_text();
    }
    void TearDown() override
    {
        std::memcpy(font_tables, saved_tables_, sizeof font_tables);
        screen_inner_rect = saved_inner_;
        begin_mouseover_text();
        reset_message_log();
        reset_world_for_test();
    }
    // Counts the slots whose type is not empty. The tests use it as well as mouseover_last_line to
    // check that a refused line took no slot.
    int Lines()
    {
        int n = 0;
        for (int16_t t : mouseover_line_types)
            n += t != mouseover_empty;
        return n;
    }
    // Lays the lines out from the origin and gives the box's total height and width through h and
    // w.
    void Measure(int& h, int& w) { layout_mouseover_lines(0, 0, 0.0f, h, w); }

    font_metric_table saved_tables_[font_count];
    rect saved_inner_{};
};

TEST_F(MouseoverTest, ThirtyTwoLinesAtMostAndANoticeForMore)
{
    // Thirty text lines, one separator and one gap fill all 32 slots, which shows that separators
    // and gaps each use a slot too.
    for (int i = 0; i < 30; ++i)
        add_mouseover_line(("line " + std::to_string(i)).c_str());
    add_mouseover_separator();
    add_mouseover_gap(4);
    EXPECT_EQ(Lines(), 32);
    EXPECT_STREQ(notice_text, "");

    add_mouseover_line("one too many");
    EXPECT_STREQ(notice_text, "Too many lines in mouseover text.");
    EXPECT_EQ(mouseover_last_line, 31);
    for (auto add : {+[] { add_mouseover_separator(); }, +[] { add_mouseover_gap(3); },
                     +[] { add_mouseover_line_formatted("a", 1, "b", 2, "c"); }}) {
        // The notice is cleared before each add, so each of the three kinds of line has to raise
        // the notice again on its own.
        notice_text[0] = 0;
        add();
        EXPECT_STREQ(notice_text, "Too many lines in mouseover text.");
        EXPECT_EQ(Lines(), 32);
    }
    // The refused lines changed none of the kept ones. A gap keeps its height (4 here) in the
    // indent array.
    EXPECT_STREQ(mouseover_lines[29], "line 29");
    EXPECT_EQ(mouseover_line_types[30], mouseover_separator);
    EXPECT_EQ(mouseover_line_indents[31], 4) << "a gap's height";
}

TEST_F(MouseoverTest, EmptyTextsAddNothingButAnEmptyFormattedLineCounts)
{
    add_mouseover_line("");
    // Neither an empty string nor a null pointer adds a line. A formatted line is added even when
    // all its parts are empty.
    add_mouseover_line(nullptr);
    EXPECT_EQ(mouseover_last_line, -1);
    add_mouseover_line_formatted("", -1, "", -1, "");
    EXPECT_EQ(mouseover_last_line, 0);
    EXPECT_EQ(mouseover_line_types[0], mouseover_text);
    EXPECT_STREQ(mouseover_lines[0], "");
}

TEST_F(MouseoverTest, FormattedLinesLeaveOutNumbersOfMinusOne)
{
    struct row {
        int n1, n2;
        const char* text;
    };
    // A number of -1 is left out, and 0 and negative numbers are printed. No space is put between
    // the parts, which is why the expected text reads "to7".
    for (const row& r : {row{3, 7, "Damage: 3 to7."}, row{-1, 7, "Damage:  to7."}, row{3, -1, "Damage: 3 to."},
                         row{-1, -1, "Damage:  to."}, row{0, -5, "Damage: 0 to-5."}}) {
        begin_mouseover_text();
        add_mouseover_line_formatted("Damage: ", r.n1, " to", r.n2, ".");
        EXPECT_STREQ(mouseover_lines[0], r.text) << r.n1 << " " << r.n2;
    }
}

TEST_F(MouseoverTest, IndentAndColourGoToTheLastLine)
{
    // With no line yet, these calls change nothing, and mouseover_indent stays 0 for the first
    // line.
    set_mouseover_indent(9);
    set_mouseover_colour(3);
    add_mouseover_line("first");
    EXPECT_EQ(mouseover_line_indents[0], 0) << "nothing changed before any line";
    EXPECT_EQ(mouseover_line_styles[0], 0);

    mouseover_indent = 10;
    add_mouseover_line("second");
    add_mouseover_separator();
    EXPECT_EQ(mouseover_line_indents[1], 10);
    EXPECT_EQ(mouseover_line_indents[2], 10) << "separators take the indent too";
    set_mouseover_indent(5);
    set_mouseover_colour(2);
    EXPECT_EQ(mouseover_line_indents[2], 15);
    EXPECT_EQ(mouseover_line_styles[2], 2);
    EXPECT_EQ(mouseover_line_styles[1], 0);
}

TEST_F(MouseoverTest, BeginningEmptiesTheBoxAndMovesTheAnchorByTheOffset)
{
    add_mouseover_line("old");
    mouseover_indent = 4;
    mouseover_small_font[0] = 1;
    const rect anchor{10, 20, 30, 60};
    const screen_point window{100, 200};
    // The anchor is moved by the window point: 100 is added to left and right, and 200 to top and
    // bottom. For example, left 20 becomes 120 and top 10 becomes 210.
    begin_mouseover_text(&anchor, &window, 3, 180);
    EXPECT_EQ(mouseover_last_line, -1);
    EXPECT_EQ(mouseover_indent, 0);
    EXPECT_EQ(mouseover_small_font[0], 0);
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(mouseover_anchor.top, 210);
    EXPECT_EQ(mouseover_anchor.left, 120);
    EXPECT_EQ(mouseover_anchor.bottom, 230);
    EXPECT_EQ(mouseover_anchor.right, 160);
    EXPECT_EQ(mouseover_side, 3);
    EXPECT_EQ(mouseover_width, 180);
    begin_mouseover_text(nullptr, nullptr, 0, 100);
    EXPECT_EQ(mouseover_anchor.bottom, 0) << "no anchor: all zero";
}

TEST_F(MouseoverTest, MeasuredHeightSumsTheAdvancesPlusThree)
{
    // Each text line takes its font height plus 3. The separator takes 14, and the gap takes its
    // own height. The whole box adds 3 more, so 16 + 14 + 5 + 18 + 3 = 56. The width is the text
    // column plus 10.
    add_mouseover_line("title");        // 13 + 3
    add_mouseover_separator();          // 14
    add_mouseover_gap(5);               // 5
    add_mouseover_line("small print");  // size 14: 15 + 3
    mouseover_small_font[mouseover_last_line] = 1;
    int h = 0, w = 0;
    Measure(h, w);
    EXPECT_EQ(h, 16 + 14 + 5 + 18 + 3);
    EXPECT_EQ(w, default_mouseover_width + 10);

    // Only body-size lines grow, from 16 to 19. The small-print line stays at 18.
    settings.larger_text = 1;  // body size 15: lines 16 high
    Measure(h, w);
    EXPECT_EQ(h, 19 + 14 + 5 + 18 + 3);
}

TEST_F(MouseoverTest, LongLinesWrapInTheTextColumn)
{
    // A column of 30 makes a box 40 wide. "aaaa bbbb" does not fit in the room and wraps into two
    // lines (2 × 13 = 26, plus 3). Then "x" adds 13 + 3, and the box adds 3, for 48 in all.
    begin_mouseover_text(nullptr, nullptr, -1, 30);  // room 40 - 6
    add_mouseover_line("aaaa bbbb");
    add_mouseover_line("x");
    int h = 0, w = 0;
    Measure(h, w);
    EXPECT_EQ(h, 26 + 3 + 13 + 3 + 3);
    EXPECT_EQ(w, 40);
}

TEST_F(MouseoverTest, TheBoxGoesToTheOtherSideWhenItsSideHasNoRoom)
{
    add_mouseover_line("one");
    add_mouseover_line("two");
    const int h = 60, w = 200;
    struct row {
        rect anchor;
        int side;
        int top, left;  // expected
    };
    // The box stands 9 away from the anchor. Side 0 puts it above, 1 left, 2 below and 3 right,
    // and any other side centres it on the anchor's middle (320, 420). A side that would cross the
    // limit of 21 from the screen edge flips to the opposite side. For example, above the top of
    // 40 gives 40 − 9 − 60 = −29, so the box goes below at 89 instead.
    const row rows[] = {
        {{300, 400, 340, 440}, 0, 300 - 9 - h, 420 - w / 2},    // above
        {{40, 400, 80, 440}, 0, 80 + 9, 420 - w / 2},           // no room above: below
        {{300, 400, 340, 440}, 1, 320 - h / 2, 400 - 9 - w},   // left
        {{300, 100, 340, 140}, 1, 320 - h / 2, 140 + 9},       // no room on the left: right
        {{300, 400, 340, 440}, 2, 340 + 9, 420 - w / 2},        // below
        {{680, 400, 720, 440}, 2, 680 - 9 - h, 420 - w / 2},    // no room below: above
        {{300, 400, 340, 440}, 3, 320 - h / 2, 440 + 9},        // right
        {{300, 850, 340, 890}, 3, 320 - h / 2, 850 - 9 - w},    // no room on the right: left
        {{300, 400, 340, 440}, 7, 320 - h / 2, 420 - w / 2},    // centred
    };
    for (const row& r : rows) {
        mouseover_anchor = r.anchor;
        mouseover_side = static_cast<int16_t>(r.side);
        const rect box = mouseover_box_rect(h, w);
        EXPECT_EQ(box.top, r.top) << "side " << r.side << " anchor top " << r.anchor.top;
        EXPECT_EQ(box.left, r.left) << "side " << r.side << " anchor left " << r.anchor.left;
        EXPECT_EQ(box.bottom - box.top, h);
    }
}

TEST_F(MouseoverTest, TheBoxStaysInsideTheScreenLessItsPanel)
{
    add_mouseover_line("one");
    add_mouseover_line("two");
    // A zero anchor with side −1 puts the box at the origin, and it is then pushed in to the inner
    // rect plus 16 on both axes.
    mouseover_anchor = rect{0, 0, 0, 0};
    mouseover_side = -1;
    rect box = mouseover_box_rect(60, 200);
    EXPECT_EQ(box.top, 5 + 16);
    EXPECT_EQ(box.left, 5 + 16);

    // Taller than the screen: from the top, running past the bottom.
    mouseover_anchor = rect{500, 500, 520, 520};
    // A box taller than the room starts at the top limit of 21 and runs to 921, below the screen's
    // bottom of 763. It is not shrunk.
    box = mouseover_box_rect(900, 200);
    EXPECT_EQ(box.top, 21);
    EXPECT_EQ(box.bottom, 921);

    // A bare label (one line) may go right to the edge.
    begin_mouseover_text();
    add_mouseover_line("label");
    // With a single line the 16 margin is not used, so the box can reach the inner rect's edge at
    // 5.
    box = mouseover_box_rect(16, 50);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.left, 5);
}

// An item whose box holds only its name (no worth, hardly any weight, no
// ability: a key) is a bare label; it is as wide as its name and stands
// right beside the item's slot on its side, where a text column's width
// would have put the name far off over the next window. An item with more
// lines keeps its column.
TEST_F(MouseoverTest, AnItemWithOnlyItsNameStandsBesideItsSlot)
{
    constexpr int16_t key = 21, draught = 160;
    kelmor::copy_string(item_types[key].it_name, "Storeroom Key");
    kelmor::copy_string(item_types[draught].it_name, "Healing Draught");
    // A worth and a weight give the draught more lines than its name. The key keeps only its name
    // line.
    item_types[draught].it_value = 20;
    item_types[draught].it_weight = 20;
    item_instance item{};
    init_item_instance(item);
    const rect slot{100, 600, 136, 636};
    int h = 0, w = 0;

    item.type = key;
    item_mouseover(item, 0, slot, 1, false);
    // ASSERT rather than EXPECT, because the measurements below only mean something once the line
    // count is known.
    ASSERT_EQ(Lines(), 1);
    Measure(h, w);
    rect box = mouseover_box_rect(h, w);
    // Side 1 puts the box to the left of the slot, 9 short of the slot's left edge of 600. The
    // width is held near the name's width rather than a full text column.
    EXPECT_EQ(box.right, 600 - 9) << "beside the slot";
    EXPECT_LE(box.right - box.left, string_width("Storeroom Key") + 12);

    item.type = draught;
    item_mouseover(item, 0, slot, 1, false);
    ASSERT_GT(Lines(), 1);
    Measure(h, w);
    box = mouseover_box_rect(h, w);
    EXPECT_EQ(box.right, 600 - 9);
    // With more than one line, the box keeps the item text column plus the same 10 as the default
    // box.
    EXPECT_EQ(box.right - box.left, item_mouseover_width + 10) << "the text column";
}

} // namespace
