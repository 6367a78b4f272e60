/*
 * Finds free character records, puts a creature of a given type into one at a clear spot, and
 * builds summons and character moves on top of that. place_new_creature is the common path: it
 * checks the type, layer and point, picks a slot, looks for a clear footprint at the point or one
 * of its 8 neighbours, and only then resets and loads the record. summon_creature adds the owner
 * link, duration, script and level, and starts the creature's AI. The move functions mark the
 * moving character as not an obstacle while they search, so its own footprint does not block its
 * new spot, and clear the mark afterwards.
 */
#include "world/summons.h"

#include <algorithm>

#include "script/script_instances.h"

#include "world/blockers.h"
#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// Records from 208 up to char_count are the extra slots searched first; placement k uses record 8
// + k below this bound.
constexpr int first_extra_slot = 208;
// One 128-unit cell: the distance to each of the 8 spots tried around a character, and the
// fallback footprint size.
constexpr int32_t spot_step = 128;
// A moved or teleported character with no room where it was sent takes a
// random free spot within this many of the point.
constexpr int free_spot_reach = 10;

bool slot_free(int s)
{
    // A negative type marks a free record.
    return chars[s].type < 0;
}

int first_free_extra_slot()
{
    for (int s = first_extra_slot; s < char_count; ++s)
        if (slot_free(s))
            return s;
    return -1;
}

// The slot of the first creature placement not in use whose record is free.
int first_free_placement_slot()
{
    // The bound keeps placement records below the extra slots so the two ranges never overlap;
    // both the placement and its record must be unused.
    for (int k = 0; k < creature_placement_count && 8 + k < first_extra_slot; ++k)
        if (current_zone_data.creatures[k].creature_type < 0 && slot_free(8 + k))
            return 8 + k;
    return -1;
}

world_rect footprint_at(const creature_type& t, int32_t x, int32_t y)
{
    // Fields run top, left, bottom, right: a 128 by 256 creature at (256, 512) gives top 512, left
    // 256, bottom 768, right 384.
    return world_rect{y, x, y + t.cr_size[1], x + t.cr_size[0]};
}

// The footprint at (x, y) or the first clear of its 8 neighbours; false when
// none is clear of blockers and characters.
bool clear_spot_near(const creature_type& t, int32_t x, int32_t y, world_point& out)
{
    world_rect r = footprint_at(t, x, y);
    if (rect_is_clear(nullptr, 1, r)) {
        out = {x, y};
        return true;
    }
    // Neighbours are tried in direction order 0 to 7 and the first clear one wins.
    for (int dir = 0; dir < 8; ++dir) {
        world_rect n = offset_rect_dir(r, t.cr_size[0], dir, t.cr_size[1]);
        if (rect_is_clear(nullptr, 1, n)) {
            out = {n.left, n.top};
            return true;
        }
    }
    return false;
}

void put_at(char_record& c, int32_t x, int32_t y)
{
    const creature_type* t = char_creature_type(c);
    // A record without a creature type gets a 128 by 128 footprint.
    int32_t w = t != nullptr ? t->cr_size[0] : 128;
    int32_t h = t != nullptr ? t->cr_size[1] : 128;
    map_position_init(c.pos, x, y, w, h);
}

} // namespace

bool place_new_creature(int layer, int type, int slot, int attitude, int32_t x, int32_t y)
{
    // Only layers 0 and 1 are accepted.
    if (!kelmor::in_range(type, 0, creature_type_count - 1) || !kelmor::in_range(layer, 0, 1))
        return false;
    // A point off the map (a damaged placement) places nothing.
    if (!kelmor::in_range(x, 0, map_world_size - 1) || !kelmor::in_range(y, 0, map_world_size - 1))
        return false;
    // When no extra slot is free this yields -1, which the range check below rejects.
    if (slot < 0)
        slot = first_free_extra_slot();
    if (!kelmor::in_range(slot, 0, char_count - 1))
        return false;
    const creature_type& t = creature_types[type];
    char_record& c = chars[slot];
    // The record being replaced does not block its own successor.
    uint16_t was_obstacle = c.not_an_obstacle;
    c.not_an_obstacle = 1;
    world_point spot{};
    bool clear = clear_spot_near(t, x, y, spot);
    // The flag is put back before any return, so a failed search leaves the old record as it was.
    c.not_an_obstacle = was_obstacle;
    if (!clear)
        return false;
    // The reset comes only after a clear spot is found, so a failed placement never wipes the
    // record.
    reset_creature(c);
    c.type = static_cast<int16_t>(type);
    c.attitude = static_cast<int16_t>(attitude);
    load_creature_from_type(true, c);
    copy_creature_type_abilities(c);
    // The type's default script; summon_creature overwrites it.
    kelmor::copy_string(c.script_name, t.cr_default_script);
    c.pos.layer = static_cast<uint16_t>(layer);
    put_at(c, spot.x, spot.y);
    return true;
}

