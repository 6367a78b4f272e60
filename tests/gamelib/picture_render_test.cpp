// What only the default picture back-end does, on SDL's software renderer:
// textures sized in powers of two, 16-bit pictures, clamped tints, shape and
// quad blits, the view and clipping, direct copies, letterboxed grabs, failed
// loads and lost or reset displays. What both back-ends share is in
// picture_backends_render_test.cpp.
#include "gamelib/display_state.h"
#include "gamelib/tinted_pieces.h"
#include "gamelib/window_blend.h"
#include "tests/gamelib/picture_backends.h"

#include <cstring>

namespace {

using namespace picture_backends;

class PictureRenderTest : public PictureBackendTest<SoftwarePictures> {
protected:
    KWindowDX* window = nullptr;

    void SetUp() override
    {
        PictureBackendTest::SetUp();
        window = backend.window.get();
    }
};

TEST_F(PictureRenderTest, TexturesArePowersOfTwoAndFractionalCornersAreCut)
{
    KGraphicDX* picture = PictureOf(4, 2, four_by_two);
    EXPECT_EQ(picture->GetTextureWidth(), 4.0f);
    // Fractional corners are cut to whole pixels: (1, 0)-(3, 1).
    picture->BlitRectAt(1.7f, 0.2f, 3.9f, 1.9f, 20, 20, false, false);
    EXPECT_EQ(Pixel(20, 20), argb(B));
    EXPECT_EQ(Pixel(21, 20), argb(C));
    EXPECT_EQ(Pixel(22, 20), blue);
    EXPECT_EQ(Pixel(20, 21), blue);

    // Arrays get a texture of the next power of two; empty ones are refused.
    const uint32_t pixels[2] = {0xFF0000FFu, 0x8000FF00u};
    KGraphicDX* fromArray = NewPicture();
    ASSERT_TRUE(fromArray->MakePictureFromArray(pixels, 2, 1, false));
    EXPECT_EQ(fromArray->GetTextureWidth(), 4.0f);
    fromArray->BlitAlphaRectAt(0, 0, 2, 1, 1, 1, false, false);
    EXPECT_NEAR(int(Pixel(2, 1) >> 8 & 0xFF), 128, 1);  // its alpha kept
    EXPECT_FALSE(fromArray->MakePictureFromArray(pixels, 0, 1, false));
    EXPECT_FALSE(fromArray->MakePictureFromArray(nullptr, 2, 1, false));
    EXPECT_FALSE(fromArray->HasTexture());
}

// A texture counts as its power-of-two square for the coordinates of draws,
// but holds only the picture's own texels: a draw that reaches past the
// picture shows the picture where it falls and nothing beyond, however it
// is placed, flipped, turned or stretched.
TEST_F(PictureRenderTest, TexturesHoldOnlyThePicturesTexels)
{
    const int64_t before = KGraphicDX::HeldBytes();
    KGraphicDX* picture = PictureOf(3, 2, {A, B, C, E, F, G});
    EXPECT_EQ(picture->GetTextureWidth(), 4.0f);
    EXPECT_EQ(KGraphicDX::HeldBytes(), before + 3 * 2 * 4);
    // Each draw takes the texels (0, 0)-(4, 2), one column past the picture.
    struct Case {
        const char* draw;
        void (*blit)(KGraphicDX*);
        int x, y;                       // a pixel and what it shows
        uint32_t shown;
    };
    const Case cases[] = {
        {"plain", [](KGraphicDX* p) { p->BlitAlphaRectAt(0, 0, 4, 2, 10, 10, false, false); }, 12, 10, argb(C)},
        {"plain", nullptr, 13, 10, blue},
        {"plain", nullptr, 12, 11, argb(G)},
        {"flipped", [](KGraphicDX* p) { p->BlitAlphaRectAt(0, 0, 4, 2, 10, 20, true, false); }, 13, 20, argb(A)},
        {"flipped", nullptr, 11, 20, argb(C)},
        {"flipped", nullptr, 10, 20, blue},
        // Zoomed twice about the middle of the 4 x 2 texels, (22, 21).
        {"zoomed", [](KGraphicDX* p) { p->BlitAlphaRectFx(0, 0, 4, 2, 20, 20, 0.0f, 2.0f, 1.0f, false, false, 0.0f, 0.0f); },
         18, 19, argb(A)},
        {"zoomed", nullptr, 23, 22, argb(G)},
        {"zoomed", nullptr, 24, 21, blue},
        // Half a turn about (32, 31): texel column 0 lands at 33, row 0 at 31.
        {"turned", [](KGraphicDX* p) { p->BlitAlphaRectFxF(0, 0, 4, 2, 30, 30, 180.0f, 1.0f, 1.0f, false, false, 0.0f, 0.0f); },
         33, 31, argb(A)},
        {"turned", nullptr, 31, 30, argb(G)},
        {"turned", nullptr, 30, 31, blue},
        {"stretched", [](KGraphicDX* p) { p->BlitShapeFx(0, 0, 4, 2, 40, 10, 48, 12, 1.0f, 0.0f, false, false, 0.0f, 0.0f); },
         45, 10, argb(C)},
        {"stretched", nullptr, 46, 10, blue},
        {"copied", [](KGraphicDX* p) { p->BlitAlphaRect(0, 0, 4, 2, 50, 10); }, 52, 11, argb(G)},
        {"copied", nullptr, 53, 10, blue},
    };
    for (const Case& c : cases)
        if (c.blit != nullptr)
            c.blit(picture);
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.shown) << c.draw << " at " << c.x << ", " << c.y;
    pictures.clear();
    EXPECT_EQ(KGraphicDX::HeldBytes(), before) << "freed with the picture";
}

