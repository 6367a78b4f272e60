// The drawing primitives: blits, clipping, tint and alpha, fills, frames,
// lines, sprites with effects, tiles, panels and the cached picture. Pixel
// checks on SDL's software renderer, and a recording picture for which
// library call each primitive makes.
#include "tests/view/view_fixture.h"

#include "gamelib/graphic.h"

#include <string>
#include <vector>

namespace {

using test_pictures::Rgba;

// A picture that draws nothing and loads nothing; the recorder below
// overrides the blits it counts.
class QuietGraphic : public KGraphic {
public:
    // Every loader here reports failure and the size getters report 0, so this base draws nothing
    // and holds no picture.
    bool LoadPictureSized(const char*, int32_t, int32_t) override { return false; }
    void BlitRect(float, float, float, float, int16_t, int16_t) override {}
    void BlitAlphaRect(float, float, float, float, int16_t, int16_t) override {}
    bool LoadPictureEx(const char*, const void*, uint32_t, bool, bool) override { return false; }
    bool LoadPictureExSized(const char*, const void*, uint32_t, int32_t, int32_t) override { return false; }
    bool LoadPictureWithMask(const char*, const char*, bool) override { return false; }
    bool LoadPictureFull(const char*, bool, bool) override { return false; }
    void FreePicture() override {}
    float GetWidth() override { return 0; }
    float GetHeight() override { return 0; }
    void SetTextureFilter(bool) override {}
    void FillRect(float, float, float, float, float, float, float, float) override {}
    void DrawLine(float, float, float, float, float, float, float, float) override {}
    void PlotPixel(float, float, float, float, float, float) override {}
    void BlitRectFx(float, float, float, float, int16_t, int16_t, float, float, bool, bool) override {}
    void BlitRectF(float, float, float, float, float, float, bool, bool) override {}
    void BlitRectFxF(float, float, float, float, float, float, float, float, bool, bool) override {}
    void BlitAlphaRectF(float, float, float, float, float, float, bool, bool) override {}
    void BlitAlphaRectFxF(float, float, float, float, float, float, float, float, float, bool, bool, float, float) override {}
    void BlitWholeRotated(float, float, float) override {}
    void BlitArbitraryQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float, float, float) override {}
    void SetBlendFactors(int32_t, int32_t) override {}
    bool GrabScreen(int32_t) override { return false; }
    bool GrabBackBuffer() override { return false; }
    void SetColorKey(bool, uint8_t, uint8_t, uint8_t) override {}
    void SetTextureWrap(bool) override {}
    bool MakePictureFromArray(const uint32_t*, int32_t, int32_t, bool) override { return false; }
    void UpdatePictureFromArray(const uint32_t*, int32_t, int32_t) override {}
    void Flush() override {}
    bool CopyFromBackBuffer(int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool CopyFromBackBuffer256() override { return false; }
    void SelectAsTexture() override {}
    void SetZoomXY(float, float) override {}
};

// Records the blits it is asked for.
class RecordingGraphic : public QuietGraphic {
public:
    // One recorded blit: source corners, destination corner, zoom, alpha, flips and the red, green
    // and blue of the blit colour in force at that moment.
    struct Call {
        std::string name;
        float sx1, sy1, sx2, sy2;
        float dx, dy;
        float zoom = 1.0f, alpha = 1.0f;
        bool flip_x = false, flip_y = false;
        float tint[3] = {1, 1, 1};
    };
    std::vector<Call> calls;
    std::vector<int> blend_modes;
    float colour[4] = {1, 1, 1, 1};

