// Placing the party in the zone in play, the move between map layers and the
// waypoint links of a layer.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "world/blockers.h"
#include "world/char_fades.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/explored_bits.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/sfx_records.h"
#include "world/summons.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

// Place_party_near tries these rows in order for each party slot in turn, so the first member that
// fits gets the leading spot {0, 0}, which is (x, y) itself floored to the grid.
constexpr int formation_size = 12;
// In units of 32 world units: along the facing, then across it.
constexpr int formation[formation_size][2] = {{0, 0},     {-6, -3},   {-6, 3},    {-12, 0},
                                              {-12, -6},  {-12, 6},   {-18, 3},   {-18, -3},
                                              {-18, -9},  {-18, 9},   {-20, -3},  {-30, 3}};
// Scales formation entries to world units: {-6, -3} becomes 192 along and 96 across.
constexpr int32_t formation_unit = 32;
// Every turned spot is floored to a multiple of 64 world units, so all spots sit on a 64 grid.
constexpr int32_t spot_grid = 64;
// Waypoints_linkable compares waypoint cells with this, so waypoints 7 or more cells apart on
// either axis never link.
constexpr int waypoint_reach = 7;       // tiles, larger axis, exclusive
// On a failed first placement, place_party_in_zone moves aside the non-party creatures within this
// larger-axis distance of the entry point.
constexpr int32_t stuck_reach = 1024;   // world units around a blocked entry point

// Rounds toward negative infinity, which plain integer division does not: floor_to(-1, 64) gives
// -((1 + 63) / 64) * 64 = -64, and floor_to(130, 64) gives 128.
int32_t floor_to(int32_t v, int32_t grid)
{
    return v >= 0 ? v / grid * grid : -((-v + grid - 1) / grid) * grid;
}

// The 12 formation spots around (x, y) turned to the facing (direction
// facing x 2 of 64); spots outside the layer's bounds are dropped.
int formation_spots(int facing, int32_t x, int32_t y, world_point (&out)[formation_size])
{
    // Facing 0 is 90 degrees. Each facing step turns two 5.625-degree steps, which is 11.25
    // degrees, and the % 64 makes facing 32 wrap back to facing 0.
    const double angle = (90.0 + 5.625 * (facing * 2 % 64)) * std::numbers::pi / 180.0;
    // The sine is negated, so at facing 0 the along vector is (0, -1): negative along values such
    // as -6 * 32 give a y offset of +192.
    const double ax = std::cos(angle), ay = -std::sin(angle);  // along
    // Across is along turned a quarter. At facing 0 it is (1, 0), so {-6, -3} lands 96 to the left
    // in x and 192 down in y.
    const double cx = -ay, cy = ax;                            // across
    int n = 0;
    for (const auto& f : formation) {
        const double along = f[0] * formation_unit, across = f[1] * formation_unit;
        // Offsets are rounded, added, then floored. For example, at facing 0 from (1000, 1000),
        // {-6, -3} gives (904, 1192), which floors to (896, 1152).
        const int32_t sx = floor_to(x + static_cast<int32_t>(std::lround(along * ax + across * cx)), spot_grid);
        const int32_t sy = floor_to(y + static_cast<int32_t>(std::lround(along * ay + across * cy)), spot_grid);
        // A dropped spot does not leave a gap: out holds only the n kept spots, still in formation
        // order.
        if (point_in_zone_bounds(sx, sy))
            out[n++] = {sx, sy};
    }
    return n;
}

// Builds the position with the creature type's size, or 128 x 128 without a type. If the zone
// bounds clamp the result, it is built again at the clamped point. The destination is then reset
// to the final position.
void put_char_at(char_record& c, int32_t x, int32_t y)
{
    const creature_type* t = char_creature_type(c);
    const int32_t w = t != nullptr ? t->cr_size[0] : 128;
    const int32_t h = t != nullptr ? t->cr_size[1] : 128;
    map_position_init(c.pos, x, y, w, h);
    const world_point in = clamp_to_zone_bounds(c.pos.x, c.pos.y);
    if (in.x != c.pos.x || in.y != c.pos.y)
        map_position_init(c.pos, in.x, in.y, w, h);
    c.dest_x = c.pos.x;
    c.dest_y = c.pos.y;
}

// The world_rect fields are given in top, left, bottom, right order; each side moves out by `by`.
world_rect grown(const world_rect& r, int32_t by)
{
    return world_rect{r.top - by, r.left - by, r.bottom + by, r.right + by};
}

