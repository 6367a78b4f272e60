/*
 * Runs the ambient work of the world tick. ambient_tick eases the shown bars of active party
 * slots, clears floor items whose type lies past the type table, lets the other typed items pick
 * up coins nearby, then sheds particles from flying projectiles and spawns terrain and object
 * motes and weather. Motes, shed particles and weather all take the first free slot of the shared
 * projectile table, so nothing new appears while it is full. Random rolls gate each spawn.
 */
#include "view/world_ambience.h"

#include "view/layer_styles.h"
#include "view/terrain_scrolling.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/damage.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

struct ambient_kind {
    int16_t odds;        // a roll of 0..odds must come up 4
    int16_t projectile;  // projectile type
    int16_t height;      // start height
    int16_t spread;      // random move of the point, units
    bool always_back;    // moved back on both axes every time, not on a coin toss
};

// Indexed by kind - 1; kind 1, with odds 5, fires when a roll of 0..5 comes up 4, one time in six.
constexpr ambient_kind ambient_kinds[ambient_kind_count] = {
    {5, 83, 41, 0, false},    {32, 84, 25, 64, false},  {32, 84, 25, 128, false}, {32, 87, 25, 64, false},
    {32, 87, 25, 128, false}, {16, 81, 25, 64, false},  {16, 81, 25, 128, false}, {32, 105, 25, 64, false},
    {32, 105, 25, 128, false}, {8, 100, 25, 64, false}, {8, 100, 25, 128, false}, {6, 103, 25, 64, false},
    {6, 103, 20, 128, true},  {64, 103, 20, 256, true}, {5, 83, 65, 0, false},
};

int first_free_projectile()
{
    for (int i = 0; i < projectile_count; ++i)
        if (projectiles[i].type < 0)
            return i;
    return -1;
}

bool in_map(int32_t x, int32_t y)
{
    return x >= 0 && x < zone_cells && y >= 0 && y < zone_cells;
}

const layer_map& current_layer_map()
{
    return current_zone_data.layers[world.current_layer & 1];
}

// The map cell the view is centred on.
world_point view_cell()
{
    // World coordinates run 256 units to a cell, so shifting by 8 gives the cell.
    return world_point{view_origin.x >> 8, view_origin.y >> 8};
}

bool in_view_square(int32_t x, int32_t y)
{
    const world_point c = view_cell();
    const int reach = view_half_size() + 1;
    return x >= c.x - reach && x <= c.x + reach && y >= c.y - reach && y <= c.y + reach;
}

void shed_particles()
{
    for (int i = 0; i < projectile_count; ++i) {
        const projectile_record& p = projectiles[i];
        // Only live projectiles of a known type that have moved more than two steps shed, and only
        // when the percent roll comes in under proj_shed_chance.
        if (p.type < 0 || p.type >= projectile_type_count || p.steps <= 2)
            continue;
        const projectile_type& t = projectile_types[p.type];
        if (t.proj_particle_shedded < 0 || get_ran(1, 0, 100) >= t.proj_shed_chance)
            continue;
        const int slot = first_free_projectile();
        if (slot >= 0)
            shed_particle(i, slot, t.proj_particle_shedded);
    }
}

// The projectile a weather kind drops on a cell; -1 for none.
int weather_projectile(int kind, int32_t x, int32_t y)
{
    switch (kind) {
    // Kinds 5..7 drop a fixed projectile on any visible cell, roofed or not.
    case 5: return 129;
    case 6: return 185;
    case 7: return 136;
    default: break;
    }
    // Rain or snow stops at roofs, and three falls in four come down.
    if (tile_blocks_weather(x, y) || get_ran(1, 0, 99) >= 75)
        return -1;
    // Kind 4 is always snow; kind 2 turns to snow only on a layer whose ground style is 1.
    const bool snow = kind == 4 || (kind == 2 && layer_ground_style(current_layer_map()) == 1);
    return snow ? 131 : 130;
}

} // namespace

