// Drawing of a projectile, a special effect, a mark and particles on the
// software renderer, checked by pixel.
#include "tests/view/view_fixture.h"

#include "view/effect_drawing.h"
#include "view/effects.h"
#include "view/particles.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/projectiles.h"
#include "world/sfx_records.h"

namespace {

// With the view at its start state (origin and centre 0) a 64-unit
// footprint at (362, 21) stands on screen point (79, 80).
constexpr int32_t spot_x = 362;
constexpr int32_t spot_y = 21;
constexpr int ground_x = 79;
constexpr int ground_y = 80;

class EffectDrawing : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        frames_per_second = 60;
        clear_particles();
    }
    void TearDown() override
    {
        clear_particles();
        ViewWindowTest::TearDown();
    }

    // Template t: icons of 6 x 6 pixels, one sheet of solid colour.
    void SolidTemplate(int t, test_pictures::Rgba colour)
    {
        graphic_template_type& g = graphic_template_types[t];
        g.tmp_icon_width = g.tmp_icon_height = 6;
        g.tmp_num_icons[0] = 1;
        WritePicture(sheet_picture_number(t, 0), ".png", 8, 8, colour);
    }

    static bool Reddish(uint32_t p) { return (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 90; }
    static bool Greenish(uint32_t p) { return (p >> 8 & 0xFF) > 150 && (p >> 16 & 0xFF) < 90; }
};

TEST_F(EffectDrawing, AProjectileIsDrawnLiftedByItsHeight)
{
    SolidTemplate(23, {200, 40, 40, 255});
    projectile_type& t = projectile_types[1];
    t.proj_graphic_template = 23;
    t.proj_graphic_sheet = 0;
    t.proj_start_height = 20;
    t.proj_draw_type = 4;  // no glow
    launch_projectile(-1, 0, 1, 0, -1, 0, spot_x - 64, spot_y - 64);
    ASSERT_EQ(projectiles[0].pos.x, spot_x);
    draw_projectile(projectiles[0]);
    // Bottom at 80 - (20 + 4): rows 50..55, columns 76..81.
    EXPECT_TRUE(Reddish(Pixel(ground_x, ground_y - 27))) << std::hex << Pixel(ground_x, ground_y - 27);
    EXPECT_EQ(Pixel(ground_x, ground_y - 2), 0u) << "nothing on the ground";
    EXPECT_EQ(Pixel(ground_x + 10, ground_y - 27), 0u);

    // Half translucent: about half the colour over black.
    Clear(0.0f, 0.0f, 0.0f);
    t.proj_translucence = 50;
    draw_projectile(projectiles[0]);
    const uint32_t faded = Pixel(ground_x, ground_y - 27);
    EXPECT_GT(faded >> 16 & 0xFF, 70u);
    EXPECT_LT(faded >> 16 & 0xFF, 130u);

    // A waiting projectile or one on another layer is not drawn.
    Clear(0.0f, 0.0f, 0.0f);
    projectiles[0].frame = -2;
    draw_projectile(projectiles[0]);
    EXPECT_EQ(Pixel(ground_x, ground_y - 27), 0u);
}

TEST_F(EffectDrawing, AnEffectIsDrawnAtItsPointAndABubbleIsNot)
{
    SolidTemplate(22, {40, 200, 40, 255});
    sfx_type& t = sfx_types[3];
    t.sfx_graphic_template = 22;
    t.sfx_graphic_sheet = 0;
    create_sfx_at(3, spot_x, spot_y);
    draw_sfx(sfx_records[0]);
    EXPECT_TRUE(Greenish(Pixel(ground_x, ground_y - 3))) << std::hex << Pixel(ground_x, ground_y - 3);
    EXPECT_EQ(Pixel(ground_x, ground_y - 12), 0u);
    // Raised effects (mode 2) stand higher.
    Clear(0.0f, 0.0f, 0.0f);
    sfx_records[0].height = 30;
    draw_sfx(sfx_records[0]);
    EXPECT_EQ(Pixel(ground_x, ground_y - 3), 0u);
    EXPECT_TRUE(Greenish(Pixel(ground_x, ground_y - 33)));
}

TEST_F(EffectDrawing, ATimedMissileSpriteIsDrawnTurnedAtItsStart)
{
    SolidTemplate(44, {200, 40, 40, 255});
    setup_effect_record(0, 2, 10, -1, spot_x, spot_y, spot_x + 2000, spot_y);
    draw_effect(effects[0]);
    // A 6-unit footprint at the spot stands on (79, 61).
    EXPECT_TRUE(Reddish(Pixel(ground_x, 58))) << std::hex << Pixel(ground_x, 58);
    EXPECT_EQ(Pixel(ground_x, 70), 0u);
    Clear(0.0f, 0.0f, 0.0f);
    effects[0].kind = -1;
    draw_effect(effects[0]);
    EXPECT_EQ(Pixel(ground_x, 58), 0u) << "a free record draws nothing";
}

TEST_F(EffectDrawing, IconMarksAreDrawnInTheFrontPassAroundTheirOwner)
{
    WritePicture(300, ".png", 256, 256, {40, 40, 220, 255});
    ASSERT_TRUE(load_graphic_file(ui_graphic_300, 300));
    creature_mark m{};
    init_creature_mark(m, 2000, 0, 0, 30, 0, 0, 0, 0, 10, 0, 0);
    const rect owner{40, 60, 80, 100};  // centre (80, 60)
    draw_mark(m, 0, owner);
    EXPECT_EQ(Pixel(110, 60), 0u) << "icons wait for the front pass";
    draw_mark(m, 1, owner);
    EXPECT_GT(Pixel(110, 60) & 0xFF, 150u) << "30 pixels east of the owner's centre";
    EXPECT_EQ(Pixel(80, 60), 0u);
}

TEST_F(EffectDrawing, ParticlesAreDrawnAtTheirPointInScreenSpace)
{
    WritePicture(300, ".png", 256, 256, {40, 40, 220, 255});
    ASSERT_TRUE(load_graphic_file(ui_graphic_300, 300));
    spawn_particles(1, 1, 0, 0, 10, 0, 0, rect{50, 40, 51, 41});
    particles[0].angle = 0;
    draw_particles();
    EXPECT_GT(Pixel(40, 50) & 0xFF, 150u);
    EXPECT_EQ(Pixel(40, 60), 0u) << "a small cell reaches 6 pixels";
    // Raised 100 pixels at angle 0: drawn 10 pixels to the east.
    Clear(0.0f, 0.0f, 0.0f);
    particles[0].height = 100;
    draw_particles();
    EXPECT_EQ(Pixel(40, 50) & 0xFF, 0u);
    EXPECT_GT(Pixel(50, 50) & 0xFF, 150u);
    // Waiting particles are not drawn.
    Clear(0.0f, 0.0f, 0.0f);
    particles[0].age = -1;
    draw_particles();
    EXPECT_EQ(Pixel(50, 50), 0u);
}

} // namespace
