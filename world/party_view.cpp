// The party's view, the light layer, the region layer and the distances to
// the party. The placement and path queries are in party_queries.cpp.
#include "world/party_view.h"

#include <algorithm>
#include <cstring>

#include "world/blockers.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

uint8_t visible_map[128][128] = {};
uint8_t view_work_map[128][128] = {};
uint8_t explored_map[128][128] = {};
uint8_t light_map[128][128] = {};
uint8_t region_map[128][128] = {};

namespace {

// Cells with this floor are never sight-tested by compute_party_view and stay 0 there.
constexpr int floor_no_view = 255;

bool cell_in_map(int x, int y)
{
    return x >= 0 && x < zone_cells && y >= 0 && y < zone_cells;
}

const layer_map& layer_in_play()
{
    return current_zone_data.layers[world.current_layer == 1 ? 1 : 0];
}

// On map layer 1 a cell outside the party's region counts for nothing.
bool cell_in_party_region(int x, int y)
{
    return world.current_layer != 1 || region_map[x][y] == party_region();
}

// Sums in 64 bits so that the midpoint of wide rectangles does not overflow.
world_point rect_centre(const world_rect& r)
{
    return {static_cast<int32_t>((static_cast<int64_t>(r.left) + r.right) / 2),
            static_cast<int32_t>((static_cast<int64_t>(r.top) + r.bottom) / 2)};
}

bool party_member_present(int slot)
{
    return creature_is_present(chars[slot]);
}

} // namespace

void clear_party_view()
{
    std::memset(visible_map, 0, sizeof visible_map);
    std::memset(view_work_map, 0, sizeof view_work_map);
    std::memset(explored_map, 0, sizeof explored_map);
    std::memset(light_map, 0, sizeof light_map);
    std::memset(region_map, 0, sizeof region_map);
}

// Always reads map layer 1, whatever layer is in play. Ids are stored as uint8_t.
void build_region_map()
{
    std::memset(region_map, 0, sizeof region_map);
    const layer_map& m = current_zone_data.layers[1];
    for (int i = 0; i < region_rect_count; ++i) {
        const int16_t id = m.region_ids[i];
        if (id <= 0)
            continue;
        const world_rect& r = m.region_rects[i];
        const int left = std::max(r.left, 0), right = std::min(r.right, zone_cells - 1);
        const int top = std::max(r.top, 0), bottom = std::min(r.bottom, zone_cells - 1);
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                region_map[x][y] = static_cast<uint8_t>(id);
    }
}

// The first pass only checks that some entry of group 0 is active. The second pass takes the first
// non-negative entry, active or not. The >= 0 test matters because -100 / 256 truncates to cell 0,
// which would otherwise pass cell_in_map.
int party_region()
{
    const int16_t* party = world.char_groups[0];
    bool living = false;
    for (int i = 0; i < creature_group_size; ++i) {
        const char_record* c = char_at(party[i]);
        if (c != nullptr && creature_is_active(*c))
            living = true;
    }
    if (!living)
        return 0;
    for (int i = 0; i < creature_group_size; ++i) {
        if (party[i] < 0)
            continue;
        const char_record* c = char_at(party[i]);
        if (c == nullptr)
            return 0;
        const int x = c->pos.x / 256, y = c->pos.y / 256;
        return cell_in_map(x, y) && c->pos.x >= 0 && c->pos.y >= 0 ? region_map[x][y] : 0;
    }
    return 0;
}

bool char_is_viewer(int slot)
{
    const char_record* c = char_at(slot);
    return c != nullptr && creature_is_present(*c) && (slot < party_slot_count || char_under_player_control(slot));
}

