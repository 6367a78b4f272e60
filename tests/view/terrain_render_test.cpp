// Drawing the ground of a small zone for real on SDL's software renderer:
// ground, auto-tiled edges, floors, light and fog, the wall cut-away and the
// darkness fringe, checked pixel by pixel at the cells' centres.
#include "tests/view/view_fixture.h"

#include "view/terrain_drawing.h"
#include "view/draw_list.h"
#include <SDL.h>

#include "gamelib/input_device.h"
#include "tests/support/live_char.h"
#include "world/ability_setup.h"
#include "view/terrain_scrolling.h"
#include "world/blockers.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"

#include <cmath>
#include <functional>

namespace {

using test_pictures::Rgba;

// Frame colours by template, so a pixel tells which piece is on top: red
// and green count the frame in steps of 48, blue tells the template.
// Pictures load at 4 bits a channel, so these stay apart.
Rgba frame_colour(int frame, uint8_t blue)
{
    return Rgba{static_cast<uint8_t>(frame % 6 * 48), static_cast<uint8_t>(frame / 6 * 48), blue, 255};
}
Rgba ground_colour(int frame) { return frame_colour(frame, 40); }
Rgba edge_colour(int frame) { return frame_colour(frame, 200); }
Rgba floor_colour(int frame) { return frame_colour(frame, 120); }

// A channel as it comes back from a 4-bit-a-channel picture.
double loaded(uint8_t v)
{
    return (v >> 4) * 17.0;
}

uint32_t rgb(Rgba c)
{
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

class TerrainRenderTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        saved_screen_rect = screen_rect;
        screen_rect = rect{0, 0, window_height, window_width};
        view_center = screen_point{80, 60};
        // Cell (10, 10) in the middle: its diamond is centred at (81, 61).
        set_view_center(10 * 256 + 128, 10 * 256 + 128);
        game_mode = game_mode_exploring;
        settings.graphics_detail = 1;
        for (int t : {0, 90, 105}) {
            graphic_template_type& g = graphic_template_types[t];
            g.tmp_icon_width = 118;
            g.tmp_icon_height = 80;
            g.tmp_all_in_one_sheet = 1;
        }
        floor_types[2].fl_graphic_template = 0;
        floor_types[2].fl_which_icon = 2;
        WriteTerrainSheet(90, ground_colour);
        WriteTerrainSheet(105, edge_colour);
        WriteTerrainSheet(0, floor_colour);
    }
    void TearDown() override
    {
        free_edge_overlay_pictures();
        screen_rect = saved_screen_rect;
        ViewWindowTest::TearDown();
    }
    // A sheet of 24 frames in 119 x 81 cells, four to a row; each frame a
    // diamond of its colour on white (the transparent colour).
    void WriteTerrainSheet(int graphic_template, const std::function<Rgba(int)>& colour)
    {
        const int w = 4 * 119 + 1, h = 6 * 81 + 1;
        std::vector<Rgba> pixels(static_cast<size_t>(w * h), Rgba{255, 255, 255, 255});
        for (int frame = 0; frame < 24; ++frame) {
            const int left = 1 + (frame % 4) * 119, top = 1 + (frame / 4) * 81;
            for (int v = 0; v < 80; ++v)
                for (int u = 0; u < 118; ++u)
                    if (std::abs(u - 59) / 59.0 + std::abs(v - 40) / 40.0 <= 1.0)
                        pixels[static_cast<size_t>((top + v) * w + left + u)] = colour(frame);
        }
        char name[128];
        ASSERT_TRUE(graphic_file_name(sheet_picture_number(graphic_template, 0), ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, w, h, pixels)));
    }
    // A picture of the given size, white but for coloured rectangles.
    struct Patch {
        int left, top, width, height;
        Rgba colour;
    };
    void WritePatchedPicture(int n, int w, int h, const std::vector<Patch>& patches)
    {
        std::vector<Rgba> pixels(static_cast<size_t>(w * h), Rgba{255, 255, 255, 255});
        for (const Patch& p : patches)
            for (int y = p.top; y < p.top + p.height; ++y)
                for (int x = p.left; x < p.left + p.width; ++x)
                    pixels[static_cast<size_t>(y * w + x)] = p.colour;
        char name[128];
        ASSERT_TRUE(graphic_file_name(n, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, w, h, pixels)));
    }
    static void See(int x, int y, uint8_t visible)
    {
        explored_map[x][y] = 1;
        visible_map[x][y] = visible;
    }
    static void Water(int x0, int y0, int x1, int y1)
    {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                current_zone_data.layers[0].flags[x][y] |= 1 << cell_bit_water;
    }
    // Cell centres on screen: (10, 10) in the middle, its four side
    // neighbours in the corners.
    uint32_t Centre(int x, int y)
    {
        const rect r = tile_screen_rect(x, y);
        return Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    rect saved_screen_rect{};
};

