// What only the OpenGL picture back-end does, drawn for real in the OpenGL
// window on a private Xvfb and read back with glReadPixels: the view's moves
// and turns, the clip rectangle, per-axis zoom and screenshots. Skipped when
// there is no Xvfb or no OpenGL context. What both back-ends share is in
// picture_backends_render_test.cpp.
#include "tests/gamelib/picture_backends.h"

namespace {

namespace fs = std::filesystem;
using namespace picture_backends;

constexpr int screen_w = OpenGLPicturesOnX::width;
constexpr int screen_h = OpenGLPicturesOnX::height;

class PictureGLOnX : public PictureBackendTest<OpenGLPicturesOnX> {
protected:
    KWindowGL* window = nullptr;

    void SetUp() override
    {
        PictureBackendTest::SetUp();
        window = backend.window.get();
    }
};

TEST_F(PictureGLOnX, PerAxisZoomStretchesBlendedEffectsOnly)
{
    KGraphicGL* picture = PictureOf(2, 2, {A, B, C, D});
    // Per-axis zoom (3, 1) on a blended effect: 6 wide, 2 high about (31, 11).
    picture->SetZoomXY(3.0f, 1.0f);
    picture->BlitAlphaRectFx(0, 0, 2, 2, 30, 10, 0.0f, 1.0f, 1.0f, false, false, 0.0f, 0.0f);
    EXPECT_EQ(Pixel(28, 10), argb(A));
    EXPECT_EQ(Pixel(30, 10), argb(A));
    EXPECT_EQ(Pixel(31, 10), argb(B));
    EXPECT_EQ(Pixel(33, 11), argb(D));
    EXPECT_EQ(Pixel(27, 10), blue);
    EXPECT_EQ(Pixel(34, 10), blue);
    // The unblended effect blits keep the picture's shape.
    picture->BlitRectFx(0, 0, 2, 2, 50, 10, 0.0f, 1.0f, false, false);
    EXPECT_EQ(Pixel(49, 10), blue);
    EXPECT_EQ(Pixel(50, 10), argb(A));
    EXPECT_EQ(Pixel(52, 10), blue);
}

TEST_F(PictureGLOnX, TheViewAndTheClipRectangleMoveTurnAndCutDrawing)
{
    KGraphicGL* blank = NewPicture();
    blank->FillRect(2.7f, 2.2f, 6.0f, 5.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);  // corners cut to whole pixels
    EXPECT_EQ(Pixel(5, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(6, 4), blue);
    EXPECT_EQ(Pixel(5, 5), blue);
    // Half alpha blends whatever the picture's blend factors.
    blank->SetBlendMode(5);
    blank->FillRect(10, 2, 12, 4, 1.0f, 0.0f, 0.0f, 0.5f);
    const uint32_t mixed = Pixel(10, 2);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
    blank->SetBlendMode(1);

    // The view moves everything drawn after it, right and down.
    window->SetWorldView(10.0f, 20.0f, 0.0f, 1.0f, false);
    blank->PlotPixel(0, 0, 1.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Pixel(10, 20), 0xFFFFFF00u);
    // A quarter turn of the view is counterclockwise about the screen's
    // centre (48, 32): a block right of it goes above it.
    window->SetWorldView(0.0f, 0.0f, 90.0f, 1.0f, false);
    blank->FillRect(57, 31, 59, 33, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Pixel(47, 21), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(48, 22), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(57, 31), blue);
    window->SetDefaultWorldView();

    // The clip rectangle keeps drawing inside it.
    window->SetClipRect(50, 30, 60, 40);
    blank->FillRect(0, 0, screen_w, screen_h, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Pixel(50, 30), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(59, 39), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(49, 30), blue);
    EXPECT_EQ(Pixel(60, 39), blue);
    EXPECT_EQ(Pixel(55, 40), blue);
}

TEST_F(PictureGLOnX, ScreenshotHoldsThePicturesDrawn)
{
    KGraphicGL* picture = PictureOf(2, 1, {A, B});
    picture->BlitRectAt(0, 0, 2, 1, 0, 0, false, false);
    fs::path shot = dir / "shot.bmp";
    window->SaveBackBuffer(shot.c_str(), 0, 0, 0);
    ASSERT_TRUE(fs::exists(shot));
    KGraphicGL* loaded = NewPicture();
    ASSERT_TRUE(loaded->LoadPictureFull(shot.c_str(), true, false));
    EXPECT_EQ(loaded->GetWidth(), static_cast<float>(screen_w));
    Clear(0.0f, 0.0f, 0.0f);
    loaded->BlitRectAt(0, 0, 3, 1, 10, 10, false, false);
    EXPECT_EQ(Pixel(10, 10), argb(A));
    EXPECT_EQ(Pixel(11, 10), argb(B));
    EXPECT_EQ(Pixel(12, 10), blue);
}

} // namespace
