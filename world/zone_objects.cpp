/*
 * Keeps the 600 live zone objects and the operations on them: filling them from the zone's
 * placements, creating, destroying, retyping and animating one, and the queries used for sight,
 * targeting, tools and walk damage. construct_zone_objects zeroes and resets every slot at
 * start-up, and create_zone_objects then fills slot i from placement i of current_zone_data. A
 * change to an object's state, type or blockage is followed by refresh_blockers and
 * relink_waypoints_near, so blockers and waypoint links match it. Most queries count an object
 * only while its type is 0 or more and it lies on the layer in play.
 */
#include "world/zone_objects.h"

#include <algorithm>
#include <cstring>

#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/damage.h"
#include "world/definitions.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/status_effects.h"
#include "world/things.h"
#include "world/timers.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

// Slot i holds placement i after create_zone_objects, and a type of -1 marks a free slot.
zone_object zone_objects[zone_object_count];

zone_object* zone_object_at(int index)
{
    if (!kelmor::in_range(index, 0, zone_object_count - 1))
        return nullptr;
    return &zone_objects[index];
}

void object_reset(zone_object& o)
{
    o.type = -1;
    o.state = 0;
    o.blockage = 1;
    o.health = 10000;
    std::memset(o.name, 0, sizeof o.name);
    o.word_80 = -1;
    o.word_82 = -1;
    o.script_word_84 = 0;
    o.script_state = 0;
    o.anim.kind = 0;
    o.anim.step_ms = 120;
    o.anim.next_step = deadline_always_due;
    std::memset(o.script_values, 0, sizeof o.script_values);
    o.pending_message = -1;
    o.icon = 0;
    o.destroyed_icon = 0;
    o.has_sfx = 0;
    o.walk_damage = 0;
    o.tool_difficulty = 0;
    for (auto& m : o.marks)
        m.kind = -1;
    o.light_level = 0;
    o.word_1146 = 0;
    o.glow_type = 0;
    o.glow_translucence = 0;
    o.glow_offset = 0;
    std::memset(o.spare_1154, 0, sizeof o.spare_1154);
}

// The memset clears the fields object_reset leaves alone (position, padding, spare bytes). The
// index is set before the reset because the reset keeps it.
void construct_zone_objects()
{
    for (int i = 0; i < zone_object_count; ++i) {
        zone_object& o = zone_objects[i];
        std::memset(&o, 0, sizeof o);
        o.index = static_cast<int16_t>(i);
        object_reset(o);
    }
}

