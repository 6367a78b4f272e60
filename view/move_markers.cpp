/*
 * Keeps eight ground markers in a ring. show_move_marker overwrites the oldest slot, and
 * draw_move_markers fades each marker out over its life and frees it when it expires. The layer
 * field marks a slot as free (-1) or live, and a marker is freed when it is drawn while another
 * layer is current, so it doesn't come back on a later return to its layer.
 */
#include "view/move_markers.h"

#include <algorithm>

#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "world/game_clock.h"
#include "world/geometry.h"
#include "world/screen_projection.h"
#include "world/world_state.h"

namespace {

struct move_marker {
    int32_t x = 0, y = 0;
    uint32_t shown_at = 0;
    int16_t layer = -1;  // -1: free
};

move_marker move_markers[move_marker_count];
int next_move_marker = 0;

// The marked square of the floor cursor on the interface sheet.
constexpr rect move_marker_source{142, 60, 182, 118};

} // namespace

void show_move_marker(int32_t x, int32_t y)
{
    move_marker& m = move_markers[next_move_marker];
    // The write index wraps, so the ninth marker replaces the first.
    next_move_marker = (next_move_marker + 1) % move_marker_count;
    m.x = x;
    m.y = y;
    m.shown_at = now_ms;
    m.layer = static_cast<int16_t>(world.current_layer);
}

void draw_move_markers()
{
    if (ui_graphic_133 == nullptr)
        return;
    for (move_marker& m : move_markers) {
        if (m.layer < 0)
            continue;
        // Unsigned subtraction still gives the right age when now_ms wraps past its maximum.
        const uint32_t age = now_ms - m.shown_at;
        if (age >= move_marker_life_ms || m.layer != world.current_layer) {
            m.layer = -1;
            continue;
        }
        const screen_point at = world_to_screen(m.x, m.y);
        // A 58 × 40 box centred on the point, the same size as the source square, so the cursor is
        // drawn unscaled.
        const rect dest{saturate_i16(at.y - 20), saturate_i16(at.x - 29), saturate_i16(at.y + 20),
                        saturate_i16(at.x + 29)};
        // Alpha falls linearly. For example, an age of 150 ms gives 1 − 150/600 = 0.75.
        set_draw_alpha(1.0f - static_cast<float>(age) / move_marker_life_ms);
        draw_graphic_clipped(ui_graphic_133, 1, 0, 0, move_marker_source, dest, screen_rect);
        // The alpha is reset after each marker so that it doesn't carry over to later drawing.
        reset_draw_state();
    }
}

void clear_move_markers()
{
    for (move_marker& m : move_markers)
        m = move_marker{};
    next_move_marker = 0;
}
