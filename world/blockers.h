// Collision blockers and passability of the map layer in play: whether one
// can see or walk from one point to another.
//
// The blocking shapes of cell flags, floors, terrains and zone objects are
// gathered into two lists of world rectangles per 2048-unit block (one for
// sight, one for movement). From them come two passability bit maps of
// 64-unit cells and the 128-unit combat grid with the marks of standing
// characters. All of it covers one map layer (32768 x 32768 world units), is
// rebuilt, never saved.
//
// Whoever changes a blocking source marks the changed area dirty
// (add_dirty_rect); the pending area is rebuilt before the next query needs
// it. Cells and points outside the map count as blocked; no query reads
// outside a table, whatever coordinates it is given.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int32_t map_world_size = 32768;
constexpr int blocker_block_size = 2048;       // world units per block side
constexpr int blocker_blocks = 16;             // blocks per map side
constexpr int blocker_block_count = blocker_blocks * blocker_blocks;
constexpr int blockers_per_block = 80;
constexpr int pass_cell_size = 64;             // world units per pass-map cell
constexpr int pass_cells = 512;                // pass-map cells per map side
constexpr int grid_cell_size = 128;            // world units per combat cell
constexpr int grid_cells = 256;                // combat cells per map side
constexpr int32_t segment_too_long = 4096;     // a sight or walk line this long is blocked

// Blockage types of floors, terrains and objects.
constexpr int blockage_sight = 1;
constexpr int blockage_move = 2;
constexpr int blockage_both = 3;

// Kinds of line for segment_blocked.
constexpr int line_sight = 0;
constexpr int line_move = 1;
constexpr int line_both = 2;

// Marks of the combat grid.
constexpr uint8_t grid_blocked = 1;
constexpr uint8_t grid_friendly = 2;
constexpr uint8_t grid_hostile = 4;
constexpr uint8_t grid_neutral = 8;
constexpr uint8_t grid_near_friendly = 16;
constexpr uint8_t grid_near_hostile = 32;

// (0, 0, 32768, 32768): every rebuild and rectangle query is clipped to it.
constexpr world_rect whole_map_rect{0, 0, map_world_size, map_world_size};

// One block's list: it ends at the first entry whose fields are all -1, or
// after 80 entries. Block (bx, by) is entry bx * 16 + by.
struct blocker_list {
    world_rect rects[blockers_per_block];
};
extern blocker_list sight_blockers[blocker_block_count];
extern blocker_list move_blockers[blocker_block_count];

// One bit per 64-unit cell: bit cx % 8 of byte (cx / 8) * 512 + cy.
// pass_bits_walls: a movement blocker covers part of the cell;
// pass_bits_all: a movement blocker or a standing character does.
constexpr int pass_bits_bytes = pass_cells / 8 * pass_cells;
extern uint8_t pass_bits_all[pass_bits_bytes];
extern uint8_t pass_bits_walls[pass_bits_bytes];

// The combat grid: byte cx * 256 + cy of the grid_* marks above.
extern uint8_t cell_grid[grid_cells * grid_cells];

// The area waiting for a rebuild and whether there is one.
extern world_rect blocker_dirty_rect;
extern uint8_t blocker_dirty_flag;

// Every blocker entry to -1, both bit maps and the combat grid to 0 (zone
// entry, loading). Also the start state of the reset.
void clear_collision_data();

// First call after a rebuild: the pending area becomes r and the flag is
// set; later calls grow the pending area to the union.
void add_dirty_rect(const world_rect& r);

// Rebuilds every blocker block the rectangle (clipped to the map) touches,
// an edge lying exactly on a block's border included, then the pass maps of
// the same rectangle.
void rebuild_blockers(const world_rect& r);

// Rebuilds the bit maps and combat cells inside the rectangle, then marks
// every standing character of the layer in the combat grid again.
void rebuild_pass_maps(const world_rect& r);

// True when no movement blocker (and, with include_chars 1, no obstacle
// character) overlaps the rectangle; an empty rectangle is clear and one
// reaching outside the map is not. When blocked by a blocker, *out (when
// given) receives 1000 + the first zone object overlapping the rectangle, or
// -1 when none does (the map edge included); when blocked by a character, its
// slot.
bool rect_is_clear(int16_t* out, int include_chars, const world_rect& r);

// Whether the line from (x1, y1) to (x2, y2), both moved by the offsets,
// crosses a blocker of the chosen list(s) (line_sight, line_move or
// line_both) or, with chars >= 1, an obstacle character. False when the
// points coincide; true when the line is 4096 units or longer or an end
// point lies outside the map.
bool segment_blocked(int32_t y_offset, int kind, int chars, int32_t x_offset, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2);

// The sight line of segment_blocked (no characters) with the sight blockers
// lying wholly within `own` passed over: a thing's own shape, which hides
// what stands behind it, never hides the thing itself.
bool sight_blocked_past(const world_rect& own, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Whether a width x height box can slide from (x1, y1) to (x2, y2): five
// movement lines, from its corners (0, 0), (width - 1, 0), (0, height - 1),
// its centre and (width - 1, height - 1). True when the points coincide.
bool box_path_clear(int32_t width, int32_t height, int chars, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// An obstacle character: on the layer in play, present (party slots in the
// party with health >= 0) and not a member of a group whose moves are being
// planned (not_an_obstacle 0).
bool char_is_obstacle(int slot);

// The first obstacle character (slot order) whose rectangle overlaps r;
// *out receives its slot or -1.
bool character_at_rect(int16_t* out, const world_rect& r);

// The first present character of the layer in play whose rectangle holds the
// point (obstacle or not); *out receives its slot or -1.
bool character_at_point(int16_t* out, int32_t x, int32_t y);

// The 64-unit cell's bit in pass_bits_walls (walls_only != 0) or
// pass_bits_all; cells outside the map are blocked.
bool cell_blocked(int32_t cx, int32_t cy, int walls_only);

// Any of the cells x..x+width-1 by y..y+height-1 blocked (cells outside the
// map count as blocked).
bool any_cell_blocked(int32_t cx, int32_t cy, int32_t width, int32_t height, int walls_only);

// left <= x < right and top <= y < bottom.
bool point_in_rect(int32_t x, int32_t y, const world_rect& r);

// Inside the bounds of the layer in play, held in cells with inclusive
// edges: left * 256 <= x < (right + 1) * 256, the same for y.
bool point_in_zone_bounds(int32_t x, int32_t y);
