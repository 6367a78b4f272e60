#include "world/map_position.h"

#include "world/geometry.h"

void map_position_init(map_position& p, int32_t x, int32_t y, int32_t width, int32_t height)
{
    p.x = x;
    p.y = y;
    p.cell_x = x / 256;
    p.cell_y = y / 256;
    p.distance = 0;
    p.offset_x = 0;
    p.offset_y = 0;
    p.world_area = world_rect{y, x, y + height, x + width};
}

void map_position_move(map_position& p, int32_t dx, int32_t dy)
{
    p.x += dx;
    p.y += dy;
    p.cell_x = p.x / 256;
    p.cell_y = p.y / 256;
    p.world_area.top += dy;
    p.world_area.bottom += dy;
    p.world_area.left += dx;
    p.world_area.right += dx;
}

namespace {

void polar_offsets(map_position& p)
{
    int dir = p.direction % direction_count;
    p.offset_x = static_cast<int16_t>(round_double(p.distance * dir_cos[dir]));
    p.offset_y = static_cast<int16_t>(round_double(-p.distance * dir_sin[dir]));
}

} // namespace

void map_position_set_distance(map_position& p, int distance)
{
    p.distance = static_cast<uint16_t>(distance);
    polar_offsets(p);
}

void map_position_set_direction(map_position& p, int direction)
{
    p.direction = static_cast<uint16_t>(((direction % direction_count) + direction_count) % direction_count);
    polar_offsets(p);
}

world_rect map_position_offset_rect(const map_position& p)
{
    const world_rect& r = p.world_area;
    return world_rect{r.top + p.offset_y, r.left + p.offset_x, r.bottom + p.offset_y, r.right + p.offset_x};
}