TEST_F(PictureRenderTest, AdditiveAddsExactlyAndAlphaOrZoomZeroDrawNothing)
{
    Clear(100.0f / 255.0f, 0.0f, 0.0f);
    KGraphicDX* picture = PictureOf(1, 1, {{50, 60, 200, 255}});
    picture->SetBlendMode(4);
    picture->BlitAlphaRectAt(0, 0, 1, 1, 1, 1, false, false);
    EXPECT_EQ(Pixel(1, 1), 0xFF963CC8u);  // (100 + 50, 0 + 60, 0 + 200)
    picture->SetBlendMode(1);
    picture->BlitAlphaRectFx(0, 0, 1, 1, 4, 1, 0.0f, 1.0f, 0.0f, false, false, 0.0f, 0.0f);
    picture->BlitAlphaRectFx(0, 0, 1, 1, 5, 1, 0.0f, 0.0f, 1.0f, false, false, 0.0f, 0.0f);
    EXPECT_EQ(Pixel(4, 1), 0xFF640000u);
    EXPECT_EQ(Pixel(5, 1), 0xFF640000u);
}

// The software renderer's tinted, faded and see-through copies are drawn
// straight onto the window, four pixels at a time, or (into textures) through
// pieces with the tint applied: the frame is the one the renderer's own
// drawing gives, give or take a rounding step of its faster blend, also where
// a draw is cut by the window's edges or the clip rectangle.
TEST_F(PictureRenderTest, TintedAndSeeThroughCopiesDrawTheSameFrameEveryWay)
{
    const Rgba clear_half{200, 100, 50, 128}, faint{10, 250, 90, 30}, none{255, 255, 255, 0};
    KGraphicDX* seeThrough = PictureOf(4, 2, {A, clear_half, faint, none, E, F, G, clear_half}, "see.png");
    KGraphicDX* opaque = PictureOf(4, 2, four_by_two, "opaque.png");
    // Rows long enough to be blended eight pixels at a time.
    std::vector<Rgba> long_rows;
    for (int n = 0; n < 6; ++n)
        for (Rgba p : {A, clear_half, faint, none})
            long_rows.push_back(n % 3 == 2 ? F : p);
    KGraphicDX* wide = PictureOf(12, 2, long_rows, "wide.png");
    struct Draw {
        KGraphicDX* picture;
        float r, g, b, alpha;
        int blendMode;  // 1 normal, 4 additive
        bool blended;
        int16_t x, y;
    };
    const Draw draws[] = {
        {seeThrough, 1.0f, 0.5f, 0.25f, 1.0f, 1, true, 1, 3},   {seeThrough, 1.0f, 1.0f, 1.0f, 0.4f, 1, true, 7, 3},
        {seeThrough, 0.7f, 0.9f, 0.3f, 0.8f, 1, true, 13, 3},  {seeThrough, 0.5f, 0.5f, 0.5f, 0.6f, 4, true, 19, 3},
        {opaque, 0.3f, 1.0f, 0.6f, 1.0f, 1, true, 25, 3},      {opaque, 1.0f, 1.0f, 1.0f, 0.5f, 1, true, 31, 3},
        {opaque, 0.6f, 0.2f, 0.9f, 1.0f, 1, false, 37, 3},     {seeThrough, 0.8f, 0.8f, 0.1f, 1.0f, 1, false, 43, 3},
        {seeThrough, 1.0f, 1.0f, 1.0f, 1.0f, 1, true, 49, 3},  {seeThrough, 1.0f, 0.6f, 1.0f, 1.0f, 1, true, -2, 10},
        {seeThrough, 1.0f, 1.0f, 1.0f, 0.7f, 1, true, 62, 10}, {seeThrough, 0.9f, 1.0f, 1.0f, 1.0f, 1, true, 30, 47},
        {wide, 1.0f, 1.0f, 1.0f, 1.0f, 1, true, 1, 30},        {wide, 0.9f, 0.4f, 0.7f, 1.0f, 1, true, 15, 30},
        {wide, 1.0f, 1.0f, 1.0f, 0.6f, 1, true, 29, 30},       {wide, 0.9f, 0.4f, 0.7f, 0.5f, 1, true, 43, 30},
        {wide, 0.3f, 0.4f, 0.5f, 1.0f, 1, false, 1, 36},
        {seeThrough, 1.0f, 1.0f, 1.0f, 1.0f, 1, true, 20, 20}, {seeThrough, 0.5f, 1.0f, 1.0f, 0.9f, 1, true, 26, 21},
    };
    auto frame = [&](bool pieces, bool onWindow) {
        use_tinted_pieces(pieces);
        use_window_blends(onWindow);
        Clear(0.2f, 0.4f, 0.6f);
        // The last two are cut by a clip rectangle.
        for (size_t n = 0; n < std::size(draws); ++n) {
            const Draw& d = draws[n];
            if (n + 2 == std::size(draws))
                window->SetClipRect(21, 20, 28, 22);
            d.picture->SetBlendMode(d.blendMode);
            d.picture->SetBlitColor(d.r, d.g, d.b, d.alpha);
            const float w = d.picture->GetWidth();
            if (d.blended)
                d.picture->BlitAlphaRectAt(0, 0, w, 2, d.x, d.y, false, false);
            else
                d.picture->BlitRectAt(0, 0, w, 2, d.x, d.y, false, false);
            d.picture->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
            d.picture->SetBlendMode(1);
        }
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(Pixel(x, y));
        use_tinted_pieces(true);
        use_window_blends(true);
        return pixels;
    };
    const std::vector<uint32_t> renderers = frame(false, false);
    forget_all_tinted_pieces();
    const std::vector<uint32_t> pieces = frame(true, false);
    EXPECT_GT(tinted_piece_count(), 0);
    const std::vector<uint32_t> onWindow = frame(false, true);
    ASSERT_EQ(renderers.size(), pieces.size());
    ASSERT_EQ(renderers.size(), onWindow.size());
    for (size_t i = 0; i < renderers.size(); ++i)
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(int(renderers[i] >> shift & 0xFF), int(pieces[i] >> shift & 0xFF), 2)
                << "pieces, pixel " << i % 64 << ", " << i / 64;
            EXPECT_NEAR(int(renderers[i] >> shift & 0xFF), int(onWindow[i] >> shift & 0xFF), 2)
                << "on the window, pixel " << i % 64 << ", " << i / 64;
        }
    EXPECT_NE(renderers[12 * 64 + 0], blue) << "the draw cut by the left edge";
    EXPECT_EQ(onWindow[21 * 64 + 20], renderers[21 * 64 + 20]) << "left of the clip rectangle";
}