void ambient_tick()
{
    for (int slot = 0; slot < party_slot_count; ++slot)
        if (creature_is_active(chars[slot]))
            step_shown_bars(slot);
    for (item_instance& item : floor_items) {
        if (item.type >= item_type_count)
            item.type = -1;
        else if (item.type >= 0)
            pick_up_coins_nearby(item);
    }
    shed_particles();
    terrain_ambience();
    spawn_weather();
}

void terrain_ambience()
{
    // Any detail setting other than 0 turns the motes off.
    if (settings.graphics_detail != 0)
        return;
    const layer_map& m = current_layer_map();
    const world_point c = view_cell();
    const int reach = view_half_size() + 1;
    for (int32_t x = c.x - reach; x <= c.x + reach; ++x) {
        for (int32_t y = c.y - reach; y <= c.y + reach; ++y) {
            if (!in_map(x, y) || tile_visibility(x, y) <= 1)
                continue;
            const int trait = terrain_types[m.terrain[x][y]].tr_terrain_trait;
            if (trait != 0)
                spawn_ambient(trait, x * 256 + 192, y * 256 + 192);
        }
    }
    for (const zone_object& o : zone_objects) {
        if (o.type < 0 || o.type >= object_type_count || o.pos.layer != world.current_layer || o.state != 0)
            continue;
        const int effect = object_types[o.type].ob_graphic_effect;
        // An object with an effect gets a try only one tick in four, before the odds of its own
        // kind.
        if (effect < 1 || get_ran(1, 0, 3) != 0)
            continue;
        const world_rect& r = o.pos.world_area;
        const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        if (!in_view_square(cx >> 8, cy >> 8) || tile_visibility(cx >> 8, cy >> 8) < 1 ||
            !rect_seen_by_party(true, r))
            continue;
        spawn_ambient(effect, cx, cy);
    }
}

void spawn_ambient(int kind, int32_t x, int32_t y)
{
    if (kind < 1 || kind > ambient_kind_count)
        return;
    const ambient_kind& k = ambient_kinds[kind - 1];
    if (get_ran(1, 0, k.odds) != 4)
        return;
    // Kinds marked always_back drift only toward lower x and y, by 0..spread; the others move by
    // up to plus or minus spread on both axes, half the time.
    if (k.always_back) {
        x -= get_ran(1, 0, k.spread);
        y -= get_ran(1, 0, k.spread);
    } else if (k.spread > 0 && get_ran(1, 0, 1) == 1) {
        x += get_ran(1, static_cast<int16_t>(-k.spread), k.spread);
        y += get_ran(1, static_cast<int16_t>(-k.spread), k.spread);
    }
    const int slot = first_free_projectile();
    if (slot < 0)
        return;
    launch_projectile(-1, 0, k.projectile, slot, -1, k.height, x, y);
}

void spawn_weather()
{
    // Half the ticks are skipped at once, and weather runs only at full detail.
    if (settings.graphics_detail != 0 || get_ran(1, 0, 1) == 0)
        return;
    const int kind = layer_weather_kind(current_layer_map());
    if (kind < 1)
        return;
    // Further thinning by kind: kind 1 passes one roll in 17, kind 3 two in five, and kinds 5 and
    // up one in 11.
    if ((kind == 1 && get_ran(1, 0, 16) != 16) || (kind == 3 && get_ran(1, 0, 4) < 3) ||
        (kind >= 5 && get_ran(1, 0, 10) != 8))
        return;
    const world_point c = view_cell();
    // The drop square reaches (half size - 2) * 2 cells each way from the view cell; half size 8
    // gives plus or minus 12.
    const int16_t reach = static_cast<int16_t>((view_half_size() - 2) * 2);
    // Two tries at most; the first visible cell ends the call whether or not anything was
    // launched.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int32_t x = c.x + get_ran(1, static_cast<int16_t>(-reach), reach);
        const int32_t y = c.y + get_ran(1, static_cast<int16_t>(-reach), reach);
        if (tile_visibility(x, y) < 1)
            continue;
        const int type = weather_projectile(kind, x, y);
        const int slot = first_free_projectile();
        if (type >= 0 && slot >= 0)
            launch_projectile(-1, 0, type, slot, -1, 0, x * 256 + get_ran(1, 0, 255), y * 256 + get_ran(1, 0, 255));
        return;
    }
}
