/*
 * Builds, orders and draws the list of world things for each frame. build_draw_list refreshes
 * screen rectangles, then each fill pass adds the entries that pass passes_common and its own
 * visibility test. The entries live in parallel global arrays indexed by entry. sort_draw_list
 * reorders those arrays with draw_order_before, and draw_draw_list draws them in array order, so
 * later entries cover earlier ones. draw_list_full persists between builds: once a build nearly
 * fills the list, later builds list only missile effects among effects until clear_draw_list_full
 * or reset_draw_list clears it.
 */
#include "view/draw_list.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "view/creature_drawing.h"
#include "view/effect_drawing.h"
#include "view/graphics_files.h"
#include "view/object_drawing.h"
#include "view/primitives.h"
#include "view/sprite_cells.h"
#include "view/terrain_drawing.h"
#include "view/terrain_scrolling.h"
#include "view/wall_pieces.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

// The id is kind * 1000 + the index into that kind's array, or 100000 + x * 1000 + y for a wall
// cell; -1 when the slot is unused.
int32_t draw_list_id[draw_list_size];
// Derived from the id divided by 1000, so a wall's kind comes out as 100 + x. Walls are handled by
// default branches and by comparisons with >= draw_kind_wall.
int32_t draw_list_kind[draw_list_size];
// The key is row * 1000000 + x * 1000 + y. The row decides the drawing layer first; equal keys
// mean the same row and cell.
int32_t draw_list_key[draw_list_size];
// The world footprint, used for the depth and overlap rules.
world_rect draw_list_rect[draw_list_size];
// Set only for character entries. The open-door rule needs it on the character side.
uint8_t draw_list_precise[draw_list_size];
int16_t draw_list_count = 0;
// The character under the pointer, or -1; draw_ring reads it.
int16_t hover_thing = -1;
// Set when a build ends with the list at or one short of its size.
uint8_t draw_list_full = 0;
// Swaps made by the last sort; it equals draw_list_swap_limit when the sort was stopped.
int32_t draw_list_last_swaps = 0;

namespace {

// With the cap at 30, at most 61 x 61 cells are examined.
constexpr int view_square_cap = 30;
constexpr int wall_id_base = 100000;
constexpr int object_type_door_a = 84;
constexpr int object_type_door_b = 85;
constexpr int effect_kind_missile = 2;
constexpr int sfx_bubble_kind = 1000;

// The view square of the terrain, capped: nothing further out is listed.
int list_half_size()
{
    return std::min(view_half_size(), view_square_cap);
}

// item_drawers is a writable table so these drawing calls can be replaced; reset_item_drawers puts
// these back.
item_drawer_table real_drawers()
{
    return item_drawer_table{draw_projectile, draw_sfx, draw_effect, draw_mark};
}

} // namespace

item_drawer_table item_drawers = real_drawers();

