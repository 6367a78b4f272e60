// The draw list drawn: nearer things cover farther ones on screen, whatever
// order the world's tables hold them in.
#include "tests/view/view_fixture.h"

#include <algorithm>

#include "tests/support/ascii_zone.h"
#include "tests/support/live_char.h"
#include "view/draw_list.h"
#include "view/wall_pieces.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/zone_objects.h"

namespace {

class DrawListRenderTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        screen_rect = rect{0, 0, window_height, window_width};
        reset_draw_list();
        ascii_zone::draw(std::vector<std::string>(24, std::string(24, '.')));
        game_mode = game_mode_exploring;
        for (int k = 0; k < 2; ++k) {
            graphic_template_types[5 + k].tmp_icon_width = 20;
            graphic_template_types[5 + k].tmp_icon_height = 40;
            creature_types[1 + k].cr_graphic_template = static_cast<int16_t>(5 + k);
        }
        WritePicture(sheet_picture_number(5, 0), ".png", 22, 42, {204, 34, 34, 255});
        WritePicture(sheet_picture_number(6, 0), ".png", 22, 42, {34, 204, 34, 255});
        // The viewer stands away to the side; the view is on cell (10, 10).
        place(0, 1, 8 * 256, 12 * 256);
        view_center = screen_point{80, 60};
        view_origin = world_point{2688, 2688};
        view_pixel_x = 0;
        view_pixel_y = (2688 + 2688) * 10 / 64;
        compute_party_view();
    }
    void TearDown() override
    {
        reset_draw_list();
        ViewWindowTest::TearDown();
    }
    static void place(int slot, int type, int32_t x, int32_t y)
    {
        char_record& c = test_chars::place_live_char(slot, static_cast<int16_t>(type), x, y);
        map_position_init(c.pos, x, y, 64, 64);
        c.anim = anim_record{};
    }
};

TEST_F(DrawListRenderTest, TheNearerCreatureCoversTheFartherOne)
{
    place(8, 1, 2630, 2630);  // red, nearer, first in the table
    place(9, 2, 2560, 2560);  // green, just behind it
    build_draw_list();
    draw_draw_list();
    EXPECT_EQ(Pixel(80, 20), 0xCC2222u) << "where both stand the nearer is on top";
    EXPECT_EQ(Pixel(80, 5), 0x22CC22u) << "the farther one shows above it";
    EXPECT_EQ(Pixel(80, 45), 0xCC2222u);
}

TEST_F(DrawListRenderTest, AWallPieceIsDrawnFromTheLayersWallStyleNotItsEdgeStyle)
{
    // Wall style one 3 names template 134; the first edge style keeps its
    // reset value 2, which read as a wall style would name template 148.
    layer_map& m = current_zone_data.layers[0];
    ASSERT_EQ(m.terrain_drawing[0], 2);
    m.drawing_words[1] = 3;
    for (int t : {134, 148}) {
        graphic_template_types[t].tmp_icon_width = 30;
        graphic_template_types[t].tmp_icon_height = 50;
    }
    WritePicture(sheet_picture_number(134, 0), ".png", 32, 52, {204, 34, 34, 255});
    WritePicture(sheet_picture_number(148, 0), ".png", 32, 52, {34, 204, 34, 255});
    terrain_types[ascii_zone::terrain_wall].tr_first_icon = 0;
    terrain_types[ascii_zone::terrain_wall].tr_num_anim_steps = 0;
    m.terrain[10][10] = ascii_zone::terrain_wall;
    for (int x = 9; x <= 11; ++x)
        for (int y = 9; y <= 11; ++y)
            explored_map[x][y] = 1;
    const rect piece = wall_screen_rect(10, 10);
    ASSERT_EQ(piece.bottom - piece.top, 50);
    draw_wall_piece(10, 10);
    EXPECT_EQ(Pixel((piece.left + piece.right) / 2, piece.bottom - 10) & 0xFF0000u, 0xCC0000u)
        << "the red sheet of template 134";
    EXPECT_EQ(Pixel((piece.left + piece.right) / 2, piece.bottom - 10) & 0x00FF00u, 0x002200u);
}

