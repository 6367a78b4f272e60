/*
 * Holds the floor item table of the zone in play and the per-zone store, lays items on floor spots
 * near a drop point, works out each floor item's screen rectangle and counts down the sparkle that
 * can end in a coin pick-up. drop_new_item and place_zone_items both go through place_floor_item.
 * It scans the table once for a slot and the occupied spiral points, walks the spiral to pick a
 * spot, then fills in the placed copy through set_floor_placement and refine_floor_item_picture.
 * Occupancy and floor_item_at look only at items on world.current_layer.
 */
#include "world/floor_items.h"

#include <algorithm>
#include <cstring>

#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/world_state.h"
#include "world/zone_data.h"

item_instance floor_items[floor_item_count];
item_instance stored_zone_items[stored_item_zone_count][floor_item_count];

const floor_offset floor_spiral[floor_spiral_steps] = {
    {0, 0},   {1, 0},   {0, 1},   {-1, 0},  {0, -1}, {1, 1},  {-1, -1}, {1, -1}, {-1, 1}, {2, 0},
    {-2, 0},  {0, 2},   {0, -2},  {2, 1},   {2, -1}, {-2, 1}, {-2, -1}, {1, 2},  {-1, 2}, {1, -2},
    {-1, -2}, {2, 2},   {2, -2},  {-2, 2},  {-2, -2}, {0, 3}, {3, 0},   {0, -3}, {-3, 0}, {3, 1},
    {3, -1},  {-3, 1},  {-3, -1}, {1, 3},   {-1, 3}, {1, -3}, {-1, -3},
};

namespace {

// Side of one floor cell in world units; a power of two, so rounding and the alignment test in
// place_floor_item work by masking with spot_size - 1.
constexpr int32_t spot_size = 64;
// The spiral reaches three cells out on each axis.
constexpr int spiral_reach = 3;
// 7 for a reach of 3; sizes the occupancy counts in place_floor_item, indexed by offset +
// spiral_reach.
constexpr int spiral_side = 2 * spiral_reach + 1;
constexpr int16_t junk_first_type = 402;
constexpr int16_t junk_last_type = 490;
constexpr int32_t junk_value_below = 20;
constexpr int32_t coin_pickup_reach = 2048;
constexpr int coin_bonus_percent = 20;
constexpr int coin_float_colour = 4;
constexpr int16_t coin_sound = 5;

// The picture jitter of an item lying on something, by its spot within its
// cell: (screen x, screen y).
constexpr int8_t lying_jitter[16][2] = {
    {0, 4},  {3, 2},  {3, 2},   {5, 0},   {-3, 2},  {0, 2},   {3, 0},   {3, -2},
    {-3, 2}, {-3, 0}, {0, -2},  {3, -2},  {-5, 0},  {-3, -2}, {-3, -2}, {0, -4},
};

// Clears the low six bits, rounding toward minus infinity: 100 gives 64 and -1 gives -64.
int32_t round_down_64(int32_t v)
{
    return v & ~(spot_size - 1);
}

// A spot inside the bounds of the layer in play and on the map.
bool spot_allowed(int32_t x, int32_t y)
{
    return point_in_zone_bounds(x, y) && x >= 0 && y >= 0 && x < map_world_size && y < map_world_size;
}

bool is_cheap_junk(item_instance& item)
{
    return item.type >= junk_first_type && item.type <= junk_last_type && item_value(item) < junk_value_below;
}

void move_rect(rect& r, int32_t dx, int32_t dy)
{
    // Each side saturates to 16 bits, so a push past the range stops at the limit instead of
    // wrapping.
    r.left = saturate_i16(r.left + dx);
    r.right = saturate_i16(r.right + dx);
    r.top = saturate_i16(r.top + dy);
    r.bottom = saturate_i16(r.bottom + dy);
}

int32_t wrap256(int32_t v)
{
    // A remainder that is never negative: -1 gives 255 and -300 gives 212.
    return ((v % 256) + 256) % 256;
}

// Where a floor item lies: its point, cell, layer and 64 x 64 rectangle.
void set_floor_placement(map_position& p, int layer, int32_t x, int32_t y)
{
    // Fields that map_position_init does not set stay zero rather than keeping the earlier
    // placement; the layer is written after it.
    std::memset(&p, 0, sizeof p);
    map_position_init(p, x, y, spot_size, spot_size);
    p.layer = static_cast<uint16_t>(layer);
}

} // namespace

void construct_floor_items()
{
    for (item_instance& item : floor_items)
        init_item_instance(item);
}

void construct_stored_zone_items()
{
    for (auto& zone : stored_zone_items)
        for (item_instance& item : zone)
            init_item_instance(item);
}