uint8_t channel(uint32_t p, int shift)
{
    return static_cast<uint8_t>((p >> shift) & 0xFF);
}

// Pictures load at 16 bits a pixel, so colours come back within a step of
// 16 of what was written.
::testing::AssertionResult Near(uint32_t got, uint32_t want)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int{channel(got, shift)} - int{channel(want, shift)}) > 16)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not near 0x" << want;
    return ::testing::AssertionSuccess();
}

TEST_F(TerrainRenderTest, SeenCellsShowGroundEdgesAndFloorsWithFogOnCellsNotInSightNow)
{
    Water(10, 10, 12, 12);
    current_zone_data.layers[0].floor[10][11] = 2;
    See(10, 10, 2);
    See(11, 10, 2);
    See(10, 11, 2);
    See(10, 9, 0);  // explored, not in sight now
    // (9, 10) was never seen.
    draw_terrain();

    EXPECT_TRUE(Near(Centre(10, 10), rgb(edge_colour(8 + 8)))) << "the block's corner: code 8";
    EXPECT_TRUE(Near(Centre(11, 10), rgb(edge_colour(7 + 8)))) << "the top side: code 7";
    EXPECT_TRUE(Near(Centre(10, 11), rgb(floor_colour(2)))) << "the floor sprite over the edge";
    EXPECT_EQ(Centre(9, 10), 0u) << "never seen: nothing drawn";
    // Fog: tint 1 - 9/31 on the ground overlay frame (9 mod 3) * 3 + 10 mod 3.
    const uint32_t fogged = Centre(10, 9);
    const Rgba ground = ground_colour(1);
    EXPECT_NEAR(channel(fogged, 16), loaded(ground.r) * (1.0 - 9.0 / 31.0), 2.0);
    EXPECT_NEAR(channel(fogged, 0), loaded(ground.b) * (1.0 - 9.0 / 31.0), 2.0);
}

TEST_F(TerrainRenderTest, LightAndTheLayersColourAdjustmentTintTheGround)
{
    layer_map& m = current_zone_data.layers[0];
    m.darkness = 1;
    light_map[10][10] = 2;                   // 2 below full light: -6
    m.tint[2] = static_cast<uint16_t>(-4);   // blue 4 lower still
    See(10, 10, 2);
    draw_terrain();
    const Rgba ground = ground_colour((10 % 3) * 3 + 10 % 3);
    const uint32_t p = Centre(10, 10);
    EXPECT_NEAR(channel(p, 16), loaded(ground.r) * (1.0 - 6.0 / 31.0), 2.0);
    EXPECT_NEAR(channel(p, 0), loaded(ground.b) * (1.0 - 10.0 / 31.0), 2.0);
}

TEST_F(TerrainRenderTest, WallsBesideUnexploredCellsGetTheCutAwayOrStayHidden)
{
    WritePatchedPicture(133, 512, 512,
                        {{1, 428, 118, 80, Rgba{250, 0, 0, 255}}, {239, 428, 118, 80, Rgba{0, 250, 250, 255}},
                         {358, 428, 118, 80, Rgba{250, 250, 0, 255}}});
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    layer_map& m = current_zone_data.layers[0];
    m.terrain[10][10] = 1;  // a straight wall: piece 1 when its west is unexplored
    m.terrain[11][10] = 7;  // an end piece: hidden while (12, 10) is unexplored
    See(10, 10, 2);
    See(11, 10, 2);
    See(10, 9, 2);
    See(10, 11, 2);
    See(11, 11, 2);
    draw_terrain();
    EXPECT_TRUE(Near(Centre(10, 10), 0xFA0000u)) << "piece 1 over the wall";
    EXPECT_EQ(Centre(11, 10), 0u) << "not drawn at all";

    See(9, 10, 0);
    See(12, 10, 0);
    See(12, 11, 0);
    Clear(0, 0, 0);
    draw_terrain();
    EXPECT_TRUE(Near(Centre(10, 10), rgb(ground_colour(1 * 3 + 1)))) << "explored all round: plain ground";
    EXPECT_TRUE(Near(Centre(11, 10), rgb(ground_colour(1 * 3 + 2))));
}

