// The view's position, its scrolling within the bounds, the cells it shows
// and the auto-tiling edge codes of the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rules_fixture.h"
#include "view/primitives.h"
#include "view/terrain_drawing.h"
#include "view/terrain_edges.h"
#include "view/terrain_scrolling.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// Each test gets a game area and screen rect of rect{0, 0, 1200, 1600}. The game area is a global,
// so SetUp saves the value the rules fixture left and TearDown puts it back for later tests.
class ViewTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        saved_game_area = game_area;
        game_area = rect{0, 0, 1200, 1600};
        screen_rect = rect{0, 0, 1200, 1600};
    }
    void TearDown() override
    {
        game_area = saved_game_area;
        RulesTest::TearDown();
    }
    // Puts the view at a pixel point with the world point scroll_view would
    // derive from it.
    static void place_view_pixels(int32_t px, int32_t py)
    {
        view_pixel_x = px;
        view_pixel_y = py;
        scroll_view(0, 0);
    }
    rect saved_game_area{};
};

using ScrollView = ViewTest;

TEST_F(ScrollView, CentringSetsBothPairsAndScrollingDerivesTheWorldPoint)
{
    set_view_center(3 * 256 + 128, 4 * 256 + 128);
    EXPECT_EQ(view_origin.x, 896);
    EXPECT_EQ(view_origin.y, 1152);
    // With the centre at (896, 1152), pixel x is -256 * 15 / 64 = -60 and pixel y is 2048 * 10 /
    // 64 = 320.
    EXPECT_EQ(view_pixel_x, (896 - 1152) * 15 / 64);
    EXPECT_EQ(view_pixel_y, (896 + 1152) * 10 / 64);
    set_view_center(16384, 16384);
    // Equal world coordinates give pixel x 0, and their sum of 32768 gives a pixel y of 32768 * 10
    // / 64 = 5120.
    EXPECT_EQ(view_pixel_x, 0);
    EXPECT_EQ(view_pixel_y, 5120);
    // Only x - y feeds pixel x, so 300 pixels across need x - y to grow by 300 * 64 / 15 = 1280
    // while x + y stays the same. That splits into +640 on x and -640 on y.
    scroll_view(300, 0);
    EXPECT_EQ(view_pixel_x, 300);
    EXPECT_EQ(view_origin.x, 16384 + 640) << "300 pixels across are 640 units on each axis";
    EXPECT_EQ(view_origin.y, 16384 - 640);
}

TEST_F(ScrollView, AMoveLeavingTheBoundsOnEitherAxisIsRefusedWhole)
{
    struct Case {
        int32_t start_x, start_y, dx, dy;
        bool moves;
        const char* what;
    };
    // Each label names the world coordinate the move would reach. The bound lies between the two
    // values of a pair, so one pixel more turns a move that goes through into one that is refused.
    const Case cases[] = {
        {7790, 5202, 7, 0, true, "world x 33279 is inside"},
        {7790, 5202, 8, 0, false, "world x 33281 is outside"},
        {0, 0, 240, 0, true, "world y -512 is inside"},
        {0, 0, 241, 0, false, "world y -514 is outside"},
        {0, 0, -241, 0, false, "world x -514 is outside"},
        {0, 5000, 0, 6000, false, "far past the bottom"},
    };
    for (const Case& c : cases) {
        place_view_pixels(c.start_x, c.start_y);
        const world_point origin = view_origin;
        const int32_t px = view_pixel_x, py = view_pixel_y;
        scroll_view(c.dx, c.dy);
        if (c.moves) {
            EXPECT_EQ(view_pixel_x, px + c.dx) << c.what;
            EXPECT_EQ(view_pixel_y, py + c.dy) << c.what;
            EXPECT_GE(view_origin.x, view_bound_low) << c.what;
            EXPECT_LE(view_origin.x, view_bound_high) << c.what;
        } else {
            EXPECT_EQ(view_pixel_x, px) << c.what;
            EXPECT_EQ(view_pixel_y, py) << c.what;
            EXPECT_EQ(view_origin.x, origin.x) << c.what << ": the other axis stays too";
            EXPECT_EQ(view_origin.y, origin.y) << c.what;
        }
    }
}

