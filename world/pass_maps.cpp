// The passability bit maps, the combat grid with its character marks, and
// the character and cell tests.
#include <algorithm>

#include "world/blockers.h"
#include "world/blockers_internal.h"
#include "world/characters.h"
#include "world/geometry.h"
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
    if (c.status[13] > 0)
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

    // The obstacle characters that can touch a cell of the rectangle, found
    // once instead of once per cell.
    const int cx0 = clipped.left / pass_cell_size, cx1 = std::min(pass_cells - 1, clipped.right / pass_cell_size);
    const int cy0 = clipped.top / pass_cell_size, cy1 = std::min(pass_cells - 1, clipped.bottom / pass_cell_size);
    const world_rect cells_area{cy0 * pass_cell_size, cx0 * pass_cell_size, (cy1 + 1) * pass_cell_size,
                                (cx1 + 1) * pass_cell_size};
    world_rect near_chars[char_count];
    int near_count = 0;
    for (int slot = 0; slot < char_count; ++slot)
        if (char_is_obstacle(slot) && rects_overlap32(chars[slot].pos.world_area, cells_area))
            near_chars[near_count++] = chars[slot].pos.world_area;

    for (int cx = cx0; cx <= cx1; ++cx) {
        for (int cy = cy0; cy <= cy1; ++cy) {
            const world_rect square{cy * pass_cell_size, cx * pass_cell_size, (cy + 1) * pass_cell_size,
                                    (cx + 1) * pass_cell_size};
            const int byte = pass_byte(cx, cy);
            const uint8_t bit = pass_bit(cx);
            pass_bits_all[byte] &= static_cast<uint8_t>(~bit);
            pass_bits_walls[byte] &= static_cast<uint8_t>(~bit);
            if (move_blocker_overlaps(square)) {
                pass_bits_all[byte] |= bit;
                pass_bits_walls[byte] |= bit;
                continue;
            }
            for (int i = 0; i < near_count; ++i) {
                if (rects_overlap32(near_chars[i], square)) {
                    pass_bits_all[byte] |= bit;
                    break;
                }
            }
        }
    }

    const int gx1 = std::min(grid_cells - 1, clipped.right / grid_cell_size);
    const int gy1 = std::min(grid_cells - 1, clipped.bottom / grid_cell_size);
    for (int gx = clipped.left / grid_cell_size; gx <= gx1; ++gx) {
        for (int gy = clipped.top / grid_cell_size; gy <= gy1; ++gy) {
            const world_rect square{gy * grid_cell_size, gx * grid_cell_size, (gy + 1) * grid_cell_size,
                                    (gx + 1) * grid_cell_size};
            cell_grid[gx * grid_cells + gy] = move_blocker_overlaps(square) ? grid_blocked : 0;
        }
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
        if (creature_is_present(chars[slot]) && point_in_rect(x, y, chars[slot].pos.world_area)) {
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
