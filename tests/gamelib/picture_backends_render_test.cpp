// What both picture back-ends draw alike, checked pixel by pixel on each:
// the default one on SDL's software renderer, and the OpenGL one on a
// private Xvfb ("OnX": it holds the X server lock and is skipped when there
// is no Xvfb or no OpenGL context).
#include "tests/gamelib/picture_backends.h"

namespace {

using namespace picture_backends;

template <typename Backend>
using Pictures = PictureBackendTest<Backend>;

struct BackendNames {
    template <typename Backend>
    static std::string GetName(int)
    {
        return std::is_same_v<Backend, SoftwarePictures> ? "Software" : "OnX";
    }
};

using Backends = ::testing::Types<SoftwarePictures, OpenGLPicturesOnX>;
TYPED_TEST_SUITE(Pictures, Backends, BackendNames);

TYPED_TEST(Pictures, BlitsDrawOneTexelAPixelWithFlipsAndCutSourceRectangles)
{
    auto* picture = this->PictureOf(4, 2, four_by_two);
    EXPECT_EQ(picture->GetWidth(), 4.0f);
    EXPECT_EQ(picture->GetHeight(), 2.0f);
    picture->BlitRectAt(0, 0, 4, 2, 10, 10, false, false);
    EXPECT_EQ(this->Pixel(10, 10), argb(A));
    EXPECT_EQ(this->Pixel(13, 10), argb(D));
    EXPECT_EQ(this->Pixel(11, 11), argb(F));
    EXPECT_EQ(this->Pixel(13, 11), argb(H));
    EXPECT_EQ(this->Pixel(14, 10), blue);
    EXPECT_EQ(this->Pixel(10, 12), blue);
    // Flipped left to right, top to bottom and both.
    picture->BlitRectAt(0, 0, 4, 2, 20, 20, true, false);
    EXPECT_EQ(this->Pixel(20, 20), argb(D));
    EXPECT_EQ(this->Pixel(23, 20), argb(A));
    picture->BlitAlphaRectAt(0, 0, 4, 2, 30, 20, false, true);
    EXPECT_EQ(this->Pixel(30, 20), argb(E));
    EXPECT_EQ(this->Pixel(30, 21), argb(A));
    picture->BlitRectAt(0, 0, 4, 2, 20, 10, true, true);
    EXPECT_EQ(this->Pixel(20, 10), argb(H));
    EXPECT_EQ(this->Pixel(23, 11), argb(A));
    // A cut source rectangle: the middle two columns of the bottom row.
    picture->BlitRectF(1, 1, 3, 2, 30.0f, 10.0f, false, false);
    EXPECT_EQ(this->Pixel(30, 10), argb(F));
    EXPECT_EQ(this->Pixel(31, 10), argb(G));
    EXPECT_EQ(this->Pixel(32, 10), blue);
    EXPECT_EQ(this->Pixel(30, 11), blue);
    // The direct copy is the blit without flips.
    picture->BlitRect(0, 0, 2, 1, 40, 10);
    EXPECT_EQ(this->Pixel(40, 10), argb(A));
    EXPECT_EQ(this->Pixel(41, 10), argb(B));
    EXPECT_EQ(this->Pixel(42, 10), blue);
}

TYPED_TEST(Pictures, ColourKeyMakesExactlyThatColourTransparent)
{
    auto* picture = this->NewPicture();
    picture->SetColorKey(true, 255, 0, 255);
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 3, 1, {A, D, {254, 0, 255, 255}}, 3);
    ASSERT_TRUE(picture->LoadPictureEx("keyed.png", png.data(), static_cast<uint32_t>(png.size()), true, false));
    picture->BlitAlphaRectAt(0, 0, 3, 1, 5, 5, false, false);
    EXPECT_EQ(this->Pixel(5, 5), argb(A));
    EXPECT_EQ(this->Pixel(6, 5), blue);
    EXPECT_EQ(this->Pixel(7, 5), 0xFFFE00FFu);
}

TYPED_TEST(Pictures, GifFilesLoadOnlyOnTheOpenGLBackEnd)
{
    auto* picture = this->NewPicture();
    std::string path = this->WriteFile("dot.gif", test_pictures::red_dot_gif());
    const bool loaded = picture->LoadPictureFull(path.c_str(), true, false);
    ASSERT_EQ(loaded, TypeParam::loads_gif);
    if (!loaded)
        return;
    picture->BlitRectAt(0, 0, 1, 1, 7, 7, false, false);
    EXPECT_EQ(this->Pixel(7, 7), 0xFFFF0000u);
}