int summon_creature(int type, int owner, int32_t x, int32_t y, int duration, int level_change)
{
    // An owner that already has a summon gets no second one.
    if (!char_exists(owner) || find_summon_of(owner) >= 0 || !kelmor::in_range(type, 0, creature_type_count - 1))
        return -1;
    int slot = first_free_extra_slot();
    // An unused placement slot is taken only when every extra slot is full.
    if (slot < 0)
        slot = first_free_placement_slot();
    if (slot < 0) {
        show_notice("Summon Failed: No room in zone for new creatures.", log_kind_warning);
        return -1;
    }
    const char_record& o = chars[owner];
    if (!place_new_creature(o.pos.layer, type, slot, o.attitude, x, y)) {
        show_notice("Summon Failed: No room for new creature.", log_kind_warning);
        return -1;
    }
    char_record& s = chars[slot];
    s.summon_owner = static_cast<int16_t>(owner);
    // Zero or negative durations still last one turn, and large ones fit the 16-bit counter.
    s.summon_counter = static_cast<int16_t>(std::clamp(duration, 1, static_cast<int>(INT16_MAX)));
    // summon_null_type gets "mobnull", a party owner's summon "mobpet", any other "mobbasic".
    const char* script = type == summon_null_type ? "mobnull" : owner < party_slot_count ? "mobpet" : "mobbasic";
    kelmor::copy_string(s.script_name, script);
    // The change is measured from the freshly loaded level: owner at 10, summon loaded at 4 and
    // level_change -2 gives a change of 4.
    change_creature_level(o.level - s.level + level_change, s);
    // Its script runs from now on, as a spawned creature's does (and as a
    // loaded game's summons' do).
    create_creature_ai(slot);
    mark_creature_area_dirty(slot);
    return slot;
}

bool find_free_spot_near(int c, int near)
{
    if (!char_exists(c) || !char_exists(near))
        return false;
    char_record& ch = chars[c];
    const world_rect& target = chars[near].pos.world_area;
    int32_t w = ch.pos.world_area.right - ch.pos.world_area.left;
    int32_t h = ch.pos.world_area.bottom - ch.pos.world_area.top;
    // An empty or inverted area falls back to a 128 by 128 footprint.
    if (w <= 0 || h <= 0)
        w = h = spot_step;
    int32_t cx = (target.left + target.right) / 2;
    int32_t cy = (target.top + target.bottom) / 2;
    ch.not_an_obstacle = 1;
    bool found = false;
    world_point spot{};
    for (int dir = 0; dir < 8 && !found; ++dir) {
        // Each spot is the footprint centred on near, moved 128 units in direction dir; it must be
        // clear and have an unblocked line from near's centre to its own centre.
        world_point p = step_in_direction(spot_step, dir, cx - w / 2, cy - h / 2);
        world_rect r{p.y, p.x, p.y + h, p.x + w};
        if (rect_is_clear(nullptr, 1, r) && !segment_blocked(0, 1, 0, 0, cx, cy, p.x + w / 2, p.y + h / 2)) {
            spot = p;
            found = true;
        }
    }
    if (!found)
        found = random_free_spot_within(free_spot_reach, std::max(w, h), spot, cx, cy);
    // Cleared to 0 rather than to the value it had before.
    ch.not_an_obstacle = 0;
    if (found)
        fade_or_place_char(c, 0, spot.x, spot.y);
    return found;
}

void relocate_char(int c, int32_t x, int32_t y)
{
    // Characters that are out of play or have no health are not moved.
    if (!char_in_play(c) || chars[c].health <= 0)
        return;
    char_record& ch = chars[c];
    stop_moving(c);
    char_clear_action(c);
    snap_creature_to_grid(c);
    world_point spot{x, y};
    // The 128-unit cell holding the point: (300, 140) gives left 256, top 128, right 384, bottom
    // 256.
    world_rect square{y / 128 * 128, x / 128 * 128, y / 128 * 128 + 128, x / 128 * 128 + 128};
    ch.not_an_obstacle = 1;
    // A target more than 512 units away always takes a random free spot, even when its cell is
    // clear.
    bool far = dist(ch.pos.x, ch.pos.y, x, y) > 512;
    bool ok = true;
    if (far || !rect_is_clear(nullptr, 1, square))
        ok = random_free_spot_within(free_spot_reach, 128, spot, x, y);
    ch.not_an_obstacle = 0;
    // With no spot found, the character stays put but has still been stopped and snapped to the
    // grid.
    if (ok)
        fade_or_place_char(c, 0, spot.x, spot.y);
}

void telep_char_to_char(int c, int target)
{
    // Moving a character beside itself is ignored.
    if (!char_in_play(c) || !char_in_play(target) || c == target)
        return;
    stop_moving(c);
    char_clear_action(c);
    find_free_spot_near(c, target);
}