TEST_F(ScrollView, EdgeScrollingBySpeedSettingAndPointerPlace)
{
    struct Case {
        uint16_t speed;
        int32_t mouse_x, mouse_y;
        int32_t dx, dy;
    };
    // The pointer's x runs along the 1600 side and its y along the 1200 side. A pointer less than
    // 30 pixels from an edge scrolls. Across, a call moves two steps; down, it moves one. A step
    // is 16 at speed 0, 32 at speed 1 (the corner case) and 8 at speed 2.
    const Case cases[] = {
        {2, 5, 600, -16, 0},     // left edge: two steps of 8
        {2, 800, 5, 0, -8},      // top edge: one step
        {0, 1590, 600, 32, 0},   // right edge: two steps of 16
        {0, 800, 1195, 0, 16},   // bottom edge
        {1, 5, 5, -64, -32},     // the corner scrolls both ways
        {0, 800, 600, 0, 0},     // the middle: nothing
        {0, 30, 600, 0, 0},      // 30 is not below 30
    };
    for (const Case& c : cases) {
        settings.scroll_speed = c.speed;
        // Centring on 16384 before each case keeps every move far from the bounds, so the whole
        // step is seen.
        set_view_center(16384, 16384);
        const int32_t px = view_pixel_x, py = view_pixel_y;
        edge_scroll_at(c.mouse_x, c.mouse_y);
        EXPECT_EQ(view_pixel_x - px, c.dx) << c.mouse_x << "," << c.mouse_y << " speed " << c.speed;
        EXPECT_EQ(view_pixel_y - py, c.dy) << c.mouse_x << "," << c.mouse_y << " speed " << c.speed;
    }
    // A game area smaller than the window: a pointer more than 100 pixels
    // outside it scrolls though it is far from the window's edge.
    game_area = rect{300, 400, 900, 1200};
    settings.scroll_speed = 0;
    set_view_center(16384, 16384);
    const int32_t px = view_pixel_x;
    edge_scroll_at(250, 600);
    EXPECT_EQ(view_pixel_x - px, -32);
}

TEST_F(ScrollView, EdgeScrollingStopsAtTheBounds)
{
    settings.scroll_speed = 1;
    // Starting on the low corner, the repeated moves toward the top-left head out of the bounds.
    // The checks show that refusing them keeps the origin inside on both axes.
    set_view_center(view_bound_low, view_bound_low);
    for (int i = 0; i < 50; ++i)
        edge_scroll_at(5, 5);
    EXPECT_GE(view_origin.x, view_bound_low);
    EXPECT_GE(view_origin.y, view_bound_low);
    EXPECT_LE(view_origin.x, view_bound_high);
    EXPECT_LE(view_origin.y, view_bound_high);
}

using ViewGeometry = ViewTest;

TEST_F(ViewGeometry, CellRectsAndTheDrawnSquare)
{
    set_view_center(0, 0);
    // The screen centre is set after centring, so the cell rects below are measured from (800,
    // 600).
    view_center = screen_point{800, 600};
    const rect r = tile_screen_rect(0, 0);
    // Cell (0, 0) spans 742..860 across and 601..681 down: a box 118 wide and 80 high, hung just
    // below the centre.
    EXPECT_EQ(r.left, 800 - 58);
    EXPECT_EQ(r.right, 800 + 60);
    EXPECT_EQ(r.top, 600 + 1);
    EXPECT_EQ(r.bottom, 600 + 81);
    const rect east = tile_screen_rect(1, 0), south = tile_screen_rect(0, 1);
    // One cell east moves the box 60 right and 40 down, and one cell south moves it 60 left and 40
    // down. This is the diamond layout of the ground.
    EXPECT_EQ(east.left - r.left, 60);
    EXPECT_EQ(east.top - r.top, 40);
    EXPECT_EQ(south.left - r.left, -60);
    EXPECT_EQ(south.top - r.top, 40);

    // Each pair is a screen width and the half size it gives. Widths 160 and 0 both give 2, the
    // smallest value in the table.
    const std::pair<int16_t, int> widths[] = {{1600, 13}, {1024, 9}, {160, 2}, {0, 2}};
    for (auto [width, half] : widths) {
        screen_rect = rect{0, 0, 1200, width};
        EXPECT_EQ(view_half_size(), half) << width;
    }

    set_view_center(-300, 5000);
    view_tile_from_origin();
    // -300 / 256 is about -1.17. Its floor is -2, where truncation would give -1. For y, 5000 /
    // 256 is about 19.5, which gives 19.
    EXPECT_EQ(view_tile_x, -2) << "rounds down";
    EXPECT_EQ(view_tile_y, 19);
}