// An object is drawn whatever it blocks: its own shape never hides it from
// the party, while a shut one that blocks sight hides the creature standing
// behind it, and shows it once open. The viewer stands south-east of a
// one-cell object, the creature just beyond its north-west corner on the
// same line; the view shows the object and the creature one above the
// other.
TEST_F(DrawListRenderTest, AnObjectIsDrawnWhatEverItBlocksAndHidesWhatStandsBehindIt)
{
    place(0, 1, 13 * 256 + 96, 13 * 256 + 96);
    view_origin = world_point{2611, 2611};
    view_pixel_x = 0;
    view_pixel_y = (2611 + 2611) * 10 / 64;
    constexpr int object_type_number = 20, object_template = 7;
    object_types[object_type_number].ob_graphic_template = object_template;
    object_types[object_type_number].ob_width = 256;
    object_types[object_type_number].ob_height = 256;
    graphic_template_types[object_template].tmp_icon_width = 20;
    graphic_template_types[object_template].tmp_icon_height = 40;
    WritePicture(sheet_picture_number(object_template, 0), ".png", 22, 42, {34, 34, 204, 255});
    const auto count = [&](const rect& r, uint32_t colour) {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, window_height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, window_width); ++x)
                n += Pixel(x, y) == colour ? 1 : 0;
        return n;
    };
    struct Case {
        const char* what;
        int16_t blockage_type;
        bool open;
        bool creature_shows;
    };
    for (const Case& k : {Case{"shut, blocking sight", blockage_both, false, false},
                          Case{"open", blockage_both, true, true},
                          Case{"blocking movement only", blockage_move, false, true},
                          Case{"blocking sight only", blockage_sight, false, false}}) {
        SCOPED_TRACE(k.what);
        object_reset(zone_objects[0]);
        object_types[object_type_number].ob_blockage_type = k.blockage_type;
        ASSERT_TRUE(create_object(0, object_type_number, 0, "", 0, 10 * 256, 10 * 256));
        if (k.open)
            set_object_blockage(0, 0);
        rebuild_blockers(whole_map_rect);
        place(8, 1, 9 * 256 + 160, 9 * 256 + 160);  // red, beyond the object
        compute_party_view();
        Clear(0, 0, 0);
        build_draw_list();
        draw_draw_list();
        EXPECT_GT(count(zone_objects[0].pos.screen_area, 0x2222CCu), 100) << "the object";
        EXPECT_EQ(count(chars[8].pos.screen_area, 0xCC2222u) > 100, k.creature_shows) << "the creature behind it";
    }
}

// An arrow at the game area's edge points to a foe out of the view whom
// the party sees; one beyond the party's sight gets none, however clear the
// line to it.
TEST_F(DrawListRenderTest, OffScreenArrowsOnlyForFoesInSight)
{
    // Every arrow cell of the interface sheet blue.
    std::vector<test_pictures::Rgba> pixels(512 * 512, test_pictures::Rgba{255, 255, 255, 255});
    for (int y = 210; y < 242; ++y)
        for (int x = 1; x < 8 * 43; ++x)
            pixels[static_cast<size_t>(y * 512 + x)] = test_pictures::Rgba{0, 0, 238, 255};
    char name[128];
    ASSERT_TRUE(graphic_file_name(133, ".png", name, sizeof name));
    ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                          test_pictures::encode(test_pictures::Kind::Png, 512, 512, pixels, 4)));
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    // The right half, where the foes are (the party's own member, off to
    // the left, has its arrow there).
    auto blue_pixels = [&] {
        int n = 0;
        for (int y = 0; y < window_height; y += 2)
            for (int x = window_width / 2; x < window_width; x += 2)
                n += Pixel(x, y) == 0x0000EEu ? 1 : 0;
        return n;
    };
    struct Case {
        int cell_x, cell_y;
        bool arrow;
    };
    for (Case k : {Case{14, 10, true}, Case{21, 12, false}}) {
        SCOPED_TRACE(k.cell_x);
        place(9, 1, k.cell_x * 256, k.cell_y * 256);
        chars[9].attitude = 10;
        build_draw_list();
        ASSERT_FALSE(rects_overlap16(chars[9].pos.screen_area, game_area)) << "out of the view";
        Clear(0, 0, 0);
        draw_offscreen_arrows();
        EXPECT_EQ(blue_pixels() > 20, k.arrow);
    }
}

} // namespace
