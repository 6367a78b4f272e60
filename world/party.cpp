/*
 * Answers questions about the party and the character table chars: which slots exist, are in play,
 * available or busy, and who owns which summon. It also makes party-wide changes: swapping slots,
 * setting presence, reviving, teleporting and summing stats or items. Slots 0..party_slot_count-1
 * are the party and higher slots hold other creatures. Slot numbers are stored in many places,
 * which is why swap_char_slots rewrites the selection list, the creature groups and the targets in
 * every record.
 */
#include "world/party.h"

#include <algorithm>
#include <utility>

#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/damage.h"
#include "world/equipment.h"
#include "world/explored_bits.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/summons.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace {

bool in_party_range(int c)
{
    return c >= 0 && c < party_slot_count;
}

bool in_use(int c)
{
    // In use means only a type of 0 or more; the slot may be inactive or absent.
    return kelmor::in_range(c, 0, char_count - 1) && chars[c].type >= 0;
}

// Swaps the numbers a and b in a slot reference; others stay.
template <typename T>
void swap_reference(T& ref, int a, int b)
{
    // Read as int16 so a uint16 reference holding 65535 compares as -1 and never matches a slot.
    int v = static_cast<int16_t>(ref);
    if (v == a)
        ref = static_cast<T>(b);
    else if (v == b)
        ref = static_cast<T>(a);
}

} // namespace

bool char_exists(int c)
{
    return kelmor::in_range(c, 0, char_count - 1) && creature_is_active(chars[c]);
}

bool char_in_play(int c)
{
    return char_exists(c) && chars[c].pos.layer == world.current_layer;
}

bool char_is_available(int c)
{
    if (!kelmor::in_range(c, 0, char_count - 1))
        return false;
    // Without the party-test switch any active slot counts; with it, only party slots in use whose
    // state is 0 or in party count, active or not.
    if (world.party_test == 0)
        return char_exists(c);
    if (!in_party_range(c) || !in_use(c))
        return false;
    uint16_t state = chars[c].party_state;
    return state == 0 || state == party_state_in_party;
}

int first_active_party_member()
{
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i))
            return i;
    return -1;
}

int find_pc_by_id(int id)
{
    for (int i = 0; i < party_slot_count; ++i)
        if (in_use(i) && chars[i].char_id == id)
            return i;
    return -1;
}

int char_in_party(int id)
{
    // Unlike find_pc_by_id, the member must also be in the party; both search party slots only.
    for (int i = 0; i < party_slot_count; ++i)
        if (in_use(i) && chars[i].char_id == id && chars[i].party_state == party_state_in_party)
            return i;
    return -1;
}

int find_summon_of(int c)
{
    // The owner must be on the current layer; the first active creature it owns with a summon
    // counter above 0 is returned.
    if (!char_in_play(c))
        return -1;
    for (int i = 0; i < char_count; ++i)
        if (char_exists(i) && chars[i].summon_owner == c && chars[i].summon_counter > 0)
            return i;
    return -1;
}

int count_active_pcs_before(int n)
{
    int count = 0;
    // An n above the party size counts the whole party; an n of 0 or less gives 0.
    for (int i = 0; i < std::min(n, party_slot_count); ++i)
        if (char_is_available(i))
            ++count;
    return count;
}

bool char_is_busy(int c)
{
    return kelmor::in_range(c, 0, char_count - 1) && kelmor::in_range(chars[c].action_kind, 1, 10);
}

bool char_is_attacking(int c)
{
    if (!kelmor::in_range(c, 0, char_count - 1))
        return false;
    uint16_t k = chars[c].action_kind;
    return k == 3 || k == 4 || k == 11;
}

bool char_is_approaching(int c)
{
    if (!kelmor::in_range(c, 0, char_count - 1))
        return false;
    uint16_t k = chars[c].action_kind;
    return k == 7 || k == 8 || k == 15 || k == 16;
}

int creature_on_obj(const world_rect& r)
{
    // Returns the lowest in-play slot whose world rectangle overlaps r.
    for (int i = 0; i < char_count; ++i)
        if (char_in_play(i) && rects_overlap32(chars[i].pos.world_area, r))
            return i;
    return -1;
}

int companion_stood_in_for(int c)
{
    // Only a non-party slot in use qualifies; the match is the first party slot of the same type
    // with an id of 4..7 that is not in the party.
    if (!kelmor::in_range(c, party_slot_count, char_count - 1) || chars[c].type < 0)
        return -1;
    for (int s = 0; s < party_slot_count; ++s) {
        const char_record& pc = chars[s];
        if (pc.type == chars[c].type && kelmor::in_range(pc.char_id, 4, 7) && pc.party_state != party_state_in_party)
            return s;
    }
    return -1;
}