// A layer drawn first on a cleared frame is kept and shown again while its
// draws stay the same; it stands for the cleared frame whole, so the next
// frame's clear is put off, and made as soon as something else draws or the
// frame is shown.
TEST_F(PictureRenderTest, AKeptLayerStandsForTheClearedFrameItCovers)
{
    KGraphicDX* picture = PictureOf(4, 2, four_by_two);
    auto layer = [&](int16_t x) {
        ASSERT_TRUE(window->BeginKeptLayer());
        picture->BlitRectAt(0, 0, 4, 2, x, 1, false, false);
        if (window->KeptLayerUnchanged())
            return;
        picture->BlitRectAt(0, 0, 4, 2, x, 1, false, false);
        window->EndKeptLayer();
    };
    const int reuses = window->KeptLayerReuses();
    layer(1);
    EXPECT_EQ(Pixel(1, 1), argb(A));
    EXPECT_EQ(Pixel(10, 10), blue);
    EXPECT_EQ(window->KeptLayerReuses(), reuses);
    // The same layer again: shown, not drawn.
    Clear(0.0f, 0.0f, 1.0f);
    layer(1);
    EXPECT_EQ(window->KeptLayerReuses(), reuses + 1);
    EXPECT_EQ(Pixel(1, 1), argb(A));
    EXPECT_EQ(Pixel(10, 10), blue);
    // Moved: drawn anew.
    Clear(0.0f, 0.0f, 1.0f);
    layer(3);
    EXPECT_EQ(window->KeptLayerReuses(), reuses + 1);
    EXPECT_EQ(Pixel(1, 1), blue);
    EXPECT_EQ(Pixel(3, 1), argb(A));
    // A frame that begins with another draw is cleared first, in its colour.
    Clear(1.0f, 0.0f, 0.0f);
    picture->BlitRectAt(0, 0, 1, 1, 20, 20, false, false);
    EXPECT_EQ(Pixel(3, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(20, 20), argb(A));
    // As is one shown with nothing drawn, and something drawn over a layer
    // is drawn over it.
    Clear(0.0f, 0.0f, 1.0f);
    layer(3);
    Clear(0.0f, 1.0f, 0.0f);
    window->FlipBackBuffer(false, false);
    EXPECT_EQ(Pixel(3, 1), 0xFF00FF00u);
    Clear(0.0f, 0.0f, 1.0f);
    layer(3);
    picture->BlitRectAt(1, 0, 2, 1, 3, 1, false, false);
    EXPECT_EQ(Pixel(3, 1), argb(B));
    EXPECT_EQ(Pixel(4, 1), argb(B));
    // Nothing may be on the frame before a layer.
    EXPECT_FALSE(window->BeginKeptLayer());
}

// A window resized under the game (by a window manager) shows the frame
// scaled to the window: a layer kept before is no picture of that, and the
// layer is drawn, scaled with the rest of the frame.
TEST_F(PictureRenderTest, AKeptLayerIsDrawnInAWindowResizedUnderTheGame)
{
    KGraphicDX* picture = PictureOf(4, 2, four_by_two);
    auto layer = [&] {
        Clear(0.0f, 0.0f, 1.0f);
        if (!window->BeginKeptLayer()) {
            picture->BlitRectAt(0, 0, 4, 2, 1, 1, false, false);
            return;
        }
        picture->BlitRectAt(0, 0, 4, 2, 1, 1, false, false);
        if (window->KeptLayerUnchanged())
            return;
        picture->BlitRectAt(0, 0, 4, 2, 1, 1, false, false);
        window->EndKeptLayer();
    };
    layer();
    layer();
    const int reuses = window->KeptLayerReuses();
    ASSERT_GT(reuses, 0);
    SDL_SetWindowSize(window->GetWindowHandle(), 2 * SoftwarePictures::width, 2 * SoftwarePictures::height);
    window->ProcessEvents();
    // The frame is drawn at its own size, then shown twice as large.
    for (int frame = 0; frame < 2; ++frame) {
        layer();
        EXPECT_EQ(window->KeptLayerReuses(), reuses) << frame;
        EXPECT_EQ(Pixel(1, 1), argb(A)) << frame;
        EXPECT_EQ(Pixel(2, 2), argb(F)) << frame;
        EXPECT_EQ(Pixel(5, 1), blue) << frame;
        window->FlipBackBuffer(false, true);
        SDL_Surface* shown = SDL_GetWindowSurface(window->GetWindowHandle());
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->format->BytesPerPixel, 4);
        auto at = [&](int x, int y) {
            uint32_t p = 0;
            std::memcpy(&p, static_cast<uint8_t*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            uint8_t r = 0, g = 0, b = 0;
            SDL_GetRGB(p, shown->format, &r, &g, &b);
            return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
        };
        // The picture, from the frame's x 1 to 5, covers the window's x 2 to
        // 10 (its edges blended with the frame's clear colour).
        EXPECT_NE(at(7, 3), blue) << frame;
        EXPECT_EQ(at(14, 3), blue) << frame;
        EXPECT_EQ(at(100, 80), blue) << "the clear colour over the rest of the frame";
    }
}

// Unless frames keep moving, a frame is first only noted: when its draws
// and the window's own (fade) are those of the frame on screen, nothing is
// drawn or presented; a moved draw, a fade or a window message has it
// drawn.
TEST_F(PictureRenderTest, AFrameLikeTheOneOnScreenIsNeitherDrawnNorPresented)
{
    KGraphicDX* picture = PictureOf(4, 2, four_by_two);
    auto draw = [&](int16_t x) {
        Clear(0.0f, 0.0f, 1.0f);
        picture->BlitRectAt(0, 0, 4, 2, x, 1, false, false);
    };
    // One frame as the game draws it, the picture at x: whether it was left
    // out. The back buffer is read before the frame is presented.
    uint32_t at_x = 0;
    auto frame = [&](int16_t x) {
        bool left_out = false;
        if (window->BeginFrameTest()) {
            draw(x);
            left_out = window->FrameUnchanged();
        }
        if (!left_out)
            draw(x);
        at_x = Pixel(x, 1);
        window->FlipBackBuffer(false, true);
        return left_out;
    };
    const int left_out_before = window->FramesLeftOut();
    EXPECT_FALSE(frame(1));
    EXPECT_EQ(at_x, argb(A));
    EXPECT_FALSE(frame(1)) << "drawn: the frame before it had not stood still";
    EXPECT_TRUE(frame(1));
    EXPECT_EQ(at_x, blue) << "nothing drawn";
    EXPECT_TRUE(frame(1));
    EXPECT_EQ(window->FramesLeftOut(), left_out_before + 2);
    EXPECT_FALSE(frame(3)) << "moved";
    EXPECT_EQ(at_x, argb(A));
    EXPECT_TRUE(frame(3)) << "after a single change, the next is noted first";
    window->SetFadeAmount(0.5f);
    EXPECT_FALSE(frame(3)) << "faded";
    EXPECT_TRUE(frame(3));
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window->GetWindowHandle());
    SDL_PushEvent(&exposed);
    window->ProcessEvents();
    EXPECT_FALSE(frame(3)) << "uncovered";
    EXPECT_EQ(at_x, argb(A));
    EXPECT_TRUE(frame(3));
    EXPECT_EQ(window->FramesLeftOut(), left_out_before + 5);
    // Frames that keep moving are each drawn once, not noted first.
    for (int16_t x = 4; x < 8; ++x)
        EXPECT_FALSE(frame(x));
    EXPECT_EQ(window->FramesLeftOut(), left_out_before + 5);
}

