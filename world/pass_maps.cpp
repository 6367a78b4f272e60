// The passability bit maps, the combat grid with its character marks, and
// the character and cell tests.
#include <algorithm>

#include "world/blockers.h"
#include "world/blockers_internal.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/status_effects.h"
#include "world/world_state.h"

uint8_t pass_bits_all[pass_bits_bytes];
uint8_t pass_bits_walls[pass_bits_bytes];
uint8_t cell_grid[grid_cells * grid_cells];

using namespace blockers_detail;

namespace {

int pass_byte(int cx, int cy)
{
    return (cx / 8) * pass_cells + cy;
}

uint8_t pass_bit(int cx)
{
    return static_cast<uint8_t>(1u << (cx % 8));
}

// Which side a standing character takes in the grid: neutral (attitude 4),
// else hostile from attitude 10, friendly below; charm swaps the two.
uint8_t side_mark(const char_record& c)
{
    if (c.attitude == 4)
        return grid_neutral;
    bool hostile = c.attitude >= 10;
    if (c.status[status_charmed] > 0)
        hostile = !hostile;
    return hostile ? grid_hostile : grid_friendly;
}

void mark_characters()
{
    for (int slot = 0; slot < char_count; ++slot) {
        if (!char_is_obstacle(slot))
            continue;
        const world_rect& r = chars[slot].pos.world_area;
        const int64_t cx = (static_cast<int64_t>(r.left) + r.right) / 2 / grid_cell_size;
        const int64_t cy = (static_cast<int64_t>(r.top) + r.bottom) / 2 / grid_cell_size;
        if (cx < 0 || cx >= grid_cells || cy < 0 || cy >= grid_cells)
            continue;
        const uint8_t mark = side_mark(chars[slot]);
        cell_grid[cx * grid_cells + cy] |= mark;
        if (mark == grid_neutral)
            continue;
        const uint8_t near = mark == grid_hostile ? grid_near_hostile : grid_near_friendly;
        for (int d = 0; d < 8; ++d) {
            const int64_t nx = cx + neighbour_dx[d];
            const int64_t ny = cy + neighbour_dy[d];
            if (nx >= 0 && nx < grid_cells && ny >= 0 && ny < grid_cells)
                cell_grid[nx * grid_cells + ny] |= near;
        }
    }
}

// An inclusive range of cells on both axes; empty when x0 > x1 or y0 > y1.
struct cell_span {
    int64_t x0, y0, x1, y1;

