// The conversation, journal, shop, medals and settings windows drawn on
// SDL's software renderer: each screen's own pictures and panels land where
// the screen puts them (pixel checks), and what drawing records for the
// clicks (the response rectangles) takes the clicks.
#include "tests/view/view_fixture.h"

#include <cstring>

#include "script/dialogue.h"
#include "tests/support/live_char.h"
#include "ui/conversation.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/medals_window.h"
#include "ui/settings_window.h"
#include "ui/shop.h"
#include "ui/window_manager.h"
#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/geometry.h"
#include "world/journal_notes.h"
#include "world/settings_record.h"
#include "world/world_state.h"

namespace {

using test_pictures::Rgba;

// Colours below are multiples of 0x11 (pictures may be held at four bits a
// channel) and never white (the transparent colour of most pictures).

// A window big enough for the full screens, which are centred in it.
class ScreensRender : public ViewWindowTest {
protected:
    static constexpr int width = 800;
    static constexpr int height = 600;

    void SetUp() override
    {
        ViewWindowTest::SetUp();
        ReopenWindow(width, height);
        screen_rect = rect{0, 0, height, width};
        Clear(0.0f, 0.0f, 0.0f);
        windows_reset();
        init_inventory_layout();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }
    void TearDown() override
    {
        clear_talk_work_area();
        windows_reset();
        journal_clear();
        ViewWindowTest::TearDown();
    }
    // A picture of two colours: `inside` over the rectangle, `outside`
    // elsewhere.
    void WriteTwoColourPicture(int n, int w, int h, rect area, Rgba inside, Rgba outside)
    {
        std::vector<Rgba> pixels(static_cast<size_t>(w * h), outside);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels[static_cast<size_t>(y * w + x)] = inside;
        char name[128];
        ASSERT_TRUE(graphic_file_name(n, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, w, h, pixels)));
    }

    // The full screens' place: 697 x 586 centred.
    static constexpr rect screen{7, 51, 593, 748};
    uint32_t At(int x, int y) { return Pixel(screen.left + x, screen.top + y); }
};

} // namespace

TEST_F(ScreensRender, ConversationBackgroundPortraitAndResponses)
{
    WritePicture(talk_background_picture, ".png", 697, 586, {0x22, 0x44, 0x88, 255});
    WritePicture(402, ".png", 80, 100, {0xDD, 0x22, 0x22, 255});
    ui_mode = ui_mode_talking;
    saved_ui_mode = ui_mode_none;
    talk_speaker = 9;
    talk_portrait_picture = static_cast<int16_t>(talk_portrait_for(13));
    kelmor::copy_string(talk_speaker_name, "Mira");
    kelmor::copy_string(talk_speech_texts[0], "Need something mended?");
    kelmor::copy_string(talk_response_texts[0], "Tell us about the bandits.");
    kelmor::copy_string(talk_response_texts[1], "Goodbye.");
    for (auto& n : talk_response_nodes)
        n = -1;
    talk_response_nodes[1] = talk_response_end;
    talk_fade_start = now_ms - 2 * talk_fade_ms;

    draw_talk_window(screen);
    EXPECT_EQ(At(5, 300), 0x224488u) << "left half of the background";
    EXPECT_EQ(At(690, 300), 0x224488u) << "right half of the background";
    // The small portrait stands centred under the name, at its own size.
    EXPECT_EQ(At(65 + 40, 68 + 50), 0xDD2222u);
    EXPECT_EQ(At(63, 68 + 50), 0x224488u);
    EXPECT_EQ(At(65 + 40, 68 + 101), 0x224488u);

    // The responses' rectangles follow the speech, one under the other, and
    // take the clicks.
    const rect first = talk_response_rects[0], second = talk_response_rects[1];
    ASSERT_GT(first.bottom, first.top);
    EXPECT_GT(second.top, first.bottom);
    EXPECT_EQ(talk_response_rects[2].bottom, 0);
    handle_talk_click(-1, second.left + 3, second.top + 2);
    EXPECT_EQ(ui_mode, ui_mode_none) << "the second response ends the conversation";
}

TEST_F(ScreensRender, ConversationDrawsAWidePortraitLarge)
{
    WritePicture(400, ".png", 120, 90, {0x11, 0xCC, 0x11, 255});
    ui_mode = ui_mode_talking;
    talk_portrait_picture = static_cast<int16_t>(talk_portrait_for(44));
    talk_fade_start = now_ms - 2 * talk_fade_ms;
    draw_talk_window(screen);
    // Stretched over (68, 20) .. (268, 190).
    EXPECT_EQ(At(22, 70), 0x11CC11u);
    EXPECT_EQ(At(185, 260), 0x11CC11u);
}

