/*
 * Converts between world units and screen pixels from shared view globals that other code moves.
 * world_to_screen is the base: both rectangle functions project corners through it.
 * screen_to_world inverts it against view_origin rather than view_pixel_x/y, so the two match only
 * while view_pixel_x/y hold the projection of view_origin. Example with view_center (320, 240) and
 * a zero origin: world (640, 0) gives dx 640 and sum 640, so screen (320 + 150, 240 + 100) = (470,
 * 340). Back from there, 150 * 32 / 15 + 100 * 32 / 10 = 640, and -320 + 320 = 0.
 */
#include "world/screen_projection.h"

#include <algorithm>

world_point view_origin{};
screen_point view_center{};
int32_t screen_shake_x = 0;
int32_t screen_shake_y = 0;
int32_t view_pixel_x = 0;
int32_t view_pixel_y = 0;
int32_t view_tile_x = 0;
int32_t view_tile_y = 0;

void reset_view_projection()
{
    view_origin = {};
    view_center = {};
    view_pixel_x = 0;
    view_pixel_y = 0;
    view_tile_x = 0;
    view_tile_y = 0;
    screen_shake_x = 0;
    screen_shake_y = 0;
}

namespace {

// Results saturate at the type's limits instead of wrapping.
int32_t clamp_i32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int16_t clamp_i16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

screen_point world_to_screen(int32_t x, int32_t y)
{
    // 64-bit products: world points from data may lie far off the map.
    const int64_t dx = static_cast<int64_t>(x) - y;
    const int64_t sum = static_cast<int64_t>(x) + y;
    return {clamp_i32(dx * 15 / 64 + view_center.x - view_pixel_x),
            clamp_i32(sum * 10 / 64 + view_center.y - view_pixel_y)};
}

rect world_to_screen_rect(int32_t height, world_point p, int32_t width)
{
    const screen_point s = world_to_screen(p.x, p.y);
    // Halving rounds down, so an odd width puts its extra pixel right of centre. Width 5 at x 100
    // spans 98 to 103.
    const int64_t left = static_cast<int64_t>(s.x) - width / 2;
    return {clamp_i16(static_cast<int64_t>(s.y) - height), clamp_i16(left), clamp_i16(s.y),
            clamp_i16(left + width)};
}

rect world_rect_to_screen(const world_rect& r)
{
    // In this projection the (left, bottom) corner is drawn leftmost and (right, top) rightmost,
    // (left, top) highest and (right, bottom) lowest.
    const screen_point bottom_left = world_to_screen(r.left, r.bottom);
    const screen_point top_right = world_to_screen(r.right, r.top);
    const screen_point top_left = world_to_screen(r.left, r.top);
    const screen_point bottom_right = world_to_screen(r.right, r.bottom);
    return {clamp_i16(top_left.y), clamp_i16(bottom_left.x), clamp_i16(bottom_right.y), clamp_i16(top_right.x)};
}

world_point screen_to_world(screen_point s)
{
    const int64_t dx = static_cast<int64_t>(s.x) - view_center.x;
    const int64_t dy = static_cast<int64_t>(s.y) - view_center.y;
    // One pixel across is about 2.13 world units, and one pixel down is 3.2 units on each axis.
    return {clamp_i32(dx * 32 / 15 + dy * 32 / 10 + view_origin.x),
            clamp_i32(-dx * 32 / 15 + dy * 32 / 10 + view_origin.y)};
}
