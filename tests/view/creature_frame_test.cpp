// Which sheet, row and frame a character shows: facings, paired sheets,
// mirrored templates, winding walks, runs and the scale.
#include <gtest/gtest.h>

#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "view/creature_drawing.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_modes.h"

namespace {

constexpr int creature_template = 5;

class CreatureFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        game_mode = game_mode_combat;  // no idle fidget
        graphic_template_type& t = graphic_template_types[creature_template];
        t.tmp_icon_width = 10;
        t.tmp_icon_height = 10;
        for (int s = 0; s < template_animation_count; ++s)
            t.tmp_num_icons[s] = 4;
        t.tmp_num_icons[1] = t.tmp_num_icons[2] = 8;  // the walking pair
        creature_types[1].cr_graphic_template = creature_template;
        creature_types[1].cr_multiple_facings = 1;
        c = &test_chars::place_live_char(8, 1, 1000, 1000);
        c->anim = anim_record{};
    }
    void TearDown() override { reset_world_for_test(); }

    creature_frame frame()
    {
        creature_frame f{};
        EXPECT_TRUE(choose_creature_frame(*c, f));
        return f;
    }

    char_record* c = nullptr;
};

TEST_F(CreatureFrameTest, OneFacingTypesAlwaysDrawRowZero)
{
    creature_types[1].cr_multiple_facings = 0;
    for (int facing = 0; facing < 8; ++facing) {
        c->facing = static_cast<int16_t>(facing);
        EXPECT_EQ(frame().row, 0) << facing;
    }
}

TEST_F(CreatureFrameTest, FacingPicksTheRowAndPairedSheetsSplitTheFacings)
{
    struct Case {
        int sheet, facing, want_sheet, want_row;
    };
    const Case cases[] = {
        {0, 3, 0, 3}, {0, 6, 0, 6},  // plain sheet: row = facing
        {3, 2, 3, 4}, {3, 5, 4, 2},  // paired: two rows a facing, 4..7 on the next sheet
        {7, 7, 8, 6},
    };
    for (const Case& k : cases) {
        c->anim.kind = 3;
        c->anim.parameter = static_cast<uint16_t>(k.sheet);
        c->facing = static_cast<int16_t>(k.facing);
        const creature_frame f = frame();
        EXPECT_EQ(f.sheet, k.want_sheet) << k.sheet << " facing " << k.facing;
        EXPECT_EQ(f.row, k.want_row) << k.sheet << " facing " << k.facing;
    }
}

TEST_F(CreatureFrameTest, WalkingFacingFiveComesFromSheetTwoRowTwo)
{
    c->anim.kind = 1;
    c->anim.frames = 8;
    c->facing = 5;
    const creature_frame f = frame();
    EXPECT_EQ(f.sheet, 2);
    EXPECT_EQ(f.row, 2);
    // A frame in the second half of a paired sheet moves to the next row.
    c->anim.frame = 5;
    EXPECT_EQ(frame().row, 3);
    EXPECT_EQ(frame().column, 1);
}

TEST_F(CreatureFrameTest, MirroredTemplatesReuseTheLeftFacings)
{
    graphic_template_types[creature_template].tmp_invertible_lr = 1;
    const int rows[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int facing = 0; facing < 8; ++facing) {
        c->facing = static_cast<int16_t>(facing);
        const creature_frame f = frame();
        EXPECT_EQ(f.row, rows[facing]) << facing;
        EXPECT_EQ(f.flip, facing > 4) << facing;
    }
}

// A pair of sheets draws every facing itself: a mirrored template walking
// toward facings 5 to 7 is not flipped (it would face the wrong way).
TEST_F(CreatureFrameTest, PairedSheetsOfMirroredTemplatesAreNeverFlipped)
{
    graphic_template_types[creature_template].tmp_invertible_lr = 1;
    c->anim.kind = 1;
    c->anim.frames = 8;
    for (int facing = 0; facing < 8; ++facing) {
        c->facing = static_cast<int16_t>(facing);
        const creature_frame f = frame();
        EXPECT_EQ(f.sheet, facing > 3 ? 2 : 1) << facing;
        EXPECT_EQ(f.row, facing * 2 - (facing > 3 ? 8 : 0)) << facing;
        EXPECT_FALSE(f.flip) << facing;
    }
}

// The idle fidget shows its third frame, or the last of a shorter sheet.
TEST_F(CreatureFrameTest, FidgetFrameStaysOnItsSheet)
{
    game_mode = game_mode_exploring;
    c->anim.frame = 63;  // the last frames of the idle cycle fidget
    graphic_template_types[creature_template].tmp_num_icons[6] = 2;
    creature_frame f = frame();
    ASSERT_EQ(f.sheet, 6);
    EXPECT_EQ(f.column, 1);
    graphic_template_types[creature_template].tmp_num_icons[6] = 5;
    f = frame();
    EXPECT_EQ(f.column, 2);
}

TEST_F(CreatureFrameTest, FramesOfRunsWindingAndBreathing)
{
    // A run: its frame modulo the sheet's frames; forth and back in mode 1.
    c->anim.kind = 3;
    c->anim.frame = 6;
    EXPECT_EQ(frame().column, 2);
    c->anim.mode = 1;
    EXPECT_EQ(frame().column, 1) << "frames 0 1 2 3 3 2 1 0";
    // A walk winding back shows its winding frame on the walking sheet.
    c->anim = anim_record{};
    c->anim.winding = 1;
    c->anim.winding_frame = 2;
    EXPECT_EQ(frame().sheet, 1);
    EXPECT_EQ(frame().column, 2);
    // Standing: the breathing frame runs forth and back.
    c->anim = anim_record{};
    c->anim.frame = 5;
    EXPECT_EQ(frame().column, 2);
}

TEST_F(CreatureFrameTest, ScaleIsTheTypesTimesTheSizePercent)
{
    creature_types[1].cr_scaling = 150;
    c->size_percent = 50;
    EXPECT_EQ(creature_scale_percent(*c), 75);
    c->size_percent = 0;
    EXPECT_EQ(creature_scale_percent(*c), 150);
}

TEST_F(CreatureFrameTest, AnimationFramesComeFromTheTemplate)
{
    graphic_template_types[creature_template].tmp_num_icons[5] = 9;
    EXPECT_EQ(sprite_anim_frames(8, 5), 9);
    EXPECT_EQ(sprite_anim_frames(8, 12), 0);
    EXPECT_EQ(sprite_anim_frames(300, 5), 0);
    chars[9].type = -1;
    EXPECT_EQ(sprite_anim_frames(9, 5), 0);
}

} // namespace