namespace {

bool rects_overlap(const rect& a, const rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool world_rects_overlap(const world_rect& a, const world_rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void move_screen_rect(rect& r, int dx, int dy)
{
    // Results are clamped to the int16_t range instead of wrapping.
    auto c = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    r = rect{c(r.top + dy), c(r.left + dx), c(r.bottom + dy), c(r.right + dx)};
}

// What every thing must pass to be listed: in the view square, on the
// window, its centre cell on the map and explored (in the party's region on
// layer 1).
struct fill_context {
    int view_x;
    int view_y;
    int half;
};

// World units are 256 per cell and the sums are taken in 64 bits. Example: left 600 and right 700
// give x = 650 / 256 = 2. A footprint with a negative left or top edge is rejected even if its
// centre lies on the map.
bool centre_cell(const world_rect& r, int& x, int& y)
{
    x = static_cast<int>((static_cast<int64_t>(r.left) + r.right) / 2 / 256);
    y = static_cast<int>((static_cast<int64_t>(r.top) + r.bottom) / 2 / 256);
    return x >= 0 && x < zone_cells && y >= 0 && y < zone_cells && r.left >= 0 && r.top >= 0;
}

bool passes_common(const fill_context& f, const map_position& p, int& cx, int& cy)
{
    if (p.layer != world.current_layer)
        return false;
    // Chebyshev distance: with half 30, a thing 31 cells away on either axis is skipped.
    if (std::max(std::abs(p.cell_x - f.view_x), std::abs(p.cell_y - f.view_y)) > f.half)
        return false;
    if (!rects_overlap(p.screen_area, screen_rect))
        return false;
    if (!centre_cell(p.world_area, cx, cy))
        return false;
    return tile_explored(cx, cy) > 0;
}

void add_entry(int kind, int index, int row, int cell_x, int cell_y, const world_rect& footprint, bool precise)
{
    // Once the list is full, further entries are dropped silently, so earlier fill passes win.
    if (draw_list_count >= draw_list_size)
        return;
    const int n = draw_list_count++;
    draw_list_id[n] = kind == draw_kind_wall ? wall_id_base + cell_x * 1000 + cell_y : kind * 1000 + index;
    draw_list_kind[n] = draw_list_id[n] / 1000;
    draw_list_key[n] = row * 1000000 + cell_x * 1000 + cell_y;
    draw_list_rect[n] = footprint;
    draw_list_precise[n] = precise ? 1 : 0;
}

// Every slot is reset, not just the used ones, so no stale id is left behind.
void clear_entries()
{
    std::fill(std::begin(draw_list_id), std::end(draw_list_id), -1);
    std::fill(std::begin(draw_list_kind), std::end(draw_list_kind), -1);
    std::fill(std::begin(draw_list_key), std::end(draw_list_key), draw_list_empty_key);
    std::fill(std::begin(draw_list_rect), std::end(draw_list_rect), world_rect{});
    std::fill(std::begin(draw_list_precise), std::end(draw_list_precise), uint8_t{0});
    draw_list_count = 0;
}

// True only for party slots whose member is dead or out of the party; those are never listed.
// Other slots always give false.
bool is_party_slot_down(int slot)
{
    const char_record& c = chars[slot];
    return slot < party_slot_count && (c.health < 0 || c.party_state != party_state_in_party);
}

void fill_effects(const fill_context& f)
{
    for (int i = 0; i < effect_record_count; ++i) {
        const effect_record& e = effects[i];
        int cx, cy;
        // While the list is marked full, only missile effects are listed. Missiles also skip the
        // watched-point test.
        if (e.kind < 0 || (draw_list_full && e.kind != effect_kind_missile) || !passes_common(f, e.pos, cx, cy))
            continue;
        if (e.kind != effect_kind_missile && !point_watched(e.pos.world_area, cx, cy))
            continue;
        add_entry(draw_kind_effect, i, draw_row_effect, e.pos.cell_x, e.pos.cell_y, e.pos.world_area, false);
    }
}

void fill_floor_items(const fill_context& f)
{
    for (int i = 0; i < floor_item_count; ++i) {
        const item_instance& it = floor_items[i];
        int cx, cy;
        if (it.type < 0 || it.type >= item_type_count || (it.flags & item_flag_hidden) != 0)
            continue;
        if (!passes_common(f, it.pos, cx, cy) || !point_watched(it.pos.world_area, cx, cy))
            continue;
        // Items on a clear footprint take the clear-item row. Items where something blocks stand
        // with walls and figures.
        const int row = rect_is_clear(nullptr, 0, it.pos.world_area) ? draw_row_clear_item : draw_row_standing;
        add_entry(draw_kind_floor_item, i, row, it.pos.cell_x, it.pos.cell_y, it.pos.world_area, false);
    }
}

// Destroyed objects whose type blocks once destroyed take the object row. Otherwise, blocking
// objects and parts of terrain stand with walls and figures, and the rest take the object row.
int object_row(const zone_object& o)
{
    const object_type& t = object_types[o.type];
    if (t.ob_block_move_when_destroyed != 0 && o.state != 0)
        return draw_row_object;
    if (o.blockage != 0 || t.ob_part_of_terrain != 0)
        return draw_row_standing;
    return draw_row_object;
}

void fill_objects(const fill_context& f)
{
    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        int cx, cy;
        if (o.type < 0 || o.type >= object_type_count || !passes_common(f, o.pos, cx, cy))
            continue;
        // Objects giving light are listed even when the party does not see them.
        if (o.light_level < 1 && !object_seen_by_party(false, o))
            continue;
        add_entry(draw_kind_object, i, object_row(o), o.pos.cell_x, o.pos.cell_y, o.pos.world_area, false);
    }
}

// The footprint of a wall piece: the union of its terrain's two blocking
// rectangles placed at the cell.
world_rect wall_footprint(const terrain_type& t, int x, int y)
{
    // Fields run top, left, bottom, right. A first rectangle whose right edge is below 1 means
    // none, and the whole 256-unit cell is used.
    world_rect r{t.tr_block_rect1_top, t.tr_block_rect1_left, t.tr_block_rect1_bottom, t.tr_block_rect1_right};
    if (r.right < 1)
        r = world_rect{0, 0, 256, 256};
    if (t.tr_block_rect2_right > 0) {
        r.top = std::min(r.top, t.tr_block_rect2_top);
        r.left = std::min(r.left, t.tr_block_rect2_left);
        r.bottom = std::max(r.bottom, t.tr_block_rect2_bottom);
        r.right = std::max(r.right, t.tr_block_rect2_right);
    }
    // Example: cell (3, 2) with the full cell spans left 768..1024 and top 512..768.
    return world_rect{r.top + y * 256, r.left + x * 256, r.bottom + y * 256, r.right + x * 256};
}

void fill_walls(const fill_context& f)
{
    const layer_map& m = current_zone_data.layers[world.current_layer & 1];
    // The view square is clipped to the map.
    const int x0 = std::max(0, f.view_x - f.half), x1 = std::min(zone_cells - 1, f.view_x + f.half);
    const int y0 = std::max(0, f.view_y - f.half), y1 = std::min(zone_cells - 1, f.view_y + f.half);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const int terrain = m.terrain[x][y];
            if (terrain == 0 || draw_list_count >= draw_list_size)
                continue;
            if (tile_explored(x, y) < 1 || !rects_overlap(wall_screen_rect(x, y), screen_rect))
                continue;
            const terrain_type& t = terrain_types[terrain];
            // Pieces with no first blockage type or no first rectangle go in the flat-wall row.
            const bool flat = t.tr_blockage_type1 == 0 || t.tr_block_rect1_right < 1;
            // Walls pass index 0; their id comes from the cell instead.
            add_entry(draw_kind_wall, 0, flat ? draw_row_flat_wall : draw_row_standing, x, y,
                      wall_footprint(t, x, y), false);
        }
}

void fill_characters(const fill_context& f)
{
    for (int i = 0; i < char_count; ++i) {
        const char_record& c = chars[i];
        int cx, cy;
        if (c.type < 0 || is_party_slot_down(i) || !passes_common(f, c.pos, cx, cy))
            continue;
        if (!figure_seen_by_party(c.pos))
            continue;
        // Characters are the only precise entries.
        add_entry(draw_kind_character, i, draw_row_standing, c.pos.cell_x, c.pos.cell_y, c.pos.world_area, true);
    }
}

void fill_projectiles(const fill_context& f)
{
    for (int i = 0; i < projectile_count; ++i) {
        const projectile_record& p = projectiles[i];
        int cx, cy;
        if (p.type < 0 || !passes_common(f, p.pos, cx, cy) || !point_watched(p.pos.world_area, cx, cy))
            continue;
        add_entry(draw_kind_projectile, i, draw_row_standing, p.pos.cell_x, p.pos.cell_y, p.pos.world_area, false);
    }
}

void fill_sfx(const fill_context& f)
{
    for (int i = 0; i < sfx_record_count; ++i) {
        const sfx_record& s = sfx_records[i];
        int cx, cy;
        if (s.kind < 0 || !passes_common(f, s.pos, cx, cy) || !point_watched(s.pos.world_area, cx, cy))
            continue;
        // Bubbles get their own row. Owned non-bubble effects are listed here but drawn by their
        // owner.
        const int row = s.kind >= sfx_bubble_kind ? draw_row_bubble : draw_row_standing;
        add_entry(draw_kind_sfx, i, row, s.pos.cell_x, s.pos.cell_y, s.pos.world_area, false);
    }
}

// The x - y extent of a footprint: the screen column it covers.
bool column_bands_overlap(const world_rect& a, const world_rect& b)
{
    // Example: left 0, right 256, top 0, bottom 256 span -256..256. Entries whose bands do not
    // overlap are never compared by the sort unless their keys match.
    const int64_t a_lo = int64_t(a.left) - a.bottom, a_hi = int64_t(a.right) - a.top;
    const int64_t b_lo = int64_t(b.left) - b.bottom, b_hi = int64_t(b.right) - b.top;
    return a_lo < b_hi && b_lo < a_hi;
}

bool rects_depth_compare(const world_rect& a, const world_rect& b)
{
    if (!column_bands_overlap(a, b))
        return false;
    // True when a is in front of b: a starts at or below b's bottom, or their vertical spans
    // overlap and a lies wholly to the right of b.
    return a.top >= b.bottom || (b.top < a.bottom && b.right <= a.left);
}

bool rect_inside(const world_rect& inner, const world_rect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

int entry_object_type(int e)
{
    // Meaningful only for object entries.
    const int index = draw_list_id[e] % 1000;
    return zone_objects[index].type;
}

bool entry_object_is(int e, std::initializer_list<int> types)
{
    const int t = entry_object_type(e);
    return std::find(types.begin(), types.end(), t) != types.end();
}

void swap_entries(int i, int j)
{
    std::swap(draw_list_id[i], draw_list_id[j]);
    std::swap(draw_list_kind[i], draw_list_kind[j]);
    std::swap(draw_list_key[i], draw_list_key[j]);
    std::swap(draw_list_rect[i], draw_list_rect[j]);
    std::swap(draw_list_precise[i], draw_list_precise[j]);
}

void draw_floor_item(item_instance& it)
{
    const item_type* t = item_type_at(it.type);
    if (t == nullptr)
        return;
    sprite_cell cell;
    if (!find_sprite_cell(t->it_graphic_template, t->it_graphic_sheet, t->it_which_icon_ground, cell))
        return;
    const rect& f = cell.source;
    // A ground icon cell outside its picture is reported and not drawn.
    if (!frame_inside_picture(cell.picture, f.left, f.top, f.right - f.left, f.bottom - f.top)) {
        say_item_icon_past_sheet(it.type, "Ground icon", t->it_which_icon_ground);
        return;
    }
    const rect& s = it.pos.screen_area;
    const int w = cell.source.right - cell.source.left, h = cell.source.bottom - cell.source.top;
    const int mid_x = (s.left + s.right) / 2;
    // The icon stands on the footprint's bottom, centred across it.
    const rect dest{static_cast<int16_t>(s.bottom - h), static_cast<int16_t>(mid_x - w / 2), s.bottom,
                    static_cast<int16_t>(mid_x - w / 2 + w)};
    set_cell_light_tint(it.pos.cell_x, it.pos.cell_y);
    draw_sprite(cell.picture, 0, 0, cell.source, dest, screen_rect, 0);
    reset_draw_state();
}

rect entry_screen_rect(int e)
{
    const int index = draw_list_id[e] % 1000;
    switch (draw_list_kind[e]) {
    case draw_kind_character: return chars[index].pos.screen_area;
    case draw_kind_projectile: return projectiles[index].pos.screen_area;
    case draw_kind_object: return zone_objects[index].pos.screen_area;
    case draw_kind_sfx: return sfx_records[index].pos.screen_area;
    case draw_kind_floor_item: return floor_items[index].pos.screen_area;
    case draw_kind_effect: return effects[index].pos.screen_area;
    default: {
        // A wall id decodes back to x = (id - 100000) / 1000 and y = its remainder.
        const int cell = draw_list_id[e] - wall_id_base;
        return wall_screen_rect(cell / 1000, cell % 1000);
    }
    }
}

void draw_entry(int e)
{
    const int index = draw_list_id[e] % 1000;
    switch (draw_list_kind[e]) {
    case draw_kind_character:
        draw_creature(index, 0);
        // In combat, each character's health bar (mode 3) is drawn right after it, so later
        // entries can cover the bar.
        if (game_mode == game_mode_combat)
            draw_creature(index, 3);
        break;
    case draw_kind_projectile: item_drawers.projectile(projectiles[index]); break;
    case draw_kind_object: draw_object(index, 0); break;
    case draw_kind_sfx:
        // Owned non-bubble effects are drawn by draw_creature around their owner, not here.
        if (sfx_records[index].owner < 0 || sfx_records[index].kind >= sfx_bubble_kind)
            item_drawers.sfx(sfx_records[index]);
        break;
    case draw_kind_floor_item: draw_floor_item(floor_items[index]); break;
    case draw_kind_effect: item_drawers.effect(effects[index]); break;
    default: {
        const int cell = draw_list_id[e] - wall_id_base;
        draw_wall_piece(cell / 1000, cell % 1000);
        break;
    }
    }
}

} // namespace

void reset_item_drawers()
{
    item_drawers = real_drawers();
}

void refresh_screen_rects()
{
    // Characters everywhere (the off-screen arrows point at them); other
    // things only around the view square, the only ones that can be listed.
    const int view_x = view_origin.x >> 8, view_y = view_origin.y >> 8, reach = list_half_size() + 1;
    auto near_view = [&](const map_position& p) {
        return std::max(std::abs(p.cell_x - view_x), std::abs(p.cell_y - view_y)) <= reach;
    };
    for (int i = 0; i < char_count; ++i)
        if (creature_is_present(chars[i])) {
            // The picture rectangle takes the frame size of the template the
            // creature is drawn from now: a slot keeps the size of whatever
            // creature held it before, and a creature's template may change.
            const graphic_template_type* t = graphic_template_type_at(creature_sprite_index(chars[i]));
            if (t != nullptr)
                chars[i].pos.screen_area = rect{0, 0, t->tmp_icon_height, t->tmp_icon_width};
            update_creature_bounds(chars[i]);
        }
    for (projectile_record& p : projectiles)
        if (p.type >= 0 && near_view(p.pos)) {
            // Moving by zero recomputes the screen rectangle from the world position. Projectiles
            // are then lifted by their height and offset plus 4.
            map_position_move(p.pos, 0, 0);
            move_screen_rect(p.pos.screen_area, 0, -(p.height + p.vertical_offset + 4));
        }
    for (zone_object& o : zone_objects)
        if (object_on_current_layer(o) && o.type < object_type_count && near_view(o.pos)) {
            const object_type& t = object_types[o.type];
            const graphic_template_type* g = graphic_template_type_at(t.ob_graphic_template);
            if (g != nullptr)
                o.pos.screen_area = rect{0, 0, g->tmp_icon_height, g->tmp_icon_width};
            map_position_move(o.pos, 0, 0);
            // Objects are shifted by their type's in-space offset after placement.
            move_screen_rect(o.pos.screen_area, t.ob_in_space_offset_x, t.ob_in_space_offset_y);
        }
    for (sfx_record& s : sfx_records)
        if (s.kind >= 0 && near_view(s.pos))
            map_position_move(s.pos, 0, 0);
    const screen_point zero = world_to_screen(0, 0);
    for (item_instance& it : floor_items)
        if (it.type >= 0 && it.type < item_type_count && near_view(it.pos)) {
            refine_floor_item_picture(it);
            // Floor item rectangles are shifted by the screen position of world point (0, 0).
            move_screen_rect(it.pos.screen_area, zero.x, zero.y);
        }
    for (effect_record& e : effects)
        if (e.kind >= 0 && near_view(e.pos))
            map_position_move(e.pos, 0, 0);
}

void build_draw_list()
{
    // Screen rectangles must be fresh before the fills test them against the window.
    refresh_screen_rects();
    clear_entries();
    // view_origin is in world units; >> 8 gives its cell.
    const fill_context f{view_origin.x >> 8, view_origin.y >> 8, list_half_size()};
    // Fill order is the starting order before sorting. When space runs out, earlier passes keep
    // their entries.
    fill_effects(f);
    fill_floor_items(f);
    fill_objects(f);
    fill_walls(f);
    fill_characters(f);
    fill_projectiles(f);
    fill_sfx(f);
    sort_draw_list();
    // The list counts as full one short of its capacity as well.
    if (draw_list_count >= draw_list_size - 1)
        draw_list_full = 1;
}

// True when entry a must be drawn after entry b; sort_draw_list then swaps them. A higher row
// always goes after a lower one. Within a row, the door, depth, item-on-wall and object-type rules
// are tried in this order.
bool draw_order_before(int a, int b)
{
    const int row_a = draw_list_key[a] / 1000000, row_b = draw_list_key[b] / 1000000;
    if (row_b < row_a)
        return true;
    if (row_a < row_b)
        return false;
    const world_rect& ra = draw_list_rect[a];
    const world_rect& rb = draw_list_rect[b];
    const bool overlap = world_rects_overlap(ra, rb);
    const int kind_a = draw_list_kind[a], kind_b = draw_list_kind[b];
    // An open door (types 84 or 85 with no blockage) goes after a character overlapping it.
    if (kind_a == draw_kind_object && kind_b == draw_kind_character && draw_list_precise[b] && overlap &&
        entry_object_is(a, {object_type_door_a, object_type_door_b}) &&
        zone_objects[draw_list_id[a] % 1000].blockage == 0)
        return true;
    if (rects_depth_compare(ra, rb))
        return true;
    // A floor item lying inside a wall's footprint goes after the wall.
    if (kind_a == draw_kind_floor_item && kind_b >= draw_kind_wall && rect_inside(ra, rb))
        return true;
    // A character reaching past the object's bottom or right edge goes after objects of types 180,
    // 181, 184 and 185, and before any other type.
    if (kind_b == draw_kind_object && kind_a == draw_kind_character && overlap) {
        if (!(ra.bottom <= rb.bottom && ra.right <= rb.right))
            return entry_object_is(b, {180, 181, 184, 185});
    }
    // An object reaching past the character's bottom or right edge goes after the character only
    // for types 182, 183, 186 and 187.
    if (kind_b == draw_kind_character && kind_a == draw_kind_object && overlap) {
        if (ra.bottom <= rb.bottom && ra.right <= rb.right)
            return false;
        return entry_object_is(a, {182, 183, 186, 187});
    }
    return false;
}

// Entry i is compared with each later entry that shares its key or screen column. On the first one
// it must follow, the two swap and i is examined again. The loop ends when every entry is passed
// or the swap count reaches draw_list_swap_limit.
int32_t sort_draw_list()
{
    const int n = draw_list_count;
    int32_t swaps = 0;
    int i = 0;
    while (i < n - 1 && swaps < draw_list_swap_limit) {
        bool swapped = false;
        for (int j = i + 1; j < n; ++j) {
            if (draw_list_key[i] != draw_list_key[j] && !column_bands_overlap(draw_list_rect[i], draw_list_rect[j]))
                continue;
            if (draw_order_before(i, j)) {
                swap_entries(i, j);
                ++swaps;
                swapped = true;
                break;
            }
        }
        if (!swapped)
            ++i;
    }
    draw_list_last_swaps = swaps;
    return swaps;
}

void draw_draw_list()
{
    // Bubble layout restarts once per frame, before any entry is drawn.
    begin_bubble_layout();
    for (int e = 0; e < draw_list_count; ++e) {
        // Unused and off-screen entries are skipped. The state is reset after each draw so that
        // none of it leaks into the next entry.
        if (draw_list_id[e] < 0 || !rects_overlap(entry_screen_rect(e), screen_rect))
            continue;
        draw_entry(e);
        reset_draw_state();
    }
}

void clear_draw_list_full()
{
    draw_list_full = 0;
}

void reset_draw_list()
{
    clear_entries();
    draw_list_full = 0;
    draw_list_last_swaps = 0;
}

void draw_glow(float alpha, float red, float green, float blue, rect r)
{
    // Glows appear only at graphics detail 0. The whole picture is stretched into r with the given
    // alpha and colour.
    if (settings.graphics_detail != 0 || ui_graphic_135 == nullptr)
        return;
    int16_t w = 0, h = 0;
    graphic_size(ui_graphic_135, w, h);
    set_draw_alpha(alpha);
    draw_tint[0] = red;
    draw_tint[1] = green;
    draw_tint[2] = blue;
    draw_graphic(ui_graphic_135, 1, 1, 0, rect{0, 0, h, w}, r);
    reset_draw_state();
}

void draw_object_glows()
{
    // Character lights glow only on dark layers. Objects glow only in state 0: with their own
    // translucence when their type has a glow, or at 0.5 when they give light.
    const bool dark = current_zone_data.layers[world.current_layer & 1].darkness != 0;
    for (int e = 0; e < draw_list_count; ++e) {
        const int index = draw_list_id[e] % 1000;
        if (draw_list_kind[e] == draw_kind_object) {
            const zone_object& o = zone_objects[index];
            const object_type* t = object_type_at(o.type);
            if (t == nullptr || o.state != 0)
                continue;
            const rect& s = o.pos.screen_area;
            const int16_t lift = static_cast<int16_t>(o.glow_offset);
            const rect halo{static_cast<int16_t>(s.top - lift), s.left, static_cast<int16_t>(s.bottom - lift),
                            s.right};
            if (t->ob_glow_type >= 0)
                draw_glow(o.glow_translucence / 100.0f, 1.0f, 1.0f, 1.0f, halo);
            else if (o.light_level > 0)
                draw_glow(0.5f, 1.0f, 1.0f, 1.0f, halo);
        } else if (draw_list_kind[e] == draw_kind_character && dark && chars[index].status[status_light] > 0) {
            draw_creature_effects(index);
        }
    }
}

bool offscreen_arrow(int ch, int& arrow, int& x, int& y)
{
    if (!exploring_or_combat() || ch < 0 || ch >= char_count)
        return false;
    const char_record& c = chars[ch];
    // Only party slots and characters with attitude 10 or more get arrows.
    if (!creature_is_present(c) || (ch >= party_slot_count && c.attitude < 10))
        return false;
    const rect& s = c.pos.screen_area;
    // The party's sight map first (no character on a cell out of sight is
    // seen), and only then the line of sight itself.
    if (rects_overlap(s, game_area) || tile_visibility(c.pos.cell_x, c.pos.cell_y) < 1 ||
        !rect_seen_by_party(false, c.pos.world_area))
        return false;
    const int cx = (game_area.left + game_area.right) / 2, cy = (game_area.top + game_area.bottom) / 2;
    const int tx = (s.left + s.right) / 2 - cx, ty = (s.top + s.bottom) / 2 - cy;
    // Which side or corner: one of eight directions by the target's
    // position against the game area.
    const int col = (s.right <= game_area.left) ? 0 : (s.left >= game_area.right ? 2 : 1);
    const int row = (s.bottom <= game_area.top) ? 0 : (s.top >= game_area.bottom ? 2 : 1);
    // Rows go top, middle, bottom and columns left, middle, right. Arrow 0 points right and the
    // numbers turn clockwise on screen; the centre (-1) means no arrow.
    static constexpr int arrow_of[3][3] = {{5, 6, 7}, {4, -1, 0}, {3, 2, 1}};
    arrow = arrow_of[row][col];
    if (arrow < 0)
        return false;
    // The point where the line from the centre meets the edge, kept inside
    // by the arrow's size.
    const double sx = tx == 0 ? 1e9 : (tx > 0 ? (game_area.right - 21 - cx) : (game_area.left + 21 - cx)) / double(tx);
    const double sy = ty == 0 ? 1e9 : (ty > 0 ? (game_area.bottom - 16 - cy) : (game_area.top + 16 - cy)) / double(ty);
    const double k = std::min(std::abs(sx), std::abs(sy));
    x = cx + static_cast<int>(tx * k);
    y = cy + static_cast<int>(ty * k);
    return true;
}

void draw_offscreen_arrows()
{
    if (ui_graphic_133 == nullptr)
        return;
    for (int i = 0; i < char_count; ++i) {
        int arrow = 0, ax = 0, ay = 0;
        if (!offscreen_arrow(i, arrow, ax, ay))
            continue;
        // Arrow n is the 42 x 32 cell starting at column 1 + 43n, in rows 210..242.
        const rect source{static_cast<int16_t>(210), static_cast<int16_t>(1 + arrow * 43), static_cast<int16_t>(242),
                          static_cast<int16_t>(43 + arrow * 43)};
        const rect dest{static_cast<int16_t>(ay - 16), static_cast<int16_t>(ax - 21), static_cast<int16_t>(ay + 16),
                        static_cast<int16_t>(ax + 21)};
        draw_graphic(ui_graphic_133, 1, 0, 0, source, dest);
    }
}
