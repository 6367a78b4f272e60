/*
 * Answers the questions combat, abilities and scripts keep asking about one character: action
 * point budgets in thousandths, whether an ability slot can be used now, combat values built from
 * stats, item bonus totals and weapon marks, and line of sight between rectangle centres. Records
 * are read from the shared `chars` table, mostly through char_at, so an index outside the table
 * gives a neutral answer (0, -1, false or tier 1) instead of a read. The five area built-ins share
 * one scan, for_each_nearby, and each hands it a single per-character action.
 */
#include "world/char_queries.h"

#include <algorithm>

#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/damage.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// Party rules (encumbrance, skill gates, class-based attack stats) apply only to slots below
// party_slot_count; higher slots get creature rules.
bool party_slot(int c)
{
    return c >= 0 && c < party_slot_count;
}

// Equipped items whose forge enhancement is 5 (a weapon's mark), over the
// given slots.
int weapon_marks(const char_record& c, int first, int last, int skip)
{
    // Counts inclusively from first to last. skip leaves out one slot, and -1 leaves out none. An
    // item counts only when its type indexes item_types, so an empty slot never counts, whatever
    // its enhancement holds.
    int n = 0;
    for (int s = first; s <= last; ++s)
        if (s != skip && kelmor::in_range(c.items[s].type, 0, item_type_count - 1) && c.items[s].enhancement == 5)
            ++n;
    return n;
}

world_point rect_centre(const world_rect& r)
{
    // Integer halving truncates: left 10 and right 15 give 12.
    return world_point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool line_clear(const world_rect& from, const world_rect& to)
{
    world_point a = rect_centre(from);
    world_point b = rect_centre(to);
    // Only the segment between the two centres is tested, so the corners of either rectangle play
    // no part.
    return !segment_blocked(0, 0, 0, 0, a.x, a.y, b.x, b.y);
}

// Calls f(slot) for every present character on the current layer within
// range x 256 of (x, y) that does not stand exactly on the point.
template <typename F>
void for_each_nearby(int range, int32_t x, int32_t y, F f)
{
    // range is in tiles of 256 world units, so range 3 reaches 768 units. The product is formed in
    // 32 bits.
    int32_t reach = static_cast<int32_t>(range) * 256;
    for (int i = 0; i < char_count; ++i) {
        if (!char_in_play(i))
            continue;
        const char_record& c = chars[i];
        // When the point is taken from a character's own position, that character is left out of
        // its own area effect.
        if (c.pos.x == x && c.pos.y == y)
            continue;
        if (fast_dist(x, y, c.pos.x, c.pos.y) <= reach)
            f(i);
    }
}

} // namespace

// Null records and records already at 0 or below are left alone. Example: 1500 points minus 600
// leaves 900, which becomes 0 unless char_is_busy(c) is true, in which case 900 stays. The sum is
// formed in 32 bits and floored at 0 before it is narrowed to int16.
void deduct_ap(int c, int n)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || ch->action_points <= 0)
        return;
    int32_t ap = static_cast<int32_t>(ch->action_points) - n;
    if (ap < 1000 && !char_is_busy(c))
        ap = 0;
    ch->action_points = saturate_i16(std::max<int32_t>(ap, 0));
}

void end_char_turn(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || game_mode != game_mode_combat)
        return;
    // deduct_ap skips records at 0 or below, so the explicit zero after it is what clears a
    // negative count.
    deduct_ap(c, ch->action_points);
    ch->action_points = 0;
    // An animation of kind 5 keeps running together with its action_kind. Any other animation is
    // dropped to idle.
    if (ch->anim.kind != 5) {
        ch->action_kind = 0;
        set_anim_idle(ch->anim);
    }
    ch->selection_target = -1;
    // abil_locked and abil_reset are shared ability-targeting state, so ending any character's
    // turn clears the current ability selection.
    abil_locked = 0;
    abil_reset();
}

void start_turn_action_points(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    // What the last round marked is over: the burst of speed and having
    // attacked or used an ability (which keeps a party member from moving).
    ch->burst_marker = 0;
    ch->acted_this_round = 0;
    // The base is 8000 thousandths, and a positive item bonus of code 201 adds get_ran(1, 0,
    // bonus) whole points on top.
    int32_t ap = 8000;
    int16_t bonus = get_item_bonus_total(c, 201);
    if (bonus > 0)
        ap += get_ran(1, 0, bonus) * 1000;
    if (ch->script_word_6538 == 20)
        ap += 5000;
    // Only party slots are checked for encumbrance. Example: 8000 with penalty 7 gives 1000, which
    // the floor raises to 2000; penalty 3 gives 5000. Each encumbered turn logs the message and
    // shows the floating text again.
    int16_t penalty = party_slot(c) ? get_encumbrance_penalty(c) : 0;
    if (penalty >= 1 && ap >= 1000) {
        ap = std::max<int32_t>(2000, ap - penalty * 1000);
        add_string_to_log("You are encumbered! (You're wearing too much heavy equipment.)", log_kind_normal);
        presentation.float_text(c, "Encumbered.");
    }
    // A large random bonus is clamped to the int16 range here instead of wrapping.
    ch->action_points = saturate_i16(ap);
}