// A piece is never drawn for pixels its picture no longer has.
TEST_F(PictureRenderTest, APictureThatChangesDrawsFreshPieces)
{
    KGraphicDX* picture = PictureOf(1, 1, {{200, 200, 200, 255}}, "grey.png");
    auto tinted = [&](int x) {
        picture->SetBlitColor(1.0f, 0.5f, 1.0f, 1.0f);
        picture->BlitRectAt(0, 0, 1, 1, static_cast<int16_t>(x), 1, false, false);
        picture->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
        return Pixel(x, 1);
    };
    EXPECT_EQ(tinted(1), 0xFFC863C8u);
    // Loaded anew from another file...
    ASSERT_TRUE(picture->LoadPictureFull(WriteFile("red.png", test_pictures::encode(Kind::Png, 1, 1, {A})).c_str(),
                                         true, true));
    EXPECT_EQ(tinted(2), 0xFFFF0000u);
    // ...and copied from the frame: the green of (20, 20) at its corner.
    Clear(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(picture->CopyFromBackBuffer(20, 20, 1, 1));
    EXPECT_EQ(tinted(3), 0xFF007F00u);
}

TEST_F(PictureRenderTest, PiecesKeepWithinTheirPixelBudget)
{
    const int side = 256;
    std::vector<Rgba> pixels(static_cast<size_t>(side * side), Rgba{240, 120, 60, 255});
    KGraphicDX* picture = PictureOf(side, side, pixels, "big.png");
    forget_all_tinted_pieces();
    const int tints = static_cast<int>(2 * k_tinted_piece_pixel_budget / (side * side));
    auto fill = [&](int from) {
        for (int n = from; n < from + tints; ++n) {
            picture->SetBlitColor(1.0f, static_cast<float>(n + 1) / static_cast<float>(from + tints + 1), 1.0f,
                                  1.0f);
            picture->BlitRectAt(0, 0, static_cast<float>(side), static_cast<float>(side), 0, 0, false, false);
            EXPECT_LE(tinted_piece_pixels(), k_tinted_piece_pixel_budget) << n;
        }
    };
    // Pieces in memory (drawn straight onto the window), then textures
    // (what draws into textures take): one budget for both.
    fill(0);
    EXPECT_GT(tinted_piece_pixels(), k_tinted_piece_pixel_budget / 2) << "the pieces in memory count";
    use_window_blends(false);
    fill(tints);
    picture->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
    use_window_blends(true);
    // The last tint drawn is the last piece's: green 120 * (2 tints / (2 tints + 1)).
    EXPECT_EQ(Pixel(10, 10),
              0xFFF00000u | uint32_t(120 * (255 * (2 * tints) / (2 * tints + 1)) / 255) << 8 | 60u);
    EXPECT_GT(tinted_piece_count(), 0);
}

TEST_F(PictureRenderTest, ThePivotMovesAHalfTurn)
{
    KGraphicDX* picture = PictureOf(2, 2, {A, B, C, D});
    // Turned half a turn about a pivot 1 pixel right of the centre: the
    // picture lands 2 pixels further right, upside down.
    picture->BlitRectFxF(0, 0, 2, 2, 30.0f, 30.0f, 180.0f, 1.0f, false, false);
    EXPECT_EQ(Pixel(30, 30), argb(D));
    picture->BlitAlphaRectFxF(0, 0, 2, 2, 30.0f, 20.0f, 180.0f, 1.0f, 1.0f, false, false, 1.0f, 0.0f);
    EXPECT_EQ(Pixel(32, 20), argb(D));
    EXPECT_EQ(Pixel(33, 21), argb(A));
    EXPECT_EQ(Pixel(31, 20), blue);
}

TEST_F(PictureRenderTest, SixteenBitPicturesKeepFourBitsAChannel)
{
    KGraphicDX* picture = NewPicture();
    std::string path = WriteFile("grey.png", test_pictures::encode(Kind::Png, 1, 1, {{0x7F, 0x3F, 0x1F, 255}}, 3));
    ASSERT_TRUE(picture->LoadPictureFull(path.c_str(), false, true));
    EXPECT_EQ(picture->GetTextureWidth(), 1.0f);  // a 1 x 1 file gets a 1 x 1 texture
    picture->BlitRectAt(0, 0, 1, 1, 5, 5, false, false);
    EXPECT_EQ(Pixel(5, 5), 0xFF773311u);
}

TEST_F(PictureRenderTest, TintMultipliesEachChannelAndIsClampedAboveOne)
{
    KGraphicDX* picture = PictureOf(1, 1, {{200, 200, 200, 255}});
    picture->SetBlitColor(1.0f, 0.5f, 1.0f, 1.0f);
    picture->BlitRectAt(0, 0, 1, 1, 1, 1, false, false);
    EXPECT_EQ(Pixel(1, 1), 0xFFC863C8u);  // green 200 * 127 / 255
    picture->SetBlitColor(2.0f, 0.0f, 1.5f, 1.0f);
    picture->BlitRectAt(0, 0, 1, 1, 2, 1, false, false);
    EXPECT_EQ(Pixel(2, 1), 0xFFC800C8u);
    picture->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);  // off
    picture->BlitRectAt(0, 0, 1, 1, 3, 1, false, false);
    EXPECT_EQ(Pixel(3, 1), 0xFFC8C8C8u);
}