// The whole ground and the sorted things together: a straight wall with
// unexplored cells on its east stands drawn, and its cut-away pieces lie
// over it, not under it.
TEST_F(TerrainRenderTest, AStraightWallBesideUnexploredCellsStandsWithItsCutAwayOnTop)
{
    WritePatchedPicture(133, 512, 512, {{358, 428, 118, 80, Rgba{250, 250, 0, 255}}});  // piece 4
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    // Wall style 0 names templates 130 and 131; its piece is a green block
    // 120 x 200 standing on the cell.
    graphic_template_type& g = graphic_template_types[130];
    g.tmp_icon_width = 120;
    g.tmp_icon_height = 200;
    g.tmp_num_icons[0] = 1;
    g.tmp_all_in_one_sheet = 1;
    WritePatchedPicture(sheet_picture_number(130, 0), 122, 202, {{1, 1, 120, 200, Rgba{0, 200, 0, 255}}});
    layer_map& m = current_zone_data.layers[0];
    m.terrain[10][10] = 1;
    terrain_types[1].tr_first_icon = 0;
    terrain_types[1].tr_blockage_type1 = 3;
    terrain_types[1].tr_block_rect1_right = 256;
    terrain_types[1].tr_block_rect1_bottom = 256;
    for (int x = 8; x <= 10; ++x)
        for (int y = 8; y <= 12; ++y)
            See(x, y, 2);
    See(10, 10, 2);  // (11, 10) on its east stays unexplored
    draw_terrain();
    build_draw_list();
    draw_draw_list();
    const rect r = tile_screen_rect(10, 10);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    EXPECT_TRUE(Near(Pixel(cx, r.top - 10), 0x00CC00u)) << "the wall stands above its cell";
    EXPECT_TRUE(Near(Pixel(cx, cy), 0xFFFF00u)) << "the cut-away over the wall";
}

TEST_F(TerrainRenderTest, DarknessFringeFacesUnexploredCellsAtFullDetailOnly)
{
    // The fringe piece toward map west (screen up-left) lies one cell up and
    // left of the centre cell at (909, 909).
    WritePatchedPicture(128, 1150, 1000, {{909 - 119, 909 - 81, 118, 80, Rgba{200, 0, 200, 255}}});
    ASSERT_TRUE(load_graphic(ui_graphic_128, 128));
    See(10, 10, 2);
    draw_terrain();
    EXPECT_TRUE(Near(Centre(10, 10), rgb(ground_colour(4)))) << "partial detail: no fringe";
    settings.graphics_detail = 0;
    // Full detail gives lone edge pieces (codes 13, 14) to nothing here: no
    // flag bits are set.
    draw_terrain();
    EXPECT_TRUE(Near(Centre(10, 10), 0xC800C8u));
    See(9, 10, 0);
    Clear(0, 0, 0);
    draw_terrain();
    EXPECT_TRUE(Near(Centre(10, 10), rgb(ground_colour(4)))) << "the west is explored now";
}

TEST_F(TerrainRenderTest, ASheetThatCannotBeHadEndsTheFrame)
{
    std::error_code ignored;
    std::filesystem::remove(dir / "Kelmor Files/Graphics A" / ("G" + std::to_string(sheet_picture_number(90, 0)) + ".png"),
                            ignored);
    See(10, 10, 2);
    See(11, 10, 2);
    current_zone_data.layers[0].floor[11][10] = 2;
    draw_terrain();
    EXPECT_EQ(Centre(10, 10), 0u);
    EXPECT_EQ(Centre(11, 10), 0u) << "the frame ended at the first missing sheet";
    EXPECT_EQ(quit_flag, 0);
}

} // namespace