namespace {

// Tile radius (larger axis) of the waypoint relink after an object is killed (8) or after its type
// or blockage changes (10).
constexpr int relink_range_kill = 8;
constexpr int relink_range_change = 10;
// Stat numbers read through get_stat; get_obj_num_tools_needed takes the larger of the two for
// each active party member.
constexpr int tool_stat_a = 36;
constexpr int tool_stat_b = 66;
constexpr int object_anim_kind = 8;

// Null both for a free slot (-1) and for a type outside the table, so callers handle both with one
// check.
const object_type* type_of(const zone_object& o)
{
    return kelmor::in_range(o.type, 0, object_type_count - 1) ? &object_types[o.type] : nullptr;
}

// Marks the object's rectangle for a blocker rebuild and rebuilds whatever is
// pending at once.
void refresh_blockers(const zone_object& o)
{
    add_dirty_rect(o.pos.world_area);
    // The rebuild runs only when the flag is set, and the flag is cleared so the next call does
    // not rebuild the same area again.
    if (blocker_dirty_flag) {
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }
}

void set_icons(zone_object& o, const object_type& t)
{
    o.icon = static_cast<uint16_t>(t.ob_base_icon_num);
    o.destroyed_icon = static_cast<uint16_t>(t.ob_which_icon_destroyed);
}

void destroy_object(zone_object& o, const object_type& t)
{
    // Only an intact object is destroyed, so the effect and the destroyed bit happen once however
    // often this is called.
    if (o.state != 0)
        return;
    o.state = 1;
    o.blockage = t.ob_block_move_when_destroyed == 1 ? 1 : 0;
    if (kelmor::in_range(t.ob_effect_when_slain, 0, sfx_type_count - 1)) {
        const world_rect& r = o.pos.world_area;
        // Centres a 64-unit effect on the rectangle: left 128, right 256 gives x = 128 + (128 -
        // 64) / 2 = 160.
        presentation.create_sfx_at(t.ob_effect_when_slain, r.left + (r.right - r.left - 64) / 2,
                                   r.top + (r.bottom - r.top - 64) / 2);
    }
    // Recorded per zone and object index, so create_zone_objects creates the object destroyed when
    // the zone is entered again.
    set_destroyed_object_bit(world, world.current_zone_index, o.index, true);
}

// Starts a run of one of the object's animations; false when it has none.
bool start_object_animation(int kind, zone_object& o, int mode, int step_ms)
{
    const object_type* t = type_of(o);
    int frames = 0;
    // frames stays 0 for no type, a template outside the table or a kind outside
    // 0..template_animation_count-1, so each of these logs the same error.
    if (t != nullptr && kelmor::in_range(t->ob_graphic_template, 0, graphic_template_type_count - 1) &&
        kelmor::in_range(kind, 0, template_animation_count - 1))
        frames = graphic_template_types[t->ob_graphic_template].tmp_num_icons[kind];
    if (frames <= 0) {
        add_string_to_log("Error: Non-existant object animation called.", log_kind_warning);
        return false;
    }
    // A negative step time is passed as 0.
    set_anim(o.anim, object_anim_kind, static_cast<uint16_t>(frames), static_cast<uint16_t>(kind),
             static_cast<uint16_t>(mode),
             static_cast<uint32_t>(step_ms < 0 ? 0 : step_ms));
    return true;
}

} // namespace

bool object_on_current_layer(const zone_object& o)
{
    return o.type >= 0 && o.pos.layer == world.current_layer;
}

int object_behaviour_kind(const zone_object& o)
{
    const object_type* t = type_of(o);
    // For example ob_object_type 13 gives 3, and so does 23.
    return t != nullptr ? t->ob_object_type % 10 : -1;
}

int object_kind_group(const zone_object& o)
{
    const object_type* t = type_of(o);
    // For example 13 gives 1, while 23 and 9 give 0.
    return t != nullptr && t->ob_object_type >= 10 && t->ob_object_type <= 19 ? 1 : 0;
}

bool object_type_group_a(int type)
{
    return type == 182 || type == 183 || type == 186 || type == 187;
}

bool object_type_group_b(int type)
{
    return type == 180 || type == 181 || type == 184 || type == 185;
}

bool create_object(int slot, int type, int state, const char* name, int layer, int32_t x, int32_t y)
{
    zone_object* o = zone_object_at(slot);
    if (o == nullptr || o->type != -1 || !kelmor::in_range(type, 0, object_type_count - 1) ||
        !kelmor::in_range(layer, 0, 1) || !kelmor::in_range(x, 0, map_world_size - 1) ||
        !kelmor::in_range(y, 0, map_world_size - 1))
        return false;
    const object_type& t = object_types[type];
    o->type = static_cast<int16_t>(type);
    o->light_level = static_cast<uint16_t>(t.ob_light_level < 0 ? 0 : t.ob_light_level);
    o->state = static_cast<uint16_t>(state);
    o->blockage = t.ob_blockage_type != 0 ? 1 : 0;
    o->health = static_cast<uint16_t>(t.ob_start_health);
    // Rounds the point down to a multiple of 64: x 200 becomes 192.
    map_position_init(o->pos, x & ~63, y & ~63, t.ob_width, t.ob_height);
    o->pos.layer = static_cast<uint16_t>(layer);
    if (name != nullptr && name[0] != 0)
        KELMOR_FORMAT(o->name, "%s", name);
    else
        KELMOR_FORMAT(o->name, "%s", t.ob_name);
    set_icons(*o, t);
    // A destroyed start drops the blockage taken from the blockage type unless the type blocks
    // movement when destroyed. No effect is created and no destroyed bit is written here.
    if (state != 0 && t.ob_block_move_when_destroyed == 0)
        o->blockage = 0;
    set_anim_idle(o->anim);
    o->glow_type = static_cast<uint16_t>(t.ob_glow_type);
    o->glow_translucence = static_cast<uint16_t>(t.ob_glow_trans);
    o->glow_offset = static_cast<uint16_t>(t.ob_glow_offset);
    return true;
}