namespace {

// tile_visible_from_rect with the lines tested by `blocked`.
template <class Blocked>
int tile_visible_from(int x, int y, const world_rect& from, Blocked blocked)
{
    // Every line to a cell off the map ends off the map, and such lines are
    // blocked.
    if (!cell_in_map(x, y))
        return 0;
    // Tests the cell centre first, then points one unit outside each corner. For example, cell (3,
    // 5) has centre (896, 1408) and first corner point (767, 1279).
    const world_point c = rect_centre(from);
    const int32_t left = x * 256, top = y * 256;
    if (!blocked(c, world_point{left + 128, top + 128}))
        return 2;
    const world_point corners[4] = {
        {left - 1, top - 1}, {left - 1, top + 256}, {left + 256, top + 256}, {left + 256, top - 1}};
    for (const world_point& p : corners)
        if (!blocked(c, p))
            return 1;
    return 0;
}

} // namespace

int tile_visible_from_rect(int x, int y, const world_rect& from)
{
    // Uses plain sight lines that are blocked by every sight blocker.
    return tile_visible_from(x, y, from, [](const world_point& a, const world_point& b) {
        return segment_blocked(0, line_sight, 0, 0, a.x, a.y, b.x, b.y);
    });
}

int tile_seen_by(int viewer, int x, int y)
{
    const char_record* c = char_at(viewer);
    if (c == nullptr || !creature_is_present(*c))
        return 0;
    return tile_visible_from_rect(x, y, c->pos.world_area);
}

// Viewers are scanned in slot order. A cell already set non-zero by an earlier viewer is skipped;
// a 0 is tested again.
bool compute_party_view()
{
    std::memset(view_work_map, 0, sizeof view_work_map);
    const layer_map& m = layer_in_play();
    for (int slot = 0; slot < char_count; ++slot) {
        if (!char_is_viewer(slot))
            continue;
        const char_record& c = chars[slot];
        // Scans view_radius cells each way from the viewer's cell, clipped to the map, so at most
        // 25 x 25 cells.
        const int cx = c.pos.x / 256, cy = c.pos.y / 256;
        const int x0 = std::max(cx - view_radius, 0), x1 = std::min(cx + view_radius, zone_cells - 1);
        const int y0 = std::max(cy - view_radius, 0), y1 = std::min(cy + view_radius, zone_cells - 1);
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                if (view_work_map[x][y] != 0 || m.floor[x][y] == floor_no_view)
                    continue;
                const int seen = tile_visible_from_rect(x, y, c.pos.world_area);
                view_work_map[x][y] = static_cast<uint8_t>(seen);
                if (seen > 0)
                    explored_map[x][y] = 1;
            }
        }
    }
    // The maps are compared before the copy, so callers learn whether visibility changed.
    const bool changed = std::memcmp(visible_map, view_work_map, sizeof visible_map) != 0;
    std::memcpy(visible_map, view_work_map, sizeof visible_map);
    return changed;
}

int tile_visibility(int x, int y)
{
    if (!cell_in_map(x, y) || !cell_in_party_region(x, y))
        return 0;
    return visible_map[x][y];
}

int tile_explored(int x, int y)
{
    if (!cell_in_map(x, y) || !cell_in_party_region(x, y))
        return 0;
    return explored_map[x][y];
}

// Off the map counts as explored (1), unlike tile_explored.
int tile_explored_raw(int x, int y)
{
    return cell_in_map(x, y) ? explored_map[x][y] : 1;
}

// A wholly seen cell (2) in the region returns at once. Tile_visibility then rejects 0, so only
// partly seen cells reach the per-viewer line check.
bool point_watched(const world_rect& r, int x, int y)
{
    if (cell_in_map(x, y) && cell_in_party_region(x, y) && visible_map[x][y] > 1)
        return true;
    if (tile_visibility(x, y) == 0)
        return false;
    const world_point target = rect_centre(r);
    for (int slot = 0; slot < char_count; ++slot) {
        if (!char_is_viewer(slot))
            continue;
        const char_record& c = chars[slot];
        if (!segment_blocked(0, line_sight, 0, 0, c.pos.x, c.pos.y, target.x, target.y))
            return true;
    }
    return false;
}

