// The isometric projection between world units and screen pixels. A world
// point (x, y) lies at ((x - y) * 15 / 64, (x + y) * 10 / 64) pixels before the
// view's shift; map cell (x, y) is drawn (x - y) * 60 across and
// (x + y + 2) * 40 down.
//
// The view state is moved by the view code (terrain scrolling); the rules
// only read it.
#pragma once

#include <cstdint>

#include "world/rect.h"

// A point on the screen in pixels.
using screen_point = world_point;

// The world point the view is centred on.
extern world_point view_origin;
// The screen point at which view_origin is drawn.
extern screen_point view_center;
// The projection of view_origin: (x - y) * 15 / 64 and (x + y) * 10 / 64.
extern int32_t view_pixel_x;
extern int32_t view_pixel_y;
// The map cell of view_origin (world / 256, rounding down), refreshed by the
// terrain drawing and on zone entry and load.
extern int32_t view_tile_x;
extern int32_t view_tile_y;
// The whole frame's shift while an ability shakes the screen (-20..20 on each
// axis; 0 when none shakes it).
extern int32_t screen_shake_x;
extern int32_t screen_shake_y;

// The view state at program start: origin and centre 0.
void reset_view_projection();

// sx = (x - y) * 15 / 64 + view_center.x - view_pixel_x,
// sy = (x + y) * 10 / 64 + view_center.y - view_pixel_y (integer division).
screen_point world_to_screen(int32_t x, int32_t y);

// A picture of width x height standing with its bottom centre on the
// projection of the world point.
rect world_to_screen_rect(int32_t height, world_point p, int32_t width);

// The bounding box of the projected diamond of a world rectangle.
rect world_rect_to_screen(const world_rect& r);

// The world point drawn at a screen point (divisions truncated toward zero).
world_point screen_to_world(screen_point s);
