// Creatures drawn on SDL's software renderer: the frame of the facing's row,
// the scale, a dying creature's fade, the selection ring and the combat
// health bar, checked by their pixels.
#include "tests/view/view_fixture.h"

#include <functional>

#include "tests/support/live_char.h"
#include "view/creature_drawing.h"
#include "view/draw_list.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/geometry.h"
#include "world/selection.h"

namespace {

using test_pictures::Rgba;

constexpr int creature_template = 5;
constexpr int icon = 10;

// The colour of cell (column, row) of the test sheet (steps of 17: pictures
// are held with four bits a channel).
Rgba cell_colour(int column, int row)
{
    return Rgba{static_cast<uint8_t>(17 * (2 + 3 * column)), static_cast<uint8_t>(17 * (2 + row)), 102, 255};
}

uint32_t rgb(Rgba c)
{
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

class CreatureDrawingTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        screen_rect = rect{0, 0, window_height, window_width};
        graphic_template_type& t = graphic_template_types[creature_template];
        t.tmp_icon_width = icon;
        t.tmp_icon_height = icon;
        for (int s = 0; s < template_animation_count; ++s)
            t.tmp_num_icons[s] = 4;
        creature_types[1].cr_graphic_template = creature_template;
        creature_types[1].cr_multiple_facings = 1;
        // Four frames a row, eight rows, each cell one colour.
        WritePixels(sheet_picture_number(creature_template, 0), 4 * (icon + 1) + 1, 8 * (icon + 1) + 1,
                    [](int x, int y) { return cell_colour((x - 1) / (icon + 1), (y - 1) / (icon + 1)); });
        c = &test_chars::place_live_char(8, 1, 1000, 1000);
        c->anim = anim_record{};
        c->max_health = 10;
        c->pos.screen_area = rect{40, 60, 60, 80};  // centre (70, 50)
        game_mode = game_mode_combat;
        combat_turn_char = -1;
    }
    void TearDown() override
    {
        reset_item_drawers();
        ViewWindowTest::TearDown();
    }

    void WritePixels(int n, int w, int h, const std::function<Rgba(int, int)>& colour)
    {
        std::vector<Rgba> pixels(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y * w + x)] = colour(x, y);
        char name[128];
        ASSERT_TRUE(graphic_file_name(n, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, w, h, pixels, 4)));
    }

    char_record* c = nullptr;
};

TEST_F(CreatureDrawingTest, TheFacingsRowIsDrawnCentredOnTheScreenRectangle)
{
    c->facing = 3;
    c->anim.kind = 3;
    c->anim.frame = 2;
    draw_creature(8, 0);
    EXPECT_EQ(Pixel(70, 50), rgb(cell_colour(2, 3)));
    EXPECT_EQ(Pixel(65, 45), rgb(cell_colour(2, 3))) << "the frame's top-left";
    EXPECT_EQ(Pixel(64, 50), 0u) << "nothing outside the 10-pixel frame";
    EXPECT_EQ(Pixel(76, 50), 0u);
}

TEST_F(CreatureDrawingTest, ATypeWithOneFacingAlwaysDrawsRowZero)
{
    creature_types[1].cr_multiple_facings = 0;
    c->facing = 6;
    c->anim.kind = 3;
    c->anim.frame = 1;
    draw_creature(8, 0);
    EXPECT_EQ(Pixel(70, 50), rgb(cell_colour(1, 0)));
}

TEST_F(CreatureDrawingTest, ScaledAboutItsBottomCentre)
{
    creature_types[1].cr_scaling = 150;
    c->size_percent = 50;  // 75 %: the 8 trimmed pixels become 6
    c->anim.kind = 3;
    draw_creature(8, 0);
    EXPECT_EQ(Pixel(70, 53), rgb(cell_colour(0, 0)));
    EXPECT_EQ(Pixel(66, 53), 0u) << "narrower than the unscaled frame";
    EXPECT_EQ(Pixel(70, 47), 0u) << "shorter, standing on the same bottom";
}

// The death run (kind 5, as the world runs it) fades with its frame; a
// scripted one-off run (kind 6) is drawn whole.
TEST_F(CreatureDrawingTest, ADyingCreatureFadesWithItsFrameAndAOneOffRunDoesNot)
{
    c->anim.kind = 5;
    c->anim.frame = 4;  // alpha 0.5
    draw_creature(8, 0);
    const Rgba full = cell_colour(0, 0);
    const uint32_t p = Pixel(70, 50);
    EXPECT_NEAR(int(p >> 16), full.r / 2, 2);
    EXPECT_NEAR(int((p >> 8) & 0xFF), full.g / 2, 2);

    Clear(0.0f, 0.0f, 0.0f);
    c->anim.kind = 6;
    c->anim.frame = 0;
    draw_creature(8, 0);
    EXPECT_EQ(Pixel(70, 50), rgb(cell_colour(0, 0))) << "opaque from its first frame";
}

TEST_F(CreatureDrawingTest, TheSelectedCharacterStandsOnARing)
{
    WritePixels(301, 64, 256, [](int, int y) { return y >= 165 && y < 199 ? Rgba{0, 0, 204, 255} : Rgba{0, 0, 0, 0}; });
    ASSERT_TRUE(load_graphic(ui_graphic_301, 301));
    game_mode = game_mode_exploring;
    c->anim.kind = 3;
    add_to_selection(8);
    if (!char_is_selected(8))
        selection_list[0] = 8;
    draw_creature(8, 0);
    const uint32_t ring = Pixel(50, 66);
    EXPECT_NEAR(int(ring & 0xFF), 102, 3) << "the ring at alpha 0.5";
    EXPECT_EQ(Pixel(70, 50), rgb(cell_colour(0, 0))) << "the creature over it";
}

TEST_F(CreatureDrawingTest, TheHealthBarShowsTheShareOfHealth)
{
    // Picture 133: the bar frame in blue at row 184, the fill in green five
    // rows lower.
    WritePixels(133, 64, 256, [](int, int y) {
        if (y >= 184 && y < 188)
            return Rgba{0, 0, 153, 255};
        if (y >= 189 && y < 193)
            return Rgba{0, 204, 0, 255};
        return Rgba{0, 0, 0, 255};
    });
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    c->health = 5;  // (27 x 5 / 10) + 1 = 14 pixels
    draw_creature(8, 3);
    // The bar is 29 wide centred at x 70 (56..84), rows 48..51.
    EXPECT_EQ(Pixel(57, 50), 0x00CC00u) << "filled";
    EXPECT_EQ(Pixel(69, 50), 0x00CC00u);
    EXPECT_EQ(Pixel(71, 50), 0x000099u) << "past the fill: the frame";
    EXPECT_EQ(Pixel(70, 45), 0u) << "mode 3 draws no creature";

    c->health = -3;
    Clear(0, 0, 0);
    draw_creature(8, 3);
    EXPECT_EQ(Pixel(56, 50), 0x00CC00u) << "one pixel column of fill at 0 health";
    EXPECT_EQ(Pixel(57, 50), 0x000099u);
}

} // namespace
