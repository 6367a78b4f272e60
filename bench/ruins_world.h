// The demo's big zone, the Sunken Ruins (zone 4, 128 x 128 cells), as the
// benchmarks see it (bench/ruins_scene.h adds the view's part): its floor
// items, objects and creatures in place (each creature of its own type), a
// party of six on the road from the west entry, blockers, light and the
// party's view computed, every cell explored, and the view on the party
// leader. Runs outside the timed loops.
#pragma once

#include <cstring>

#include "bench/bench_support.h"
#include "script/scenario_loader.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace bench {

constexpr int ruins_zone = 4;

// Puts the view on a world point: the view state as set_view_center leaves
// it, without the view's own code (the shell's benchmarks don't draw).
inline void view_on(int32_t x, int32_t y)
{
    view_center = screen_point{(screen_rect.left + screen_rect.right) / 2, (screen_rect.top + screen_rect.bottom) / 2};
    view_origin = world_point{x, y};
    view_pixel_x = (x - y) * 15 / 64;
    view_pixel_y = (x + y) * 10 / 64;
}

// The ruins entered; `extra` (when given) adds things before the blockers,
// light and view are computed. False when the demo data is missing.
inline bool set_up_ruins_world(void (*extra)() = nullptr)
{
    init_world();
    use_demo_data();
    load_scen_data();
    if (scen_data_loaded != 1 || read_scenario_header() != scenario_read::ok ||
        read_zone_block(ruins_zone) != scenario_read::ok)
        return false;
    world.current_zone_index = ruins_zone;
    game_mode = game_mode_exploring;
    place_zone_items();
    create_zone_objects();
    for (int k = 0; k < creature_placement_count; ++k) {
        const creature_placement& p = current_zone_data.creatures[k];
        if (p.creature_type >= 0)
            put_char(8 + k, p.x - 32, p.y - 32, 12, 64).type = p.creature_type;
    }
    const cell_point road = current_zone_data.entry_points[0];
    for (int s = 0; s < 6; ++s)
        put_char(s, (road.x + 1 + 2 * (s % 3)) * 256 + 96, (road.y - 1 + s / 3) * 256 + 96, 0, 64);
    for (int i = 0; i < char_count; ++i)
        if (chars[i].type >= 0)
            chars[i].pos.screen_area = rect{0, 0, 80, 48};
    if (extra != nullptr)
        extra();
    build_creature_groups();
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
    compute_light_map(world_rect{0, 0, zone_cells - 1, zone_cells - 1});
    compute_party_view();
    std::memset(explored_map, 1, sizeof explored_map);
    view_on(chars[0].pos.x, chars[0].pos.y);
    return true;
}

} // namespace bench