void kill_object(int object, int how)
{
    zone_object* o = zone_object_at(object);
    const object_type* t = o != nullptr ? type_of(*o) : nullptr;
    if (t == nullptr || !kelmor::in_range(how, 0, 1))
        return;
    // The type is cleared before the blocker refresh, so the rebuild already sees the slot as
    // free. The position is kept, so the old rectangle and cell are still used.
    if (how == 0)
        destroy_object(*o, *t);
    else
        o->type = -1;
    refresh_blockers(*o);
    relink_waypoints_near(relink_range_kill, o->pos.cell_x, o->pos.cell_y);
    // Effects are owned by thing number thing_object_base + index.
    presentation.release_sfx_owner(thing_object_base + object);
    o->has_sfx = 0;
}

void change_object_type(int object, int type)
{
    zone_object* o = zone_object_at(object);
    const object_type* old = o != nullptr ? type_of(*o) : nullptr;
    if (old == nullptr || !kelmor::in_range(type, 0, object_type_count - 1))
        return;
    const object_type& t = object_types[type];
    // Size must match because the position rectangle is not recomputed for the new type.
    if (t.ob_width != old->ob_width || t.ob_height != old->ob_height) {
        add_string_to_log("Error: Tried to change object to new object type with different size.",
                          log_kind_warning);
        return;
    }
    o->type = static_cast<int16_t>(type);
    refresh_blockers(*o);
    set_icons(*o, t);
    relink_waypoints_near(relink_range_change, o->pos.cell_x, o->pos.cell_y);
    set_anim_idle(o->anim);
}

void set_object_blockage(int object, int value)
{
    zone_object* o = zone_object_at(object);
    if (o == nullptr || o->type < 0)
        return;
    // Stored as given: any nonzero value lets the type's blockage apply.
    o->blockage = static_cast<uint16_t>(value);
    refresh_blockers(*o);
    relink_waypoints_near(relink_range_change, o->pos.cell_x, o->pos.cell_y);
}

void run_object_animation(int kind, int object, int loop, int step_ms)
{
    zone_object* o = zone_object_at(object);
    if (o == nullptr)
        return;
    start_object_animation(kind, *o, loop ? 1 : 0, step_ms);
}

void run_reverse_object_animation(int kind, int object, int step_ms)
{
    zone_object* o = zone_object_at(object);
    if (o == nullptr)
        return;
    // Mode 1 is always used here. The frame is then set to the frame count, so the run starts from
    // the last frame.
    if (start_object_animation(kind, *o, 1, step_ms))
        o->anim.frame = static_cast<int16_t>(o->anim.frames);
}

int object_at_rect(const world_rect& r)
{
    // Scans in slot order, so the lowest overlapping index is returned.
    for (const zone_object& o : zone_objects)
        if (object_on_current_layer(o) && rects_overlap32(o.pos.world_area, r))
            return o.index;
    return -1;
}

bool object_blocks_sight(const zone_object& o)
{
    const object_type* t = type_of(o);
    return o.blockage != 0 && t != nullptr && (t->ob_blockage_type == blockage_sight || t->ob_blockage_type == blockage_both);
}

bool object_seen_by_party(bool corners, const zone_object& o)
{
    // A cell out of view hides the object, except for one that blocks sight, whose own cell may be
    // hidden only by the object itself.
    if (tile_visibility(o.pos.cell_x, o.pos.cell_y) < 1 && !object_blocks_sight(o))
        return false;
    return rect_seen_by_party_past(corners, o.pos.world_area, o.pos.world_area);
}

