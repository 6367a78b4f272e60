// The loading screen on SDL's software renderer: the progress bar filled by
// the percent, and one picture kept for a whole loading sequence.
#include "tests/view/view_fixture.h"

#include "ui/loading_screen.h"

namespace {

using test_pictures::Rgba;

class LoadingScreenTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        // The bar sheet: the empty bar blue, the full bar green.
        std::vector<Rgba> pixels(static_cast<size_t>(340 * 660), Rgba{0, 0, 0, 255});
        for (int y = 588; y < 658; ++y)
            for (int x = 0; x < 340; ++x)
                pixels[static_cast<size_t>(y * 340 + x)] = y < 622 ? Rgba{0, 0, 204, 255} : Rgba{0, 204, 0, 255};
        char name[128];
        ASSERT_TRUE(graphic_file_name(132, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, 340, 660, pixels, 4)));
        ASSERT_TRUE(load_graphic(ui_graphic_132, 132));
        for (int n = 170; n <= 177; ++n)
            WritePicture(n, ".png", 16, 16, {102, 51, 34, 255});
    }
    void TearDown() override
    {
        free_loading_screen();
        ViewWindowTest::TearDown();
    }
};

TEST_F(LoadingScreenTest, TheBarFillsWithThePercent)
{
    // The bar is 336 wide centred on x 80, from 64 to 30 pixels above the
    // bottom of the game area (rows 56..89).
    draw_loading_screen(0, "", "");
    EXPECT_EQ(Pixel(70, 70), 0x0000CCu) << "empty";
    draw_loading_screen(50, "", "");
    EXPECT_EQ(Pixel(70, 70), 0x00CC00u) << "half: filled left of the middle";
    EXPECT_EQ(Pixel(90, 70), 0x0000CCu);
    draw_loading_screen(100, "", "");
    EXPECT_EQ(Pixel(150, 70), 0x00CC00u) << "full";
}

TEST_F(LoadingScreenTest, OnePictureForTheWholeSequence)
{
    draw_loading_screen(5, "Loading Scenario Data", "A tip");
    const int first = loading_picture_number;
    KGraphic* const held = loading_pictures[0];
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(first == 170 || first == 172 || first == 174 || first == 176) << first;
    EXPECT_NE(loading_pictures[1], nullptr) << "the second half";
    draw_loading_screen(50, "Setting Blockage Arrays", "A tip");
    EXPECT_EQ(loading_picture_number, first);
    EXPECT_EQ(loading_pictures[0], held);
    free_loading_screen();
    EXPECT_EQ(loading_pictures[0], nullptr);
    EXPECT_EQ(loading_pictures[1], nullptr);
    EXPECT_EQ(loading_picture_number, -1);
}

} // namespace
