// Zone table and zone block: construction, defaults and the cell operations.
#include "world/zone_data.h"

#include <algorithm>
#include <cstring>

#include "world/world_clocks.h"
#include "world/message_log.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/party_view.h"
#include "world/damage.h"
#include "world/world_state.h"

// The zone table and the zone in play are single globals, zero-initialized at start-up;
// reset_scenario_header and construct_zone_data then give them their working defaults.
scenario_header scen_header{};
zone_data current_zone_data{};

void reset_scenario_header(scenario_header& h)
{
    // The whole record is zeroed first, so each travel-map field and the further words start at 0
    // and every name is padded with zeros past "Zone Name".
    std::memset(&h, 0, sizeof h);
    h.zones_in_use = 1;
    for (zone_info& info : h.zones)
        kelmor::copy_string(info.name, "Zone Name");
}

// Waypoint links are set to -1 only here, not in reset_layer_map, so a later reset frees each
// waypoint but keeps its links and cell.
void construct_layer_map(layer_map& m)
{
    std::memset(&m, 0, sizeof m);
    for (waypoint& w : m.waypoints)
        for (int16_t& link : w.links)
            link = -1;
    reset_layer_map(m);
}

void reset_layer_map(layer_map& m)
{
    std::memset(m.flags, 0, sizeof m.flags);
    std::memset(m.floor, 0, sizeof m.floor);
    std::memset(m.terrain, 0, sizeof m.terrain);
    std::memset(m.light, 0, sizeof m.light);
    std::memset(m.area_rects, 0, sizeof m.area_rects);
    // Ids of -1 mark area and region rectangles unused, which is why their rectangles can stay
    // zero.
    for (int16_t& id : m.area_ids)
        id = -1;
    for (world_rect& r : m.regions)
        r = world_rect{-1, -1, -1, -1};
    for (waypoint& w : m.waypoints)
        w.used = 0;
    std::memset(m.script_points, 0, sizeof m.script_points);
    for (script_path& p : m.paths)
        p.defined = 0;
    std::memset(m.region_rects, 0, sizeof m.region_rects);
    for (int16_t& id : m.region_ids)
        id = -1;
    // The default bounds cover the whole 128 x 128 map, edge cells included.
    m.bounds = world_rect{0, 0, 127, 127};
    std::memset(m.drawing_words, 0, sizeof m.drawing_words);
    static constexpr uint16_t terrain_drawing_reset[6] = {2, 1, 10, 8, 9, 18};
    std::memcpy(m.terrain_drawing, terrain_drawing_reset, sizeof m.terrain_drawing);
    m.terrain_drawing_word = 12;
    std::memset(m.spare_87450, 0, sizeof m.spare_87450);
    m.darkness = 0;
    std::memset(m.tint, 0, sizeof m.tint);
    // An x of -1 marks a note or label unused; keep_layer_cells_on_map uses the same marker.
    for (cell_point& p : m.note_points)
        p = cell_point{-1, 0};
    std::memset(m.note_texts, 0, sizeof m.note_texts);
    for (cell_point& p : m.label_points)
        p = cell_point{-1, 0};
    std::memset(m.label_texts, 0, sizeof m.label_texts);
    std::memset(m.spare_90596, 0, sizeof m.spare_90596);
}

void construct_zone_data(zone_data& z)
{
    // The block is zeroed before the layers are built, so placement fields that zone_data_defaults
    // does not name start at 0.
    std::memset(&z, 0, sizeof z);
    construct_layer_map(z.layers[0]);
    construct_layer_map(z.layers[1]);
    zone_data_defaults(z);
}

void zone_data_defaults(zone_data& z)
{
    reset_layer_map(z.layers[0]);
    reset_layer_map(z.layers[1]);
    kelmor::copy_string(z.script_name, "NullZoneSc");
    for (item_placement& p : z.items)
        p.item_type = -1;
    for (object_placement& p : z.objects)
        p.object_type = -1;
    for (creature_placement& p : z.creatures) {
        p.creature_type = -1;
        p.word_2 = -1;
        p.word_52 = -1;
        p.word_54 = -1;
        p.word_56 = 100;
        p.word_58 = 100;
        p.word_62 = 1;
        p.word_68 = -1;
    }
    // Each default entry point sits on the map's centre line, 8 cells in from one of the four
    // edges.
    z.entry_points[0] = cell_point{64, 8};
    z.entry_points[1] = cell_point{8, 64};
    z.entry_points[2] = cell_point{64, 120};
    z.entry_points[3] = cell_point{120, 64};
    z.respawn_chance = 0;
    z.crime_tolerance = 0;
    std::memset(z.zone_fields, 0, sizeof z.zone_fields);
}