TYPED_TEST(Pictures, TintMultipliesAndBlendModesAddOrMix)
{
    auto* white = this->PictureOf(2, 2, {F, F, F, F});
    white->SetBlitColor(0.0f, 1.0f, 0.0f, 1.0f);
    white->BlitAlphaRectAt(0, 0, 2, 2, 4, 4, false, false);
    EXPECT_EQ(this->Pixel(4, 4), 0xFF00FF00u);
    white->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);  // off
    white->BlitAlphaRectAt(0, 0, 2, 2, 8, 4, false, false);
    EXPECT_EQ(this->Pixel(8, 4), 0xFFFFFFFFu);

    // Additive (mode 4) adds red to the blue background; half alpha adds half.
    auto* red = this->PictureOf(2, 2, {A, A, A, A}, "red.png");
    red->SetBlendMode(4);
    red->BlitAlphaRectAt(0, 0, 2, 2, 12, 4, false, false);
    EXPECT_EQ(this->Pixel(12, 4), 0xFFFF00FFu);
    red->BlitAlphaRectFx(0, 0, 2, 2, 16, 4, 0.0f, 1.0f, 0.5f, false, false, 0.0f, 0.0f);
    const uint32_t half = this->Pixel(16, 4);
    EXPECT_NEAR(static_cast<int>(half >> 16 & 0xFF), 127, 2);
    EXPECT_EQ(half & 0xFF, 0xFFu);
    // Back to normal blending: half alpha mixes with the background.
    red->SetBlendMode(1);
    red->BlitAlphaRectFx(0, 0, 2, 2, 20, 4, 0.0f, 1.0f, 0.5f, false, false, 0.0f, 0.0f);
    const uint32_t mixed = this->Pixel(20, 4);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
}

TYPED_TEST(Pictures, QuarterTurnIsCounterclockwiseAboutTheCentre)
{
    auto* picture = this->PictureOf(4, 2, four_by_two);
    // Centre (12, 11): the picture becomes 2 wide and 4 high, its top row the
    // left column read upwards.
    picture->BlitRectFx(0, 0, 4, 2, 10, 10, 90.0f, 1.0f, false, false);
    EXPECT_EQ(this->Pixel(11, 9), argb(D));
    EXPECT_EQ(this->Pixel(11, 10), argb(C));
    EXPECT_EQ(this->Pixel(11, 12), argb(A));
    EXPECT_EQ(this->Pixel(12, 9), argb(H));
    EXPECT_EQ(this->Pixel(12, 12), argb(E));
    EXPECT_EQ(this->Pixel(10, 10), blue);
    EXPECT_EQ(this->Pixel(13, 10), blue);
    EXPECT_EQ(this->Pixel(11, 13), blue);
}

TYPED_TEST(Pictures, ZoomScalesAboutTheCentre)
{
    auto* picture = this->PictureOf(2, 2, {A, B, C, D});
    // Twice the size about the centre (11, 11): from (9, 9) to (13, 13).
    picture->BlitRectFx(0, 0, 2, 2, 10, 10, 0.0f, 2.0f, false, false);
    picture->BlitAlphaRectFx(0, 0, 2, 2, 30, 10, 0.0f, 2.0f, 1.0f, false, false, 0.0f, 0.0f);
    for (int x : {10, 30}) {
        EXPECT_EQ(this->Pixel(x - 1, 9), argb(A)) << x;
        EXPECT_EQ(this->Pixel(x, 10), argb(A)) << x;
        EXPECT_EQ(this->Pixel(x + 1, 9), argb(B)) << x;
        EXPECT_EQ(this->Pixel(x + 2, 12), argb(D)) << x;
        EXPECT_EQ(this->Pixel(x - 2, 9), blue) << x;
        EXPECT_EQ(this->Pixel(x + 3, 12), blue) << x;
    }
}

TYPED_TEST(Pictures, LinearFilteringBlendsNeighbouringTexelsWhenZoomed)
{
    const Rgba black{0, 0, 0, 255};
    auto* picture = this->PictureOf(2, 1, {F, black});
    // Four times the size about (11, 10.5): from (7, 8.5) to (15, 12.5).
    picture->BlitRectFx(0, 0, 2, 1, 10, 10, 0.0f, 4.0f, false, false);
    EXPECT_EQ(this->Pixel(10, 10), argb(F));  // nearest: no mixing
    EXPECT_EQ(this->Pixel(11, 10), 0xFF000000u);
    picture->SetTextureFilter(true);
    picture->BlitRectFx(0, 0, 2, 1, 10, 30, 0.0f, 4.0f, false, false);
    int between = 0;
    for (int x = 7; x < 15; ++x) {
        const int red = static_cast<int>(this->Pixel(x, 30) >> 16 & 0xFF);
        between += red > 20 && red < 235;
    }
    EXPECT_GT(between, 0);
}

