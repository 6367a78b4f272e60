/*
 * Checks the collision tables the world builds from terrain, floors, tile flags, objects and
 * characters, and the queries that read them. rebuild_blockers fills per-block lists of movement
 * and sight rectangles, each list closed by an all -1 entry, and also the 64-unit pass-cell bit
 * maps and the 128-unit combat grid that rebuild_pass_maps refreshes. rect_is_clear,
 * segment_blocked, box_path_clear and the cell lookups answer from those tables, so each test
 * draws a zone, places characters with stand() and objects with object(), rebuilds, then queries.
 * Other tests compare partial rebuilds over the dirty rectangle with a whole rebuild, and check
 * the world-to-screen projection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_random.h"
#include "world/map_position.h"
#include "world/screen_projection.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

using ascii_zone::cell_centre;
using ascii_zone::cell_rect;

// An all -1 rectangle ends a block's list; entries() stops there.
constexpr world_rect end_entry{-1, -1, -1, -1};

bool same(const world_rect& a, const world_rect& b)
{
    // world_rect fields run top, left, bottom, right: y bounds top and bottom, x bounds left and
    // right.
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::string str(const world_rect& r)
{
    return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
           std::to_string(r.right) + ")";
}

// The entries of one block's list up to its end.
std::vector<world_rect> entries(const blocker_list& list)
{
    // A list filled to capacity has no end entry, and then every slot of rects is returned.
    std::vector<world_rect> out;
    for (const world_rect& r : list.rects) {
        if (same(r, end_entry))
            break;
        out.push_back(r);
    }
    return out;
}

class Blockers : public ::testing::Test {
protected:
    void SetUp() override { reset_world_for_test(); }

    // A standing character of slot s with a size x size rectangle whose
    // top-left corner is (x, y).
    static char_record& stand(int s, int32_t x, int32_t y, int16_t attitude = 0, int32_t size = 64)
    {
        char_record& c = test_chars::place_live_char(s, 1, x, y);
        c.attitude = attitude;
        // Placing the position again after place_live_char gives the character a square of the
        // requested size with its top-left corner at (x, y).
        map_position_init(c.pos, x, y, size, size);
        return c;
    }

    // An object of slot i, type t, covering the rectangle.
    static zone_object& object(int i, int16_t t, const world_rect& r, int blockage_type)
    {
        // The blockage type is stored on the object type and not on the object, so every object
        // sharing type t takes the last value set; this is why the tests give sight-only objects a
        // type of their own.
        object_types[t].ob_blockage_type = static_cast<int16_t>(blockage_type);
        zone_object& o = zone_objects[i];
        o.type = t;
        o.blockage = 1;
        o.pos.layer = 0;
        o.pos.world_area = r;
        return o;
    }
};

TEST_F(Blockers, AWallOfEightTilesBecomesOneRectangle)
{
    ascii_zone::draw({"########", "........", "....#..."});
    const std::vector<world_rect> move = entries(move_blockers[0]);
    ASSERT_EQ(move.size(), 2u);
    // Tiles are 256 units: eight wall tiles along row 0 merge into one rectangle 2048 wide and 256
    // high, while the lone wall two rows down stays a single tile.
    EXPECT_TRUE(same(move[0], world_rect{0, 0, 256, 2048})) << str(move[0]);
    EXPECT_TRUE(same(move[1], cell_rect(4, 2))) << str(move[1]);
    EXPECT_EQ(entries(sight_blockers[0]).size(), 2u) << "walls block sight as well";
}

TEST_F(Blockers, BlockageTypesFillTheirLists)
{
    // Glass and water go only to the movement list and smoke only to the sight list, so the two
    // lists get different entries from the same row.
    ascii_zone::draw({"g.s.~"});
    const std::vector<world_rect> move = entries(move_blockers[0]);
    const std::vector<world_rect> sight = entries(sight_blockers[0]);
    ASSERT_EQ(move.size(), 2u);
    EXPECT_TRUE(same(move[0], cell_rect(0, 0))) << "glass blocks movement";
    EXPECT_TRUE(same(move[1], cell_rect(4, 0))) << "water blocks movement";
    ASSERT_EQ(sight.size(), 1u);
    EXPECT_TRUE(same(sight[0], cell_rect(2, 0))) << "smoke blocks sight";
}

TEST_F(Blockers, FlagsAndFloorsGiveWayToTerrainTrait20)
{
    ascii_zone::define_terrains();
    floor_types[7].fl_block_rect1_bottom = 256;
    floor_types[7].fl_block_rect1_right = 64;
    floor_types[7].fl_blockage_type1 = blockage_move;
    terrain_types[9].tr_terrain_trait = 20;
    terrain_types[8].tr_suppress_floor = 1;
    layer_map& m = current_zone_data.layers[0];
    m.floor[1][0] = 7;                       // a floor rectangle
    m.floor[2][0] = 7, m.terrain[2][0] = 8;  // floor suppressed by its terrain
    m.floor[3][0] = 7, m.terrain[3][0] = 9;  // trait 20: neither floor
    m.flags[3][0] = 16;                      // ... nor lava counts
    m.flags[4][0] = 16;                      // lava alone blocks the whole tile
    rebuild_blockers(whole_map_rect);
    const std::vector<world_rect> move = entries(move_blockers[0]);
    ASSERT_EQ(move.size(), 2u);
    // Floor 7's rectangle is 64 wide and 256 high inside its tile, so at tile x = 1 it becomes
    // left 256, right 320; tiles 2 and 3 add nothing, and tile 4's flag alone blocks the whole
    // tile.
    EXPECT_TRUE(same(move[0], world_rect{0, 256, 256, 320})) << str(move[0]);
    EXPECT_TRUE(same(move[1], cell_rect(4, 0))) << str(move[1]);
}

TEST_F(Blockers, AListStopsAtEightyRectangles)
{
    // Two small sight rectangles per tile that never touch: 128 candidates.
    terrain_type& t = terrain_types[5];
    // Rectangles 0..10 and 100..110 inside each tile can never touch each other or any
    // neighbour's, so none merge and 64 tiles give 128 candidates against the cap of 80.
    ascii_zone::set_block(t, 0, 0, 10, 10, blockage_sight);
    t.tr_block_rect2_top = 100, t.tr_block_rect2_left = 100;
    t.tr_block_rect2_bottom = 110, t.tr_block_rect2_right = 110;
    t.tr_blockage_type2 = blockage_sight;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            current_zone_data.layers[0].terrain[x][y] = 5;
    object(0, 4, cell_rect(1, 1), blockage_both);
    rebuild_blockers(whole_map_rect);

    const std::vector<world_rect> sight = entries(sight_blockers[0]);
    ASSERT_EQ(sight.size(), 80u);
    // Tiles are taken x outer: entry 79 is the second rectangle of tile (4, 7).
    EXPECT_TRUE(same(sight[79], world_rect{7 * 256 + 100, 4 * 256 + 100, 7 * 256 + 110, 4 * 256 + 110}))
        << str(sight[79]);
    const std::vector<world_rect> move = entries(move_blockers[0]);
    ASSERT_EQ(move.size(), 1u) << "the object still fits the movement list";
    EXPECT_TRUE(same(move[0], cell_rect(1, 1)));
}

TEST_F(Blockers, ObjectsBlockEveryBlockTheyOverlapUnmerged)
{
    // Two touching objects across the border of blocks (0, 0) and (1, 0).
    object(0, 4, world_rect{0, 1984, 64, 2112}, blockage_move);
    object(1, 4, world_rect{64, 1984, 128, 2112}, blockage_move);
    object(2, 5, world_rect{0, 0, 64, 64}, blockage_move).blockage = 0;     // blockage switched off
    object(3, 4, world_rect{0, 128, 64, 192}, blockage_move).pos.layer = 1;  // other layer
    object(4, 6, world_rect{0, 256, 64, 320}, blockage_sight);
    rebuild_blockers(whole_map_rect);

    EXPECT_EQ(entries(move_blockers[0]).size(), 2u) << "object rectangles are never merged";
    // The block index is x block * blocker_blocks + y block, so this is block (1, 0).
    EXPECT_EQ(entries(move_blockers[1 * blocker_blocks + 0]).size(), 2u);
    EXPECT_EQ(entries(sight_blockers[0]).size(), 1u);

    int16_t out = 0;
    EXPECT_FALSE(rect_is_clear(&out, 0, world_rect{10, 2000, 20, 2010}));
    EXPECT_EQ(out, 1000);
    EXPECT_TRUE(rect_is_clear(&out, 0, world_rect{0, 0, 64, 64})) << "blockage 0 blocks nothing";
    EXPECT_TRUE(rect_is_clear(&out, 0, world_rect{0, 128, 64, 192})) << "objects of the other layer block nothing";
    EXPECT_TRUE(rect_is_clear(&out, 0, world_rect{0, 256, 64, 320})) << "sight-only objects let walkers pass";
}

TEST_F(Blockers, ARebuildEndingOnABlockBorderTakesTheNextBlock)
{
    ascii_zone::draw({"."});
    current_zone_data.layers[0].terrain[8][0] = ascii_zone::terrain_wall;  // first tile of block (1, 0)
    current_zone_data.layers[0].terrain[0][8] = ascii_zone::terrain_wall;  // first tile of block (0, 1)
    // A bottom edge of 2048 sits on the y border and takes in block (0, 1), while a right edge of
    // 2047 stops short of the x border and leaves block (1, 0) out.
    rebuild_blockers(world_rect{0, 0, 2048, 2047});  // bottom on the border, right short of it
    EXPECT_TRUE(entries(move_blockers[1 * blocker_blocks]).empty()) << "x stopped short of 2048";
    EXPECT_EQ(entries(move_blockers[1]).size(), 1u) << "y ended on the border";
    // Pass cells are 64 units, so cell 32 starts at y = 2048, the rectangle's bottom edge; cell 33
    // lies beyond it.
    EXPECT_TRUE(cell_blocked(0, 32, 1)) << "pass cells up to the bottom edge itself are rebuilt";
    EXPECT_FALSE(cell_blocked(0, 33, 1)) << "cells beyond the rectangle wait for their own rebuild";
}

TEST_F(Blockers, RectIsClearCases)
{
    ascii_zone::draw({
        "....",
        ".#..",
        "....",
    });
    stand(20, 3 * 256, 0, 12);
    // Both characters get attitude 12; the second is marked as planning a move, and the rows below
    // expect it never to block.
    stand(21, 3 * 256, 2 * 256, 12).not_an_obstacle = 1;

    struct row {
        const char* name;
        world_rect r;
        int chars_too;
        bool clear;
        int16_t out;
    } rows[] = {
        {"open ground", cell_rect(0, 0), 1, true, -1},
        {"wall", world_rect{300, 300, 310, 310}, 0, false, -1},
        {"touching the wall's edge only", world_rect{256, 200, 512, 256}, 0, true, -1},
        {"character ignored", world_rect{0, 768, 64, 832}, 0, true, -1},
        {"character counted", world_rect{0, 768, 64, 832}, 1, false, 20},
        {"character planning a move", world_rect{512, 768, 576, 832}, 1, true, -1},
        {"empty rectangle inside a wall", world_rect{300, 300, 300, 400}, 0, true, -1},
        {"wholly outside the map", world_rect{-500, -500, -400, -400}, 0, false, -1},
        {"reaching past the far edge", world_rect{0, 32700, 64, 32800}, 0, false, -1},
        {"up to the far edge", world_rect{0, 32704, 64, 32768}, 0, true, -1},
    };
    for (const row& r : rows) {
        // out starts at 99 so each row shows that the call writes out even when nothing blocks,
        // with -1 for no character.
        int16_t out = 99;
        EXPECT_EQ(rect_is_clear(&out, r.chars_too, r.r), r.clear) << r.name;
        EXPECT_EQ(out, r.out) << r.name;
        EXPECT_EQ(rect_is_clear(nullptr, r.chars_too, r.r), r.clear) << r.name << " without out";
    }
}

TEST_F(Blockers, SegmentCases)
{
    ascii_zone::draw({
        ".........",
        ".#..g..s.",
        ".........",
    });
    stand(30, 2 * 256 + 96, 2 * 256 + 100, 12);
    const world_point a = cell_centre(0, 1), b = cell_centre(8, 1);
    struct row {
        const char* name;
        int kind, chars_too;
        world_point from, to;
        int32_t dx, dy;
        bool blocked;
    } rows[] = {
        {"a point to itself inside a wall", line_both, 1, cell_centre(1, 1), cell_centre(1, 1), 0, 0, false},
        {"through the wall, sight", line_sight, 0, a, cell_centre(2, 1), 0, 0, true},
        {"through the wall, movement", line_move, 0, a, cell_centre(2, 1), 0, 0, true},
        {"glass stops walkers", line_move, 0, cell_centre(3, 1), cell_centre(5, 1), 0, 0, true},
        {"glass lets sight through", line_sight, 0, cell_centre(3, 1), cell_centre(5, 1), 0, 0, false},
        {"smoke stops sight", line_sight, 0, cell_centre(6, 1), b, 0, 0, true},
        {"smoke lets walkers through", line_move, 0, cell_centre(6, 1), b, 0, 0, false},
        {"both lists", line_both, 0, cell_centre(6, 1), b, 0, 0, true},
        {"open row", line_both, 1, cell_centre(0, 0), cell_centre(8, 0), 0, 0, false},
        {"offsets move both ends into the wall row", line_both, 0, cell_centre(0, 0), cell_centre(8, 0), 0, 256, true},
        {"a character in the way", line_move, 1, cell_centre(0, 2), cell_centre(8, 2), 0, 0, true},
        {"characters not asked for", line_move, 0, cell_centre(0, 2), cell_centre(8, 2), 0, 0, false},
        {"5000 units of open ground", line_sight, 0, {20000, 20000}, {25000, 20000}, 0, 0, true},
        {"just under 4096", line_sight, 0, {20000, 20000}, {24095, 20000}, 0, 0, false},
        {"an end outside the map", line_sight, 0, {100, 100}, {-100, 100}, 0, 0, true},
        {"an end past the far edge", line_sight, 0, {32700, 100}, {32768, 100}, 0, 0, true},
    };
    for (const row& r : rows)
        EXPECT_EQ(segment_blocked(r.dy, r.kind, r.chars_too, r.dx, r.from.x, r.from.y, r.to.x, r.to.y), r.blocked)
            << r.name;
}

TEST_F(Blockers, SegmentsCrossBlockBorders)
{
    // A wall in block (1, 1) seen across from block (0, 0) to block (2, 2).
    ascii_zone::draw({"."});
    current_zone_data.layers[0].terrain[12][12] = ascii_zone::terrain_wall;
    rebuild_blockers(whole_map_rect);
    // With 8 tiles to a block, tile 7 lies in block 0, tile 12 in block 1 and tile 17 in block 2,
    // so the line has to read three blocks' lists along the diagonal.
    const world_point from = cell_centre(7, 7), to = cell_centre(17, 17);
    EXPECT_TRUE(segment_blocked(0, line_sight, 0, 0, from.x, from.y, to.x, to.y));
    EXPECT_TRUE(segment_blocked(0, line_sight, 0, 0, to.x, to.y, from.x, from.y)) << "either direction";
    EXPECT_FALSE(segment_blocked(0, line_sight, 0, 0, from.x, from.y, to.x, to.y - 512)) << "passing beside it";
}

TEST_F(Blockers, BoxPathsTestFiveLines)
{
    ascii_zone::draw({
        "#####",
        ".....",
        "#####",
    });
    const int32_t y = 256;
    // The walls fill y 0..256 and 512..768, and the y given is the box's top edge: at y = 256 a
    // box 256 high spans exactly 256..512, and one more unit reaches the lower wall.
    EXPECT_TRUE(box_path_clear(128, 128, 0, 0, y + 64, 1000, y + 64)) << "a 128 box fits the corridor";
    EXPECT_TRUE(box_path_clear(256, 256, 0, 0, y, 1000, y)) << "a box as wide as the corridor touches no wall";
    EXPECT_FALSE(box_path_clear(257, 257, 0, 0, y, 1000, y)) << "one unit too high";
    EXPECT_FALSE(box_path_clear(64, 64, 0, 0, y - 1, 1000, y - 1)) << "its top corners scrape the wall";
    EXPECT_TRUE(box_path_clear(64, 64, 0, 300, 300, 300, 300)) << "no move at all";
    EXPECT_TRUE(box_path_clear(64, 64, 0, 300, 100, 300, 100)) << "no move even inside a wall";
    // A 64 box at (900, 356) lies across the path from y 320 to 384, but only calls that count
    // characters see it.
    stand(40, 900, y + 100, 12);
    EXPECT_TRUE(box_path_clear(64, 64, 0, 0, y + 64, 1000, y + 64));
    EXPECT_FALSE(box_path_clear(64, 64, 1, 0, y + 64, 1000, y + 64)) << "with characters";
}

TEST_F(Blockers, PassMapsMarkWallsAndCharacters)
{
    ascii_zone::draw({
        "h...",
        "....",
        "...~",
    });
    // A 64 square at (522, 266) covers pass cells x 8..9 and y 4..5, which is why cell (9, 5) is
    // marked but (10, 4) is not.
    stand(50, 2 * 256 + 10, 256 + 10, 12);
    rebuild_pass_maps(whole_map_rect);

    struct row {
        const char* name;
        int cx, cy;
        bool walls, all;
    } rows[] = {
        {"half wall, west part", 0, 0, true, true},
        {"half wall, its second 64 cell", 1, 3, true, true},
        {"half wall, east half open", 2, 0, false, false},
        {"water", 12, 8, true, true},
        {"water edge cell", 15, 11, true, true},
        {"a character's cell", 8, 4, false, true},
        {"the character reaches the next cell", 9, 5, false, true},
        {"beyond the character", 10, 4, false, false},
        {"open", 5, 5, false, false},
        {"left of the map", -1, 0, true, true},
        {"below the map", 0, 512, true, true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(cell_blocked(r.cx, r.cy, 1), r.walls) << r.name;
        EXPECT_EQ(cell_blocked(r.cx, r.cy, 0), r.all) << r.name;
    }
    // The arguments are first cell x and y, width and height in cells, and a walls-only flag; the
    // character's cells fail only the check that counts characters.
    EXPECT_TRUE(any_cell_blocked(4, 4, 5, 1, 0));
    EXPECT_FALSE(any_cell_blocked(4, 4, 5, 1, 1));
    EXPECT_FALSE(any_cell_blocked(4, 4, 0, 3, 0)) << "no cells";
    // Three cells from x 510 reach cell 512, past the map's 512 columns, and that counts as
    // blocked.
    EXPECT_TRUE(any_cell_blocked(510, 0, 3, 1, 0)) << "reaching past the map";
    EXPECT_TRUE(any_cell_blocked(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0));

    // The bit layout: bit cx % 8 of byte (cx / 8) * 512 + cy.
    EXPECT_EQ(pass_bits_walls[0 * 512 + 0] & 1, 1);
    // Byte 1 * 512 + 4 holds column block 1 (cx / 8) at row 4, and bit 8 % 8 = 0 is cell (8, 4).
    EXPECT_EQ(pass_bits_all[1 * 512 + 4] & 1, 1) << "cell (8, 4)";
}

TEST_F(Blockers, CombatGridMarks)
{
    ascii_zone::draw({"..#"});
    // The combat grid uses 128-unit cells, so each character stands in the grid cell of its x and
    // y divided by 128; the attitudes are those named in the comments on the right.
    stand(60, 10 * 128 + 32, 10 * 128 + 32, 12);                       // hostile
    stand(61, 20 * 128 + 32, 10 * 128 + 32, 12).status[status_charmed] = 3;        // charmed hostile
    stand(62, 30 * 128 + 32, 10 * 128 + 32, 4);                        // neutral
    stand(63, 40 * 128 + 32, 10 * 128 + 32, 12).not_an_obstacle = 1;   // planning a move
    stand(64, 0, 0, 2);                                                 // friendly in the corner
    stand(65, 50 * 128 + 32, 10 * 128 + 32, 2).status[status_charmed] = 1;         // charmed friend
    stand(66, 60 * 128 + 32, 10 * 128 + 32, 12).pos.layer = 1;         // other layer
    rebuild_pass_maps(whole_map_rect);

    auto grid = [](int x, int y) { return cell_grid[x * grid_cells + y]; };
    EXPECT_EQ(grid(10, 10), grid_hostile);
    EXPECT_EQ(grid(9, 9), grid_near_hostile);
    EXPECT_EQ(grid(11, 11), grid_near_hostile);
    EXPECT_EQ(grid(20, 10), grid_friendly) << "charm swaps the side";
    EXPECT_EQ(grid(21, 10), grid_near_friendly);
    EXPECT_EQ(grid(30, 10), grid_neutral);
    EXPECT_EQ(grid(31, 10), 0) << "neutral characters mark no neighbours";
    EXPECT_EQ(grid(40, 10), 0) << "a character planning a move leaves no mark";
    EXPECT_EQ(grid(41, 10), 0);
    EXPECT_EQ(grid(0, 0), grid_friendly);
    EXPECT_EQ(grid(1, 1), grid_near_friendly);
    EXPECT_EQ(grid(50, 10), grid_hostile);
    EXPECT_EQ(grid(60, 10), 0);
    // Tile 2 of row 0 spans x 512..768, which is grid cells 4 and 5; cell 6 is open.
    EXPECT_EQ(grid(4, 0), grid_blocked) << "the wall of cell (2, 0)";
    EXPECT_EQ(grid(5, 0), grid_blocked);
    EXPECT_EQ(grid(6, 0), 0);

    // Party slots count only while present.
    stand(1, 70 * 128 + 32, 10 * 128 + 32, 0).health = -1;
    rebuild_pass_maps(whole_map_rect);
    EXPECT_EQ(grid(70, 10), 0);
}

TEST_F(Blockers, DirtyAreaGrowsToTheUnion)
{
    add_dirty_rect(world_rect{100, 200, 300, 400});
    EXPECT_EQ(blocker_dirty_flag, 1);
    add_dirty_rect(world_rect{50, 300, 120, 900});
    // The dirty rectangle grows to the union: top 50 and bottom 300 from the y bounds, left 200
    // and right 900 from the x bounds.
    EXPECT_TRUE(same(blocker_dirty_rect, world_rect{50, 200, 300, 900})) << str(blocker_dirty_rect);
    // Once the flag is cleared, the next add_dirty_rect replaces the rectangle instead of widening
    // it; the loop below relies on this after each rebuild.
    blocker_dirty_flag = 0;
    add_dirty_rect(world_rect{1, 2, 3, 4});
    EXPECT_TRUE(same(blocker_dirty_rect, world_rect{1, 2, 3, 4})) << "the first call after a rebuild starts anew";
}

// Walkers stepping about and walls appearing, each change rebuilt over its
// dirty area only: the lists and bit maps end as a rebuild of the whole map
// would leave them.
TEST_F(Blockers, IncrementalRebuildsMatchAWholeRebuild)
{
    std::vector<std::string> rows(40, std::string(40, '.'));
    for (int i = 3; i < 37; ++i)
        rows[20][i] = rows[i][10] = '#';
    ascii_zone::draw(rows);
    for (int s = 8; s < 28; ++s)
        stand(s, 256 * (s - 6), 256 * (s % 7 + 2), static_cast<int16_t>(s % 2 ? 12 : 2));
    rebuild_blockers(whole_map_rect);

    game_srand(7);
    for (int step = 0; step < 300; ++step) {
        if (step % 25 == 0) {
            const int x = game_rand() % 40, y = game_rand() % 40;
            set_terrain(0, x, y, ascii_zone::terrain_wall);  // rebuilds its cell at once
        }
        char_record& c = chars[8 + game_rand() % 20];
        const world_rect before = c.pos.world_area;
        map_position_move(c.pos, game_rand() % 97 - 48, game_rand() % 97 - 48);
        // Both the old and the new rectangle are dirtied, so the rebuild clears the walker's old
        // marks and draws the new ones.
        add_dirty_rect(before);
        add_dirty_rect(c.pos.world_area);
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }

    std::vector<blocker_list> sight(sight_blockers, sight_blockers + blocker_block_count);
    std::vector<blocker_list> move(move_blockers, move_blockers + blocker_block_count);
    std::vector<uint8_t> all(pass_bits_all, pass_bits_all + pass_bits_bytes);
    std::vector<uint8_t> walls(pass_bits_walls, pass_bits_walls + pass_bits_bytes);
    // Clearing first means the whole rebuild starts from empty tables, so any stale entry the
    // partial rebuilds left behind shows up as a memcmp difference.
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
    EXPECT_EQ(std::memcmp(sight.data(), sight_blockers, sizeof sight_blockers), 0);
    EXPECT_EQ(std::memcmp(move.data(), move_blockers, sizeof move_blockers), 0);
    EXPECT_EQ(std::memcmp(all.data(), pass_bits_all, sizeof pass_bits_all), 0);
    EXPECT_EQ(std::memcmp(walls.data(), pass_bits_walls, sizeof pass_bits_walls), 0);
}

// The bit maps and the grid agree cell by cell with the rectangle query they
// stand for, whatever odd shapes the data gives: rectangles reaching into
// the tiles and blocks around theirs, inverted ones, objects across block
// borders, characters; after a whole rebuild and after partial ones.
TEST_F(Blockers, PassMapsAgreeWithTheRectangleQuery)
{
    ascii_zone::define_terrains();
    // Each odd shape uses its own terrain type: one reaches past its tile into neighbours, one has
    // its corners inverted, and one runs past the next 2048-unit block.
    ascii_zone::set_block(terrain_types[6], -40, -40, 300, 70, blockage_move);  // reaches out of its tile
    ascii_zone::set_block(terrain_types[7], 100, 100, 90, 90, blockage_move);   // inverted
    ascii_zone::set_block(terrain_types[8], 10, 200, 20, 2100, blockage_move);  // past the next block
    layer_map& m = current_zone_data.layers[0];
    game_srand(5);
    const uint8_t kinds[] = {0, 0, 0, 0, ascii_zone::terrain_wall, ascii_zone::terrain_half, 6, 7, 8};
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 24; ++y)
            m.terrain[x][y] = kinds[game_rand() % 9];
    for (int i = 0; i < 30; ++i) {
        const int32_t x = game_rand() % 6000, y = game_rand() % 6000;
        object(i, 4, world_rect{y, x, y + game_rand() % 300 + 1, x + game_rand() % 300 + 1}, blockage_move);
    }
    for (int s = 8; s < 40; ++s)
        stand(s, game_rand() % 6000, game_rand() % 6000, 12, 40 + game_rand() % 100);

    auto check = [](const char* when) {
        int mismatches = 0;
        for (int cx = 0; cx < 96; ++cx) {
            for (int cy = 0; cy < 96; ++cy) {
                const world_rect sq{cy * 64, cx * 64, cy * 64 + 64, cx * 64 + 64};
                // Each 64-unit pass cell must match rect_is_clear over the same square: the walls
                // map without characters, the full map with them.
                mismatches += cell_blocked(cx, cy, 1) != !rect_is_clear(nullptr, 0, sq);
                mismatches += cell_blocked(cx, cy, 0) != !rect_is_clear(nullptr, 1, sq);
            }
        }
        for (int gx = 0; gx < 48; ++gx) {
            for (int gy = 0; gy < 48; ++gy) {
                const world_rect sq{gy * 128, gx * 128, gy * 128 + 128, gx * 128 + 128};
                // The 128-unit grid's blocked bit must match a character-free query over its
                // square.
                mismatches += ((cell_grid[gx * grid_cells + gy] & grid_blocked) != 0) != !rect_is_clear(nullptr, 0, sq);
            }
        }
        EXPECT_EQ(mismatches, 0) << when;
    };
    rebuild_blockers(whole_map_rect);
    check("after a whole rebuild");

    // Changes, then the cells rebuilt from garbage piece by piece in uneven
    // strips.
    for (int i = 0; i < 40; ++i) {
        m.terrain[game_rand() % 24][game_rand() % 24] = kinds[game_rand() % 9];
        map_position_move(chars[8 + game_rand() % 32].pos, game_rand() % 201 - 100, game_rand() % 201 - 100);
    }
    rebuild_blockers(whole_map_rect);
    // Filling the maps and the grid with 0xFF first means any cell a strip rebuild failed to
    // rewrite stays marked and shows up in check().
    std::memset(pass_bits_all, 0xFF, sizeof pass_bits_all);
    std::memset(pass_bits_walls, 0xFF, sizeof pass_bits_walls);
    std::memset(cell_grid, 0xFF, sizeof cell_grid);
    // 96 pass cells of 64 units cover 6144 units, the 24 tiles drawn; the strips have random
    // widths and heights from 1 to 700.
    for (int32_t x = 0; x < 6144;) {
        const int32_t w = game_rand() % 700 + 1;
        for (int32_t y = 0; y < 6144;) {
            const int32_t h = game_rand() % 700 + 1;
            rebuild_pass_maps(world_rect{y, x, y + h, x + w});
            y += h;
        }
        x += w;
    }
    check("after rebuilds of pieces");
}

TEST_F(Blockers, CharacterLookups)
{
    stand(70, 1000, 1000, 12);
    stand(71, 1000, 1000, 12).not_an_obstacle = 1;
    // Slots 70 and 71 are both marked as planning a move, which leaves 72 as the only obstacle.
    chars[70].not_an_obstacle = 1;
    stand(72, 1032, 1032, 12);
    int16_t out = 5;
    EXPECT_TRUE(character_at_rect(&out, world_rect{1040, 1040, 1041, 1041}));
    EXPECT_EQ(out, 72) << "obstacles only";
    EXPECT_TRUE(character_at_point(&out, 1040, 1040));
    // character_at_point also counts characters planning a move, and the lowest slot at the point
    // wins.
    EXPECT_EQ(out, 70) << "any present character, first slot";
    EXPECT_FALSE(character_at_point(&out, 1064 + 32, 1000));
    EXPECT_EQ(out, -1);
    EXPECT_FALSE(character_at_rect(&out, world_rect{0, 0, 1000, 1000})) << "edges touching only";
    EXPECT_EQ(out, -1);
}

TEST_F(Blockers, PointsAndZoneBounds)
{
    // Bounds are in 256-unit tiles, and bottom and right are inclusive: x runs from 3 * 256 up to
    // 21 * 256 - 1, y from 2 * 256 up to 11 * 256 - 1.
    current_zone_data.layers[0].bounds = world_rect{2, 3, 10, 20};  // cells: top, left, bottom, right
    struct row {
        int32_t x, y;
        bool inside;
    } rows[] = {
        {3 * 256, 2 * 256, true},       {3 * 256 - 1, 2 * 256, false}, {21 * 256 - 1, 11 * 256 - 1, true},
        {21 * 256, 600, false},         {1000, 11 * 256, false},       {INT32_MIN, INT32_MAX, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(point_in_zone_bounds(r.x, r.y), r.inside) << r.x << ", " << r.y;
    current_zone_data.layers[1].bounds = world_rect{50, 50, 60, 60};
    world.current_layer = 1;
    EXPECT_FALSE(point_in_zone_bounds(3 * 256, 2 * 256)) << "layer 1 has its own bounds";

    EXPECT_TRUE(point_in_rect(0, 0, world_rect{0, 0, 1, 1}));
    // point_in_rect includes the left edge but not the right.
    EXPECT_FALSE(point_in_rect(1, 0, world_rect{0, 0, 1, 1}));
}

TEST_F(Blockers, ClearingEmptiesEverything)
{
    ascii_zone::draw({"#~"});
    stand(80, 0, 600, 12);
    rebuild_pass_maps(whole_map_rect);
    clear_collision_data();
    EXPECT_TRUE(entries(move_blockers[0]).empty());
    EXPECT_TRUE(entries(sight_blockers[0]).empty());
    EXPECT_FALSE(cell_blocked(0, 0, 0));
    EXPECT_EQ(cell_grid[0], 0);
    EXPECT_TRUE(rect_is_clear(nullptr, 0, cell_rect(0, 0)));
}

TEST_F(Blockers, QueriesStayInsideTheirTables)
{
    // Far-off coordinates of every sign: answers come from checks, never from
    // reads past a table (the sanitizer build would catch one).
    const int32_t far[] = {INT32_MIN, -70000, -1, 0, 32767, 32768, 70000, INT32_MAX};
    for (int32_t x : far) {
        for (int32_t y : far) {
            segment_blocked(0, line_both, 1, 0, x, y, 100, 100);
            segment_blocked(y, line_both, 1, x, 100, 100, 200, 200);
            box_path_clear(x, y, 1, 0, 0, 500, 500);
            rect_is_clear(nullptr, 1, world_rect{y, x, INT32_MAX, INT32_MAX});
            cell_blocked(x, y, 0);
            any_cell_blocked(x, y, 4, 4, 1);
            point_in_zone_bounds(x, y);
            rebuild_blockers(world_rect{y, x, y / 2 + 3000, x / 2 + 3000});
        }
    }
    SUCCEED();
}

TEST_F(Blockers, WorldAndScreenPoints)
{
    view_origin = {4096, 2048};
    view_center = {512, 300};
    // The pixel origin is set to the projection of view_origin, where a step of 64 in x moves 15
    // right and 10 down and a step of 64 in y moves 15 left and 10 down.
    view_pixel_x = (4096 - 2048) * 15 / 64;
    view_pixel_y = (4096 + 2048) * 10 / 64;

    const screen_point s = world_to_screen(4096, 2048);
    EXPECT_EQ(s.x, 512) << "the view origin is drawn at the view centre";
    EXPECT_EQ(s.y, 300);
    const screen_point t = world_to_screen(4096 + 64, 2048);
    EXPECT_EQ(t.x, 512 + 15);
    EXPECT_EQ(t.y, 300 + 10);
    const screen_point u = world_to_screen(4096, 2048 + 64);
    EXPECT_EQ(u.x, 512 - 15);
    EXPECT_EQ(u.y, 300 + 10);

    const world_point back = screen_to_world(screen_point{512 + 15, 300 + 10});
    // Going back inverts the projection: 15 pixels across and 10 down come to +64 in x and 0 in y.
    EXPECT_EQ(back.x, 4096 + 32 + 32);
    EXPECT_EQ(back.y, 2048 - 32 + 32);
    const world_point origin = screen_to_world(view_center);
    EXPECT_EQ(origin.x, 4096);
    EXPECT_EQ(origin.y, 2048);
    const world_point neg = screen_to_world(screen_point{512 - 1, 300 - 1});
    // One pixel up and left gives small negative offsets that are truncated toward zero, so x ends
    // 5 units below 4096 and y 1 unit below 2048.
    EXPECT_EQ(neg.x, 4096 - 2 - 3) << "truncated toward zero";
    EXPECT_EQ(neg.y, 2048 + 2 - 3);

    // The 41-pixel-wide, 80-pixel-high picture stands on the foot point: its bottom is at the
    // foot, and its left edge sits 41 / 2 = 20 pixels to the left.
    const rect pic = world_to_screen_rect(80, world_point{4096, 2048}, 41);
    EXPECT_EQ(pic.bottom, 300);
    EXPECT_EQ(pic.top, 220);
    EXPECT_EQ(pic.left, 512 - 20);
    EXPECT_EQ(pic.right, 512 - 20 + 41);

    const rect box = world_rect_to_screen(world_rect{2048, 4096, 2048 + 256, 4096 + 256});
    EXPECT_EQ(box.top, 300) << "top-left corner";
    EXPECT_EQ(box.bottom, 300 + 80) << "bottom-right corner";
    // A diamond's bounds come from its corners: top-left for top, bottom-right for bottom (300 +
    // 40 + 40 = 380), bottom-left for left and top-right for right (each 60 = 4 * 15 from the
    // centre).
    EXPECT_EQ(box.left, 512 - 60) << "bottom-left corner";
    EXPECT_EQ(box.right, 512 + 60) << "top-right corner";
}

TEST_F(Blockers, PlacementsMoveWithTheirRectangles)
{
    map_position p{};
    p.screen_area = rect{0, 0, 36, 36};
    map_position_init(p, 1000, 600, 64, 128);
    EXPECT_EQ(p.cell_x, 3);
    // cell_x and cell_y are the tile indices, 1000 / 256 = 3 and 600 / 256 = 2.
    EXPECT_EQ(p.cell_y, 2);
    EXPECT_TRUE(same(p.world_area, world_rect{600, 1000, 728, 1064}));
    EXPECT_EQ(p.screen_area.bottom, 36) << "placing leaves the screen rectangle";
    // Moving by zero still recomputes the screen rectangle: 36 pixels wide, centred on the world
    // rectangle's bottom-right corner and standing 36 pixels up from it.
    map_position_move(p, 0, 0);
    const screen_point foot = world_to_screen(1064, 728);
    EXPECT_EQ(p.screen_area.bottom, foot.y);
    EXPECT_EQ(p.screen_area.top, foot.y - 36);
    EXPECT_EQ(p.screen_area.left, foot.x - 18);
    EXPECT_EQ(p.screen_area.right, foot.x + 18);

    map_position_move(p, -300, 100);
    // Moving by (-300, 100) takes (1000, 600) to (700, 700), which lies in tile (2, 2).
    EXPECT_EQ(p.x, 700);
    EXPECT_EQ(p.y, 700);
    EXPECT_EQ(p.cell_x, 2);
    EXPECT_EQ(p.cell_y, 2);
    EXPECT_TRUE(same(p.world_area, world_rect{700, 700, 828, 764}));
    EXPECT_EQ(p.screen_area.bottom, world_to_screen(764, 828).y);
    EXPECT_EQ(p.screen_area.right - p.screen_area.left, 36) << "the picture keeps its size";
}

} // namespace