TEST_F(PictureRenderTest, ShapeBlitStretchesAndTheQuadMapsCorners)
{
    KGraphicDX* picture = PictureOf(2, 2, {A, B, C, D});
    picture->BlitShapeFx(0, 0, 2, 2, 10, 10, 14, 12, 1.0f, 0.0f, false, false, 0.0f, 0.0f);
    EXPECT_EQ(Pixel(10, 10), argb(A));
    EXPECT_EQ(Pixel(11, 10), argb(A));
    EXPECT_EQ(Pixel(12, 10), argb(B));
    EXPECT_EQ(Pixel(13, 11), argb(D));
    EXPECT_EQ(Pixel(14, 11), blue);
    picture->BlitShapeFx(0, 0, 2, 2, 20, 10, 22, 12, 1.0f, 0.0f, true, false, 0.0f, 0.0f);
    EXPECT_EQ(Pixel(20, 10), argb(B));
    picture->BlitArbitraryQuad(0, 0, 2, 0, 2, 2, 0, 2, 30, 30, 34, 30, 34, 34, 30, 34);
    EXPECT_EQ(Pixel(30, 30), argb(A));
    EXPECT_EQ(Pixel(33, 33), argb(D));
    EXPECT_EQ(Pixel(34, 34), blue);
}

TEST_F(PictureRenderTest, ViewMovesTurnsAndZoomsEveryDraw)
{
    KGraphicDX* picture = PictureOf(1, 1, {A});
    window->SetWorldView(10.0f, 5.0f, 0.0f, 1.0f, false);
    picture->BlitRectAt(0, 0, 1, 1, 1, 1, false, false);
    EXPECT_EQ(Pixel(11, 6), argb(A));
    // Zoom 2 doubles the frame about the screen centre (32, 24).
    window->SetWorldView(0.0f, 0.0f, 0.0f, 2.0f, true);
    picture->BlitRectAt(0, 0, 1, 1, 30, 20, false, false);
    EXPECT_EQ(Pixel(28, 16), argb(A));
    EXPECT_EQ(Pixel(29, 17), argb(A));
    EXPECT_EQ(Pixel(30, 18), blue);
    window->SetDefaultWorldView();
    EXPECT_EQ(Pixel(28, 16), blue);
}