namespace {

TEST_F(TerrainRenderTest, TheCombatGridMarksCellsByWhoStandsThere)
{
    // Picture 133's floor cursor squares: plain grey at (1, 142), marked
    // white at (60, 142).
    WritePatchedPicture(133, 512, 512,
                        {{1, 142, 58, 40, Rgba{120, 120, 120, 255}}, {60, 142, 58, 40, Rgba{240, 240, 240, 255}}});
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    See(10, 10, 2);
    See(11, 10, 2);
    game_mode = game_mode_combat;
    ui_mode = ui_mode_world_stopped;  // a modal screen: no square under the pointer
    // Combat cells of map cell (10, 10): (20, 20) is its top quarter, 20
    // pixels above its centre; (21, 21) the bottom one, 20 below.
    cell_grid[20 * grid_cells + 20] = grid_friendly;
    cell_grid[21 * grid_cells + 21] = grid_blocked;
    draw_terrain();
    const rect r = tile_screen_rect(10, 10);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const uint32_t friendly = Pixel(cx, cy - 20);
    EXPECT_NEAR(channel(friendly, 0), loaded(240), 4) << "blue kept";
    EXPECT_NEAR(channel(friendly, 16), loaded(240) * 0.613, 4) << "red lowered";
    EXPECT_TRUE(Near(Pixel(cx, cy + 20), rgb(ground_colour(4)))) << "blocked: no square";
    EXPECT_TRUE(Near(Pixel(cx - 30, cy), rgb(ground_colour(4)))) << "a free cell without the full grid";

    settings.show_combat_grid = 1;
    draw_terrain();
    EXPECT_NEAR(channel(Pixel(cx - 30, cy), 16), loaded(120) * 0.8 + loaded(ground_colour(4).r) * 0.2, 6)
        << "the plain square at 0.8";
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
}

// A wall cell's cut-away pieces cover only their own quarters of the combat
// grid: a wall with unexplored cells on its east loses the squares of its
// east and south quarters and keeps the others.
TEST_F(TerrainRenderTest, CutAwayPiecesHideOnlyTheQuartersTheyCover)
{
    WritePatchedPicture(133, 512, 512, {{1, 142, 58, 40, Rgba{120, 120, 120, 255}}});
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    current_zone_data.layers[0].terrain[10][10] = 1;  // straight wall; (11, 10) unexplored
    See(10, 10, 2);
    See(9, 10, 2);
    game_mode = game_mode_combat;
    ui_mode = ui_mode_world_stopped;
    settings.show_combat_grid = 1;
    draw_terrain();
    const rect r = tile_screen_rect(10, 10);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const double square = loaded(120) * 0.8 + loaded(ground_colour(4).r) * 0.2;
    EXPECT_NEAR(channel(Pixel(cx, cy - 20), 16), square, 6) << "north quarter";
    EXPECT_NEAR(channel(Pixel(cx - 30, cy), 16), square, 6) << "west quarter";
    EXPECT_TRUE(Near(Pixel(cx + 30, cy), rgb(ground_colour(4)))) << "east quarter under piece 3";
    EXPECT_TRUE(Near(Pixel(cx, cy + 20), rgb(ground_colour(4)))) << "south quarter under piece 4";
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
}

TEST_F(TerrainRenderTest, AimingAnAbilityAtASpaceMarksTheCellsItWouldReach)
{
    WritePatchedPicture(133, 512, 512,
                        {{1, 142, 58, 40, Rgba{120, 120, 120, 255}}, {60, 142, 58, 40, Rgba{240, 240, 240, 255}}});
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    for (int x = 9; x <= 12; ++x)
        for (int y = 9; y <= 11; ++y)
            See(x, y, 2);
    current_zone_data.layers[0].bounds = world_rect{0, 0, 64, 64};
    // The caster stands two cells west; its ability strikes round the spot
    // it is aimed at, one cell of reach: two combat cells round.
    char_record& caster = test_chars::place_live_char(0, 1, 8 * 256 + 64, 10 * 256 + 64);
    caster.pos.world_area = world_rect{10 * 256, 8 * 256, 10 * 256 + 128, 8 * 256 + 128};
    ability_type& a = ability_types[7];
    ability_type_init(a);
    a.ab_abil_type = 4;
    a.ab_nodes[0].ab_node_type = 100;
    a.ab_nodes[0].ab_node_effect_range = 1;
    abil_reset();
    abil_set_user(0);
    abil_set_ability(7);
    abil_locked = 1;
    game_mode = game_mode_combat;
    ui_mode = ui_mode_target_area;

    // Where a combat cell's square lies on screen.
    auto square = [](int gx, int gy) {
        const rect r = tile_screen_rect(gx / 2, gy / 2);
        const int qx = gx & 1, qy = gy & 1;
        return screen_point{(r.left + r.right) / 2 + (qx - qy) * 30, (r.top + r.bottom) / 2 + (qx + qy - 1) * 20};
    };
    // The pointer on combat cell (19, 19); (20, 19) and (21, 19) lie in
    // reach, (22, 20) beyond it.
    const screen_point aim = square(19, 19), near1 = square(20, 19), near2 = square(21, 19), far = square(22, 20);
    for (const screen_point& p : {aim, near1, near2, far})
        ASSERT_TRUE(p.x >= 0 && p.x < window_width && p.y >= 0 && p.y < window_height) << p.x << "," << p.y;
    SDL_WarpMouseInWindow(window->GetWindowHandle(), aim.x, aim.y);
    window->ProcessEvents();
    ASSERT_EQ(KInputDevice::GetMouseX(), aim.x);

    // Aiming at a creature: only the square under the pointer.
    ui_mode = ui_mode_target_foe;
    draw_terrain();
    const uint32_t plain_near2 = Pixel(near2.x, near2.y), plain_far = Pixel(far.x, far.y);
    EXPECT_NE(channel(plain_near2, 16), channel(Pixel(aim.x, aim.y), 16)) << "only the pointer's square is marked";

    const int32_t target_before = abil_work.target_x;
    ui_mode = ui_mode_target_area;
    draw_terrain();
    EXPECT_NEAR(channel(Pixel(near1.x, near1.y), 16), loaded(240), 4) << "one cell away";
    EXPECT_NEAR(channel(Pixel(near2.x, near2.y), 16), loaded(240), 4) << "two cells away";
    EXPECT_EQ(Pixel(far.x, far.y), plain_far) << "three cells away: out of reach";
    EXPECT_EQ(abil_work.target_x, target_before) << "the aim is the player's to set";
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    abil_locked = 0;
}

} // namespace