TYPED_TEST(Pictures, FillsLinesAndPointsUseTheGivenColour)
{
    auto* blank = this->NewPicture();
    blank->FillRect(2, 2, 6, 4, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(this->Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(this->Pixel(5, 3), 0xFFFF0000u);
    EXPECT_EQ(this->Pixel(6, 3), blue);
    EXPECT_EQ(this->Pixel(5, 4), blue);
    // Half alpha blends.
    blank->FillRect(10, 2, 12, 4, 1.0f, 0.0f, 0.0f, 0.5f);
    const uint32_t mixed = this->Pixel(10, 2);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);

    blank->DrawLine(20, 8, 30, 8, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(this->Pixel(20, 8), 0xFF00FF00u);
    EXPECT_EQ(this->Pixel(25, 8), 0xFF00FF00u);
    EXPECT_EQ(this->Pixel(25, 7), blue);
    EXPECT_EQ(this->Pixel(25, 9), blue);
    blank->PlotPixel(40, 8, 1.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(this->Pixel(40, 8), 0xFFFFFF00u);
    EXPECT_EQ(this->Pixel(41, 8), blue);
    EXPECT_EQ(this->Pixel(40, 9), blue);
}

TYPED_TEST(Pictures, ArraysGrabsAndCopiesOfTheFrame)
{
    // Arrays hold red in the low byte.
    const uint32_t words[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    auto* fromArray = this->NewPicture();
    ASSERT_TRUE(fromArray->MakePictureFromArray(words, 2, 2, false));
    EXPECT_EQ(fromArray->GetWidth(), 2.0f);
    fromArray->BlitRectAt(0, 0, 2, 2, 4, 4, false, false);
    EXPECT_EQ(this->Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(this->Pixel(5, 4), 0xFF00FF00u);
    EXPECT_EQ(this->Pixel(4, 5), 0xFF0000FFu);
    // Updating replaces the texels where the back-end updates arrays.
    const uint32_t green[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    fromArray->UpdatePictureFromArray(green, 2, 2);
    fromArray->BlitRectAt(0, 0, 2, 2, 8, 4, false, false);
    EXPECT_EQ(this->Pixel(8, 4), TypeParam::updates_from_array ? 0xFF00FF00u : 0xFFFF0000u);
    EXPECT_EQ(this->Pixel(9, 5), TypeParam::updates_from_array ? 0xFF00FF00u : 0xFFFFFFFFu);

    // A grab holds the whole frame, the right way up.
    auto* grab = this->NewPicture();
    ASSERT_TRUE(grab->GrabBackBuffer());
    EXPECT_EQ(grab->GetWidth(), static_cast<float>(TypeParam::width));
    EXPECT_EQ(grab->GetHeight(), static_cast<float>(TypeParam::height));
    this->Clear(0.0f, 0.0f, 0.0f);
    grab->BlitRectAt(0, 0, TypeParam::width, TypeParam::height, 0, 0, false, false);
    EXPECT_EQ(this->Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(this->Pixel(4, 5), 0xFF0000FFu);
    EXPECT_EQ(this->Pixel(30, 30), blue);

    // A copy of part of the frame lands at the texture's corner.
    auto* copy = this->NewPicture();
    ASSERT_TRUE(copy->MakePictureFromArray(words, 2, 2, false));
    ASSERT_TRUE(copy->CopyFromBackBuffer(4, 4, 2, 2));
    this->Clear(0.0f, 0.0f, 0.0f);
    copy->BlitRectAt(0, 0, 2, 2, 20, 20, false, false);
    EXPECT_EQ(this->Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(this->Pixel(21, 20), 0xFF00FF00u);
    EXPECT_EQ(this->Pixel(20, 21), 0xFF0000FFu);
    EXPECT_FALSE(copy->CopyFromBackBuffer(TypeParam::width, 0, 4, 4));  // wholly outside the frame
}

TYPED_TEST(Pictures, ASecondWindowRebuildsPicturesFromTheirFiles)
{
    auto* fromFile = this->PictureOf(2, 1, {A, B});
    auto* sized = this->NewPicture();
    std::string sizedPath = this->WriteFile("sized.png", test_pictures::encode(Kind::Png, 1, 1, {C}));
    ASSERT_TRUE(sized->LoadPictureSized(sizedPath.c_str(), 1, 1));
    const uint32_t words[1] = {0xFFFFFFFFu};
    auto* fromArray = this->NewPicture();
    ASSERT_TRUE(fromArray->MakePictureFromArray(words, 1, 1, false));

    // A second window replaces the first, with a new display.
    ASSERT_TRUE(this->Window().CreateGameWindow(TypeParam::width, TypeParam::height, 32, true, "Kelmor"));
    EXPECT_TRUE(fromFile->HasTexture());
    EXPECT_TRUE(sized->HasTexture());
    EXPECT_FALSE(fromArray->HasTexture());  // its owner must make it again
    this->Clear(0.0f, 0.0f, 1.0f);
    fromFile->BlitRectAt(0, 0, 2, 1, 3, 3, false, false);
    sized->BlitRect(0, 0, 1, 1, 6, 3);
    EXPECT_EQ(this->Pixel(3, 3), argb(A));
    EXPECT_EQ(this->Pixel(4, 3), argb(B));
    EXPECT_EQ(this->Pixel(6, 3), argb(C));
}

} // namespace