int nearest_character_to_object(int object, int range, int filter, bool need_sight)
{
    const zone_object* o = zone_object_at(object);
    if (o == nullptr || o->type < 0)
        return -1;
    const world_rect& r = o->pos.world_area;
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int best = -1;
    int32_t best_tiles = 0;
    for (int i = 0; i < char_count; ++i) {
        const char_record& c = chars[i];
        if (!creature_is_present(c))
            continue;
        const int32_t d = fast_dist(cx, cy, c.pos.x, c.pos.y);
        // Range is in tiles of 256 world units, and the product is widened to 64 bits so a large
        // range cannot overflow.
        if (range >= 0 && d > int64_t(range) * 256)
            continue;
        // Filter 1 keeps attitudes below 4, filter 2 keeps attitudes 10 and up, and filter 5 keeps
        // party slots. Any other value keeps everyone.
        if ((filter == 1 && c.attitude >= 4) || (filter == 2 && c.attitude < 10) ||
            (filter == 5 && i >= party_slot_count))
            continue;
        if (need_sight && tile_seen_by(i, o->pos.cell_x, o->pos.cell_y) <= 0)
            continue;
        const int32_t tiles = d / 256;
        // Whole tiles are compared, so for equal tile counts the first character found stays. Any
        // character within 63 units replaces the current best, so the last such character wins.
        if (best < 0 || d <= 63 || tiles < best_tiles) {
            best = i;
            best_tiles = tiles;
        }
    }
    return best;
}

int get_obj_num_tools_needed(int object)
{
    const zone_object* o = zone_object_at(object);
    if (o == nullptr)
        return 0;
    int best = 0;
    for (int i = 0; i < party_slot_count; ++i) {
        const char_record& c = chars[i];
        if (!creature_is_active(c))
            continue;
        const int a = get_stat(c, tool_stat_a), b = get_stat(c, tool_stat_b);
        best = std::max(best, std::max(a, b));
    }
    const int b = best + 1;
    // Difficulty 30 with a best skill of 4 gives b = 5 and 6 tools. A best of 29 gives b = 30 and
    // 0 tools.
    return b >= o->tool_difficulty ? 0 : o->tool_difficulty / b;
}

void broadcast_object_message(int range, int message, int32_t x, int32_t y)
{
    for (zone_object& o : zone_objects)
        if (object_on_current_layer(o) && fast_dist(x, y, o.pos.x, o.pos.y) <= int64_t(range) * 256)
            o.pending_message = static_cast<int16_t>(message);
}

int object_walk_damage()
{
    for (const zone_object& o : zone_objects) {
        if (!object_on_current_layer(o) || o.walk_damage == 0)
            continue;
        const world_rect& r = o.pos.world_area;
        for (int i = 0; i < party_slot_count; ++i) {
            const char_record& c = chars[i];
            if (!creature_is_present(c))
                continue;
            const world_rect& cr = c.pos.world_area;
            // The member's rectangle centre must lie inside the object's half-open rectangle.
            // 64-bit sums avoid overflow.
            const int64_t x = (int64_t(cr.left) + cr.right) / 2, y = (int64_t(cr.top) + cr.bottom) / 2;
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
                continue;
            int damage = 0;
            for (int d = 0; d < o.walk_damage; ++d)
                damage += game_rand() % 6 + 1;
            damage_char(i, damage, 1, true);
            // Returns at the first hit, so at most one member is hurt per call.
            return i;
        }
    }
    return -1;
}

void create_zone_objects()
{
    for (int i = 0; i < object_placement_count && i < zone_object_count; ++i) {
        const object_placement& p = current_zone_data.objects[i];
        if (p.object_type < 0)
            continue;
        char name[16];
        // The 16 bytes are copied and the last one zeroed, because a script name may fill all 16
        // without a terminator.
        std::memcpy(name, p.script_name, sizeof name);
        name[sizeof name - 1] = 0;
        const bool destroyed = p.destroyed != 0 || destroyed_object_bit(world, world.current_zone_index, i);
        // A placement that create_object refuses (type, layer or point out of range) leaves the
        // slot free and gets no script values.
        if (!create_object(i, p.object_type, destroyed ? 1 : 0, name, p.layer, p.x, p.y))
            continue;
        for (int k = 0; k < 5; ++k)
            zone_objects[i].script_values[k] = static_cast<uint32_t>(p.words[k]);
    }
}