TEST_F(PictureRenderTest, ClippingKeepsDrawsInsideTheRectangleUntilTheNextView)
{
    KGraphicDX* picture = PictureOf(4, 2, four_by_two);
    window->SetClipRect(11, 0, 13, 48);
    picture->BlitRectAt(0, 0, 4, 2, 10, 10, false, false);
    picture->FillRect(0, 20, 64, 21, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Pixel(10, 10), blue);
    EXPECT_EQ(Pixel(11, 10), argb(B));
    EXPECT_EQ(Pixel(12, 11), argb(G));
    EXPECT_EQ(Pixel(13, 10), blue);
    EXPECT_EQ(Pixel(5, 20), blue);
    EXPECT_EQ(Pixel(12, 20), 0xFFFFFFFFu);
    window->SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
    picture->BlitRectAt(0, 0, 4, 2, 10, 30, false, false);
    EXPECT_EQ(Pixel(10, 30), argb(A));
}

TEST_F(PictureRenderTest, DirectCopiesIgnoreTheViewAndStopAtTheScreenEdges)
{
    KGraphicDX* picture = PictureOf(4, 2, four_by_two);
    window->SetWorldView(7.0f, 7.0f, 45.0f, 3.0f, false);
    // Before the left edge: drawn at 0 with its full width.
    picture->BlitRect(0, 0, 4, 2, -10, 1);
    EXPECT_EQ(Pixel(0, 1), argb(A));
    EXPECT_EQ(Pixel(3, 1), argb(D));
    // Past the right edge: cut there.
    picture->BlitRect(0, 0, 4, 2, 62, 10);
    EXPECT_EQ(Pixel(62, 10), argb(A));
    EXPECT_EQ(Pixel(63, 11), argb(F));
}

