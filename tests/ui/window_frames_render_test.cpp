// Window backdrops and the small and middle-sized boxes drawn on SDL's
// software renderer, checked pixel by pixel.
#include "tests/view/view_fixture.h"

#include "ui/layout_rects.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"

namespace {

using test_pictures::Rgba;

// Colours as 0xRRGGBB, the form Pixel returns; each is one of the Rgba values written below (204
// is 0xCC), and black is the cleared screen, so a pixel names the picture it came from.
constexpr uint32_t black = 0x000000, green = 0x00CC00, blue = 0x0000CC, yellow = 0xCCCC00, red = 0xCC0000,
                   cyan = 0x00CCCC;

class WindowFrameTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        // Picture 128: its first 48 columns green, the rest blue, so a
        // piece taken from the wrong place shows.
        std::vector<Rgba> pixels(700 * 600, Rgba{0, 0, 204, 255});
        // Only columns 0 to 47 of each row turn green, so a piece cut from column 48 on reads blue
        // and one cut from column 1 reads green.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 48; ++x)
                pixels[static_cast<size_t>(y * 700 + x)] = Rgba{0, 204, 0, 255};
        char name[128];
        // The file name comes from the same picture number that load_graphic_file is given below,
        // so the file written into dir is the one loaded for 128.
        ASSERT_TRUE(graphic_file_name(128, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, 700, 600, pixels)));
        // Plain one-colour pictures: 132 gives the boxes' buttons, 140 the middle backdrop, 203
        // the game menu's rows, which only the menu test loads.
        WritePicture(132, ".png", 200, 200, {204, 204, 0, 255});
        WritePicture(140, ".png", 440, 467, {204, 0, 0, 255});
        WritePicture(203, ".png", 290, 290, {0, 204, 204, 255});
        ASSERT_TRUE(load_graphic_file(ui_graphic_128, 128));
        ASSERT_TRUE(load_graphic_file(ui_graphic_132, 132));
        ASSERT_TRUE(load_graphic_file(mid_window_picture, 140));
    }
    void TearDown() override
    {
        // game_menu_picture is freed here as well, since one test loads it.
        free_graphic(mid_window_picture);
        free_graphic(game_menu_picture);
        ViewWindowTest::TearDown();
    }
};

TEST_F(WindowFrameTest, BackdropsAreTheirPiecesAtTheWindowCorner)
{
    draw_window_frame(window_frame_small, 0, 0);
    EXPECT_EQ(Pixel(9, 10), blue) << "the small piece starts at column 48 of picture 128";
    EXPECT_EQ(Pixel(5, 3), black) << "and is drawn from (8, 7) in the window";
    EXPECT_EQ(Pixel(150, 100), blue);

    // Cleared between draws so no pixel of the previous frame is read.
    Clear(0, 0, 0);
    draw_window_frame(window_frame_big, 20, 10);
    EXPECT_EQ(Pixel(21, 11), green) << "the big piece starts at column 1";
    EXPECT_EQ(Pixel(90, 15), blue);
    EXPECT_EQ(Pixel(19, 9), black);

    Clear(0, 0, 0);
    draw_window_frame(window_frame_middle, 30, 40);
    EXPECT_EQ(Pixel(31, 41), red);
    EXPECT_EQ(Pixel(29, 39), black);

    Clear(0, 0, 0);
    draw_window_frame(3, 0, 0);
    EXPECT_EQ(Pixel(50, 50), black) << "an unknown kind draws nothing";
}

TEST_F(WindowFrameTest, TheYesNoBoxShowsCancelOnlyForQuestions)
{
    const rect box{-100, -250, 102, 120};
    // Kind 5 is asked as a question, so both buttons show picture 132's yellow over the small
    // backdrop's blue.
    confirm_kind = 5;
    draw_confirm_window(box);
    EXPECT_EQ(Pixel(80, 70), yellow) << "OK";
    EXPECT_EQ(Pixel(30, 70), yellow) << "Cancel";
    EXPECT_EQ(Pixel(8, 40), blue) << "the backdrop beside the buttons";

    Clear(0, 0, 0);
    confirm_kind = 120;
    draw_confirm_window(box);
    EXPECT_EQ(Pixel(80, 70), yellow) << "OK";
    EXPECT_EQ(Pixel(30, 70), blue) << "a notice has no Cancel";
}

TEST_F(WindowFrameTest, TheGameMenuDrawsItsRowsOverTheMiddleBackdrop)
{
    ASSERT_TRUE(load_graphic_file(game_menu_picture, 203));
    init_inventory_layout();
    draw_game_menu(rect{-70, -60, 397, 380});
    // Rows at y 20 and 50 read cyan from picture 203, while y 36 between them reads picture 140's
    // red.
    EXPECT_EQ(Pixel(40, 20), cyan) << "row 0";
    EXPECT_EQ(Pixel(40, 36), red) << "the backdrop between rows 0 and 1";
    EXPECT_EQ(Pixel(40, 50), cyan) << "row 1";
    EXPECT_EQ(Pixel(10, 20), red) << "left of the rows";
}

} // namespace