void swap_char_slots(int a, int b)
{
    if (!kelmor::in_range(a, 0, char_count - 1) || !kelmor::in_range(b, 0, char_count - 1) || a == b)
        return;
    // The records swap whole, then each takes back its own slot number.
    std::swap(chars[a], chars[b]);
    chars[a].slot = static_cast<int16_t>(a);
    chars[b].slot = static_cast<int16_t>(b);
    for (int16_t& s : selection_list)
        swap_reference(s, a, b);
    // Every record in use (absent party members too) and the creature groups
    // name slots as well.
    for (auto& group : world.char_groups)
        for (int16_t& entry : group)
            swap_reference(entry, a, b);
    // Records are scanned after the swap, so the moved records' own references are rewritten too.
    for (int i = 0; i < char_count; ++i) {
        char_record& c = chars[i];
        if (c.type < 0)
            continue;
        swap_reference(c.who_shot_me, a, b);
        swap_reference(c.target, a, b);
        swap_reference(c.selection_target, a, b);
        swap_reference(c.ai_target, a, b);
        swap_reference(c.summon_owner, a, b);
        for (uint16_t& t : c.aggro_targets)
            swap_reference(t, a, b);
    }
}

void set_pc_presence(int id, int state)
{
    int slot = find_pc_by_id(id);
    // An unknown id or a state outside 0..2 changes nothing.
    if (slot < 0 || !kelmor::in_range(state, 0, 2))
        return;
    char_record& c = chars[slot];
    c.party_state = static_cast<uint16_t>(state);
    // Absent members get health -1; the others are restored to full health.
    if (state == party_state_absent)
        c.health = -1;
    else
        c.health = c.max_health;
}

constexpr int revive_spot_reach = 10;

void revive_char(int n)
{
    for (int i = 0; i < party_slot_count; ++i) {
        char_record& c = chars[i];
        // Only in-party members with health below 0 are revived, and the leader is looked up again
        // for each one.
        if (!in_use(i) || c.party_state != party_state_in_party || c.health >= 0)
            continue;
        // A random free spot within 10 of the first active member: the
        // member wakes beside the party, in sight of it.
        int leader = first_active_party_member();
        world_point spot{};
        bool found = leader >= 0 &&
                     random_free_spot_within(revive_spot_reach, 128, spot, chars[leader].pos.x, chars[leader].pos.y);
        if (!found) {
            add_formatted_to_log("Can't revive ", name_of(c).c_str(), ". No room to place.", "", -1, "");
            continue;
        }
        load_creature_from_type(false, c);
        // n is clamped to 0..100 and the result raised to at least 1, so a revived member always
        // has health.
        int16_t kept = roll_units_kept(c.max_health, static_cast<int16_t>(std::clamp(n, 0, 100)));
        c.health = std::max<int16_t>(1, kept);
        c.pos.layer = world.current_layer;
        std::fill(std::begin(c.status), std::end(c.status), int16_t{0});
        set_anim_idle(c.anim);
        add_formatted_to_log(name_of(c).c_str(), " regains consciousness.", "", "", -1, "");
        fade_or_place_char(i, 1, spot.x, spot.y);
        rejoin_selection(i);
    }
}

void teleport_party(int facing, int32_t x, int32_t y)
{
    store_explored_bits(automap_layer(world.current_layer));
    // Tries place_party_near with false, then with true, and falls back to place_party_in_zone.
    if (!place_party_near(facing, false, x, y) && !place_party_near(facing, true, x, y))
        place_party_in_zone(world.current_layer, facing, x, y);
    for (int i = 0; i < party_slot_count; ++i) {
        int summon = char_exists(i) ? find_summon_of(i) : -1;
        if (summon >= 0)
            telep_char_to_char(summon, i);
    }
}

int16_t get_highest_stat(int stat)
{
    // Because the best starts at 0, an empty party or all-negative stats give 0.
    int16_t best = 0;
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i))
            best = std::max(best, get_stat(chars[i], stat));
    return best;
}

int16_t get_stat_total(int stat)
{
    int32_t sum = 0;
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i))
            sum += get_stat(chars[i], stat);
    // The 32-bit sum is capped at 32767; a negative sum is kept.
    return static_cast<int16_t>(std::min<int32_t>(sum, INT16_MAX));
}

bool party_has_item(int type, bool take)
{
    // Stops at the first member for which take_item_of_type succeeds; later members are not asked.
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i) && take_item_of_type(i, type, take, false))
            return true;
    return false;
}

int16_t num_of_item(int type)
{
    int32_t sum = 0;
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i))
            sum += count_items_of_type(i, type);
    return static_cast<int16_t>(std::min<int32_t>(sum, INT16_MAX));
}