    cell_span cut(const cell_span& o) const
    {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

int64_t floor_div(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The cells of `size` units whose squares overlap r as rects_overlap32 sees
// it: cell c when c * size < right and c * size + size > left.
cell_span cells_overlapping(const world_rect& r, int size)
{
    return {floor_div(r.left, size), floor_div(r.top, size), floor_div(static_cast<int64_t>(r.right) - 1, size),
            floor_div(static_cast<int64_t>(r.bottom) - 1, size)};
}

} // namespace

bool char_is_obstacle(int slot)
{
    const char_record* c = char_at(slot);
    return c != nullptr && creature_is_present(*c) && c->not_an_obstacle == 0;
}

void rebuild_pass_maps(const world_rect& r)
{
    world_rect clipped = r;
    if (!clip_to_map(clipped))
        return;

    // Each cell asks whether a blocker of the blocks its square touches (its
    // own block, and the next one where the square ends on a block border)
    // overlaps it. Walking the blockers and marking the cells each one
    // overlaps gives the same answer for every cell at a fraction of the work.
    const cell_span pass{clipped.left / pass_cell_size, clipped.top / pass_cell_size,
                         std::min(pass_cells - 1, clipped.right / pass_cell_size),
                         std::min(pass_cells - 1, clipped.bottom / pass_cell_size)};
    const cell_span grid{clipped.left / grid_cell_size, clipped.top / grid_cell_size,
                         std::min(grid_cells - 1, clipped.right / grid_cell_size),
                         std::min(grid_cells - 1, clipped.bottom / grid_cell_size)};

    for (int cx = static_cast<int>(pass.x0); cx <= pass.x1; ++cx) {
        for (int cy = static_cast<int>(pass.y0); cy <= pass.y1; ++cy) {
            const uint8_t keep = static_cast<uint8_t>(~pass_bit(cx));
            pass_bits_all[pass_byte(cx, cy)] &= keep;
            pass_bits_walls[pass_byte(cx, cy)] &= keep;
        }
    }
    for (int gx = static_cast<int>(grid.x0); gx <= grid.x1; ++gx)
        for (int gy = static_cast<int>(grid.y0); gy <= grid.y1; ++gy)
            cell_grid[gx * grid_cells + gy] = 0;

    const int per_block_pass = blocker_block_size / pass_cell_size;
    const int per_block_grid = blocker_block_size / grid_cell_size;
    const int bx0 = static_cast<int>(pass.x0 / per_block_pass), bx1 = std::min<int>(blocker_blocks - 1, static_cast<int>((pass.x1 + 1) / per_block_pass));
    const int by0 = static_cast<int>(pass.y0 / per_block_pass), by1 = std::min<int>(blocker_blocks - 1, static_cast<int>((pass.y1 + 1) / per_block_pass));
    for (int bx = bx0; bx <= bx1; ++bx) {
        for (int by = by0; by <= by1; ++by) {
            const int index = bx * blocker_blocks + by;
            // The cells whose squares look into this block.
            const cell_span pass_seen = pass.cut(cell_span{bx * per_block_pass - 1, by * per_block_pass - 1,
                                                           (bx + 1) * per_block_pass - 1,
                                                           (by + 1) * per_block_pass - 1});
            const cell_span grid_seen = grid.cut(cell_span{bx * per_block_grid - 1, by * per_block_grid - 1,
                                                           (bx + 1) * per_block_grid - 1,
                                                           (by + 1) * per_block_grid - 1});
            const world_rect* rects = move_blockers[index].rects;
            for (int i = 0; i < move_summary[index].count; ++i) {
                const cell_span p = pass_seen.cut(cells_overlapping(rects[i], pass_cell_size));
                for (int cx = static_cast<int>(p.x0); cx <= p.x1; ++cx) {
                    for (int cy = static_cast<int>(p.y0); cy <= p.y1; ++cy) {
                        pass_bits_all[pass_byte(cx, cy)] |= pass_bit(cx);
                        pass_bits_walls[pass_byte(cx, cy)] |= pass_bit(cx);
                    }
                }
                const cell_span g = grid_seen.cut(cells_overlapping(rects[i], grid_cell_size));
                for (int gx = static_cast<int>(g.x0); gx <= g.x1; ++gx)
                    for (int gy = static_cast<int>(g.y0); gy <= g.y1; ++gy)
                        cell_grid[gx * grid_cells + gy] = grid_blocked;
            }
        }
    }

    for (int slot = 0; slot < char_count; ++slot) {
        if (!char_is_obstacle(slot))
            continue;
        const cell_span p = pass.cut(cells_overlapping(chars[slot].pos.world_area, pass_cell_size));
        for (int cx = static_cast<int>(p.x0); cx <= p.x1; ++cx)
            for (int cy = static_cast<int>(p.y0); cy <= p.y1; ++cy)
                pass_bits_all[pass_byte(cx, cy)] |= pass_bit(cx);
    }

    mark_characters();
}

bool character_at_rect(int16_t* out, const world_rect& r)
{
    for (int slot = 0; slot < char_count; ++slot) {
        if (char_is_obstacle(slot) && rects_overlap32(chars[slot].pos.world_area, r)) {
            if (out != nullptr)
                *out = static_cast<int16_t>(slot);
            return true;
        }
    }
    if (out != nullptr)
        *out = -1;
    return false;
}

bool character_at_point(int16_t* out, int32_t x, int32_t y)
{
    for (int slot = 0; slot < char_count; ++slot) {
        if (point_in_rect(x, y, chars[slot].pos.world_area) && creature_is_present(chars[slot])) {
            if (out != nullptr)
                *out = static_cast<int16_t>(slot);
            return true;
        }
    }
    if (out != nullptr)
        *out = -1;
    return false;
}

bool cell_blocked(int32_t cx, int32_t cy, int walls_only)
{
    if (cx < 0 || cx >= pass_cells || cy < 0 || cy >= pass_cells)
        return true;
    const uint8_t* bits = walls_only != 0 ? pass_bits_walls : pass_bits_all;
    return (bits[pass_byte(cx, cy)] & pass_bit(cx)) != 0;
}

bool any_cell_blocked(int32_t cx, int32_t cy, int32_t width, int32_t height, int walls_only)
{
    if (width <= 0 || height <= 0)
        return false;
    // Cells past the map are blocked: a box reaching out is blocked without
    // walking it cell by cell.
    const int64_t x_end = static_cast<int64_t>(cx) + width;
    const int64_t y_end = static_cast<int64_t>(cy) + height;
    if (cx < 0 || cy < 0 || x_end > pass_cells || y_end > pass_cells)
        return true;
    for (int32_t x = cx; x < x_end; ++x)
        for (int32_t y = cy; y < y_end; ++y)
            if (cell_blocked(x, y, walls_only))
                return true;
    return false;
}
