/*
 * Holds the one ability work record and the two engine flags, fills the record through setters
 * before a use, answers targeting and range queries from it, and starts an ability with abil_use.
 * Callers give the user, ability, item, slots and target through the abil_set_* functions, which
 * are refused only while abil_locked and abil_running are both set. abil_use checks the user and
 * item, computes the multipliers with abil_damage_bonus, charges the cost, pre-rolls every
 * character's outcome, then sets both flags and calls abil_carry_out three times.
 * reset_ability_engine clears everything whatever the lock; abil_reset refuses while locked.
 */
#include "world/ability_setup.h"

#include <algorithm>
#include <cstring>

#include "world/ability_nodes.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/damage.h"
#include "world/definitions.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"

// The single record that every setter, query and abil_use reads and writes; clear_record gives it
// its unset state.
ability_work_record abil_work;
// abil_use sets this and abil_locked to 1 together; reset_ability_engine and give_up clear both.
uint8_t abil_running = 0;
uint8_t abil_locked = 0;

namespace {

// Side of a combat cell in world units; bounds and reach scale map cells by 256, so a map cell
// spans two combat cells.
constexpr int32_t combat_cell = 128;
// Item types at or above this count as no item in item_held.
constexpr int item_none_from = 600;
// Scarab ability slots 30 to 33 pair with item slots from 12 on, so ability slot 31 reads item
// slot 13.
constexpr int scarab_first_ability_slot = 30;
constexpr int scarab_last_ability_slot = 33;
constexpr int scarab_first_item_slot = 12;

void refuse_change()
{
    show_notice("Tried to change a locked ability.", log_kind_warning);
}

// Whether nothing blocks the sight from c to p and p lies within `reach`
// map cells of c (twice as many combat cells).
bool in_sight_within(world_point c, world_point p, int32_t reach)
{
    // Integer division floors the distance: with reach 3 the limit is 6 cells, so a fast_dist of
    // 895 passes (895/128 = 6) and 896 fails.
    return !segment_blocked(0, 0, 0, 0, c.x, c.y, p.x, p.y) && fast_dist(c.x, c.y, p.x, p.y) / combat_cell <= 2 * reach;
}

// The set-up may not change while a locked node sequence runs. A locked
// engine that is not running yet (a character choosing its target) still
// takes its target and the rest of the set-up; only a reset is refused.
bool refused_while_locked()
{
    if (abil_locked == 0 || abil_running == 0)
        return false;
    refuse_change();
    return true;
}

bool item_held(const item_instance& item)
{
    // Held means a type in 0 to 599; negative types and types from 600 up are empty.
    return item.type >= 0 && item.type < item_none_from;
}

void clear_record()
{
    ability_work_record& w = abil_work;
    // Zeroes the whole record, arrays included, before the fields whose unset value is not zero
    // are set below.
    std::memset(static_cast<void*>(&w), 0, sizeof w);
    // -1 marks an unset user, ability or slot.
    w.user = w.ability = w.item_slot = w.ability_slot = -1;
    init_item_instance(w.item);
    init_item_instance(w.weapon);
    // Multipliers are percentages, so 100 leaves a value unchanged.
    w.damage_mult = 100;
    w.bless_mult = 100;
    w.heal_mult = 100;
    // -1 marks no target location.
    w.target_x = w.target_y = -1;
    w.current_node = -1;
}

// The user counts as given when it is in use or shown in the party.
bool user_accepted(int c)
{
    const char_record* ch = char_at(c);
    return ch != nullptr && (creature_is_active(*ch) || char_is_available(c));
}

world_point rect_centre(const world_rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

int32_t combat_cell_centre(int32_t v)
{
    // Floors toward negative infinity before taking the cell centre: v = 130 gives 192, v = -1
    // gives (-128)/128 = -1, so -64.
    return (v >= 0 ? v / combat_cell : (v - combat_cell + 1) / combat_cell) * combat_cell + combat_cell / 2;
}

const ability_type* current_ability()
{
    return ability_type_at(abil_work.ability);
}

bool is_basic(const ability_type& a)
{
    // Basic abilities are types 0 and 1; abil_kind_class gives class 0 for exactly these.
    return a.ab_abil_type == 0 || a.ab_abil_type == 1;
}

// Logs a multiplier sanity report; the damage multiplier becomes 0.
void report_multiplier(char letter, int16_t code, int32_t d, int32_t h)
{
    char line[96];
    KELMOR_FORMAT(line, "DEBUG ERROR %c: abil_damage_bonus TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW", letter);
    add_string_to_log(line, log_kind_warning);
    // log_debug_nums takes 16-bit numbers, so larger values are clamped rather than wrapped.
    auto cut = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
    log_debug_nums(cut(d), abil_work.user, code, cut(h));
    // A zero damage multiplier is the signal abil_use checks to give up.
    abil_work.damage_mult = 0;
}

} // namespace

void reset_ability_engine()
{
    abil_locked = 0;
    abil_running = 0;
    clear_record();
}

// Unlike the setters, this refuses whenever the engine is locked, even before it runs.
void abil_reset()
{
    if (abil_locked != 0) {
        refuse_change();
        return;
    }
    clear_record();
}

void abil_set_user(int c)
{
    if (refused_while_locked())
        return;
    if (c < 0) {
        // Negative users are stored without a check, clamped to the 16-bit range: -40000 becomes
        // -32768.
        abil_work.user = static_cast<int16_t>(std::max(c, -32768));
        return;
    }
    if (user_accepted(c)) {
        abil_work.user = static_cast<int16_t>(c);
        return;
    }
    // An inactive user leaves the previous user in place.
    show_notice("Inactive creature given as ability user.", log_kind_warning);
}

// A refused item leaves the earlier copy in place.
static void set_item_copy(item_instance& into, const item_instance& item, const char* refusal)
{
    if (refused_while_locked())
        return;
    if (!item_held(item)) {
        show_notice(refusal, log_kind_warning);
        return;
    }
    into = item;
}

void abil_set_item(item_instance item)
{
    set_item_copy(abil_work.item, item, "NULL item given to ability engine.");
}

void abil_set_weapon(item_instance item)
{
    set_item_copy(abil_work.weapon, item, "NULL weapon given to ability engine.");
}

void abil_set_ability(int ability)
{
    // Out-of-range values are stored as -1 instead of being refused.
    if (!refused_while_locked())
        abil_work.ability = static_cast<int16_t>(kelmor::in_range(ability, 0, ability_type_count - 1) ? ability : -1);
}

void abil_set_item_slot(int slot)
{
    if (!refused_while_locked())
        abil_work.item_slot = static_cast<int16_t>(kelmor::in_range(slot, 0, char_item_count - 1) ? slot : -1);
}

void abil_set_ability_slot(int slot)
{
    if (!refused_while_locked())
        abil_work.ability_slot =
            static_cast<int16_t>(kelmor::in_range(slot, 0, creature_ability_slot_count - 1) ? slot : -1);
}

bool abil_point_in_bounds(int32_t x, int32_t y, bool edges_count)
{
    // Only the low bit of the layer picks one of two layer bounds; bounds are in map cells, scaled
    // by 256 to world units.
    const world_rect& b = current_zone_data.layers[world.current_layer & 1].bounds;
    int32_t left = b.left * 256, top = b.top * 256, right = b.right * 256, bottom = b.bottom * 256;
    // With edges_count the boundary lines themselves count as inside; otherwise the point must lie
    // strictly within.
    if (edges_count)
        return x >= left && x <= right && y >= top && y <= bottom;
    return x > left && x < right && y > top && y < bottom;
}

void abil_set_target_loc(int32_t x, int32_t y)
{
    if (refused_while_locked() || !abil_point_in_bounds(x, y, false))
        return;
    // In combat the point snaps down to its cell's corner: x = 300 becomes 300 - 44 = 256.
    if (game_mode == game_mode_combat) {
        x -= x % combat_cell;
        y -= y % combat_cell;
    }
    abil_work.target_x = x;
    abil_work.target_y = y;
}

void abil_set_target_char(int c)
{
    if (refused_while_locked())
        return;
    if (!char_in_play(c)) {
        show_notice("Target char not present.", log_kind_warning);
        return;
    }
    // The target is stored as the character's position, not as a character index.
    abil_work.target_x = chars[c].pos.x;
    abil_work.target_y = chars[c].pos.y;
}

int abil_get_user()
{
    // A missing user falls back to the first active party member after the notice.
    if (char_in_play(abil_work.user))
        return abil_work.user;
    show_notice("Ability engine queried for missing character.", log_kind_warning);
    return first_active_party_member();
}

int16_t abil_range()
{
    const ability_type* a = current_ability();
    if (a == nullptr) {
        show_notice("Ability engine queried for range of empty ability.", log_kind_warning);
        return 0;
    }
    return a->ab_range;
}

int16_t abil_training(bool base_only)
{
    const ability_type* a = current_ability();
    const char_record* u = char_at(abil_work.user);
    // Abilities with no linked skill report no training.
    if (a == nullptr || u == nullptr || a->ab_skill_ability_linked_to < 0)
        return 0;
    return get_stat(*u, a->ab_skill_ability_linked_to, base_only);
}

bool abil_can_target_this_char(int c)
{
    const ability_type* a = current_ability();
    if (a == nullptr || !char_in_play(abil_work.user)) {
        show_notice("abil_can_target_this_char called prematurely.", log_kind_warning);
        return false;
    }
    int16_t kind = a->ab_abil_type;
    // A party user may always aim kinds 10 and 22 at any party slot, hostile or not.
    if (abil_work.user < party_slot_count && kelmor::in_range(c, 0, party_slot_count - 1) &&
        (kind == 10 || kind == 22))
        return true;
    // Kinds from 10 up, except 23, are for allies; of the rest only kind 4 may also aim at
    // non-hostile characters. Kind 23 thus hits hostile targets and is refused on friends.
    bool allies_only = kind >= 10 && kind != 23;
    if (are_hostile(c, abil_work.user)) {
        if (!allies_only)
            return true;
        show_notice("You can only cast this spell on allies.", log_kind_warning);
        return false;
    }
    if (allies_only || kind == 4)
        return true;
    show_notice("You can only cast this spell on enemies.", log_kind_warning);
    return false;
}

bool abil_affects_this_combat_loc(int32_t gx, int32_t gy)
{
    const ability_type* a = current_ability();
    if (a == nullptr) {
        show_notice("abil_affects_this_combat_loc called prematurely.", log_kind_warning);
        return false;
    }
    // Nodes of types 80 to 84 use the cone shape, 100 to 103 the round shape about the target;
    // other nodes add no area.
    for (const ability_node& node : a->ab_nodes) {
        int shape;
        if (node.ab_node_type >= 80 && node.ab_node_type <= 84)
            shape = 2;
        else if (node.ab_node_type >= 100 && node.ab_node_type <= 103)
            shape = 1;
        else
            continue;
        // Grid coordinates become world units; the first node whose shape covers the cell decides.
        if (abil_can_target_this_location(shape, gx * combat_cell, gy * combat_cell))
            return true;
    }
    return false;
}

bool abil_can_target_this_location(int shape, int32_t x, int32_t y)
{
    const ability_type* a = current_ability();
    if (a == nullptr || !char_in_play(abil_work.user)) {
        show_notice("abil_can_target_this_location called prematurely.", log_kind_warning);
        return false;
    }
    if (!abil_point_in_bounds(x, y, false))
        return false;
    // Every point is taken at its combat cell's centre so that distances compare cell to cell.
    world_point from = rect_centre(chars[abil_work.user].pos.world_area);
    world_point target{combat_cell_centre(abil_work.target_x), combat_cell_centre(abil_work.target_y)};
    world_point p{combat_cell_centre(x), combat_cell_centre(y)};
    // The reach is the best area range open to the user's current training, not ab_range.
    int32_t reach = abil_best_effect_value(abil_work.ability, abil_training(false));
    auto round_reach = [&](world_point c) { return in_sight_within(c, p, reach); };
    switch (shape) {
    // Shape 0 is round about the user, shape 1 round about the stored target.
    case 0:
        return round_reach(from);
    case 1:
        return round_reach(target);
    case 2: {
        // The cone's reach is measured from the user with 126 units of slack: reach 2 allows 638,
        // and the sight line must be clear.
        if (dist(from.x, from.y, p.x, p.y) > reach * 256 + 126 || segment_blocked(0, 0, 0, 0, from.x, from.y, p.x, p.y))
            return false;
        constexpr double cone = 3.14159265358979323846 / 8.0;
        // The cell is in the cone when any corner of a 64-unit square about its centre lies within
        // pi/8 of the line from user to target.
        for (int corner = 0; corner < 4; ++corner) {
            int32_t cx = p.x + (corner & 1 ? 32 : -32);
            int32_t cy = p.y + (corner & 2 ? 32 : -32);
            if (angle_between(cx, cy, from.x, from.y, target.x, target.y) <= cone)
                return true;
        }
        return false;
    }
    default:
        // Unknown shapes never restrict the location.
        return true;
    }
}

bool abil_spot_in_range(int32_t x, int32_t y)
{
    const ability_type* a = current_ability();
    if (a == nullptr || !char_in_play(abil_work.user) || !abil_point_in_bounds(x, y, false))
        return false;
    const world_point from = rect_centre(chars[abil_work.user].pos.world_area);
    // Unlike the location check, this uses the plain ab_range about the user.
    return in_sight_within(from, world_point{combat_cell_centre(x), combat_cell_centre(y)}, a->ab_range);
}

// Classes: -1 for no ability or a negative type, 0 for types 0 and 1, 1 for types 2 to 9 and 23,
// and 2 for the rest from 10 up.
int16_t abil_kind_class(int ability)
{
    const ability_type* a = ability_type_at(ability);
    if (a == nullptr || a->ab_abil_type < 0)
        return -1;
    if (a->ab_abil_type <= 1)
        return 0;
    if (a->ab_abil_type == 23)
        return 1;
    return a->ab_abil_type >= 10 ? 2 : 1;
}

// status reports whether the first effect node is a status node (1, 3, 61, 81, 101) rather than a
// plain one (0, 2, 60, 80, 100).
const ability_node* abil_first_effect_node(const ability_type& a, bool& status)
{
    for (const ability_node& node : a.ab_nodes) {
        switch (node.ab_node_type) {
        case 0: case 2: case 60: case 80: case 100:
            status = false;
            return &node;
        case 1: case 3: case 61: case 81: case 101:
            status = true;
            return &node;
        default:
            break;
        }
    }
    return nullptr;
}

int16_t abil_first_effect_kind(int ability)
{
    const ability_type* a = ability_type_at(ability);
    if (a == nullptr)
        return -1;
    // A set attack type overrides whatever the nodes hold.
    if (a->ab_attack_type >= 0)
        return a->ab_attack_type;
    bool status = false;
    const ability_node* node = abil_first_effect_node(*a, status);
    if (node == nullptr)
        return -1;
    const int16_t e = node->ab_node_effect_type;
    if (!status)
        return e;
    // A status node's effect type is mapped: 11 to 15 give 7, 0 gives 4, 1 or 2 give 5, any other
    // gives 3.
    if (e >= 11 && e <= 15)
        return 7;
    if (e == 0)
        return 4;
    if (e == 1 || e == 2)
        return 5;
    return 3;
}

int16_t abil_best_effect_value(int ability, int training)
{
    const ability_type* a = ability_type_at(ability);
    if (a == nullptr)
        return 0;
    int16_t best = 0;
    for (const ability_node& node : a->ab_nodes) {
        // Only nodes of types 60 to 119 with a positive effect range count.
        if (node.ab_node_type < 60 || node.ab_node_type > 119 || node.ab_node_effect_range < 1)
            continue;
        // Negative training limits mean no limit; the window is min inclusive, max exclusive, so
        // min 3 and max 6 admit training 3, 4 and 5.
        if (node.ab_node_min_training >= 0 && node.ab_node_min_training > training)
            continue;
        if (node.ab_node_max_training >= 0 && node.ab_node_max_training <= training)
            continue;
        best = std::max(best, node.ab_node_effect_range);
    }
    // With no qualifying node the ability's plain range is used.
    return best > 0 ? best : a->ab_range;
}

void abil_damage_bonus()
{
    ability_work_record& w = abil_work;
    if (!char_in_play(w.user) && !user_accepted(w.user))
        return;
    // Types from 600 up are normalised to the empty item first.
    if (w.item.type >= item_none_from)
        init_item_instance(w.item);
    // An item use keeps whatever multipliers the record already holds, 100 after a reset.
    if (item_held(w.item))
        return;
    const ability_type* a = current_ability();
    const char_record& u = chars[w.user];
    int16_t k = abil_first_effect_kind(w.ability);
    bool weapon = a != nullptr && a->ab_uses_weapon != 0;
    int16_t kind_class = abil_kind_class(w.ability);
    auto stat = [&](int n) { return static_cast<int32_t>(get_stat(u, n)); };

    // d, h, t and b become damage_mult, bless_mult, heal_mult and to_hit_bonus once clamped by
    // store.
    int32_t d = 100, h = 100, t = 100, b = 0;
    auto store = [&] {
        w.damage_mult = static_cast<uint16_t>(std::clamp<int32_t>(d, 0, UINT16_MAX));
        w.bless_mult = static_cast<int16_t>(std::clamp<int32_t>(h, INT16_MIN, INT16_MAX));
        w.heal_mult = static_cast<uint16_t>(std::clamp<int32_t>(t, 0, UINT16_MAX));
        w.to_hit_bonus = static_cast<int16_t>(std::clamp<int32_t>(b, INT16_MIN, INT16_MAX));
    };
    // Past the limit, the values so far are stored, then the report zeroes damage_mult, and the
    // caller stops adding bonuses.
    auto too_high = [&](char letter, int16_t code, bool check_h) {
        if (d <= abil_multiplier_limit && (!check_h || h <= abil_multiplier_limit))
            return false;
        store();
        report_multiplier(letter, code, d, h);
        return true;
    };

    // Blessing sets d and b outright; curse then scales d, so both together give d = 110 * 85 /
    // 100 = 93 and b = -1.
    if (u.status[status_blessed] > 0) {
        d = 110;
        b = 2;
    }
    if (u.status[status_cursed] > 0) {
        b -= 3;
        d = d * 85 / 100;
    }
    if (too_high('M', 0, false))
        return;
    b += get_item_bonus_total(w.user, 202);
    if (k == 0 && weapon)
        d += 5 * stat(14);
    // Only the stat's excess over 2 raises h: a value of 4 adds 10.
    if (stat(14) > 2)
        h += 5 * (stat(14) - 2);
    if (too_high('R', 22, true))
        return;
    d += 5 * stat(30);
    if (k == 0 && weapon && stat(30) > 6)
        b += stat(30) - 6;
    if (too_high('S', 22, true))
        return;
    if (k > 0)
        d += 4 * stat(45);
    if (stat(45) > 2)
        t += 8 * (stat(45) - 2);
    if (stat(45) > 6)
        h += 10 * (stat(45) - 6);
    if (!weapon)
        b += stat(60);
    if (too_high('N', 1, true))
        return;
    if (k == 0 && weapon) {
        if (kind_class == 1 && world.special_items[42] > 0)
            d += 2;
        if (kind_class == 0 && world.special_items[43] > 0)
            d += 2;
    }

    // The item bonus kind for d depends on the effect kind, the ability class and weapon use.
    int bonus_kind = 216;
    if (k == 0 && kind_class == 0)
        bonus_kind = 215;
    else if (k == 0 && kind_class != 0 && weapon)
        bonus_kind = 220;
    constexpr int listed = 40;
    int16_t list[listed] = {};
    // Each listed bonus in turn (the list ends early at INT16_MIN).
    auto apply_listed = [&](int kind, int32_t& value) {
        // The list is cleared before each fetch so that entries from an earlier kind cannot
        // remain.
        std::fill(std::begin(list), std::end(list), int16_t{0});
        get_item_bonus_total(w.user, kind, list, listed);
        for (int16_t v : list) {
            if (v == INT16_MIN)
                break;
            value = value * (v + 100) / 100;
        }
    };
    apply_listed(bonus_kind, d);
    // This report also logs the first twenty list entries, ten per line.
    if (d > abil_multiplier_limit) {
        store();
        report_multiplier('O', 2, d, h);
        for (int line = 0; line < 2; ++line) {
            const int16_t* v = list + line * 10;
            char text[96];
            KELMOR_FORMAT(text, "%d %d %d %d %d  %d %d %d %d %d ", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                          v[9]);
            add_string_to_log(text, log_kind_normal);
        }
        return;
    }
    // h and t are checked against the limit only at the final check below.
    apply_listed(217, h);
    apply_listed(219, t);

    for (int slot : {item_slot_melee, item_slot_missile}) {
        const item_instance& it = u.items[slot];
        if (!item_held(it))
            continue;
        // Only the melee and missile items' enhancements count, each at most once per slot.
        switch (it.enhancement) {
        case 1: b += 1; break;
        case 2: if (k == 0 && kind_class == 0) d += 2; break;
        case 3: if (k > 0) d += 2; break;
        case 4: h += 5; break;
        case 10: d += 4; h += 4; break;
        default: break;
        }
    }
    if (u.attitude < 10 && u.summon_counter >= 100)
        d += 50;
    if (too_high('P', 3, true))
        return;
    store();
}

// flag 0 adds the to-hit bonus; flag 1 adds skill excess, weapon and scarab levels and halves a
// charmed party member's level.
int16_t abil_level(int flag)
{
    ability_work_record& w = abil_work;
    const ability_type* a = current_ability();
    int32_t level = 0;
    // An item use takes the item's level alone as its base.
    if (item_held(w.item)) {
        level = item_level(w.item);
    } else if (user_accepted(w.user) || char_in_play(w.user)) {
        const char_record& u = chars[w.user];
        bool basic = a != nullptr && is_basic(*a);
        level = u.level / 2 + get_attack_stat(w.user, abil_first_effect_kind(w.ability), !basic);
        if (kelmor::in_range(w.ability_slot, 0, creature_ability_slot_count - 1))
            level += u.abilities[w.ability_slot].cr_abil_level;
        if (a != nullptr && a->ab_skill_ability_linked_to >= 0) {
            int32_t s = get_stat(u, a->ab_skill_ability_linked_to);
            level += s;
            if (flag == 1 && s > 6)
                level += 3 * (s - 6);
        }
        if (flag == 1 && a != nullptr && a->ab_uses_weapon != 0) {
            if (item_held(w.weapon))
                level += item_level(w.weapon);
            else if (!basic && w.ability_slot != 0)
                level += item_level(u.items[item_slot_missile]);
            else
                level += item_level(u.items[item_slot_melee]);
        }
        if (flag == 1 && w.ability_slot >= scarab_first_ability_slot && w.ability_slot <= scarab_last_ability_slot) {
            const item_instance& scarab = u.items[scarab_first_item_slot + w.ability_slot - scarab_first_ability_slot];
            if (item_held(scarab))
                level += item_level(scarab);
            else
                show_notice("Using scarab ability of nonexistant scarab.", log_kind_warning);
        }
    }
    if (flag == 0)
        level += w.to_hit_bonus;
    if (char_in_play(w.user)) {
        const char_record& u = chars[w.user];
        bool party = w.user < party_slot_count;
        if (party && invulnerable_party != 0)
            level += 50;
        // Boost scales and adds: level 20 with boost_level 1 gives 20 + 2 + 2 = 24, plus
        // script_word_6536.
        level += level * u.boost_level / 10 + u.script_word_6536 + 2 * u.boost_level;
        if (flag == 1 && party && u.status[status_charmed] > 0)
            level /= 2;
    }
    // The result is clamped to 16 bits rather than wrapped.
    return static_cast<int16_t>(std::clamp<int32_t>(level, INT16_MIN, INT16_MAX));
}

namespace {

// The user's ability cost: an item's charge, or the cooldown, vitality and
// action points of an ability.
void pay_cost(const ability_type& a)
{
    ability_work_record& w = abil_work;
    char_record& u = chars[w.user];
    if (item_held(w.item)) {
        // An item use costs a charge of the item in the recorded slot and a fixed 5000 action
        // points, with no cooldown or vitality.
        use_item_charge(u.items[w.item_slot]);
        deduct_ap(w.user, 5000);
        return;
    }
    // Cooldowns apply only from ability slot 2 upward.
    if (w.ability_slot >= 2)
        alter_cooldowns(a.ab_base_cooldown, w.user, w.ability_slot);
    u.vitality = static_cast<int16_t>(std::clamp<int32_t>(u.vitality - a.ab_fatigue_cost, INT16_MIN, INT16_MAX));
    bool burst = false;
    // A hasted user with more than 5000 points and no burst marker, rolling under 35, pays only
    // 5000 instead of 9000.
    if (u.status[status_hasted] > 0 && get_ran(1, 0, 100) < 35 && u.burst_marker == 0 && u.action_points > 5000) {
        burst = true;
        deduct_ap(w.user, 5000);
        if (u.action_points > 0) {
            add_formatted_to_log(name_of(u).c_str(), " experiences a sudden burst of speed.", "", "", -1, "");
            presentation.float_text(w.user, "Hasted!");
            u.burst_marker = 1;
        }
    }
    if (!burst)
        deduct_ap(w.user, 9000);
    u.used_ability = 1;
    u.acted_this_round = 1;
}

// Pre-rolls every character's hit, critical, parry and riposte.
void roll_outcomes(const ability_type& a, int16_t kind)
{
    // Characters not in play keep zeroed entries from these clears.
    ability_work_record& w = abil_work;
    std::memset(w.roll_needed, 0, sizeof w.roll_needed);
    std::memset(w.hit, 0, sizeof w.hit);
    std::memset(w.parry, 0, sizeof w.parry);
    std::memset(w.riposte, 0, sizeof w.riposte);
    std::memset(w.miss_shown, 0, sizeof w.miss_shown);
    int32_t power = abil_level(0);
    int32_t crit = get_crit_value(w.user);
    for (int c = 0; c < char_count; ++c) {
        if (!char_in_play(c))
            continue;
        // The roll needed is the target's derived value less the user's power, at least 2: 15
        // against power 10 needs 5 on the d20.
        int32_t need = std::max<int32_t>(get_derived_value(c, kind) - power, 2);
        w.roll_needed[c] = static_cast<uint16_t>(std::min<int32_t>(need, UINT16_MAX));
        int32_t r = get_ran(1, 1, 20);
        // A 19 or 20 always hits; a critical needs 20 minus the crit value or more.
        if (r >= need || r >= 19)
            w.hit[c] = abil_hit_plain;
        if (r >= 20 - crit)
            w.hit[c] = abil_hit_critical;
        // Dazed characters neither parry nor riposte.
        if (chars[c].status[status_dazed] > 0)
            continue;
        // A parry, possible only against ability types 0 and 2, turns even a critical into a miss.
        if (get_ran(1, 0, 100) < get_parry_chance(c) && (a.ab_abil_type == 0 || a.ab_abil_type == 2)) {
            w.parry[c] = 1;
            w.hit[c] = abil_hit_missed;
        }
        if (get_ran(1, 0, 100) < get_riposte_chance(c) && a.ab_abil_type == 0)
            w.riposte[c] = 1;
    }
}

void give_up()
{
    // The flags are cleared first because abil_reset refuses while locked.
    abil_locked = 0;
    abil_running = 0;
    abil_reset();
}

} // namespace

void abil_use()
{
    ability_work_record& w = abil_work;
    if (!char_in_play(w.user)) {
        show_notice("Char using abil not present.", log_kind_warning);
        return;
    }
    const ability_type* a = current_ability();
    if (a == nullptr) {
        show_notice("Ability engine queried for empty ability.", log_kind_warning);
        return;
    }
    char_record& u = chars[w.user];
    // An item type from 600 up is normalised to empty.
    if (w.item.type >= item_none_from)
        init_item_instance(w.item);
    if (item_held(w.item)) {
        // An item use also needs a held item in a valid item slot.
        item_instance* held = kelmor::in_range(w.item_slot, 0, char_item_count - 1) ? &u.items[w.item_slot] : nullptr;
        if (held != nullptr && held->type >= item_none_from)
            init_item_instance(*held);
        if (held == nullptr || !item_held(*held)) {
            show_notice("Item being used not defined.", log_kind_warning);
            return;
        }
    }
    // When-use 5 needs an existing pet; 15 forbids one.
    if (a->ab_when_use == 5 && find_summon_of(w.user) < 0) {
        show_notice("You have to have a pet to use this ability.", log_kind_warning);
        give_up();
        return;
    }
    if (a->ab_when_use == 15 && find_summon_of(w.user) >= 0) {
        show_notice("You can't cast summon spells when you already have a pet.", log_kind_warning);
        give_up();
        return;
    }
    // The multipliers come before the cost: a sanity report gives up
    // without charging the user for an ability that does nothing.
    abil_damage_bonus();
    if (w.damage_mult == 0) {
        give_up();
        return;
    }
    add_formatted_to_log(name_of(u).c_str(), " uses ability: ", a->ab_name, ".", -1, "");
    pay_cost(*a);
    int16_t kind = abil_first_effect_kind(w.ability);
    // Without an effect kind no outcomes are rolled and the arrays keep their earlier contents.
    if (kind >= 0)
        roll_outcomes(*a, kind);
    // Both flags go up before the first node runs, which locks out all further set-up changes.
    abil_running = 1;
    abil_locked = 1;
    for (int i = 0; i < 3; ++i)
        abil_carry_out();
}

int16_t abil_current_ability()
{
    return abil_work.ability;
}

int16_t abil_current_slot()
{
    return abil_work.ability_slot;
}