TEST_F(PictureRenderTest, SizedPicturesServeOnlyDirectCopies)
{
    KGraphicDX* picture = NewPicture();
    picture->SetColorKey(true, 255, 0, 0);
    std::string path = WriteFile("sized.png", test_pictures::encode(Kind::Png, 4, 2, four_by_two));
    ASSERT_TRUE(picture->LoadPictureSized(path.c_str(), 100, 50));
    EXPECT_EQ(picture->GetWidth(), 4.0f);
    EXPECT_EQ(picture->GetTextureWidth(), 4.0f);
    picture->BlitAlphaRect(0, 0, 4, 2, 10, 10);
    EXPECT_EQ(Pixel(10, 10), blue);  // keyed
    EXPECT_EQ(Pixel(11, 10), argb(B));
    picture->BlitRectAt(0, 0, 4, 2, 20, 20, false, false);
    EXPECT_EQ(Pixel(21, 20), blue);
}

TEST_F(PictureRenderTest, GrabsReadTheFrameWhenItIsScaledBetweenBars)
{
    // 320 x 200 full screen on the 1024 x 768 desktop is scaled to fit.
    ASSERT_TRUE(window->CreateGameWindow(320, 200, 32, false, "Kelmor"));
    ASSERT_TRUE(window->IsLetterboxed());
    KGraphicDX* red = PictureOf(4, 4, std::vector<Rgba>(16, A));
    Clear(0.0f, 0.0f, 1.0f);
    red->BlitRectAt(0, 0, 4, 4, 0, 0, false, false);
    KGraphicDX* grab = NewPicture();
    ASSERT_TRUE(grab->GrabScreen(0));
    EXPECT_EQ(grab->GetWidth(), 320.0f);
    EXPECT_EQ(grab->GetHeight(), 200.0f);
    window->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    window->SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    ASSERT_TRUE(grab->CopyFromBackBuffer(0, 0, 2, 2));  // black over the red corner
    window->SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    grab->BlitRectAt(0, 0, 320, 200, 0, 0, false, false);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window->GetWindowHandle(), &windowW, &windowH);
    EXPECT_EQ(windowW, 1024);
    // The frame, drawn at its own size before it is shown scaled.
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(3, 3), argb(A));
    EXPECT_EQ(Pixel(5, 5), blue);
}