void force_zone_strings(zone_data& z)
{
    kelmor::force_nul(z.script_name);
    for (object_placement& p : z.objects)
        kelmor::force_nul(p.script_name);
    for (creature_placement& p : z.creatures)
        kelmor::force_nul(p.script_name);
    for (layer_map& m : z.layers) {
        for (auto& text : m.note_texts)
            kelmor::force_nul(text);
        for (auto& text : m.label_texts)
            kelmor::force_nul(text);
    }
}

void force_header_strings(scenario_header& h)
{
    for (zone_info& info : h.zones)
        kelmor::force_nul(info.name);
}

bool travel_place_valid(const zone_info& info)
{
    // Region byte 0 means the zone has no place of its own, so its other travel bytes are not
    // checked.
    if (info.travel_region == 0)
        return true;
    // With a 72 x 73 icon on a 1020 x 760 map, x may be 0..948 and y 0..687, so the icon is never
    // cut off.
    return info.travel_region <= travel_region_count && info.travel_image < travel_icon_images &&
           info.travel_x <= travel_map_width - travel_icon_width &&
           info.travel_y <= travel_map_height - travel_icon_height;
}

void drop_bad_travel_places(scenario_header& h)
{
    for (zone_info& info : h.zones) {
        if (travel_place_valid(info))
            continue;
        // Only these four fields are cleared; travel_entry and the name stay as read.
        info.travel_region = 0;
        info.travel_image = 0;
        info.travel_x = 0;
        info.travel_y = 0;
    }
}

namespace {

bool cell_on_map(const cell_point& p)
{
    return kelmor::in_range(p.x, 0, zone_cells - 1) && kelmor::in_range(p.y, 0, zone_cells - 1);
}

// Moves a coordinate to the nearest edge cell: -3 becomes 0 and 300 becomes 127.
int32_t onto_map(int32_t v)
{
    return std::clamp<int32_t>(v, 0, zone_cells - 1);
}

void keep_layer_cells_on_map(layer_map& m)
{
    for (waypoint& w : m.waypoints)
        if (w.used != 0 && !cell_on_map(cell_point{w.x, w.y}))
            w.used = 0;
    for (cell_point& p : m.script_points)
        p = cell_point{onto_map(p.x), onto_map(p.y)};
    for (script_path& path : m.paths)
        for (cell_point& p : path.points) {
            if (p.x < 0)
                break;
            if (!cell_on_map(p)) {
                p.x = -1;
                break;
            }
        }
    world_rect& b = m.bounds;
    // The bounds are clamped field by field, then bottom and right are raised to at least top and
    // left. For example, bounds of top -5, left 200, bottom 3, right 10 become 0, 127, 3, 127.
    b = world_rect{onto_map(b.top), onto_map(b.left), onto_map(b.bottom), onto_map(b.right)};
    b.bottom = std::max(b.bottom, b.top);
    b.right = std::max(b.right, b.left);
    for (cell_point& p : m.note_points)
        if (p.x >= 0 && !cell_on_map(p))
            p.x = -1;
    for (cell_point& p : m.label_points)
        if (p.x >= 0 && !cell_on_map(p))
            p.x = -1;
}

} // namespace

void keep_zone_cells_on_map(zone_data& z)
{
    for (layer_map& m : z.layers)
        keep_layer_cells_on_map(m);
    for (cell_point& p : z.entry_points)
        p = cell_point{onto_map(p.x), onto_map(p.y)};
}

static const layer_map& layer_in_play(const zone_data& z)
{
    // Any layer number other than 1 selects layer 0.
    return z.layers[world.current_layer == 1 ? 1 : 0];
}

int find_region_at(const zone_data& z, int x, int y)
{
    const layer_map& m = layer_in_play(z);
    for (int i = 0; i < zone_region_count; ++i) {
        const world_rect& r = m.regions[i];
        // Regions are tested in order 0..3 and the first hit wins, so overlapping regions report
        // the lower index.
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom)
            return i;
    }
    return -1;
}