TEST_F(ScreensRender, ConversationWithoutAPortraitShowsTheSpeakersFigure)
{
    constexpr int figure_template = 6, figure_icon = 20;
    graphic_template_type& t = graphic_template_types[figure_template];
    t.tmp_icon_width = figure_icon;
    t.tmp_icon_height = figure_icon;
    for (auto& n : t.tmp_num_icons)
        n = 1;
    creature_types[1].cr_graphic_template = figure_template;
    WritePicture(sheet_picture_number(figure_template, 0), ".png", figure_icon + 2, 8 * (figure_icon + 1) + 1,
                 {0xAA, 0x33, 0x66, 255});
    test_chars::place_live_char(9, 1, 1000, 1000);
    ui_mode = ui_mode_talking;
    talk_speaker = 9;
    talk_portrait_picture = static_cast<int16_t>(talk_portrait_for(999));
    ASSERT_EQ(talk_portrait_picture, -1);
    talk_fade_start = now_ms - 2 * talk_fade_ms;

    draw_talk_window(screen);
    // The figure stands centred in two panels over (68, 20) .. (192, 190).
    EXPECT_EQ(At(105, 130), 0xAA3366u) << "the speaker's idle frame";
    EXPECT_NE(At(105, 130 - 30), 0xAA3366u) << "no taller than the frame";
    EXPECT_NE(At(105 - 12, 130), 0xAA3366u) << "centred, at its own width";

    // A speaker slot with no creature shows no figure.
    char_at(9)->type = -1;
    Clear(0.0f, 0.0f, 0.0f);
    draw_talk_window(screen);
    EXPECT_NE(At(105, 130), 0xAA3366u);
}

TEST_F(ScreensRender, JournalBackgroundTabsAndSelection)
{
    WritePicture(journal_picture, ".png", 697, 586, {0x33, 0x33, 0x33, 255});
    const char* a[journal_note_texts] = {"First", "One."};
    const char* b[journal_note_texts] = {"Second", "Two."};
    journal_add_note(a);
    journal_add_note(b);
    open_journal_window(journal_page_notes, 0);
    ASSERT_EQ(ui_mode, ui_mode_journal);
    draw_journal_window(screen);
    const rect& row0 = journal_row_rects[0];
    const rect& row1 = journal_row_rects[1];
    EXPECT_EQ(At(row1.right - 4, row1.top + 10), 0x333333u) << "an unselected line";
    EXPECT_NE(At(row0.right - 4, row0.top + 10), 0x333333u) << "the selected line is lit";
    // The current tab is raised: its top part is lit, another tab's is not.
    EXPECT_NE(At(100, 38), 0x333333u);
    EXPECT_EQ(At(250, 38), 0x333333u);
    handle_journal_click(100, 0, 0);
}

TEST_F(ScreensRender, ShopLinesShowTheStock)
{
    kelmor::copy_string(item_types[80].it_name, "Sword");
    item_types[80].it_value = 40;
    world.shop_stock[5][0] = 80;
    world.shop_stock[5][1] = 80 + 28000;
    test_chars::place_live_char(0);
    begin_shop_mode(5, 0, "Hobb's Goods", "");
    ASSERT_EQ(ui_mode, ui_mode_shop);
    draw_shop_window(screen);
    const rect& line1 = shop_row_rects[1].frame;
    const rect& line2 = shop_row_rects[2].frame;
    EXPECT_NE(At(line1.right - 5, line1.bottom - 3), 0u) << "a line with an item";
    EXPECT_EQ(At(line2.right - 5, line2.bottom - 3), 0u) << "no third entry";
    const rect& icon = shop_row_rects[0].icon;
    EXPECT_NE(At(icon.left, icon.top + 10), 0u) << "the item's place is framed";
    handle_shop_click(101, 0, 0);
}

TEST_F(ScreensRender, MedalsNotEarnedAreFaded)
{
    WritePicture(medals_picture, ".png", 110, 454, {0xEE, 0xEE, 0xEE, 255});
    for (auto& m : settings.medals)
        m = 0;
    settings.medals[medal_cell_order[0]] = 1;
    open_medals_window();
    ASSERT_EQ(ui_mode, ui_mode_medals);
    draw_medals_window(screen);
    const rect& earned = medal_cell_rects[0];
    const rect& faded = medal_cell_rects[1];
    EXPECT_EQ(At(earned.left + 50, earned.top + 60), 0xEEEEEEu);
    const uint32_t dim = At(faded.left + 50, faded.top + 60);
    EXPECT_GT(dim & 0xFF, 0x40u);
    EXPECT_LT(dim & 0xFF, 0x5Au) << "drawn at 0.3";
    handle_medals_click(-1, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(ScreensRender, SettingsOkAndCancelButtons)
{
    // Picture 132: the OK piece green, the rest (the Cancel piece) blue.
    WriteTwoColourPicture(132, 100, 150, rect{95, 48, 141, 94}, {0, 0xCC, 0, 255}, {0, 0, 0xCC, 255});
    ASSERT_TRUE(load_graphic_file(ui_graphic_132, 132));
    open_settings_window(settings_page_options);
    draw_settings_window(screen);
    EXPECT_EQ(At(big_ok_rect.left + 20, big_ok_rect.top + 20), 0x00CC00u);
    EXPECT_EQ(At(big_cancel_rect.left + 20, big_cancel_rect.top + 20), 0x0000CCu);
    close_settings_window(true);
}