int16_t get_abil_in_slot(int slot, int c)
{
    if (!kelmor::in_range(slot, 0, ability_slot_count - 1)) {
        show_notice("Abil slot out of range.", log_kind_warning);
        return -1;
    }
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return -1;
    // Slots 30..33 read the ability of the items in slots 12..15 (slot minus 18). An empty item or
    // an out-of-range item type gives -1.
    if (slot >= 30 && slot <= 33) {
        int16_t type = ch->items[slot - 18].type;
        return kelmor::in_range(type, 0, item_type_count - 1) ? item_types[type].it_ability : -1;
    }
    return ch->abilities[slot].cr_abil_num;
}

int16_t ability_required_level(int slot)
{
    // The paired slots 10..29 hold an ability and its stronger form: the
    // first of a pair needs skill 1, the second skill 5. Other slots need
    // nothing.
    if (slot < 10 || slot > 29)
        return 0;
    // Example: slot 10 needs 1 and slot 11 needs 5.
    return (slot % 2 == 0) ? 1 : 5;
}

bool can_use_ability(int c, int slot, bool check_cooldown, bool show, char* text)
{
    // Only the skill, cooldown and vitality refusals report through show and text, and the text is
    // cut to 128 bytes. The earlier failures below leave text untouched.
    auto refuse = [&](const char* why) {
        if (show)
            show_notice(why, log_kind_warning);
        if (text != nullptr)
            kelmor::format_into(text, 128, "%s", why);
        return false;
    };
    if (!kelmor::in_range(slot, 0, ability_slot_count - 1)) {
        show_notice("Ability num out of range.", log_kind_warning);
        return false;
    }
    if (!char_in_play(c))
        return false;
    int16_t ability = get_abil_in_slot(slot, c);
    if (!kelmor::in_range(ability, 0, ability_type_count - 1))
        return false;
    const char_record& ch = chars[c];
    const ability_type& a = ability_types[ability];
    // The skill gate applies only to party members and to abilities linked to a skill. Example:
    // slot 13 with the linked skill at 4 is refused, because the slot needs 5.
    if (party_slot(c) && a.ab_skill_ability_linked_to >= 0 &&
        get_stat(ch, a.ab_skill_ability_linked_to) < ability_required_level(slot))
        return refuse("Your skills aren't high enough to use this ability.");
    // With check_cooldown false the answer ignores cooldowns and only reports whether the ability
    // could be used at all.
    if (check_cooldown && ch.cooldowns[slot] > 0) {
        if (show)
            show_notice_formatted("You can't use this ability for ", "", "", ch.cooldowns[slot], " more turns.");
        if (text != nullptr)
            kelmor::format_into(text, 128, "You can't use this ability for %d more turns.", ch.cooldowns[slot]);
        return false;
    }
    // Vitality equal to the cost is enough.
    if (ch.vitality < a.ab_fatigue_cost)
        return refuse("You don't have enough vitality left to use this ability.");
    return true;
}

int16_t get_level_tier(int c)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return 1;
    // Example: levels 0..6 give tier 1, 7..13 tier 2, 14..20 tier 3, and 21 or more tier 4.
    return static_cast<int16_t>(std::clamp(ch->level / 7 + 1, 1, 4));
}

int16_t get_derived_value(int c, int kind)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    // Kinds 0..2 add dexterity, kinds 3 and 7 add intelligence, and kinds 4..6 add endurance; any
    // other kind adds no stat. Example: level 10, kind 3, intelligence 4, shielded: 5 + 6 + 4 + 2
    // = 17 before item bonuses and marks.
    int32_t v = ch->level / 2 + 6;
    if (kind >= 0 && kind <= 2)
        v += get_stat(*ch, 1);
    else if (kind == 3 || kind == 7)
        v += get_stat(*ch, 2);
    else if (kind >= 4 && kind <= 6)
        v += get_stat(*ch, 3);
    if (ch->status[status_shielded] > 0)
        v += 2;
    if (ch->status[status_vulnerable] > 0)
        v -= 2;
    v += get_item_bonus_total(c, 212);
    // The marks come from equipped slots 1 and up, leaving out the missile slot; the melee slot 0
    // lies below the range.
    v += weapon_marks(*ch, 1, item_slot_equipped_last, item_slot_missile);
    return saturate_i16(v);
}

