// The layers drawn over the windows, for real: a hint box's panel, text and
// pointer line; the mouseover box as a bare outlined label or a panel; the
// compass labels.
#include "tests/view/view_fixture.h"

#include "ui/hints.h"
#include "ui/mouseover.h"
#include "world/geometry.h"
#include "world/settings_record.h"

#include "tests/support/block_font_picture.h"

#include <cstring>

namespace {

class OverlaysRenderTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        std::memcpy(saved_tables_, font_tables, sizeof font_tables);
        block_font::use_tables();
        ASSERT_TRUE(block_font::write_picture(dir));
        load_font_picture();
        ASSERT_NE(font_graphic, nullptr);
        saved_screen_ = screen_rect;
        saved_inner_ = screen_inner_rect;
        screen_rect = rect{0, 0, window_height, window_width};
        screen_inner_rect = rect{5, 5, window_height - 5, window_width - 5};
        settings.larger_text = 0;
        reset_hints();
        begin_mouseover_text();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        Clear(0.4f, 0.4f, 0.4f);
    }
    void TearDown() override
    {
        std::memcpy(font_tables, saved_tables_, sizeof font_tables);
        screen_rect = saved_screen_;
        screen_inner_rect = saved_inner_;
        reset_hints();
        begin_mouseover_text();
        ui_mode = ui_mode_none;
        ViewWindowTest::TearDown();
    }
    int Red(int x, int y) { return static_cast<int>(Pixel(x, y) >> 16); }

    font_metric_table saved_tables_[font_count];
    rect saved_screen_{}, saved_inner_{};
};

TEST_F(OverlaysRenderTest, HintBoxDrawsPanelTextAndAPointerCutAtThePanel)
{
    const int background = Red(150, 115);
    // The box (20, 10, 60, 110); its anchor below it at (90..100, 50..70).
    place_hint_box("AAA", 0, 0, screen_point{0, 0}, rect{90, 50, 100, 70}, rect{20, 10, 60, 110});
    draw_hint_boxes();
    // Panel: 4 larger, down to the text's height (13) + 8: rows 16..40.
    EXPECT_LT(Red(100, 30), background / 2) << "the panel darkens";
    EXPECT_EQ(Red(100, 45), background) << "below the panel, the box's own rectangle is not filled";
    EXPECT_EQ(Pixel(13, 24), 0xFFFFFFu) << "the text, white";
    // The pointer runs straight up from (61, 95) to the box's bottom (60),
    // which lies below the panel of this short text.
    EXPECT_EQ(Pixel(61, 80), 0xFFFFFFu);
    EXPECT_EQ(Pixel(61, 62), 0xFFFFFFu);
    EXPECT_EQ(Pixel(61, 50), 0x666666u);
    EXPECT_EQ(Pixel(60, 80), 0x666666u) << "one pixel wide";

    // A box whose panel the pointer reaches: cut where it enters it.
    Clear(0.4f, 0.4f, 0.4f);
    place_hint_box("AAA", 0, 2, screen_point{0, 0}, rect{0, 50, 4, 70}, rect{30, 10, 60, 110});
    draw_hint_boxes();
    // From (61, 2) down to the box's top (30); the panel starts at 26.
    EXPECT_EQ(Pixel(61, 10), 0xFFFFFFu);
    EXPECT_EQ(Pixel(61, 25), 0xFFFFFFu);
    EXPECT_LT(Red(61, 28), background / 2) << "cut where it enters the panel";


    Clear(0.4f, 0.4f, 0.4f);
    ui_mode = ui_mode_talking;  // talking
    draw_hint_boxes();
    EXPECT_EQ(Red(100, 30), background);
}

TEST_F(OverlaysRenderTest, OneMouseoverLineIsABareLabelAndTwoMakeAPanel)
{
    const int background = Red(150, 115);
    const rect anchor{60, 60, 80, 100};
    begin_mouseover_text(&anchor, nullptr, 0, 60);
    add_mouseover_line("AAA");
    draw_mouseover_text();
    // h = 16, w = 70: centred on x 80 (left 45), above: top 60 - 9 - 16 = 35.
    EXPECT_EQ(Pixel(45 + 2 + 1, 35 + 2 + 4), 0xFFDEDEu) << "style 0 text";
    EXPECT_EQ(Pixel(45 + 1, 35 + 2 + 4), 0u) << "its outline";
    EXPECT_EQ(Red(45 + 40, 35 + 8), background) << "no panel behind a label";

    Clear(0.4f, 0.4f, 0.4f);
    begin_mouseover_text(&anchor, nullptr, 0, 60);
    add_mouseover_line("AAA");
    add_mouseover_separator();
    draw_mouseover_text();
    // h = 16 + 14 + 3 = 33: top 60 - 9 - 33 = 18; panel 8 larger.
    EXPECT_LT(Red(45 + 60, 18 + 2), background / 2) << "the panel";
    EXPECT_EQ(Pixel(45 + 2 + 1, 18 + 2 + 4), 0xFFFFFFu) << "white text line";
}

TEST_F(OverlaysRenderTest, CompassLabelsSitInTheGameAreaCorners)
{
    draw_compass();
    // West at the inset area's top-left: pen (12, 12).
    EXPECT_EQ(Pixel(13, 14), 0xFFFFFFu);
    // North's left edge 70 pixels in from the right of the inset area.
    EXPECT_EQ(Pixel(150 - 70 + 2 + 1, 14), 0xFFFFFFu);
    // South 30 above the inset bottom.
    EXPECT_EQ(Pixel(13, 110 - 30 + 2 + 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(150 - 70 + 2 + 1, 110 - 30 + 2 + 2), 0xFFFFFFu) << "East";

    Clear(0.4f, 0.4f, 0.4f);
    ui_mode = ui_mode_confirm;
    draw_compass();
    EXPECT_NE(Pixel(13, 14), 0xFFFFFFu) << "not under a modal screen";
}

} // namespace
