// OpenGL pictures drawn for real in the OpenGL window on a private Xvfb,
// read back with glReadPixels and checked pixel by pixel. Skipped when there
// is no Xvfb or no OpenGL context.
#include "gamelib/factory.h"
#include "gamelib/graphic_gl.h"
#include "gamelib/window_gl.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/x_server.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using test_pictures::Kind;
using test_pictures::Rgba;

namespace {

constexpr int screen_w = 96;
constexpr int screen_h = 64;
constexpr uint32_t blue = 0xFF0000FFu;

const Rgba A{255, 0, 0, 255}, B{0, 255, 0, 255}, C{255, 255, 0, 255}, D{255, 0, 255, 255};
const Rgba E{0, 255, 255, 255}, F{255, 255, 255, 255}, G{128, 0, 0, 255}, H{0, 128, 0, 255};
constexpr uint32_t argb(Rgba p)
{
    return 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

// A 4 x 2 picture:  A B C D
//                   E F G H
const std::vector<Rgba> four_by_two = {A, B, C, D, E, F, G, H};

class PictureGLOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Start())
            GTEST_SKIP() << "no Xvfb to run the OpenGL window on";
        window.reset(static_cast<KWindowGL*>(KFactory::CreateKWindow(true, false)));
        ASSERT_NE(window, nullptr);
        if (!window->CreateGameWindow(screen_w, screen_h, 32, true, "Kelmor GL"))
            GTEST_SKIP() << "the X server offers no window: " << SDL_GetError();
        if (!SDL_GL_GetCurrentContext())
            GTEST_SKIP() << "the X server offers no OpenGL context";
        dir = fs::temp_directory_path() / ("kelmor_gl_pictures_" + std::to_string(getpid()));
        fs::create_directories(dir);
        Clear(0.0f, 0.0f, 1.0f);
    }
    void TearDown() override
    {
        pictures.clear();
        window.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void Clear(float r, float g, float b)
    {
        window->SetClearColor(r, g, b, 1.0f);
        window->SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    }
    // The back buffer's pixel (rows from the top) as 0xAARRGGBB.
    uint32_t Pixel(int x, int y)
    {
        uint8_t p[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, screen_h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    KGraphicGL* NewPicture()
    {
        pictures.emplace_back(dynamic_cast<KGraphicGL*>(KFactory::CreateKGraphic()));
        EXPECT_NE(pictures.back(), nullptr);
        return pictures.back().get();
    }
    std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::string path = (dir / name).string();
        EXPECT_TRUE(test_pictures::write_file(path, bytes));
        return path;
    }
    KGraphicGL* PictureOf(int width, int height, const std::vector<Rgba>& pixels, const char* name = "p.png")
    {
        KGraphicGL* picture = NewPicture();
        std::string path = WriteFile(name, test_pictures::encode(Kind::Png, width, height, pixels));
        EXPECT_TRUE(picture->LoadPictureFull(path.c_str(), true, true));
        return picture;
    }

    XServerForTest server;  // outlives the window
    std::unique_ptr<KWindowGL> window;
    std::vector<std::unique_ptr<KGraphicGL>> pictures;
    fs::path dir;
};

TEST_F(PictureGLOnX, BlitsDrawOneTexelAPixelWithFlipsAndCutSourceRectangles)
{
    KGraphicGL* picture = PictureOf(4, 2, four_by_two);
    EXPECT_EQ(picture->GetWidth(), 4.0f);
    EXPECT_EQ(picture->GetHeight(), 2.0f);
    picture->BlitRectAt(0, 0, 4, 2, 10, 10, false, false);
    EXPECT_EQ(Pixel(10, 10), argb(A));
    EXPECT_EQ(Pixel(13, 10), argb(D));
    EXPECT_EQ(Pixel(11, 11), argb(F));
    EXPECT_EQ(Pixel(14, 10), blue);
    EXPECT_EQ(Pixel(10, 12), blue);
    // Flipped both ways.
    picture->BlitRectAt(0, 0, 4, 2, 20, 10, true, true);
    EXPECT_EQ(Pixel(20, 10), argb(H));
    EXPECT_EQ(Pixel(23, 11), argb(A));
    // A cut source rectangle: the middle two columns of the bottom row.
    picture->BlitRectF(1, 1, 3, 2, 30.0f, 10.0f, false, false);
    EXPECT_EQ(Pixel(30, 10), argb(F));
    EXPECT_EQ(Pixel(31, 10), argb(G));
    EXPECT_EQ(Pixel(32, 10), blue);
    EXPECT_EQ(Pixel(30, 11), blue);
    // The direct copy is the blit without flips.
    picture->BlitRect(0, 0, 2, 1, 40, 10);
    EXPECT_EQ(Pixel(40, 10), argb(A));
    EXPECT_EQ(Pixel(41, 10), argb(B));
    EXPECT_EQ(Pixel(42, 10), blue);
}

TEST_F(PictureGLOnX, ColourKeyMakesItsColourTransparent)
{
    KGraphicGL* picture = NewPicture();
    picture->SetColorKey(true, 255, 0, 255);
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 2, 1, {A, D}, 3);
    ASSERT_TRUE(picture->LoadPictureEx("keyed.png", png.data(), static_cast<uint32_t>(png.size()), true, false));
    picture->BlitAlphaRectAt(0, 0, 2, 1, 5, 5, false, false);
    EXPECT_EQ(Pixel(5, 5), argb(A));
    EXPECT_EQ(Pixel(6, 5), blue);
}

