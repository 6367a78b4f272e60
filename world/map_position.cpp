/*
 * Maintains the placement block: the point, its cell and its world rectangle move together with
 * saturating 32-bit adds, the screen rectangle is projected anew after each move, and the polar
 * offsets are worked out again whenever the distance or direction changes.
 */
#include "world/map_position.h"

#include <algorithm>

#include "world/geometry.h"
#include "world/screen_projection.h"

namespace {

int32_t moved(int32_t v, int32_t d)
{
    // Adds in 64 bits and clamps, so a move past the int32 range stops at its edge: INT32_MAX - 5
    // moved by 10 gives INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) + d, INT32_MIN, INT32_MAX));
}

// The screen rectangle keeps its size and stands with its bottom centre on
// the projection of the world rectangle's lowest corner (right, bottom).
void refresh_screen_area(map_position& p)
{
    const int32_t width = p.screen_area.right - p.screen_area.left;
    const int32_t height = p.screen_area.bottom - p.screen_area.top;
    p.screen_area = world_to_screen_rect(height, world_point{p.world_area.right, p.world_area.bottom}, width);
}

void polar_offsets(map_position& p)
{
    // The modulo keeps a stored direction of 64 or more inside the tables.
    int dir = p.direction % direction_count;
    p.offset_x = static_cast<int16_t>(round_double(p.distance * dir_cos[dir]));
    p.offset_y = static_cast<int16_t>(round_double(-p.distance * dir_sin[dir]));
}

} // namespace

void map_position_init(map_position& p, int32_t x, int32_t y, int32_t width, int32_t height)
{
    p.x = x;
    p.y = y;
    // Integer division: x = 600 gives cell 2, and x = -100 gives cell 0.
    p.cell_x = x / 256;
    p.cell_y = y / 256;
    p.distance = 0;
    p.offset_x = 0;
    p.offset_y = 0;
    p.world_area = {y, x, moved(y, height), moved(x, width)};
}

void map_position_move(map_position& p, int32_t dx, int32_t dy)
{
    p.x = moved(p.x, dx);
    p.y = moved(p.y, dy);
    p.cell_x = p.x / 256;
    p.cell_y = p.y / 256;
    p.world_area.top = moved(p.world_area.top, dy);
    p.world_area.bottom = moved(p.world_area.bottom, dy);
    p.world_area.left = moved(p.world_area.left, dx);
    p.world_area.right = moved(p.world_area.right, dx);
    refresh_screen_area(p);
}

void map_position_set_distance(map_position& p, int distance)
{
    p.distance = static_cast<uint16_t>(distance);
    polar_offsets(p);
}

void map_position_set_direction(map_position& p, int direction)
{
    // Negative and large directions wrap: -1 becomes 63, 65 becomes 1.
    p.direction = static_cast<uint16_t>(((direction % direction_count) + direction_count) % direction_count);
    polar_offsets(p);
}

world_rect map_position_offset_rect(const map_position& p)
{
    const world_rect& r = p.world_area;
    return world_rect{r.top + p.offset_y, r.left + p.offset_x, r.bottom + p.offset_y, r.right + p.offset_x};
}