    void BlitRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool fx, bool fy) override
    {
        Record("BlitRectAt", sx1, sy1, sx2, sy2, dx, dy, 1.0f, 1.0f, fx, fy);
    }
    void BlitAlphaRectAt(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool fx,
                         bool fy) override
    {
        // This blit takes no alpha argument, so the alpha recorded is the one last set through
        // SetBlitColor.
        Record("BlitAlphaRectAt", sx1, sy1, sx2, sy2, dx, dy, 1.0f, colour[3], fx, fy);
    }
    void BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float, float zoom,
                         float alpha, bool fx, bool fy, float, float) override
    {
        Record("BlitAlphaRectFx", sx1, sy1, sx2, sy2, dx, dy, zoom, alpha, fx, fy);
    }
    void BlitShapeFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float, float, float alpha,
                     float, bool fx, bool fy, float, float) override
    {
        // Only dx1 and dy1 of the destination are kept, and zoom is recorded as 1 for this blit.
        Record("BlitShapeFx", sx1, sy1, sx2, sy2, dx1, dy1, 1.0f, alpha, fx, fy);
    }
    void SetBlendMode(int32_t mode) override { blend_modes.push_back(mode); }
    void SetBlitColor(float r, float g, float b, float a) override
    {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        colour[3] = a;
    }

private:
    void Record(const char* name, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                float alpha, bool fx, bool fy)
    {
        // Copying the tint at record time lets a test see the colour each separate blit used, even
        // after the drawing code sets it back.
        Call c{name, sx1, sy1, sx2, sy2, dx, dy, zoom, alpha, fx, fy, {colour[0], colour[1], colour[2]}};
        calls.push_back(c);
    }
};

class PrimitivesTest : public ViewWindowTest {
protected:
    // A 100 x 4 picture: columns 0..49 red, 50..99 blue.
    KGraphic* RedBluePicture()
    {
        // The picture is written as G20.png under the fixture's directory and loaded by number 20;
        // EXPECT is used instead of ASSERT because gtest's fatal assertions need a function
        // returning void.
        std::vector<Rgba> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(x < 50 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255});
        EXPECT_TRUE(test_pictures::write_file((dir / "Kelmor Files/Graphics Core/G20.png").string(),
                                              test_pictures::encode(test_pictures::Kind::Png, 100, 4, pixels)));
        KGraphic* picture = nullptr;
        EXPECT_TRUE(load_graphic_file(picture, 20));
        return picture;
    }
};

TEST_F(PrimitivesTest, ClippingToTheGameAreaCutsTheSourceInProportion)
{
    KGraphic* picture = RedBluePicture();
    // Rects read as top, left, bottom, right, so this game area begins at x = 25; at scale 1 the
    // first 25 source columns are cut.
    game_area = rect{0, 25, 120, 160};
    draw_graphic(picture, 1, 0, 0, rect{0, 0, 4, 100}, rect{0, 0, 4, 100});
    EXPECT_EQ(Pixel(24, 1), 0x000000u) << "outside the game area";
    EXPECT_EQ(Pixel(25, 1), 0xFF0000u);
    EXPECT_EQ(Pixel(49, 1), 0xFF0000u);
    EXPECT_EQ(Pixel(50, 1), 0x0000FFu);

    // Twice as wide: the cut of 50 pixels removes a quarter of the source.
    Clear(0, 0, 0);
    game_area = rect{0, 50, 120, 160};
    // Source 100 wide onto 200 wide is scale 2; cutting 50 screen pixels on the left drops 25
    // source columns, so red columns 25..49 land on x 50..99 and blue starts at 100.
    draw_graphic(picture, 0, 0, 0, rect{0, 0, 4, 100}, rect{10, 0, 14, 200});
    EXPECT_EQ(Pixel(49, 11), 0x000000u);
    EXPECT_EQ(Pixel(52, 11), 0xFF0000u);
    EXPECT_EQ(Pixel(97, 11), 0xFF0000u);
    EXPECT_EQ(Pixel(103, 11), 0x0000FFu);

    // Wholly outside: nothing; with absolute coordinates: drawn.
    Clear(0, 0, 0);
    // Its right edge at x = 40 lies left of the game area starting at 50, so the draw is skipped;
    // absolute coordinates ignore the game area.
    draw_graphic(picture, 1, 0, 0, rect{0, 0, 4, 40}, rect{20, 0, 24, 40});
    EXPECT_EQ(Pixel(10, 21), 0x000000u);
    absolute_coords = 1;
    draw_graphic(picture, 1, 0, 0, rect{0, 0, 4, 40}, rect{20, 0, 24, 40});
    EXPECT_EQ(Pixel(10, 21), 0xFF0000u);
    free_graphic(picture);
}