TEST_F(PictureGLOnX, GifFilesLoadToo)
{
    KGraphicGL* picture = NewPicture();
    std::string path = WriteFile("dot.gif", test_pictures::red_dot_gif());
    ASSERT_TRUE(picture->LoadPictureFull(path.c_str(), true, false));
    picture->BlitRectAt(0, 0, 1, 1, 7, 7, false, false);
    EXPECT_EQ(Pixel(7, 7), 0xFFFF0000u);
}

TEST_F(PictureGLOnX, TintAndBlendModes)
{
    KGraphicGL* white = PictureOf(2, 2, {F, F, F, F});
    // A tint multiplies the texels.
    white->SetBlitColor(0.0f, 1.0f, 0.0f, 1.0f);
    white->BlitAlphaRectAt(0, 0, 2, 2, 4, 4, false, false);
    EXPECT_EQ(Pixel(4, 4), 0xFF00FF00u);
    white->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
    white->BlitAlphaRectAt(0, 0, 2, 2, 8, 4, false, false);
    EXPECT_EQ(Pixel(8, 4), 0xFFFFFFFFu);

    // Additive (mode 4) adds red to the blue background; half alpha adds half.
    KGraphicGL* red = PictureOf(2, 2, {A, A, A, A}, "red.png");
    red->SetBlendMode(4);
    red->BlitAlphaRectAt(0, 0, 2, 2, 12, 4, false, false);
    EXPECT_EQ(Pixel(12, 4), 0xFFFF00FFu);
    red->BlitAlphaRectFx(0, 0, 2, 2, 16, 4, 0.0f, 1.0f, 0.5f, false, false, 0.0f, 0.0f);
    uint32_t half = Pixel(16, 4);
    EXPECT_NEAR(static_cast<int>(half >> 16 & 0xFF), 127, 2);
    EXPECT_EQ(half & 0xFF, 0xFFu);
    // Back to normal blending: half alpha mixes with the background.
    red->SetBlendMode(1);
    red->BlitAlphaRectFx(0, 0, 2, 2, 20, 4, 0.0f, 1.0f, 0.5f, false, false, 0.0f, 0.0f);
    uint32_t mixed = Pixel(20, 4);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
}

TEST_F(PictureGLOnX, QuarterTurnIsCounterclockwiseAboutTheCentre)
{
    KGraphicGL* picture = PictureOf(4, 2, four_by_two);
    // Centre (12, 11): the picture becomes 2 wide and 4 high, its top row the
    // left column read upwards.
    picture->BlitRectFx(0, 0, 4, 2, 10, 10, 90.0f, 1.0f, false, false);
    EXPECT_EQ(Pixel(11, 9), argb(D));
    EXPECT_EQ(Pixel(11, 10), argb(C));
    EXPECT_EQ(Pixel(11, 12), argb(A));
    EXPECT_EQ(Pixel(12, 9), argb(H));
    EXPECT_EQ(Pixel(12, 12), argb(E));
    EXPECT_EQ(Pixel(10, 10), blue);
    EXPECT_EQ(Pixel(13, 10), blue);
    EXPECT_EQ(Pixel(11, 13), blue);
}