int16_t get_attack_stat(int c, int kind, bool not_basic)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    int stat;
    // Kind 0 uses strength for a basic attack and dexterity otherwise. Kinds 1..7 use
    // intelligence, except for party members whose char_id % 4 is 0 or 1, who use the same pair as
    // kind 0. Any other kind gives 0.
    if (kind == 0) {
        stat = not_basic ? stat_dexterity : stat_strength;
    } else if (kind >= 1 && kind <= 7) {
        stat = stat_intelligence;
        if (party_slot(c) && ch->char_id >= 0 && ch->char_id % 4 <= 1)
            stat = not_basic ? stat_dexterity : stat_strength;
    } else {
        return 0;
    }
    return get_stat(*ch, stat);
}

int16_t get_parry_chance(int c)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    // Example: stat 13 at 7 adds 4 × 5 = 20 to the code-222 item bonus. The cap of 80 applies to
    // the total, and a negative total is kept.
    int32_t v = get_item_bonus_total(c, 222);
    int32_t s = get_stat(*ch, 13);
    if (s > 2)
        v += 4 * (s - 2);
    return saturate_i16(std::min<int32_t>(v, 80));
}

int16_t get_riposte_chance(int c)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    // Example: riposte stance with stat 13 at 8 gives 50 + 12 = 62 before item bonuses and stat
    // 28, and the total is capped at 80.
    int32_t v = get_item_bonus_total(c, 223);
    if (ch->status[status_riposte_stance] > 0)
        v += 50;
    int32_t s13 = get_stat(*ch, 13);
    if (s13 > 6)
        v += 6 * (s13 - 6);
    int32_t s28 = get_stat(*ch, 28);
    if (s28 > 2)
        v += 5 * (s28 - 2);
    return saturate_i16(std::min<int32_t>(v, 80));
}

int16_t get_crit_value(int c)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    // Unlike parry and riposte this total has no cap. The melee and missile slots add at most one
    // mark each.
    int32_t v = get_item_bonus_total(c, 221);
    int32_t s14 = get_stat(*ch, 14);
    if (s14 > 6)
        v += s14 - 6;
    int32_t s30 = get_stat(*ch, 30);
    if (s30 > 2)
        v += s30 - 2;
    v += get_stat(*ch, 59);
    v += weapon_marks(*ch, item_slot_melee, item_slot_melee, -1) +
         weapon_marks(*ch, item_slot_missile, item_slot_missile, -1);
    return saturate_i16(v);
}

world_point clamp_to_zone_bounds(int32_t x, int32_t y)
{
    // current_layer & 1 selects one of two layer entries. Bounds are in tiles, and the right and
    // bottom edges reach the last unit of their tile: tile 9 ends at 2559. The max keeps
    // std::clamp's low bound no higher than its high bound when the rectangle is inverted.
    const world_rect& b = current_zone_data.layers[world.current_layer & 1].bounds;
    int32_t left = b.left * 256, top = b.top * 256;
    int32_t right = (b.right + 1) * 256 - 1, bottom = (b.bottom + 1) * 256 - 1;
    return world_point{std::clamp(x, left, std::max(left, right)), std::clamp(y, top, std::max(top, bottom))};
}

bool char_can_see_rect(int c, const world_rect& r)
{
    const char_record* ch = char_at(c);
    return ch != nullptr && line_clear(ch->pos.world_area, r);
}

bool char_can_see_thing(int c, const world_rect& own)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return false;
    const world_point a = rect_centre(ch->pos.world_area), b = rect_centre(own);
    // sight_blocked_past receives the thing's own rectangle, unlike the plain segment test in
    // char_can_see_rect.
    return !sight_blocked_past(own, a.x, a.y, b.x, b.y);
}

bool can_see_char(int a, int b)
{
    // Only the index range is checked. An empty or absent slot is still tested with whatever area
    // it holds.
    if (!kelmor::in_range(a, 0, char_count - 1) || !kelmor::in_range(b, 0, char_count - 1)) {
        add_string_to_log("Error: Character num out of range in can_see_char.", log_kind_warning);
        return false;
    }
    return line_clear(chars[a].pos.world_area, chars[b].pos.world_area);
}

void broadcast_char_message(int group, int message, int range, int32_t x, int32_t y)
{
    for_each_nearby(range, x, y, [&](int i) {
        // A negative group reaches every nearby character. The new message replaces any earlier
        // one.
        if (group < 0 || char_in_group(group, i))
            chars[i].current_message = saturate_i16(message);
    });
}

void heal_nearby(int amount, int range, int32_t x, int32_t y)
{
    for_each_nearby(range, x, y, [&](int i) { heal_char(i, amount, true); });
}

void status_nearby(int status, int amount, int range, int32_t x, int32_t y)
{
    for_each_nearby(range, x, y, [&](int i) { set_char_status(i, status, amount, true, false); });
}

void damage_nearby(int amount, int type, int range, int32_t x, int32_t y)
{
    for_each_nearby(range, x, y, [&](int i) { damage_char(i, amount, type, true); });
}

void particle_nearby(int count, int code, int range, int32_t x, int32_t y)
{
    for_each_nearby(range, x, y, [&](int i) { spawn_creature_marks(i, count, code, 0, 0); });
}
