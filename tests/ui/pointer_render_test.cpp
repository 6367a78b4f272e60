// The game's pointer, for real: picture 136 is drawn with its transparency,
// so the scene shows around the pointer's shape, not a box.
#include "tests/view/view_fixture.h"

#include "ui/map_window.h"
#include "view/graphics_files.h"

namespace {

class PointerRenderTest : public ViewWindowTest {
protected:
    void TearDown() override
    {
        free_graphic(ui_graphic_136);
        ViewWindowTest::TearDown();
    }
};

TEST_F(PointerRenderTest, TheSceneShowsThroughThePointersTransparentPixels)
{
    // A pointer sheet whose every pixel is transparent (red underneath).
    WritePicture(136, ".png", 120, 40, {255, 0, 0, 0});
    free_graphic(ui_graphic_136);
    ASSERT_TRUE(load_graphic(ui_graphic_136, 136));
    game_mode = game_mode_title;
    ui_mode = ui_mode_none;
    Clear(0.0f, 0.4f, 0.0f);
    const uint32_t scene = Pixel(1, 1);
    update_cursor();
    for (int y : {0, 1, 17, 34})
        for (int x : {0, 1, 17, 34})
            EXPECT_EQ(Pixel(x, y), scene) << "at " << x << ", " << y;
}

} // namespace