TEST_F(PictureGLOnX, ZoomScalesAboutTheCentreAndPerAxisZoomStretchesBlendedEffects)
{
    KGraphicGL* picture = PictureOf(2, 2, {A, B, C, D});
    // Twice the size about the centre (11, 11): from (9, 9) to (13, 13).
    picture->BlitRectFx(0, 0, 2, 2, 10, 10, 0.0f, 2.0f, false, false);
    EXPECT_EQ(Pixel(9, 9), argb(A));
    EXPECT_EQ(Pixel(10, 10), argb(A));
    EXPECT_EQ(Pixel(12, 9), argb(B));
    EXPECT_EQ(Pixel(12, 12), argb(D));
    EXPECT_EQ(Pixel(8, 9), blue);
    EXPECT_EQ(Pixel(13, 13), blue);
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

TEST_F(PictureGLOnX, LinearFilteringBlendsNeighbouringTexelsWhenZoomed)
{
    const Rgba black{0, 0, 0, 255};
    KGraphicGL* picture = PictureOf(2, 1, {F, black});
    // Four times the size about (11, 10.5): from (7, 8.5) to (15, 12.5).
    picture->BlitRectFx(0, 0, 2, 1, 10, 10, 0.0f, 4.0f, false, false);
    EXPECT_EQ(Pixel(10, 10), argb(F));  // nearest: no mixing
    EXPECT_EQ(Pixel(11, 10), 0xFF000000u);
    picture->SetTextureFilter(true);
    picture->BlitRectFx(0, 0, 2, 1, 10, 30, 0.0f, 4.0f, false, false);
    uint32_t between = Pixel(10, 30);
    EXPECT_GT(between & 0xFF, 40u);
    EXPECT_LT(between & 0xFF, 250u);
}

TEST_F(PictureGLOnX, FillsLinesAndPointsFollowTheViewAndTheClipRectangle)
{
    KGraphicGL* blank = NewPicture();
    blank->FillRect(2.7f, 2.2f, 6.0f, 5.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);  // corners cut to whole pixels
    EXPECT_EQ(Pixel(5, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(6, 4), blue);
    EXPECT_EQ(Pixel(5, 5), blue);
    // Half alpha blends whatever the picture's factors.
    blank->SetBlendMode(5);
    blank->FillRect(10, 2, 12, 4, 1.0f, 0.0f, 0.0f, 0.5f);
    uint32_t mixed = Pixel(10, 2);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
    blank->SetBlendMode(1);

    blank->DrawLine(20, 8, 30, 8, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Pixel(20, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(25, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(30, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(25, 7), blue);
    EXPECT_EQ(Pixel(25, 9), blue);
    blank->PlotPixel(40, 8, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Pixel(40, 8), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(41, 8), blue);
    EXPECT_EQ(Pixel(40, 9), blue);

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

TEST_F(PictureGLOnX, ArraysGrabsAndCopiesOfTheBackBuffer)
{
    // Arrays hold red in the low byte.
    const uint32_t words[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    KGraphicGL* fromArray = NewPicture();
    ASSERT_TRUE(fromArray->MakePictureFromArray(words, 2, 2, false));
    fromArray->BlitRectAt(0, 0, 2, 2, 4, 4, false, false);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(4, 5), 0xFF0000FFu);
    // Updating replaces the texels.
    const uint32_t green[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    fromArray->UpdatePictureFromArray(green, 2, 2);
    fromArray->BlitRectAt(0, 0, 2, 2, 8, 4, false, false);
    EXPECT_EQ(Pixel(8, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(9, 5), 0xFF00FF00u);

    // A grab holds the whole screen, the right way up.
    KGraphicGL* grab = NewPicture();
    ASSERT_TRUE(grab->GrabBackBuffer());
    EXPECT_EQ(grab->GetWidth(), static_cast<float>(screen_w));
    EXPECT_EQ(grab->GetHeight(), static_cast<float>(screen_h));
    Clear(0.0f, 0.0f, 0.0f);
    grab->BlitRectAt(0, 0, screen_w, screen_h, 0, 0, false, false);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(4, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(8, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(30, 30), blue);

    // A copy of part of the back buffer lands at the texture's corner.
    KGraphicGL* copy = NewPicture();
    ASSERT_TRUE(copy->MakePictureFromArray(words, 2, 2, false));
    ASSERT_TRUE(copy->CopyFromBackBuffer(4, 4, 2, 2));
    Clear(0.0f, 0.0f, 0.0f);
    copy->BlitRectAt(0, 0, 2, 2, 20, 20, false, false);
    EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(21, 20), 0xFF00FF00u);
    EXPECT_EQ(Pixel(20, 21), 0xFF0000FFu);
    EXPECT_FALSE(copy->CopyFromBackBuffer(screen_w, 0, 4, 4));  // wholly outside the screen
}

TEST_F(PictureGLOnX, PicturesFromFilesAreRebuiltWhenTheContextIsMadeAnew)
{
    KGraphicGL* fromFile = PictureOf(2, 1, {A, B});
    KGraphicGL* sized = NewPicture();
    std::string sizedPath = WriteFile("sized.png", test_pictures::encode(Kind::Png, 1, 1, {C}));
    ASSERT_TRUE(sized->LoadPictureSized(sizedPath.c_str(), 1, 1));
    const uint32_t words[1] = {0xFFFFFFFFu};
    KGraphicGL* fromArray = NewPicture();
    ASSERT_TRUE(fromArray->MakePictureFromArray(words, 1, 1, false));

    // A second window replaces the first, with a new context.
    ASSERT_TRUE(window->CreateGameWindow(screen_w, screen_h, 32, true, "Kelmor GL"));
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(fromFile->HasTexture());
    EXPECT_TRUE(sized->HasTexture());
    EXPECT_FALSE(fromArray->HasTexture());  // its owner must make it again
    Clear(0.0f, 0.0f, 1.0f);
    fromFile->BlitRectAt(0, 0, 2, 1, 3, 3, false, false);
    sized->BlitRectAt(0, 0, 1, 1, 6, 3, false, false);
    EXPECT_EQ(Pixel(3, 3), argb(A));
    EXPECT_EQ(Pixel(4, 3), argb(B));
    EXPECT_EQ(Pixel(6, 3), argb(C));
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
