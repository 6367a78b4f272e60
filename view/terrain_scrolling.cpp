/*
 * Keeps the view over the map: it projects world points to screen pixels and back, scrolls within
 * fixed world bounds, and places each map cell on screen. set_view_center and scroll_view both
 * update view_origin and view_pixel_x/y. view_tile_from_origin turns view_origin into the cell
 * that the drawn square is centred on, so it must follow them before a draw. The sheet helpers
 * mark the layer styles' templates and drop the edge overlay picture.
 */
#include "view/terrain_scrolling.h"

#include <algorithm>

#include "gamelib/input_device.h"
#include "view/graphics_files.h"
#include "view/layer_styles.h"
#include "view/primitives.h"
#include "view/terrain_drawing.h"
#include "world/geometry.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/zone_data.h"

namespace {

bool within_view_bounds(int64_t v)
{
    return v >= view_bound_low && v <= view_bound_high;
}

// Pixels of one edge-scroll step by the scroll-speed setting.
int edge_scroll_step()
{
    // Setting 0 gives 16 pixels, 1 gives 32 and 2 gives 8. Any other value falls back to 16.
    static constexpr int steps[3] = {16, 32, 8};
    return settings.scroll_speed < 3 ? steps[settings.scroll_speed] : steps[0];
}

void mark_template_sheet(int graphic_template)
{
    if (graphic_template < 0)
        return;
    sheet_key key{static_cast<uint16_t>(graphic_template), 0, 0};
    find_sheet(key);
}

} // namespace

void set_view_center(int32_t x, int32_t y)
{
    view_origin = world_point{x, y};
    // The projection maps world (x, y) to pixels ((x - y) * 15 / 64, (x + y) * 10 / 64). For
    // example, (1000, 360) gives (150, 212).
    const int64_t dx = static_cast<int64_t>(x) - y;
    const int64_t sum = static_cast<int64_t>(x) + y;
    view_pixel_x = static_cast<int32_t>(std::clamp<int64_t>(dx * 15 / 64, INT32_MIN, INT32_MAX));
    view_pixel_y = static_cast<int32_t>(std::clamp<int64_t>(sum * 10 / 64, INT32_MIN, INT32_MAX));
}

void scroll_view(int32_t dx, int32_t dy)
{
    const int64_t px = static_cast<int64_t>(view_pixel_x) + dx;
    const int64_t py = static_cast<int64_t>(view_pixel_y) + dy;
    // The inverse of the projection. Pixels (150, 212) give world point (998, 358), so integer
    // division loses a little.
    const int64_t wx = px * 32 / 15 + py * 16 / 5;
    const int64_t wy = py * 16 / 5 - px * 32 / 15;
    if (!within_view_bounds(wx) || !within_view_bounds(wy))
        return;
    view_pixel_x = static_cast<int32_t>(px);
    view_pixel_y = static_cast<int32_t>(py);
    view_origin = world_point{static_cast<int32_t>(wx), static_cast<int32_t>(wy)};
}

void edge_scroll_at(int32_t mouse_x, int32_t mouse_y)
{
    const int step = edge_scroll_step();
    const int width = screen_rect.right, height = screen_rect.bottom;
    // Triggers within 30 pixels of a window edge, or 100 pixels beyond the game area. Horizontal
    // moves take two steps, each checked against the bounds separately.
    if (mouse_y < 30 || mouse_y < game_area.top - 100)
        scroll_view(0, -step);
    if (mouse_x < 30 || mouse_x < game_area.left - 100) {
        scroll_view(-step, 0);
        scroll_view(-step, 0);
    }
    if (mouse_y > height - 30 || mouse_y > game_area.bottom + 100)
        scroll_view(0, step);
    if (mouse_x > width - 30 || mouse_x > game_area.right + 100) {
        scroll_view(step, 0);
        scroll_view(step, 0);
    }
}

void edge_scroll()
{
    edge_scroll_at(KInputDevice::GetMouseX(), KInputDevice::GetMouseY());
}

void view_tile_from_origin()
{
    // Map cells are 256 world units on a side.
    view_tile_x = view_origin.x >> 8;
    view_tile_y = view_origin.y >> 8;
}

rect tile_screen_rect(int32_t x, int32_t y)
{
    // One cell step in x moves the cell 60 pixels right and 40 down. One step in y moves it 60
    // left and 40 down.
    const int64_t sx = (static_cast<int64_t>(x) - y) * 60 - view_pixel_x + view_center.x;
    const int64_t sy = (static_cast<int64_t>(x) + y + 2) * 40 + view_center.y - view_pixel_y;
    // Edges are saturated to int16_t, so cells far off screen keep their sign instead of wrapping.
    return rect{saturate_i16(sy - 79), saturate_i16(sx - 58), saturate_i16(sy + 1), saturate_i16(sx + 60)};
}

int view_half_size()
{
    const int width = std::max<int>(screen_rect.right - screen_rect.left, 0);
    // For example, a width of 1024 gives 8 cells, then (4 + 1) * 7 / 4 + 1 = 9.
    return ((width / 118) / 2 + 1) * 7 / 4 + 1;
}

void free_edge_overlay_pictures()
{
    free_graphic(edge_overlay_graphic);
}

void mark_layer_style_sheets()
{
    for (const layer_map& m : current_zone_data.layers) {
        for (int which = 0; which < 2; ++which) {
            const int first = wall_template(m, which);
            if (first >= 0) {
                // Wall templates come in pairs, the named template and the one after it.
                mark_template_sheet(first);
                mark_template_sheet(first + 1);
            }
        }
        mark_template_sheet(ground_overlay_template(m));
        for (int bit = 0; bit < edge_bit_count; ++bit)
            mark_template_sheet(edge_template(m, bit));
    }
}