// Waypoint coordinates are cells, and each is tested from its cell centre (x * 256 + 128). A pair
// links only when it is under 7 cells apart on the larger axis and the walk line between the
// centres is clear.
bool waypoints_linkable(const waypoint& a, const waypoint& b)
{
    if (max_axis_distance(a.x, a.y, b.x, b.y) >= waypoint_reach)
        return false;
    return !segment_blocked(0, line_move, 0, 0, a.x * 256 + 128, a.y * 256 + 128, b.x * 256 + 128,
                            b.y * 256 + 128);
}

// Writes into the first free (-1) entry. When every entry is taken, the link is not recorded, so a
// waypoint keeps its earliest neighbours.
void add_link(waypoint& w, int to)
{
    for (int16_t& link : w.links)
        if (link < 0) {
            link = static_cast<int16_t>(to);
            return;
        }
}

// Only bit 0 of current_layer is used, so any value reads layer 0 or layer 1.
waypoint* layer_waypoints()
{
    return current_zone_data.layers[world.current_layer & 1].waypoints;
}

} // namespace

// Party slots are placed in order. Each takes the first unused formation spot where it fits and
// whose walk line from (x, y) is clear. Failing that, and only with allow_random, it takes a
// random 128-size spot in 25 tries. Otherwise the call returns false, and the members placed
// earlier stay where they were put.
bool place_party_near(int facing, bool allow_random, int32_t x, int32_t y)
{
    world_point spots[formation_size];
    const int count = formation_spots(facing, x, y, spots);
    bool used[formation_size] = {};

    for (int i = 0; i < party_slot_count; ++i) {
        if (!char_exists(i))
            continue;
        char_record& c = chars[i];
        if (c.inactive != 0) {
            char line[64];
            std::snprintf(line, sizeof line, "%s is active again.", c.name);
            add_string_to_log(line, log_kind_normal);
            // The selection is compacted once the member counts as active again.
            c.inactive = 0;
            compact_selection();
        }
        int found = -1;
        for (int s = 0; s < count && found < 0; ++s) {
            if (used[s] || !creature_fits_at(i, spots[s].x, spots[s].y))
                continue;
            if (segment_blocked(0, line_move, 0, 0, x, y, spots[s].x, spots[s].y))
                continue;
            found = s;
        }
        if (found >= 0) {
            used[found] = true;
            put_char_at(c, spots[found].x, spots[found].y);
            continue;
        }
        if (!allow_random)
            return false;
        world_point spot{};
        if (!random_free_spot_within(25, 128, spot, x, y))
            return false;
        put_char_at(c, spot.x, spot.y);
    }

    // Pass maps are rebuilt only after all members are placed, over each member's area grown by
    // one cell (256) on every side.
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i))
            rebuild_pass_maps(grown(chars[i].pos.world_area, 256));
    return true;
}