bool point_blocked_or_outside(int x, int y)
{
    const world_rect& b = layer_in_play(current_zone_data).bounds;
    // The comparisons are strict, so a cell on the bounds counts as outside. With the default
    // bounds 0..127, only cells 1..126 are open.
    if (x <= b.left || y <= b.top || y >= b.bottom || x >= b.right)
        return true;
    return find_region_at(current_zone_data, x, y) != -1;
}

// A changed cell of the layer in play: its blockers are rebuilt at once and
// the light around it recomputed; the party view follows at the next pass.
static void refresh_changed_cell(int x, int y)
{
    // The cell's world rectangle is 256 units square: cell (3, 5) gives top 1280, left 768, bottom
    // 1536, right 1024.
    world_rect cell{y * 256, x * 256, y * 256 + 256, x * 256 + 256};
    add_dirty_rect(cell);
    // Blockers are rebuilt only when their dirty flag is set, and the flag is cleared right after
    // so the next change starts fresh.
    if (blocker_dirty_flag) {
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }
    // Light is recomputed only over a square reaching 8 cells from the changed cell on each side.
    compute_light_map(world_rect{y - 8, x - 8, y + 8, x + 8});
    view_refresh_requested = 1;
}

// Water or lava poured on a cell: everyone standing in it on that layer dies.
static void kill_chars_in_cell(int layer, int x, int y, const char* how)
{
    for (int slot = 0; slot < char_count; ++slot) {
        char_record& c = chars[slot];
        // Records whose type is outside the creature table are skipped before name_of reads them.
        if (!creature_is_active(c) || !kelmor::in_range(c.type, 0, creature_type_count - 1))
            continue;
        if (c.pos.layer != layer || c.pos.cell_x != x || c.pos.cell_y != y)
            continue;
        // The name is taken first: a creature's record is freed by its death.
        char line[128];
        KELMOR_FORMAT(line, "%s%s", name_of(c).c_str(), how);
        // Health is set to 0 before kill_char, so the record is already dead when kill_char is
        // called.
        c.health = 0;
        kill_char(slot, 0);
        add_string_to_log(line, log_kind_normal);
    }
}

static bool cell_in_map(int layer, int x, int y)
{
    return kelmor::in_range(layer, 0, 1) && kelmor::in_range(x, 0, zone_cells - 1) &&
           kelmor::in_range(y, 0, zone_cells - 1);
}

static void set_cell_plane(uint8_t (&plane)[zone_cells][zone_cells], int layer, int x, int y, int value)
{
    // The value is cut to one byte, so 300 is stored as 44.
    plane[x][y] = static_cast<uint8_t>(value);
    // A change on the layer not in play is stored, but its display, blockers and light are not
    // refreshed here.
    if (layer == world.current_layer)
        refresh_changed_cell(x, y);
}

void set_terrain(int layer, int x, int y, int terrain)
{
    if (cell_in_map(layer, x, y))
        set_cell_plane(current_zone_data.layers[layer].terrain, layer, x, y, terrain);
}

void set_floor(int layer, int x, int y, int floor)
{
    if (cell_in_map(layer, x, y))
        set_cell_plane(current_zone_data.layers[layer].floor, layer, x, y, floor);
}

void set_floor_layer(int layer, int x, int y, int bit, int set)
{
    if (!kelmor::in_range(layer, 0, 1) || !kelmor::in_range(bit, 0, 7))
        return;
    // Cells wrap into the map: x and y are taken modulo 128 (two's complement
    // masking keeps negative values inside too).
    int cx = x & (zone_cells - 1);
    int cy = y & (zone_cells - 1);
    uint8_t& flags = current_zone_data.layers[layer].flags[cx][cy];
    // Bit 3, the water bit, gives mask 0x08. The wrap sends x = -1 to 127 and x = 130 to 2.
    uint8_t mask = static_cast<uint8_t>(1u << bit);
    if (set > 0)
        flags = static_cast<uint8_t>(flags | mask);
    else
        flags = static_cast<uint8_t>(flags & ~mask);
    if (layer == world.current_layer)
        refresh_changed_cell(cx, cy);
    // Clearing a water or lava bit kills no one; only setting one does.
    if (set > 0 && (bit == cell_bit_water || bit == cell_bit_lava))
        kill_chars_in_cell(layer, cx, cy,
                           bit == cell_bit_water ? " is swept under the water and drowns!"
                                                 : " is caught by the lava and burns to a cinder!");
}