int32_t dist_to_party(const world_rect& r)
{
    if (r.right < 1)
        return far_from_party;
    int32_t best = far_from_party;
    for (int slot = 0; slot < party_slot_count; ++slot)
        if (party_member_present(slot))
            best = std::min(best, rect_gap(r, chars[slot].pos.world_area));
    return best;
}

int16_t nearest_party_axis_distance(int32_t x, int32_t y)
{
    int16_t best = no_party_distance;
    for (int slot = 0; slot < party_slot_count; ++slot) {
        if (!party_member_present(slot))
            continue;
        const int16_t d = max_axis_distance(x, y, chars[slot].pos.x, chars[slot].pos.y);
        if (d < best)
            best = d;
    }
    return best;
}

int32_t party_dist_to_nav(int32_t x, int32_t y)
{
    int32_t best = no_party_distance;
    for (int slot = 0; slot < party_slot_count; ++slot)
        if (party_member_present(slot))
            best = std::min(best, fast_dist(x, y, chars[slot].pos.x, chars[slot].pos.y));
    return best;
}

// Lit objects are gathered once: on the layer in play, lit, and with a cell within light_reach of
// the clipped rectangle. Each cell then starts from the layer's base light.
void compute_light_map(const world_rect& cells)
{
    const int x0 = std::max(cells.left, 0), x1 = std::min(cells.right, zone_cells - 1);
    const int y0 = std::max(cells.top, 0), y1 = std::min(cells.bottom, zone_cells - 1);
    if (x0 > x1 || y0 > y1)
        return;

    // The lit objects that can reach the rectangle, found once.
    const zone_object* lit[zone_object_count];
    int lit_count = 0;
    for (const zone_object& o : zone_objects) {
        if (o.type < 0 || o.pos.layer != world.current_layer || o.light_level == 0)
            continue;
        if (o.pos.cell_x > x1 + light_reach || o.pos.cell_x < x0 - light_reach || o.pos.cell_y > y1 + light_reach ||
            o.pos.cell_y < y0 - light_reach)
            continue;
        lit[lit_count++] = &o;
    }

    const layer_map& m = layer_in_play();
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            int light = m.light[x][y];
            for (int i = 0; i < lit_count; ++i) {
                const zone_object& o = *lit[i];
                const int64_t dx = static_cast<int64_t>(x) - o.pos.cell_x;
                const int64_t dy = static_cast<int64_t>(y) - o.pos.cell_y;
                const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
                if (ax >= light_reach || ay >= light_reach)
                    continue;
                // For example, light_level 3 with a dist_table value of 1 gives 3 - 1 + 1 = 3. A
                // gain of 0 or less is skipped before the sight test.
                const int gain = o.light_level - dist_table[ax][ay] + 1;
                // Its light leaves its own shape, which would hide every
                // line drawn from inside it.
                const world_rect& own = o.pos.world_area;
                const auto blocked = [&own](const world_point& a, const world_point& b) {
                    return sight_blocked_past(own, a.x, a.y, b.x, b.y);
                };
                if (gain <= 0 || tile_visible_from(x, y, own, blocked) < 1)
                    continue;
                // Clamped after each object, so the running total stays within 0..4.
                light = std::clamp(light + gain, 0, 4);
            }
            // The layer's base light is kept to the levels the drawing knows.
            light_map[x][y] = static_cast<uint8_t>(std::clamp(light, 0, 4));
        }
    }
}

// A carried light raises a dark cell to 3 but never lowers a brighter one. Off-map cells read 0.
int light_at_tile(int x, int y)
{
    if (layer_in_play().darkness == 0)
        return 4;
    const int light = cell_in_map(x, y) ? light_map[x][y] : 0;
    for (int slot = 0; slot < party_slot_count; ++slot)
        if (party_member_present(slot) && chars[slot].status[status_light] > 0)
            return std::max(3, light);
    return light;
}

bool tile_blocks_weather(int x, int y)
{
    if (!cell_in_map(x, y))
        return true;
    // A cell blocks weather when any of flag bits 4, 32 or 64 is set.
    return (layer_in_play().flags[x][y] & (4 | 32 | 64)) != 0;
}