int floor_item_at(int32_t x, int32_t y)
{
    // Scans in slot order, so among items stacked on one point the lowest slot wins.
    for (int i = 0; i < floor_item_count; ++i) {
        item_instance& f = floor_items[i];
        if (item_exists(f) && f.pos.layer == world.current_layer && f.pos.x == x && f.pos.y == y)
            return i;
    }
    return -1;
}

bool place_floor_item(const item_instance& source, int layer, bool scatter, int32_t x, int32_t y)
{
    item_instance item = source;
    if (!item_exists(item) || !kelmor::in_range(layer, 0, 1))
        return false;
    x = round_down_64(x);
    y = round_down_64(y);
    if (!spot_allowed(x, y))
        return false;

    // One pass over the table finds the first free slot, the first cheap
    // junk and which spiral points already hold an item on the layer in
    // play, so each spot costs a look-up instead of a scan.
    int free_slot = -1;
    int junk = -1;
    // Item counts per spiral point, indexed [dx + spiral_reach][dy + spiral_reach].
    uint16_t held[spiral_side][spiral_side] = {};
    // Spiral points are checked with unsigned compares before any division.
    constexpr uint32_t window_span = 2 * spiral_reach * spot_size;
    const uint16_t layer_in_play = world.current_layer;
    auto window_index = [&](const item_instance& f, int& wx, int& wy) {
        if (f.pos.layer != layer_in_play)
            return false;
        // Unsigned differences from the window's corner at (x - 192, y - 192): a point left of or
        // above it wraps to a huge value, so the one > window_span test rejects both sides. An
        // item at (x + 64, y - 128) gives ux 256 and uy 64, cell [4][1], which is spiral offset
        // (1, -2).
        const uint32_t ux = static_cast<uint32_t>(f.pos.x) - static_cast<uint32_t>(x - spiral_reach * spot_size);
        const uint32_t uy = static_cast<uint32_t>(f.pos.y) - static_cast<uint32_t>(y - spiral_reach * spot_size);
        if (ux > window_span || uy > window_span || ((ux | uy) & (spot_size - 1)) != 0)
            return false;
        wx = static_cast<int>(ux / spot_size);
        wy = static_cast<int>(uy / spot_size);
        return true;
    };
    for (int i = 0; i < floor_item_count; ++i) {
        item_instance& f = floor_items[i];
        if (!item_exists(f)) {
            if (free_slot < 0)
                free_slot = i;
            continue;
        }
        // Junk only matters while no slot is free.
        if (free_slot < 0 && junk < 0 && is_cheap_junk(f))
            junk = i;
        int wx = 0, wy = 0;
        if (window_index(f, wx, wy))
            ++held[wx][wy];
    }
    // A free slot wins over junk; the junk slot is used only when the table is full, and its item
    // is overwritten only once a spot is found below.
    int slot = free_slot;
    if (slot < 0) {
        if (junk < 0)
            return false;
        // The junk makes room: its point counts as free for the search.
        slot = junk;
        int wx = 0, wy = 0;
        if (window_index(floor_items[junk], wx, wy))
            --held[wx][wy];
    }

    const bool hidden = (item.flags & item_flag_hidden) != 0;
    bool found = false;
    int32_t sx = 0, sy = 0;
    // Scattering starts at step 1, so the drop point itself is never used. The loop ends right
    // after the step that sets found, so sx and sy keep the chosen spot.
    for (int k = scatter ? 1 : 0; k < floor_spiral_steps && !found; ++k) {
        const floor_offset o = floor_spiral[k];
        sx = x + o.dx * spot_size;
        sy = y + o.dy * spot_size;
        if (!spot_allowed(sx, sy))
            continue;
        if (!hidden) {
            // The last step skips the occupancy test, so a crowded area still takes the item there
            // if the square is clear of blockers.
            if (k != floor_spiral_steps - 1 && held[o.dx + spiral_reach][o.dy + spiral_reach] > 0)
                continue;
            // The world_rect is top, left, bottom, right: the 64 x 64 square whose top-left corner
            // is the spot.
            if (!rect_is_clear(nullptr, 0, world_rect{sy, sx, sy + spot_size, sx + spot_size}))
                continue;
        }
        found = true;
    }
    if (!found)
        return false;

    item_instance& placed = floor_items[slot];
    placed = item;
    set_floor_placement(placed.pos, layer, sx, sy);
    refine_floor_item_picture(placed);
    if (scatter)
        set_item_sparkle(placed, 31 - game_rand() % 5);
    return true;
}