// --- edge codes ---------------------------------------------------------

class EdgeCodes : public ViewTest {
protected:
    // Sets `bit` on the cells marked 'x' of a map whose first row is cell
    // row y0 and first column cell x0.
    static void mark(const std::vector<std::string>& rows, int x0, int y0, int bit = 3)
    {
        // The flag grid is indexed [x][y], so the characters of a row string step x and the rows
        // step y.
        layer_map& m = current_zone_data.layers[world.current_layer];
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == 'x')
                    m.flags[x0 + c][y0 + r] |= static_cast<uint8_t>(1 << bit);
    }
};

TEST_F(EdgeCodes, NeighbourPatternsGiveTheirCodes)
{
    struct Case {
        std::vector<std::string> around;  // rows y-1..y+1, columns x-1..x+1
        int code;
    };
    // The 3 by 3 pattern around (10, 10) picks the code. All eight neighbours give 0, and one
    // missing corner gives 9 to 12. One missing side gives 1, 3, 5 or 7, and two adjacent missing
    // sides give 2, 4, 6 or 8. As the two forms of 1 show, a corner does not change the code when
    // a side beside it is clear.
    const Case cases[] = {
        {{"xxx", "xxx", "xxx"}, 0},
        {{"xxx", "xxx", ".xx"}, 9},   // all but SW
        {{".xx", "xxx", "xxx"}, 10},  // all but NW
        {{"xx.", "xxx", "xxx"}, 11},  // all but NE
        {{"xxx", "xxx", "xx."}, 12},  // all but SE
        {{".x.", ".xx", ".x."}, 1},   // N, S, E set, W clear
        {{".xx", "xxx", ".xx"}, 1},   // the full-sides form of 1
        {{".x.", "xxx", "..."}, 3},
        {{".x.", "xx.", ".x."}, 5},
        {{"...", "xxx", ".x."}, 7},
        {{".xx", ".xx", "..."}, 2},   // N, E, NE set; W, S clear
        {{"xx.", "xx.", "..."}, 4},
        {{"...", "xx.", "xx."}, 6},
        {{"...", ".xx", ".xx"}, 8},
    };
    for (const Case& c : cases) {
        // Each case starts from a cleared world, so marks from the case before do not leak into
        // it.
        reset_world_for_test();
        mark(c.around, 9, 9);
        EXPECT_EQ(edge_code(10, 10, 3), c.code) << c.around[0] << "/" << c.around[1] << "/" << c.around[2];
    }
}

TEST_F(EdgeCodes, LoneCellsOutsideTheMapAndBadBits)
{
    // These marks set (10, 10) and (11, 10), which are neighbours of each other. With one side
    // set, each still gets a lone-cell code, chosen by the parity of x + y.
    mark({"...", ".x.", "..."}, 9, 9);
    mark({"...", ".x.", "..."}, 10, 9);
    EXPECT_EQ(edge_code(10, 10, 3), 13) << "x + y even";
    EXPECT_EQ(edge_code(11, 10, 3), 14) << "x + y odd";
    // Below full detail (0), the lone-cell codes become -1.
    settings.graphics_detail = 1;
    EXPECT_EQ(edge_code(10, 10, 3), -1);
    settings.graphics_detail = 2;
    EXPECT_EQ(edge_code(10, 10, 3), -1);
    settings.graphics_detail = 0;

    EXPECT_EQ(edge_code(12, 12, 3), -1) << "the cell lacks the bit";
    EXPECT_EQ(edge_code(10, 10, 8), -1);
    EXPECT_EQ(edge_code(-1, 10, 3), -1);
    EXPECT_EQ(edge_code(10, 128, 3), -1);
    // A cell outside the 128-cell map reads as set, so border cells keep the sides that face off
    // the map. A bit above 7 reads as clear.
    EXPECT_EQ(tile_flag_bit(-1, 0, 3), 1) << "outside the map counts as set";
    EXPECT_EQ(tile_flag_bit(0, 128, 0), 1);
    EXPECT_EQ(tile_flag_bit(10, 10, 8), 0);
    EXPECT_EQ(tile_flag_bit(10, 10, 3), 1);

    // At the map's west border the outside fills W, NW and SW.
    mark({"x", "x", "x"}, 0, 4);
    mark({"x", "x", "x"}, 1, 4);
    // Columns 0 and 1 are set for rows 4..6. Counting the outside as set, (0, 5) has all eight
    // neighbours and gets 0.
    EXPECT_EQ(edge_code(0, 5, 3), 0);
    reset_world_for_test();
    mark({"x", "x", "x"}, 0, 4);
    mark({".", "x", "."}, 1, 4);
    EXPECT_GE(edge_code(0, 5, 3), 0) << "N, S, E set at the border";
}