TEST_F(PictureRenderTest, FailedLoadsLeaveAnEmptyPictureThatDrawsNothing)
{
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 2, 2, {A, B, C, D});
    std::string lying = WriteFile("lying.bmp", png);
    std::string empty = WriteFile("empty.png", {});
    std::string good = WriteFile("good.png", png);
    std::string other = WriteFile("small.png", test_pictures::encode(Kind::Png, 1, 1, {A}));
    int32_t live = KGraphicDX::LiveCount();
    KGraphicDX* picture = NewPicture();
    EXPECT_EQ(KGraphicDX::LiveCount(), live + 1);
    const char* cases[] = {lying.c_str(), empty.c_str(), "/no/such/picture.png", ""};
    for (const char* path : cases) {
        ASSERT_TRUE(picture->LoadPictureFull(good.c_str(), true, true));
        EXPECT_FALSE(picture->LoadPictureFull(path, true, true)) << path;
        EXPECT_FALSE(picture->HasTexture());
        EXPECT_STREQ(picture->GetPath(), "");
        picture->BlitRectAt(0, 0, 2, 2, 0, 0, false, false);
        EXPECT_EQ(Pixel(0, 0), blue);
    }
    EXPECT_FALSE(picture->LoadPictureEx("memory.bmp", png.data(), static_cast<uint32_t>(png.size()), true, true));
    // A mask of another size is refused.
    EXPECT_FALSE(picture->LoadPictureWithMask(good.c_str(), other.c_str(), true));
    EXPECT_FALSE(picture->HasTexture());
    EXPECT_TRUE(picture->LoadPictureWithMask(good.c_str(), good.c_str(), true));
    pictures.clear();
    EXPECT_EQ(KGraphicDX::LiveCount(), live);
}

TEST_F(PictureRenderTest, AResetDisplayRebuildsPicturesFromTheirFiles)
{
    KGraphicDX* fromFile = PictureOf(1, 1, {A}, "file.png");
    const uint32_t pixel = 0xFF00FF00u;
    KGraphicDX* fromArray = NewPicture();
    ASSERT_TRUE(fromArray->MakePictureFromArray(&pixel, 1, 1, false));
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 1, 1, {B});
    KGraphicDX* fromMemoryNamed = NewPicture();
    ASSERT_TRUE(fromMemoryNamed->LoadPictureEx(WriteFile("named.png", png).c_str(), png.data(),
                                               static_cast<uint32_t>(png.size()), true, true));
    KGraphicDX* fromMemoryOnly = NewPicture();
    ASSERT_TRUE(fromMemoryOnly->LoadPictureEx("nowhere.png", png.data(), static_cast<uint32_t>(png.size()), true, true));

    // The display reports a reset: the next pass of the events rebuilds it.
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    window->ProcessEvents();
    ASSERT_NE(window->GetRenderer(), nullptr);
    EXPECT_EQ(display_state.renderer, window->GetRenderer());

    Clear(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(fromFile->HasTexture());
    fromFile->BlitRectAt(0, 0, 1, 1, 1, 1, false, false);
    EXPECT_EQ(Pixel(1, 1), argb(A));
    EXPECT_TRUE(fromMemoryNamed->HasTexture());  // reloaded from its name as a file
    EXPECT_FALSE(fromArray->HasTexture());       // its owner must make it again
    EXPECT_FALSE(fromMemoryOnly->HasTexture());
    fromArray->BlitRectAt(0, 0, 1, 1, 2, 1, false, false);
    EXPECT_EQ(Pixel(2, 1), blue);
}

TEST_F(PictureRenderTest, ALostTextureIsRebuiltByItsNextDrawWhichItSkips)
{
    KGraphicDX* picture = PictureOf(1, 1, {A});
    KGraphicDX::LoseAllTextures();
    EXPECT_TRUE(picture->IsTextureLost());
    picture->BlitRectAt(0, 0, 1, 1, 1, 1, false, false);
    EXPECT_EQ(Pixel(1, 1), blue);
    EXPECT_TRUE(picture->HasTexture());
    picture->BlitRectAt(0, 0, 1, 1, 1, 1, false, false);
    EXPECT_EQ(Pixel(1, 1), argb(A));
}

TEST_F(PictureRenderTest, PicturesOutliveTheirWindowSafely)
{
    KGraphicDX* picture = PictureOf(1, 1, {A});
    backend.window.reset();
    EXPECT_FALSE(picture->HasTexture());
    picture->BlitRectAt(0, 0, 1, 1, 1, 1, false, false);  // no display: nothing, no crash
    EXPECT_FALSE(picture->HasTexture());
}

TEST_F(PictureRenderTest, PrimitivesLeaveNoTextureBound)
{
    KGraphicDX* blank = NewPicture();
    blank->FillRect(2, 2, 6, 4, 1.0f, 0.0f, 0.0f, 1.0f);
    blank->DrawLine(0, 30, 20, 30, 0.0f, 1.0f, 0.0f, 1.0f);
    blank->PlotPixel(40, 40, 1.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(display_state.lastTexture, nullptr);
}

} // namespace