bool drop_new_item(int type, int layer, int32_t x, int32_t y)
{
    if (!kelmor::in_range(type, 0, item_type_count - 1))
        return false;
    item_instance item;
    init_item_instance(item);
    item.type = static_cast<int16_t>(type);
    item.amount = item_types[type].it_charges;
    return place_floor_item(item, layer, false, x, y);
}

void refine_floor_item_picture(item_instance& item)
{
    const world_rect& w = item.pos.world_area;
    // Worked out in 64 bits: a loaded item may hold any placement.
    const int64_t sx64 = (int64_t(w.right) - w.bottom) * 15 / 64;
    const int64_t sy64 = (int64_t(w.right) + w.bottom) * 10 / 64;
    const int32_t sx = static_cast<int32_t>(std::clamp<int64_t>(sx64, -32768, 32767));
    const int32_t sy = static_cast<int32_t>(std::clamp<int64_t>(sy64, -32768, 32767));
    // A 36 x 36 box centred on sx with its bottom at sy (fields top, left, bottom, right), then
    // moved 6 down.
    rect r{saturate_i16(sy - 36), saturate_i16(sx - 18), saturate_i16(sy), saturate_i16(sx + 18)};
    move_rect(r, 0, 6);
    // Only a visible item whose square is not clear is lifted by the terrain and jittered; one on
    // open floor keeps the plain box.
    if ((item.flags & item_flag_hidden) == 0 && !rect_is_clear(nullptr, 0, w)) {
        const map_position& p = item.pos;
        if (p.layer <= 1 && kelmor::in_range(p.cell_x, 0, zone_cells - 1) &&
            kelmor::in_range(p.cell_y, 0, zone_cells - 1)) {
            const int terrain = current_zone_data.layers[p.layer].terrain[p.cell_x][p.cell_y];
            move_rect(r, 0, -terrain_types[terrain].tr_terrain_vertical_offset);
        }
        // Jitter row from the point's place in a 256 square: top gives 0..3 and left adds 0, 4, 8
        // or 12. Top 320 and left 128 wrap to 64 and 128, giving row 1 + 8 = 9.
        const int j = wrap256(w.top) / 64 + 4 * (wrap256(w.left) / 64);
        move_rect(r, lying_jitter[j][0], lying_jitter[j][1]);
    }
    const int c = item_sparkle(item);
    // Below 20 the picture rises 2 per counter step; from 20 up the net shift is 2c - 80, so c 31
    // sits 18 up, c 20 40 up and c 19 38 up. As the counter runs down, the picture climbs to a
    // peak at 20 and then settles.
    move_rect(r, 0, -2 * c);
    if (c >= 20)
        move_rect(r, 0, 4 * c - 80);
    item.pos.screen_area = r;
}

void pick_up_coins_nearby(item_instance& item)
{
    const int c = item_sparkle(item);
    if (c <= 0 || !item_exists(item))
        return;
    // Only the step from 1 to 0 can pick up; coins out of reach then, or any other item, just
    // reach 0, and later calls return at once.
    if (c == 1 && item_variety(item) == item_variety_coins &&
        nearest_party_axis_distance(item.pos.x, item.pos.y) <= coin_pickup_reach) {
        const int32_t value = item_value(item);
        // Each coin is gained again with a 20 percent chance, so 50 coins come to about 60.
        const int32_t n = value + roll_units_kept(static_cast<int16_t>(value), coin_bonus_percent);
        presentation.play_sound(coin_sound, 255);
        add_formatted_to_log_kind("You get ", "", "", "", n, " coins.", log_kind_normal);
        change_coins(n);
        delete_item(item);
        const int main_pc = find_main_pc();
        // With no main character the coins are still taken and logged; only the float text is
        // skipped.
        if (main_pc >= 0)
            presentation.float_text_num(n, coin_float_colour, main_pc, "", " coins");
        return;
    }
    set_item_sparkle(item, c - 1);
}

void place_zone_items()
{
    for (const item_placement& p : current_zone_data.items) {
        if (!kelmor::in_range(p.item_type, 0, item_type_count - 1) || p.layer > 1)
            continue;
        const int16_t charges = item_types[p.item_type].it_charges;
        item_instance item;
        init_item_instance(item);
        item.type = p.item_type;
        item.amount = p.amount;
        // An unset amount on a type with charges gets the charges, and an amount on a type without
        // charges is cleared.
        if (item.amount == 0 && charges > 0)
            item.amount = charges;
        else if (item.amount > 0 && charges == 0)
            item.amount = 0;
        item.flags = p.flags;
        item.enhancement = p.enhancement;
        // The result is not checked, so a placement that finds no spot is simply not laid.
        place_floor_item(item, p.layer, false, p.x, p.y);
    }
}