void place_party_in_zone(int layer, int facing, int32_t x, int32_t y)
{
    // 1.
    world.current_layer = static_cast<uint16_t>(layer & 1);
    presentation.stop_looping_sounds();
    clear_collision_data();

    // 2. The layer's blockers without the party in them.
    uint16_t was_obstacle[party_slot_count];
    // Forcing not_an_obstacle to 1 keeps the party's bodies out of the rebuilt blockers. Each
    // slot's own value is restored right after.
    for (int i = 0; i < party_slot_count; ++i) {
        was_obstacle[i] = chars[i].not_an_obstacle;
        chars[i].not_an_obstacle = 1;
    }
    rebuild_blockers(whole_map_rect);
    for (int i = 0; i < party_slot_count; ++i)
        chars[i].not_an_obstacle = was_obstacle[i];
    // Needs the freshly rebuilt blockers, because links depend on clear walk lines.
    link_waypoints();
    free_effect_records();
    clear_char_fades();
    for (int i = party_slot_count; i < char_count; ++i) {
        chars[i].target = -1;
        chars[i].selection_target = -1;
    }

    // 3.
    for (int i = 0; i < party_slot_count; ++i) {
        char_record& c = chars[i];
        if (!creature_is_active(c))
            continue;
        // Moving by minus the offset returns the position to its base point before the offset
        // fields are zeroed.
        map_position_move(c.pos, -c.pos.offset_x, -c.pos.offset_y);
        c.pos.distance = 0;
        c.pos.offset_x = 0;
        c.pos.offset_y = 0;
        c.pos.layer = world.current_layer;
    }

    // 4.
    if (!place_party_near(facing, false, x, y)) {
        for (int i = party_slot_count; i < char_count; ++i) {
            const char_record& c = chars[i];
            if (creature_is_present(c) && max_axis_distance(c.pos.x, c.pos.y, x, y) <= stuck_reach)
                fade_or_place_char(i, 0, c.dest_x, c.dest_y);
        }
        if (!place_party_near(0, true, x, y)) {
            show_notice("Error! Couldn't place party when entering zone.", log_kind_warning);
            // Zone 0 is the way out; failing there too must not enter it
            // again and again.
            if (world.current_zone_index != 0 || world.current_layer != 0) {
                pending_zone = 0;
                pending_zone_layer = 0;
                pending_zone_entry = 1;
            }
            return;
        }
    }

    // 5.
    view_origin = {x, y};
    // Isometric projection of the entry point: (1024, 512) gives (512 * 15 / 64, 1536 * 10 / 64) =
    // (120, 240).
    view_pixel_x = (x - y) * 15 / 64;
    view_pixel_y = (x + y) * 10 / 64;

    // 6.
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i))
            add_dirty_rect(chars[i].pos.world_area);
    // Any pending blocker rectangle is rebuilt now that the party stands on the layer, and then
    // the flag is cleared.
    if (blocker_dirty_flag != 0) {
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }

    // 7.
    compute_light_map(world_rect{0, 0, zone_cells - 1, zone_cells - 1});
    std::memset(visible_map, 0, sizeof visible_map);
    std::memset(explored_map, 0, sizeof explored_map);
    compute_party_view();
    load_explored_bits(automap_layer(world.current_layer));
}

// The explored bits of the layer being left are stored before the flip between layers 0 and 1. (x,
// y) are cells, placed at the cell centre.
void change_layer(int x, int y, int facing)
{
    store_explored_bits(automap_layer(world.current_layer));
    const uint16_t layer = static_cast<uint16_t>(1 - (world.current_layer & 1));
    world.current_layer = layer;

    for (int i = 0; i < party_slot_count; ++i) {
        char_record& c = chars[i];
        // Every slot with a type is moved, present or not. Its route is cleared (first point x
        // -1), it is snapped to the grid, and its action is reset.
        if (c.type < 0)
            continue;
        c.pos.layer = layer;
        set_anim_idle(c.anim);
        c.route_points[0].x = -1;
        snap_creature_to_grid(i);
        c.action_kind = 0;
    }

    place_party_in_zone(layer, facing, x * 256 + 128, y * 256 + 128);

    // Summons follow only after placement, set beside their owner on the new layer. This applies
    // only when both owner and summon exist.
    for (int i = 0; i < party_slot_count; ++i) {
        if (!char_exists(i))
            continue;
        const int summon = find_summon_of(i);
        if (summon < 0 || !char_exists(summon))
            continue;
        chars[summon].pos.layer = layer;
        telep_char_to_char(summon, i);
    }
}

// All links are cleared first. Each used pair is then tested once (j > i) and linked both ways.
void link_waypoints()
{
    waypoint* w = layer_waypoints();
    for (int i = 0; i < waypoint_count; ++i)
        for (int16_t& link : w[i].links)
            link = -1;
    for (int i = 0; i < waypoint_count; ++i) {
        if (w[i].used < 1)
            continue;
        for (int j = i + 1; j < waypoint_count; ++j) {
            if (w[j].used < 1 || !waypoints_linkable(w[i], w[j]))
                continue;
            add_link(w[i], j);
            add_link(w[j], i);
        }
    }
}

// Only waypoints within range (larger axis, inclusive) of (x, y) are rebuilt, and links are
// written only into those waypoints, not into their neighbours.
void relink_waypoints_near(int range, int x, int y)
{
    waypoint* w = layer_waypoints();
    for (int i = 0; i < waypoint_count; ++i) {
        if (w[i].used < 1 || max_axis_distance(w[i].x, w[i].y, x, y) > range)
            continue;
        for (int16_t& link : w[i].links)
            link = -1;
        for (int j = 0; j < waypoint_count; ++j)
            if (j != i && w[j].used >= 1 && waypoints_linkable(w[i], w[j]))
                add_link(w[i], j);
    }
}