TEST_F(EdgeCodes, TheEdgeMapKeepsEachCodeOnItsHighestBitAndCollapsesAtMinimumDetail)
{
    // The edge map covers a square of cells around the view's cell, so the view goes to cell (10,
    // 10) before the map is built.
    set_view_center(10 * 256, 10 * 256);
    view_tile_from_origin();
    // Bits 1 and 4 both give code 0 at (10, 10); bit 2 gives 13 there.
    mark({"xxx", "xxx", "xxx"}, 9, 9, 1);
    mark({"xxx", "xxx", "xxx"}, 9, 9, 4);
    mark({"...", ".x.", "..."}, 9, 9, 2);
    build_edge_map();
    EXPECT_EQ(edge_map_at(10, 10, 4), 0);
    EXPECT_EQ(edge_map_at(10, 10, 1), -1) << "the lower bit with the same code is cleared";
    EXPECT_EQ(edge_map_at(10, 10, 2), 13);
    EXPECT_EQ(edge_map_at(9, 9, 4), 8) << "the block's corner: S, SE, E set, N and W clear";
    EXPECT_EQ(edge_map_at(9, 9, 1), -1) << "same code on bit 4";
    EXPECT_EQ(edge_map_at(10, 10, 0), -1);
    EXPECT_EQ(edge_map_at(200, 10, 4), -1) << "outside the square";

    // At detail 2, the corner cell (9, 9) comes back as 0 instead of 8.
    settings.graphics_detail = 2;
    build_edge_map();
    EXPECT_EQ(edge_map_at(9, 9, 4), 0) << "minimum detail: the full piece";
    EXPECT_EQ(edge_map_at(10, 10, 2), -1) << "a lone cell has no piece below full detail";
}

// --- wall cut-aways -------------------------------------------------------

TEST_F(ViewGeometry, WallCutAwaysFollowTheUnexploredNeighbours)
{
    // A 20 by 20 block is explored, so only the cells cleared below count as unexplored.
    auto explore = [](int x, int y) { explored_map[x][y] = 1; };
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            explore(x, y);
    unsigned pieces = 99;
    EXPECT_TRUE(wall_cutaway_pieces(5, 5, 0, pieces)) << "not a wall";
    EXPECT_EQ(pieces, 0u);
    EXPECT_TRUE(wall_cutaway_pieces(5, 5, 1, pieces));
    EXPECT_EQ(pieces, 0u) << "everything explored";

    explored_map[4][5] = 0;  // west of (5, 5)
    EXPECT_TRUE(wall_cutaway_pieces(5, 5, 1, pieces));
    EXPECT_EQ(pieces, 1u) << "piece 1";
    EXPECT_TRUE(wall_cutaway_pieces(5, 5, 36, pieces)) << "36 takes the shape of 1";
    EXPECT_EQ(pieces, 1u);
    // Piece n is bit 1 << (n - 1). With west and east unexplored, shape 1 gets 1 | 4 | 8.
    explored_map[6][5] = 0;  // east
    EXPECT_TRUE(wall_cutaway_pieces(5, 5, 1, pieces));
    EXPECT_EQ(pieces, 1u | 4u | 8u) << "pieces 1, 3 and 4";

    explored_map[5][6] = 0;  // south: shape 2 lays pieces 1 and 4
    EXPECT_TRUE(wall_cutaway_pieces(5, 5, 2, pieces));
    EXPECT_EQ(pieces, 1u | 8u);

    // Shape 7 has no cut-away: it is hidden until its three front
    // neighbours are explored.
    EXPECT_FALSE(wall_cutaway_pieces(5, 5, 7, pieces));
    // (10, 10) is inside the explored block with all its neighbours explored, so shape 7 is shown
    // there.
    EXPECT_TRUE(wall_cutaway_pieces(10, 10, 7, pieces));
    EXPECT_TRUE(wall_cutaway_pieces(10, 10, 12, pieces)) << "12 is no wall";
}

} // namespace