TEST_F(PrimitivesTest, FlipMirrorsAndTrimsTheMirroredSide)
{
    KGraphic* picture = RedBluePicture();
    // Flip 1 mirrors across x: source column c lands at 99 - c, so blue appears at the left.
    draw_graphic(picture, 1, 0, 1, rect{0, 0, 4, 100}, rect{0, 0, 4, 100});
    EXPECT_EQ(Pixel(10, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(90, 1), 0xFF0000u);
    // Cut on the left: with a flip the source loses its right side.
    Clear(0, 0, 0);
    game_area = rect{0, 60, 120, 160};
    // x 0..59 are cut; mirrored, they held source columns 99..40, so the cut removes the source's
    // right side and x 60..99 show red columns 39..0.
    draw_graphic(picture, 1, 0, 1, rect{0, 0, 4, 100}, rect{10, 0, 14, 100});
    EXPECT_EQ(Pixel(60, 11), 0xFF0000u);
    EXPECT_EQ(Pixel(99, 11), 0xFF0000u);
    free_graphic(picture);
}

TEST_F(PrimitivesTest, TintAppliesOnceAndAlphaStays)
{
    WritePicture(21, ".png", 4, 4, {200, 200, 200, 255});
    KGraphic* picture = nullptr;
    ASSERT_TRUE(load_graphic_file(picture, 21));
    // A tint of -31 takes that channel to 0 on the 200 grey, as the checks below show; alpha 2.0
    // is clamped to 1.0.
    set_draw_tint(-31, 0, -31);
    set_draw_alpha(2.0f);
    EXPECT_EQ(draw_alpha, 1.0f);
    draw_graphic(picture, 1, 0, 0, rect{0, 0, 4, 4}, rect{0, 0, 4, 4});
    const uint32_t tinted = Pixel(1, 1);
    EXPECT_EQ(tinted & 0xFF0000u, 0u);
    EXPECT_GT(tinted & 0x00FF00u, 0x00C000u);
    EXPECT_EQ(tinted & 0x0000FFu, 0u);
    // The tint is used up by one draw and goes back to white; the alpha is not reset this way.
    for (float t : draw_tint)
        EXPECT_EQ(t, 1.0f);
    draw_graphic(picture, 1, 0, 0, rect{0, 0, 4, 4}, rect{0, 10, 4, 14});
    EXPECT_EQ(Pixel(11, 1), Pixel(11, 1));
    EXPECT_GT(Pixel(11, 1) & 0xFF0000u, 0xC00000u) << "white again for the next draw";

    set_draw_alpha(0.5f);
    set_draw_tint(0, -31, -31);
    draw_graphic(picture, 1, 0, 0, rect{0, 0, 4, 4}, rect{0, 20, 4, 24});
    EXPECT_EQ(draw_alpha, 0.5f);
    const uint32_t half = Pixel(21, 1);
    // Half alpha over black with green and blue tinted out leaves red near 200 * 0.5 = 100 (0x64),
    // inside 0x50..0x70.
    EXPECT_GT(half >> 16, 0x50u);
    EXPECT_LT(half >> 16, 0x70u);
    free_graphic(picture);
}

TEST_F(PrimitivesTest, BlitChoiceByModeSizeAndRotation)
{
    RecordingGraphic g;
    const rect source{0, 0, 10, 10};
    // The call order is fixed, so calls[i] matches the i-th draw below: mode 1 at the same size
    // uses the plain alpha blit.
    draw_graphic(&g, 1, 0, 0, source, rect{0, 0, 10, 10});
    // Flip 2 maps to flip_y alone; 11 over 10 gives zoom 1.1.
    draw_graphic(&g, 1, 0, 2, source, rect{0, 0, 10, 11});
    draw_rotation = 30.0f;
    // A rotation of 30 sends mode 1 through the effects blit even at the same size; flip 3 sets
    // both flips.
    draw_graphic(&g, 1, 0, 3, source, rect{0, 0, 10, 10});
    draw_rotation = 0.0f;
    draw_graphic(&g, 0, 0, 1, source, rect{0, 0, 10, 10});
    // Mode 0 at a different size goes to the shape blit.
    draw_graphic(&g, 0, 0, 2, source, rect{0, 0, 20, 20});
    ASSERT_EQ(g.calls.size(), 5u);
    EXPECT_EQ(g.calls[0].name, "BlitAlphaRectAt");
    EXPECT_EQ(g.calls[1].name, "BlitAlphaRectFx") << "one pixel wider is zoomed";
    EXPECT_FLOAT_EQ(g.calls[1].zoom, 1.1f);
    EXPECT_FLOAT_EQ(g.calls[1].dx, 0.0f);  // 0 - (10 - 11) / 2 truncated
    EXPECT_FALSE(g.calls[1].flip_x);
    EXPECT_TRUE(g.calls[1].flip_y);
    EXPECT_EQ(g.calls[2].name, "BlitAlphaRectFx");
    EXPECT_TRUE(g.calls[2].flip_x && g.calls[2].flip_y);
    EXPECT_EQ(g.calls[3].name, "BlitRectAt");
    EXPECT_TRUE(g.calls[3].flip_x);
    EXPECT_EQ(g.calls[4].name, "BlitShapeFx");
    EXPECT_FALSE(g.calls[4].flip_x) << "mode 0 flips only for flip 1";

    g.calls.clear();
    // Alpha 0 skips the draw, while 0.001 still draws.
    draw_alpha = 0.0f;
    draw_graphic(&g, 1, 0, 0, source, rect{0, 0, 10, 10});
    EXPECT_TRUE(g.calls.empty());
    draw_alpha = 0.001f;
    draw_graphic(&g, 1, 0, 0, source, rect{0, 0, 10, 10});
    EXPECT_EQ(g.calls.size(), 1u);
    draw_alpha = 1.0f;
    // {5, 0, 5, 10} has top equal to bottom and {0, 5, 10, 5} left equal to right, so both are
    // empty.
    draw_graphic(&g, 1, 0, 0, source, rect{5, 0, 5, 10});
    draw_graphic(&g, 1, 0, 0, source, rect{0, 5, 10, 5});
    draw_graphic(nullptr, 1, 0, 0, source, rect{0, 0, 10, 10});
    draw_graphic(&g, 3, 0, 0, source, rect{0, 0, 10, 10});
    EXPECT_EQ(g.calls.size(), 1u) << "empty rects, no picture and other modes draw nothing";

    g.blend_modes.clear();
    // The third argument 1 sets blend mode 4 for the blit and then mode 1, in that order.
    draw_graphic(&g, 1, 1, 0, source, rect{0, 0, 10, 10});
    EXPECT_EQ(g.blend_modes, (std::vector<int>{4, 1}));
    EXPECT_EQ(g.colour[3], 1.0f) << "the blit colour is put back";
}

TEST_F(PrimitivesTest, ClippedDrawCutsToTheClipRect)
{
    RecordingGraphic g;
    // The clip's left of 25 cuts 25 columns at scale 1, moving both the source start and the
    // destination to 25.
    draw_graphic_clipped(&g, 1, 0, 0, rect{0, 0, 10, 100}, rect{0, 0, 10, 100}, rect{0, 25, 10, 100});
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_FLOAT_EQ(g.calls[0].sx1, 25.0f);
    EXPECT_FLOAT_EQ(g.calls[0].dx, 25.0f);
    // This clip's top, 20, is below the destination's bottom, 10, so nothing is recorded.
    draw_graphic_clipped(&g, 1, 0, 0, rect{0, 0, 10, 100}, rect{0, 0, 10, 100}, rect{20, 0, 30, 100});
    EXPECT_EQ(g.calls.size(), 1u) << "wholly outside";
    // The offset point is x, y and is added to the destination corner.
    draw_graphic_offset(&g, 1, 0, screen_point{7, 3}, rect{0, 0, 10, 10}, rect{0, 0, 10, 10});
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_FLOAT_EQ(g.calls[1].dx, 7.0f);
    EXPECT_FLOAT_EQ(g.calls[1].dy, 3.0f);
}

TEST_F(PrimitivesTest, SpriteEffectsDrawOnceTwiceOrThreeTimes)
{
    struct Case {
        uint16_t effects;
        size_t draws;
    };
    // Each effects mask is paired with the number of blits it should produce while anim_pulse is
    // 128.
    const Case cases[] = {{0, 1}, {16, 2}, {1 | 16, 3}, {2, 2}, {64, 2}, {8 | 32, 1}};
    anim_pulse = 128;
    for (const Case& c : cases) {
        RecordingGraphic g;
        draw_alpha = 0.8f;
        draw_sprite(&g, 0, 0, rect{0, 0, 10, 10}, rect{0, 0, 10, 10}, rect{0, 0, 100, 100}, c.effects);
        EXPECT_EQ(g.calls.size(), c.draws) << "effects " << c.effects;
        // After each sprite the caller's alpha of 0.8 and a white tint are back, whatever the
        // effects did.
        EXPECT_EQ(draw_alpha, 0.8f);
        for (float t : draw_tint)
            EXPECT_EQ(t, 1.0f);
    }
    anim_pulse = 0;
    RecordingGraphic pulse;
    draw_sprite(&pulse, 0, 0, rect{0, 0, 10, 10}, rect{0, 0, 10, 10}, rect{0, 0, 100, 100}, 64);
    EXPECT_EQ(pulse.calls.size(), 1u) << "a pulse at 0 makes the glow invisible";
    RecordingGraphic g;
    draw_sprite(&g, 0, 0, rect{0, 0, 10, 10}, rect{0, 0, 10, 10}, rect{0, 0, 100, 100}, 1 | 8);
    ASSERT_EQ(g.calls.size(), 2u);
    // The first blit's red tint is 0.85 squared, 0.7225, so two factors of 0.85 apply to the first
    // draw with these effects.
    EXPECT_NEAR(g.calls[0].tint[0], 0.85f * 0.85f, 1e-5);
    EXPECT_NEAR(g.calls[1].tint[0], 0.3f, 1e-5) << "the glow starts from the tint the first draw left";
    EXPECT_EQ(g.calls[1].tint[1], 0.0f);
}

TEST_F(PrimitivesTest, TiledFillCutsTheLastTiles)
{
    RecordingGraphic g;
    // A 20 x 10 tile over a 50 x 25 area takes columns of 20, 20 and 10 and rows of 10, 10 and 5.
    draw_graphic_tiled(&g, rect{0, 0, 10, 20}, rect{0, 0, 25, 50}, rect{0, 0, 120, 160});
    ASSERT_EQ(g.calls.size(), 9u);  // 3 columns x 3 rows
    const auto& last = g.calls.back();
    EXPECT_FLOAT_EQ(last.sx2 - last.sx1, 10.0f);
    EXPECT_FLOAT_EQ(last.sy2 - last.sy1, 5.0f);
    // The last tile is the bottom-right one, at x 40 and y 20, cut to 10 by 5.
    EXPECT_FLOAT_EQ(last.dx, 40.0f);
    EXPECT_FLOAT_EQ(last.dy, 20.0f);
}

TEST_F(PrimitivesTest, FillsFramesAndLines)
{
    // Colour parts run 0..31, 31 giving 0xFF; the rect's bottom and right are exclusive, so pixel
    // 20, 20 stays black.
    fill_rect(31, 0, 0, 1.0f, rect{10, 10, 20, 20});
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(19, 19), 0xFF0000u);
    EXPECT_EQ(Pixel(20, 20), 0x000000u);

    game_area = rect{0, 0, 50, 50};
    fill_rect(0, 31, 0, 1.0f, rect{40, 40, 60, 60});
    EXPECT_EQ(Pixel(45, 45), 0x00FF00u);
    EXPECT_EQ(Pixel(55, 55), 0x000000u) << "cut to the game area";
    absolute_coords = 1;
    fill_rect(0, 31, 0, 1.0f, rect{40, 40, 60, 60});
    EXPECT_EQ(Pixel(55, 55), 0x00FF00u);
    absolute_coords = 0;
    game_area = rect{0, 0, window_height, window_width};

    // The clip's bottom and right of 80 cut the fill to 70..79.
    fill_rect_clipped(0, 0, 31, 1.0f, rect{70, 70, 90, 90}, rect{0, 0, 80, 80});
    EXPECT_EQ(Pixel(75, 75), 0x0000FFu);
    EXPECT_EQ(Pixel(85, 85), 0x000000u);
    fill_rect_offset(31, 31, 0, 1.0f, screen_point{100, 0}, rect{0, 0, 5, 5});
    EXPECT_EQ(Pixel(102, 2), 0xFFFF00u);

    Clear(0, 0, 0);
    // Top 10, left 10, bottom 30, right 40: the outline's rows are y 10 and 29 and its columns x
    // 10 and 39.
    frame_rect(31, 31, 31, 1.0f, rect{10, 10, 30, 40});
    EXPECT_EQ(Pixel(20, 10), 0xFFFFFFu);
    EXPECT_EQ(Pixel(20, 29), 0xFFFFFFu);
    EXPECT_EQ(Pixel(10, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(39, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(20, 20), 0x000000u) << "only the outline";
    frame_rect(31, 31, 31, 1.0f, rect{50, 50, 50, 50});
    EXPECT_EQ(Pixel(50, 50), 0x000000u) << "an empty rect draws nothing";
    // The clip's bottom of 70 keeps the top edge at y 60 and removes the bottom edge at y 79.
    frame_rect_clipped(31, 0, 0, 1.0f, rect{60, 60, 80, 80}, rect{0, 0, 70, 200});
    EXPECT_EQ(Pixel(65, 60), 0xFF0000u);
    EXPECT_EQ(Pixel(65, 79), 0x000000u);

    draw_line(0, 100, 50, 100, 0, 31, 31, 1.0f);
    EXPECT_EQ(Pixel(25, 100), 0x00FFFFu);
}

TEST_F(PrimitivesTest, PanelCornersComeFromTheirPlaces)
{
    RecordingGraphic g;
    // draw_panel reads its pieces from ui_graphic_133, so pointing it at the recorder captures
    // each blit.
    ui_graphic_133 = &g;
    absolute_coords = 1;
    draw_panel(0, 0.7f, screen_point{5, 5}, rect{10, 10, 100, 200});
    ASSERT_GE(g.calls.size(), 5u);
    // The first four blits are the corners, each 18 wide, taken from x 288 or 363 and y 256 or 353
    // of the picture.
    const float corners[4][2] = {{288, 256}, {288, 353}, {363, 256}, {363, 353}};
    // With the offset of 5 the rect spans x 15..205 and y 15..105; a left corner sits at 14 and a
    // right one at 188, ending at 206.
    const float places[4][2] = {{14, 14}, {14, 88}, {188, 14}, {188, 88}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(g.calls[i].sx1, corners[i][0]);
        EXPECT_FLOAT_EQ(g.calls[i].sy1, corners[i][1]);
        EXPECT_FLOAT_EQ(g.calls[i].dx, places[i][0]);
        EXPECT_FLOAT_EQ(g.calls[i].dy, places[i][1]);
        EXPECT_FLOAT_EQ(g.calls[i].sx2 - g.calls[i].sx1, 18.0f);
    }
    for (const auto& c : g.calls) {
        EXPECT_LE(c.sx2 - c.sx1, 79.0f);
        EXPECT_NEAR(c.alpha, 0.7f, 1e-6);
    }
    // The recorder is a local, so the global must not keep pointing at it; the panel's alpha stays
    // in draw_alpha.
    ui_graphic_133 = nullptr;
    EXPECT_NEAR(draw_alpha, 0.7f, 1e-6);
}

TEST_F(PrimitivesTest, PanelDrawnFromTheDemoPicture)
{
    // These tests load picture 133 from the game's own data, so they need that directory.
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    absolute_coords = 1;
    draw_panel(2, 1.0f, screen_point{0, 0}, rect{20, 20, 100, 140});
    const uint32_t centre = Pixel(80, 60);
    EXPECT_LT((centre >> 16) & 0xFF, 0x50u) << "dark centre";
    EXPECT_NE(centre, 0x000000u);
    const uint32_t corner = Pixel(22, 22);
    EXPECT_GT((corner >> 16) & 0xFF, 0x60u) << "gold corner";
    EXPECT_EQ(Pixel(150, 60), 0x000000u) << "nothing outside the frame";
}

TEST_F(PrimitivesTest, AWideLowPanelKeepsItsCentreInside)
{
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    absolute_coords = 1;
    // Only 45 pixels high and 150 wide; the checks above and below the frame show the centre piece
    // stays within y 40..85.
    draw_panel(0, 1.0f, screen_point{0, 0}, rect{40, 5, 85, 155});
    EXPECT_NE(Pixel(80, 62), 0x000000u) << "the centre is drawn";
    EXPECT_EQ(Pixel(80, 30), 0x000000u) << "nothing above the frame";
    EXPECT_EQ(Pixel(80, 95), 0x000000u) << "nothing below the frame";
}

TEST_F(PrimitivesTest, CachedPictureLoadsOnlyWhenTheNumberChanges)
{
    WritePicture(30, ".png", 4, 4, {200, 0, 0, 255});
    WritePicture(31, ".png", 4, 4, {0, 200, 0, 255});
    draw_cached_picture(30, 0, 0, 1.0f);
    EXPECT_GT(Pixel(1, 1) >> 16, 0xC0u);
    // Deleting the file shows the second draw reuses the loaded picture instead of reading it
    // again.
    std::filesystem::remove(dir / "Kelmor Files/Graphics Core/G30.png");
    draw_cached_picture(30, 10, 0, 0.5f);
    EXPECT_NE(Pixel(11, 1), 0x000000u) << "still cached";
    EXPECT_EQ(draw_alpha, 1.0f);
    draw_cached_picture(31, 20, 0, 1.0f);
    EXPECT_EQ(Pixel(21, 1) >> 16, 0u);
    EXPECT_GT(Pixel(21, 1) >> 8, 0xC0u);
    // Going back to 30 loads it again, and with its file gone nothing appears.
    draw_cached_picture(30, 30, 0, 1.0f);
    EXPECT_EQ(Pixel(31, 1), 0x000000u) << "the file is gone: nothing drawn";
}

// A picture missing from the data (a hint's) is tried once while it stays
// asked for, so drawing it frame after frame never ends the game.
TEST_F(PrimitivesTest, AMissingCachedPictureIsTriedOnceAndTheGameGoesOn)
{
    // graphic_load_failures is a shared counter, so the test compares against its value on entry.
    const uint16_t failures = graphic_load_failures;
    for (int frame = 0; frame < 200; ++frame)
        draw_cached_picture(32, 0, 0, 1.0f);
    EXPECT_EQ(graphic_load_failures, failures + 1);
    EXPECT_EQ(quit_flag, 0);
    WritePicture(32, ".png", 4, 4, {200, 0, 0, 255});
    draw_cached_picture(32, 0, 0, 1.0f);
    EXPECT_EQ(Pixel(1, 1), 0x000000u) << "not tried again while it stays asked for";
    // Once the library forgets which numbers have no file, a change of
    // number tries it again.
    clear_sheet_library();
    // Asking for 33 in between changes the cached number, so 32 is loaded afresh afterwards.
    draw_cached_picture(33, 0, 0, 1.0f);
    draw_cached_picture(32, 0, 0, 1.0f);
    EXPECT_GT(Pixel(1, 1) >> 16, 0xC0u) << "tried again once the number changed";
    // Resets the shared counter so later tests start from 0.
    graphic_load_failures = 0;
}

} // namespace
