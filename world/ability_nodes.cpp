/*
 * Carries out an ability one node at a time. Each call of abil_carry_out first lets a holding or
 * waiting node keep its place through abil_node_wait, then steps to the next node and finds the
 * character at the target point. It drops the node by its hit requirement, training range and
 * chance, rolls its amount, and hands it to node_effect, which dispatches to the single-target,
 * group, area, friendly, summon, missile and movement handlers before the node's sound plays. The
 * shared abil_work record carries the ability, the user, the target point, per-character hit,
 * parry and riposte marks, the multipliers and the node timer from call to call. The sequence
 * ends, and abil_work is reset, when the nodes run out, when the ability or the user is gone, or
 * when a leap finds no room.
 */
#include "world/ability_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/creature_ai.h"
#include "world/damage.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/projectiles.h"
#include "world/status_effects.h"
#include "world/summons.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// One combat square is 128 world units; the step, push and range sums below are measured in it.
constexpr int32_t combat_cell = 128;
constexpr int full_volume = 255;
constexpr int parry_sound = 24;
constexpr int riposte_sound = 25;

// What one node works with: the node, the ability, T, X, L and N.
struct node_context {
    const ability_type* ability = nullptr;
    const ability_node* node = nullptr;
    int node_number = 0;
    int user = -1;
    int target = -1;           // the char at the target location, -1 none
    int32_t training = 0;      // T
    int32_t training_base = 0; // X
    int32_t level = 0;         // L
    // N: the rolled amount, already clamped to the int16 range before any handler sees it.
    int32_t amount = 0;        // N
};

int16_t cut16(int32_t v)
{
    // Clamps rather than wraps, so the logged debug numbers keep their sign and stop at the int16
    // limits.
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

void play(int sound)
{
    if (sound >= 0)
        presentation.play_sound(sound, full_volume);
}

void floating(int c, const char* text)
{
    if (char_in_play(c))
        presentation.float_text(c, text);
}

void end_sequence()
{
    // With abil_running at 0, every later call of abil_carry_out only clears the jitter and
    // returns.
    abil_locked = 0;
    abil_running = 0;
    abil_reset();
}

// The sanity report of a node: its line and the debug numbers.
void report_damage(char letter, int32_t a, int32_t b, int32_t c, int32_t d)
{
    char line[96];
    KELMOR_FORMAT(line, "DEBUG ERROR %c: DAMAGE TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW", letter);
    add_string_to_log(line, log_kind_warning);
    log_debug_nums(cut16(a), cut16(b), cut16(c), cut16(d));
}

// Logs the damage line, then the amount with both training values and the ability, then the node's
// base, type, number and the damage multiplier.
void report_three(char letter, const node_context& n, int32_t amount)
{
    report_damage(letter, amount, n.level, 4, n.node->ab_node_amount_per_level);
    log_debug_nums(cut16(amount), cut16(n.training_base), cut16(n.training), cut16(abil_work.ability));
    log_debug_nums(n.node->ab_node_base_amount, n.node->ab_node_type, cut16(n.node_number),
                   cut16(abil_work.damage_mult));
}

int char_at_point(int32_t x, int32_t y)
{
    // Returns the first character in play, in index order, whose world area holds the point; left
    // and top edges count, right and bottom do not.
    for (int c = 0; c < char_count; ++c) {
        if (!char_in_play(c))
            continue;
        const world_rect& r = chars[c].pos.world_area;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return c;
    }
    return -1;
}

world_point centre_of(int c)
{
    const world_rect& r = chars[c].pos.world_area;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool was_hit(int c)
{
    // A character outside the table counts as not hit; any mark other than missed, plain or
    // critical, counts as a hit.
    return kelmor::in_range(c, 0, char_count - 1) && abil_work.hit[c] != abil_hit_missed;
}

bool is_basic(const ability_type& a)
{
    return a.ab_abil_type == 0 || a.ab_abil_type == 1;
}

int32_t raised(int32_t mult, int32_t amount)
{
    // Passes the multiplier less 100 as the percent, so a multiplier of 100 asks for no change.
    return percent_of_random_32(amount, mult - 100);
}

void all_cooldowns(int c, int amount)
{
    // The same change goes to each ability slot; callers here pass positive amounts to fatigue and
    // negative ones to refresh.
    for (int slot = 0; slot < creature_ability_slot_count; ++slot)
        alter_cooldowns(amount, c, slot);
}

// Backstab: more than one foe of the target round it, the user beside it.
bool backstab_applies(int user, int target)
{
    // Both positions are the squares of the characters' centres; the user must be within one
    // square of the target, diagonals included.
    world_point u = centre_of(user), t = centre_of(target);
    int32_t tx = t.x / combat_cell, ty = t.y / combat_cell;
    if (std::max(std::abs(u.x / combat_cell - tx), std::abs(u.y / combat_cell - ty)) > 1)
        return false;
    int flankers = 0;
    for (int c = 0; c < char_count; ++c) {
        if (c == target || !char_in_play(c) || !are_hostile(c, target))
            continue;
        const char_record& ch = chars[c];
        if (ch.status[status_fear] > 0 || ch.status[status_silenced] > 0 || ch.status[status_charmed] > 0 || ch.status[status_dazed] > 0 ||
            ch.on_hit_kind == 24)
            continue;
        world_point p = centre_of(c);
        int32_t dx = p.x / combat_cell - tx, dy = p.y / combat_cell - ty;
        // A flanker stands in one of the eight squares round the target, not on it; the user is
        // not excluded, so it counts when it passes these tests.
        if ((dx != 0 || dy != 0) && std::abs(dx) <= 1 && std::abs(dy) <= 1)
            ++flankers;
    }
    return flankers > 1;
}

// Node type 0: the attack on the target char.
void single_target_attack(const node_context& n)
{
    int t = n.target;
    if (!char_in_play(t))
        return;
    // The roll is logged before the hit check, so misses show their roll too.
    add_formatted_to_log("Attacking ", name_of(chars[t]).c_str(), ": Roll needed is ", "",
                         abil_work.roll_needed[t], ".");
    if (!was_hit(t)) {
        announce_miss(t);
        return;
    }
    // The multiplier is applied before any bonus; an amount already over the single-target limit
    // is reported and the attack deals nothing.
    int32_t amount = raised(abil_work.damage_mult, n.amount);
    if (amount > abil_single_damage_limit) {
        report_damage('D', amount, n.level, 2, n.node->ab_node_amount_per_level);
        return;
    }
    // Each backstab point adds 5 percent: 4 points ask percent_of_random_32 for 20%.
    int32_t backstab = get_stat(chars[n.user], 28);
    if (backstab > 0 && backstab_applies(n.user, t)) {
        floating(t, "Backstab!");
        amount = percent_of_random_32(amount, 5 * backstab);
    }
    if (abil_work.hit[t] == abil_hit_critical) {
        // A critical deals one and a half times, by integer division: 21 becomes 31.
        amount = amount * 15 / 10;
        floating(t, "Critical!");
    }
    chars[t].who_shot_me = static_cast<int16_t>(n.user);
    // Checked again because backstab and the critical can push a legal amount past the limit.
    if (amount > abil_single_damage_limit) {
        report_three('E', n, amount);
        return;
    }
    // The node's effect type is the damage kind, passed on so the on-hit reactions see it.
    int kind = n.node->ab_node_effect_type;
    damage_char(t, amount, kind, true);
    change_aggro(t, amount, n.user);
    on_hit_effects(t, amount, n.level, kind);
}

// Attack nodes of the groups (60, 80, 100): one victim.
void group_attack(const node_context& n, int v, char pre_letter, char post_letter)
{
    add_formatted_to_log("Attacking ", name_of(chars[v]).c_str(), ": Roll needed is ", "",
                         abil_work.roll_needed[v], ".");
    if (!was_hit(v)) {
        announce_miss(v);
        return;
    }
    // Callers here always pass a letter, so the raw amount is checked against the area limit both
    // before and after the multiplier.
    if (pre_letter != 0 && n.amount > abil_area_damage_limit) {
        report_damage(pre_letter, n.amount, n.level, 2, n.node->ab_node_amount_per_level);
        return;
    }
    int32_t amount = raised(abil_work.damage_mult, n.amount);
    if (abil_work.hit[v] == abil_hit_critical) {
        amount = amount * 15 / 10;
        floating(v, "Critical!");
    }
    // The victim's AI target becomes the user; the single-target attack sets who_shot_me instead.
    chars[v].ai_target = static_cast<int16_t>(n.user);
    if (amount > abil_area_damage_limit) {
        report_damage(post_letter, amount, n.level, 2, n.node->ab_node_amount_per_level);
        return;
    }
    int kind = n.node->ab_node_effect_type;
    damage_char(v, amount, kind, true);
    change_aggro(v, amount, n.user);
    on_hit_effects(v, amount, n.level, kind);
}

// Status nodes of the groups (61, 81): one victim, at the node's own
// strength (unlike the single-target and area status nodes, these are not
// raised by the blessing multiplier).
void group_status(const node_context& n, int v, int aggro)
{
    if (!was_hit(v)) {
        announce_miss(v);
        return;
    }
    chars[v].ai_target = static_cast<int16_t>(n.user);
    set_char_status(v, n.node->ab_node_effect_type, n.amount, true, false);
    // Cone status victims gain 5 aggro per point of amount; the circle group passes 0.
    change_aggro(v, aggro, n.user);
}

// Knockback (away) or pull (toward) of one victim that can walk.
void group_shove(const node_context& n, int v, int spaces, const char* text)
{
    if (chars[v].walk_speed <= 0)
        return;
    world_point u = centre_of(n.user);
    // The line runs from the user's centre: positive spaces push away, negative ones pull in.
    if (push_char_along_line(v, u.x, u.y, spaces))
        floating(v, text);
}

// Hostile characters within reach (groups 60 and 80).
void hostile_group(const node_context& n, bool cone)
{
    // The reach is the ability's best effect value at this training, passed to target_in_range as
    // the range limit.
    int reach = abil_best_effect_value(abil_work.ability, n.training);
    int type = n.node->ab_node_type;
    int base = cone ? 80 : 60;
    for (int v = 0; v < char_count; ++v) {
        if (v == n.user || !target_in_range(n.user, v, 1, false, reach))
            continue;
        // The cone also needs each victim's position to pass the location check with mode 2.
        if (cone && !abil_can_target_this_location(2, chars[v].pos.x, chars[v].pos.y))
            continue;
        // The type's offset in its group picks the action: 83 is 80 + 3, a pull in the cone.
        switch (type - base) {
        case 0: group_attack(n, v, cone ? 'I' : 'G', cone ? 'J' : 'H'); break;
        case 1: group_status(n, v, cone ? 5 * n.amount : 0); break;
        case 2:
            group_shove(n, v, n.node->ab_node_effect_range, "Knockback!");
            // A knockback adds 25 aggro whether or not the victim moved.
            change_aggro(v, 25, n.user);
            break;
        case 3: group_shove(n, v, -n.node->ab_node_effect_range, "Pulled!"); break;
        case 4:
            floating(v, "Fatigued!");
            all_cooldowns(v, n.amount);
            break;
        case 5:
            // Offset 5 does nothing in the cone; node_effect sends only 80..84 here anyway.
            if (!cone) {
                floating(v, "Taunted!");
                change_aggro(v, n.amount, n.user);
            }
            break;
        default: break;
        }
    }
}

// Area effects round the target location (100..108).
void area_attack(const node_context& n)
{
    int type = n.node->ab_node_type;
    // Sums the damage dealt to all victims, checked against the area limit after the loop.
    int32_t total = 0;
    for (int v = 0; v < char_count; ++v) {
        if (v == n.user || !target_in_range(n.user, v, 1, false, -1))
            continue;
        // Victims must stand where the location check with mode 1 accepts them.
        if (!abil_can_target_this_location(1, chars[v].pos.x, chars[v].pos.y))
            continue;
        switch (type) {
        case 100: {
            add_formatted_to_log("Attacking ", name_of(chars[v]).c_str(), ": Roll needed is ", "",
                                 abil_work.roll_needed[v], ".");
            if (!was_hit(v)) {
                announce_miss(v);
                break;
            }
            int32_t amount = raised(abil_work.damage_mult, n.amount);
            if (abil_work.hit[v] == abil_hit_critical) {
                amount = amount * 15 / 10;
                floating(v, "Critical!");
            }
            if (amount > abil_area_damage_limit) {
                report_damage('K', amount, n.level, 2, n.node->ab_node_amount_per_level);
                break;
            }
            // Only damage that passed its own check is added to the total.
            total += amount;
            int kind = n.node->ab_node_effect_type;
            damage_char(v, amount, kind, true);
            change_aggro(v, amount, n.user);
            on_hit_effects(v, amount, n.level, kind);
            break;
        }
        case 101:
            // Area statuses, unlike the group ones, are raised by the blessing multiplier.
            if (was_hit(v))
                set_char_status(v, n.node->ab_node_effect_type, raised(abil_work.bless_mult, n.amount), true, false);
            else
                announce_miss(v);
            break;
        case 102:
            if (chars[v].walk_speed > 0) {
                world_point u = centre_of(n.user);
                // Pulls by the amount itself, where the groups use the node's effect range.
                if (push_char_along_line(v, u.x, u.y, -n.amount))
                    floating(v, "Pulled!");
            }
            break;
        case 103:
            all_cooldowns(v, n.amount);
            floating(v, "Fatigued!");
            break;
        default: break;
        }
    }
    // An oversized total is only reported; the damage has already been dealt.
    if (total > abil_area_damage_limit)
        report_three('L', n, total);
}

// What a friendly node does to one character.
enum class boon { none, heal, status, cure, cure_mental, refresh, vitality, taunt };

// The boons of the groups 40..44 (friends in reach), 120..126 (the user) and
// 140..144 (friends in reach), by the type's place in its group.
constexpr boon friend_boons[] = {boon::heal, boon::status, boon::cure, boon::cure_mental, boon::refresh};
// Indexed by type - 120: offset 5 (type 125) does nothing, and offset 6 is a taunt.
constexpr boon self_boons[] = {boon::heal,    boon::status, boon::cure, boon::vitality,
                               boon::refresh, boon::none,   boon::taunt};
// Indexed by type - 140; type 142 does nothing.
constexpr boon ally_boons[] = {boon::heal, boon::status, boon::none, boon::vitality, boon::refresh};

void friendly_effect(const node_context& n, int c, boon effect)
{
    const ability_node& node = *n.node;
    switch (effect) {
    case boon::heal: {
        // Heals are raised by the heal multiplier, and half the healed amount is spread as aggro
        // from the user.
        int32_t amount = raised(abil_work.heal_mult, n.amount);
        heal_char(c, amount, true);
        spread_aggro(n.user, 8, amount / 2, true);
        break;
    }
    case boon::status:
        set_char_status(c, node.ab_node_effect_type, raised(abil_work.bless_mult, n.amount), true, false);
        break;
    case boon::cure: cure_creature(c, n.amount, true, false); break;
    case boon::cure_mental: cure_creature(c, n.amount, true, true); break;
    case boon::refresh:
        floating(c, "Refreshed!");
        // Refresh passes the amount negated, the opposite sign of the fatigue nodes.
        all_cooldowns(c, -n.amount);
        break;
    case boon::vitality: restore_vitality_char(c, n.amount, true); break;
    case boon::taunt:
        floating(c, "Taunt!");
        spread_aggro(n.user, 8, n.amount, true);
        break;
    case boon::none: break;
    }
}

void friendly_group(const node_context& n, boon effect)
{
    int reach = abil_best_effect_value(abil_work.ability, n.training);
    for (int c = 0; c < char_count; ++c) {
        // Characters of attitude 4 are skipped; the user is included without a range test.
        if (!char_in_play(c) || chars[c].attitude == 4)
            continue;
        if (c != n.user && !target_in_range(n.user, c, 2, false, reach))
            continue;
        friendly_effect(n, c, effect);
    }
}

void summon_node(const node_context& n, const char* refusal)
{
    // Only 163 and 164 pass a refusal; 162 summons even when the user already has a summon.
    if (refusal != nullptr && find_summon_of(n.user) >= 0) {
        show_notice(refusal, log_kind_warning);
        return;
    }
    // Abilities that need no target summon beside the user.
    world_point aim{abil_work.target_x, abil_work.target_y};
    if (aim.x < 0 || aim.y < 0)
        aim = {chars[n.user].pos.x, chars[n.user].pos.y};
    // The point is clamped to the zone bounds, and the summons lasts the rolled amount.
    world_point spot = clamp_to_zone_bounds(aim.x, aim.y);
    summon_creature(n.node->ab_node_effect_type, n.user, spot.x, spot.y, n.amount, 0);
}

// The user runs toward the target location, stopping beside it, where it
// would not fit, or at an area trigger.
bool charge_node(const node_context& n)
{
    char_record& u = chars[n.user];
    const layer_map& layer = current_zone_data.layers[world.current_layer & 1];
    // The direction is fixed once at the start; the user moves in 64-unit steps, at most 64 of
    // them (4096 units, 32 squares).
    int dir = direction_to(u.pos.x, u.pos.y, abil_work.target_x, abil_work.target_y);
    world_point at{u.pos.x, u.pos.y};
    bool moved = false;
    for (int step = 0; step < 64; ++step) {
        if (dist(at.x, at.y, abil_work.target_x, abil_work.target_y) <= combat_cell)
            break;
        world_point next = step_in_direction(64, dir, at.x, at.y);
        if (!abil_point_in_bounds(next.x, next.y, true) || !creature_fits_at(n.user, next.x, next.y))
            break;
        bool trigger = false;
        for (int a = 0; a < area_rect_count; ++a) {
            const world_rect& r = layer.area_rects[a];
            // Any area rect with an id of 0 or more counts as a trigger; the step into it is still
            // taken, then the charge stops.
            if (layer.area_ids[a] >= 0 && next.x >= r.left && next.x < r.right && next.y >= r.top && next.y < r.bottom)
                trigger = true;
        }
        at = next;
        moved = true;
        if (trigger)
            break;
    }
    if (moved)
        map_position_move(u.pos, at.x - u.pos.x, at.y - u.pos.y);
    return moved;
}

// Scattered effects over the ability's best range round the target.
void scatter_effects(const node_context& n, int reach)
{
    // From 1 to 20 effects: amount 35 gives 20, amount 0 gives 1. Reach 3 scatters them within 768
    // units either way.
    int count = std::clamp<int32_t>(n.amount, 1, 20);
    int32_t r = std::max(reach, 1) * 256;
    for (int i = 0; i < count; ++i) {
        int32_t x = abil_work.target_x + get_ran_32(1, -r, r);
        int32_t y = abil_work.target_y + get_ran_32(1, -r, r);
        presentation.create_sfx_at(n.node->ab_node_effect_type, x, y);
    }
}

// The effect of one node; false when the node stops before its sound.
bool node_effect(const node_context& n)
{
    const ability_node& node = *n.node;
    int type = node.ab_node_type;
    int t = n.target;
    int reach = abil_best_effect_value(abil_work.ability, n.training);
    // The ranges go to the group handlers first; the boon tables are indexed by the type's offset
    // within its range.
    if (type >= 40 && type <= 44) {
        friendly_group(n, friend_boons[type - 40]);
        return true;
    }
    if (type >= 60 && type <= 65) {
        hostile_group(n, false);
        return true;
    }
    if (type >= 80 && type <= 84) {
        hostile_group(n, true);
        return true;
    }
    if (type >= 100 && type <= 108) {
        area_attack(n);
        return true;
    }
    if (type >= 120 && type <= 126) {
        friendly_effect(n, n.user, self_boons[type - 120]);
        return true;
    }
    if (type >= 140 && type <= 144) {
        friendly_group(n, ally_boons[type - 140]);
        return true;
    }
    if (type >= 169 && type <= 173) {
        if (char_in_play(t))
            presentation.make_sfx_on(t, node.ab_node_effect_type, n.level / 5 + 8, type - 169);
        return true;
    }
    switch (type) {
    case 0: single_target_attack(n); break;
    case 1:
        if (!char_in_play(t))
            break;
        if (was_hit(t))
            set_char_status(t, node.ab_node_effect_type, raised(abil_work.bless_mult, n.amount), true, false);
        else
            announce_miss(t);
        break;
    case 2:
    case 3: {
        // Another foe of the user beside the target: the nearest of the
        // target's own side within the node's range (1 cell by default).
        int foe = char_in_play(t) ? get_nearest_char(t, std::max<int16_t>(node.ab_node_effect_range, 1), 3) : -1;
        if (foe < 0 || foe == n.user || !are_hostile(foe, n.user))
            break;
        if (type == 2)
            damage_char(foe, n.amount, node.ab_node_effect_type, true);
        else
            set_char_status(foe, node.ab_node_effect_type, raised(abil_work.bless_mult, n.amount), true, false);
        break;
    }
    case 4:
        // A leap with no target or no free spot ends the whole sequence and skips the sound.
        if (!char_in_play(t) || !find_free_spot_near(n.user, t)) {
            show_notice("No room next to the target.", log_kind_warning);
            end_sequence();
            return false;
        }
        floating(n.user, "Leap!");
        break;
    case 5:
        if (char_in_play(t)) {
            world_point u = centre_of(n.user);
            push_char_along_line(t, u.x, u.y, n.amount);
            floating(t, "Knockback!");
        }
        break;
    case 6:
    case 7:
        // Types 6 and 7 give launch_missiles variants 0 and 1 with the node's range; 90 and 91 do
        // the same with the ability's range; 111 uses variant 2 with the reach. Each launches at
        // least one missile.
        launch_missiles(n.user, type - 6, node.ab_node_effect_range, std::max<int32_t>(n.amount, 1), abil_work.target_x,
                        abil_work.target_y);
        break;
    case 8:
        if (char_in_play(t)) {
            all_cooldowns(t, n.amount);
            floating(t, "Fatigued!");
        }
        break;
    case 20:
        if (char_in_play(t))
            friendly_effect(n, t, boon::heal);
        break;
    case 21:
        if (char_in_play(t))
            set_char_status(t, node.ab_node_effect_type, raised(abil_work.bless_mult, n.amount), true, false);
        break;
    case 22: cure_creature(t, n.amount, true, false); break;
    case 23: cure_creature(t, n.amount, true, true); break;
    case 24: friendly_group(n, boon::refresh); break;
    case 25: restore_vitality_char(t, n.amount, true); break;
    case 70:
        // Type 70 needs a target index and sprays at least one missile from it.
        if (t >= 0)
            spray_missiles(t, node.ab_node_effect_type, std::max<int32_t>(n.amount, 1), reach);
        break;
    case 71:
        create_missile_spiral(abil_work.target_x, abil_work.target_y, node.ab_node_effect_type,
                              std::max<int32_t>(n.amount, 1), reach * 256);
        break;
    case 72:
    case 110: scatter_effects(n, reach); break;
    case 90:
    case 91:
        launch_missiles(n.user, type - 90, n.ability->ab_range, std::max<int32_t>(n.amount, 1), abil_work.target_x,
                        abil_work.target_y);
        break;
    case 111:
        launch_missiles(n.user, 2, reach, std::max<int32_t>(n.amount, 1), abil_work.target_x, abil_work.target_y);
        break;
    case 162: summon_node(n, nullptr); break;
    case 163: summon_node(n, "You can't cast summon spells when you already have a pet."); break;
    case 164: summon_node(n, "You can't summon a pet or decoy when you already have one."); break;
    case 166: revive_char(n.amount); break;
    case 167: {
        int pet = find_summon_of(n.user);
        if (pet < 0)
            show_notice("You can't cast this spell unless you have a pet.", log_kind_warning);
        else
            heal_char(pet, n.amount, true);
        break;
    }
    case 168:
        // Only a plain hit is upgraded; a miss stays a miss, and later nodes that read the mark
        // treat the hit as critical.
        if (kelmor::in_range(t, 0, char_count - 1) && abil_work.hit[t] == abil_hit_plain)
            abil_work.hit[t] = abil_hit_critical;
        break;
    case 174:
        if (charge_node(n))
            floating(n.user, "Charge!");
        break;
    case 175:
        if (node.ab_node_effect_type == 0)
            set_char_status(n.user, status_disguised, 80, true, false);
        else if (node.ab_node_effect_type == 1)
            world.ability_word = 7;
        break;
    default: break; // waits (161, 165) and the rest: only the sound
    }
    return true;
}

bool node_skipped(const node_context& n)
{
    const ability_node& node = *n.node;
    // The hit requirement applies only to types below 20, and skips the node when the target is
    // absent or missed.
    if (node.ab_node_require_hit != 0 && node.ab_node_type < 20 && (!char_in_play(n.target) || !was_hit(n.target)))
        return true;
    if (node.ab_node_min_training >= 0 && n.training < node.ab_node_min_training)
        return true;
    if (node.ab_node_max_training >= 0 && n.training >= node.ab_node_max_training)
        return true;
    // This is the chance the mouseover shows: a d100 roll must not exceed it, so 100 or more
    // always passes and 0 or less never does.
    int32_t chance = node.ab_node_probability + node.ab_node_prob_per_train_level * n.training_base;
    return get_ran(1, 1, 100) > chance;
}

} // namespace

void abil_carry_out()
{
    ability_work_record& w = abil_work;
    // With no ability running, each call only clears the jitter.
    if (abil_running == 0) {
        w.jitter_x = w.jitter_y = 0;
        return;
    }
    node_context n;
    n.ability = ability_type_at(w.ability);
    n.user = w.user;
    n.training = abil_training(false);
    n.training_base = abil_training(true);
    if (n.ability == nullptr || char_at(n.user) == nullptr) {
        end_sequence();
        return;
    }
    if (w.current_node >= 0 && w.current_node < ability_node_count) {
        const ability_node& now = n.ability->ab_nodes[w.current_node];
        // A node that holds the ability, or a type 165 wait, keeps the sequence on the current
        // node for as long as abil_node_wait says so.
        if ((now.ab_node_hold_abil != 0 || now.ab_node_type == 165) && abil_node_wait())
            return;
    }
    // The index advances before any check, so a skipped node is used up too.
    ++w.current_node;
    w.jitter_x = w.jitter_y = 0;
    if (w.current_node < 0 || w.current_node >= ability_node_count ||
        n.ability->ab_nodes[w.current_node].ab_node_type < 0) {
        end_sequence();
        return;
    }
    n.node_number = w.current_node;
    n.node = &n.ability->ab_nodes[w.current_node];
    n.target = char_at_point(w.target_x, w.target_y);
    // The timer restarts for every node, skipped ones included; abil_node_wait measures from it.
    w.node_start = now_ms;
    if (node_skipped(n))
        return;

    const ability_node& node = *n.node;
    n.level = abil_level(1);
    // N is level rolls of 1..amount_per_level plus the base, then raised by percent_per_level per
    // training level: level 3, 2 per level and base 2 give 5..8 before the percent.
    int32_t amount = get_ran_32(n.level, 1, node.ab_node_amount_per_level) + node.ab_node_base_amount;
    amount = percent_of_random_32(amount, node.ab_node_percent_per_level * n.training);
    // Types from 110 up are exempt from this check.
    if (amount > abil_area_damage_limit && node.ab_node_type < 110) {
        report_damage('C', amount, n.level, 2, node.ab_node_amount_per_level);
        return;
    }
    n.amount = std::clamp<int32_t>(amount, INT16_MIN, INT16_MAX);
    // Types above 175 have no handler but still play their sound; a handler returning false, a
    // failed leap, keeps the sound from playing.
    if (node.ab_node_type > 175 || node_effect(n))
        play(node.ab_node_sound);
}

bool abil_node_wait()
{
    ability_work_record& w = abil_work;
    const ability_type* a = ability_type_at(w.ability);
    if (a == nullptr || w.current_node < 0 || w.current_node >= ability_node_count)
        return false;
    const ability_node& node = a->ab_nodes[w.current_node];
    // Whatever the node, waiting never runs past abil_node_wait_cap from the node's start.
    if (timer_is_due(w.node_start + abil_node_wait_cap, now_ms))
        return false;
    // In combat the sequence also holds while anything is animating.
    if (game_mode == game_mode_combat && anything_animating())
        return true;
    // Intervals are cut to the cap: a deadline far ahead would otherwise read
    // as a wrapped clock and fall due at once.
    uint32_t interval = std::min<uint32_t>(std::max<int16_t>(node.ab_node_effect_type, 0), abil_node_wait_cap);
    if (node.ab_node_type == 161) {
        if (!timer_is_due(w.node_start + interval, now_ms))
            return true;
        // Once due, a type 161 node ends on a coin toss; otherwise it adds -20..20 to each jitter
        // axis and keeps holding.
        if (get_ran(1, 0, 1) == 0)
            return false;
        w.jitter_x += get_ran(1, 0, 40) - 20;
        w.jitter_y += get_ran(1, 0, 40) - 20;
        return true;
    }
    if (node.ab_node_type == 165)
        return !timer_is_due(w.node_start + interval, now_ms);
    // Other holding nodes wait only on the cap and on animations.
    return false;
}

void announce_miss(int t)
{
    if (!kelmor::in_range(t, 0, char_count - 1))
        return;
    ability_work_record& w = abil_work;
    // A pending parry (1) is used once: it becomes 2 and marks the miss as shown, so no second
    // miss text follows.
    if (w.parry[t] == 1) {
        w.parry[t] = 2;
        w.miss_shown[t] = 1;
        floating(t, "Parried!");
        play(parry_sound);
        add_formatted_to_log(name_of(chars[t]).c_str(), " parries the attack.", "", "", -1, "");
        return;
    }
    // miss_shown keeps a character from being announced as missed more than once while the mark
    // stays set.
    if (w.miss_shown[t] != 0)
        return;
    w.miss_shown[t] = 1;
    add_formatted_to_log(name_of(chars[t]).c_str(), " is missed.", "", "", -1, "");
    floating(t, "Missed!");
}

namespace {

// A reaction of the struck character, by its on-hit kind: the status put on the striker at
// strength 2, or, when status is -1, damage of a fifth of the blow.
struct blow_reaction {
    int kind;
    const char* text;
    int status;   // -1: damage instead
};

constexpr blow_reaction struck_reactions[] = {
    {1, " feels confused after the blow lands.", status_cursed},
    {2, " feels sluggish after the blow lands.", status_sluggish},
    {3, " is sprayed by acid from the wound.", status_acid_burn},
    {4, " is sprayed by venom from the wound.", status_poisoned},
    {5, " loses control after touching this foe.", status_charmed},
    {6, " is filled with terror after striking the blow.", status_fear},
    {7, " feels weaker after the blow lands.", status_vulnerable},
    {8, " is wounded by spines.", -1},
    {9, " is frozen in place.", status_held},
};

// What the user's own blows do to the victim.
void striker_reaction(int u, int t)
{
    const auto user_name = name_of(chars[u]);
    const auto target_name = name_of(chars[t]);
    const char* un = user_name.c_str();
    const char* tn = target_name.c_str();
    int status = -1;
    // The striker's own on-hit kind picks the effect; kind 18 changes cooldowns instead of setting
    // a status.
    switch (chars[u].on_hit_kind) {
    case 10: add_formatted_to_log(un, " drips poison into the wound.", "", "", -1, ""); status = status_poisoned; break;
    case 11: add_formatted_to_log(un, " drips searing venom into the wound.", "", "", -1, ""); status = status_acid_burn; break;
    case 12: add_formatted_to_log(un, " overwhelms ", tn, " with terror.", -1, ""); status = status_fear; break;
    case 13: add_formatted_to_log(un, " clouds the mind of ", tn, ".", -1, ""); status = status_charmed; break;
    case 15: add_formatted_to_log(un, " makes time slow down for ", tn, ".", -1, ""); status = status_sluggish; break;
    case 16: add_formatted_to_log(un, " infects ", tn, " with corruption.", -1, ""); status = status_dissolving; break;
    case 17: add_formatted_to_log(un, " freezes ", tn, " in place.", -1, ""); status = status_held; break;
    case 18:
        add_formatted_to_log(un, " makes ", tn, " get very tired.", -1, "");
        all_cooldowns(t, 2);
        break;
    default: break;
    }
    if (status >= 0)
        set_char_status(t, status, 2, true, false);
}

} // namespace

void on_hit_effects(int t, int amount, int power, int kind)
{
    ability_work_record& w = abil_work;
    const ability_type* a = ability_type_at(w.ability);
    int u = w.user;
    // Needs a known ability, a victim index in range and a user that is a character; otherwise
    // nothing happens.
    if (a == nullptr || !kelmor::in_range(t, 0, char_count - 1) || char_at(u) == nullptr)
        return;
    // Only basic abilities (types 0 and 1) trigger spines, Focus Mastery and the struck reactions;
    // reflect answers only non-basic ones of kinds 1, 2 and 6.
    bool basic = is_basic(*a);
    const char_record& user = chars[u];
    bool t_active = creature_is_active(chars[t]);

    if (basic && t_active && chars[t].status[status_spines] > 0) {
        floating(t, "Spines!");
        damage_char(u, get_ran_32(power, 1, 4), 0, true);
    }
    if ((kind == 1 || kind == 2 || kind == 6) && !basic && t_active && chars[t].status[status_reflecting] > 0) {
        floating(t, "Reflect!");
        damage_char(u, amount / 2, kind, true);
    }
    // A pending riposte fires once per mark and returns the full amount to the user as damage of
    // kind 0.
    if (w.riposte[t] == 1) {
        w.riposte[t] = 2;
        floating(t, "Riposte!");
        play(riposte_sound);
        add_formatted_to_log(name_of(chars[t]).c_str(), " ripostes the attack.", "", "", -1, "");
        damage_char(u, amount, 0, true);
    }

    // Weapon skills. The first two effects, and Focus Mastery below, are
    // given as written with the user and the target the other way round (a
    // regeneration for the foe, curses, a wound and a stun on the striker);
    // each goes where it helps the striker.
    int32_t s15 = get_stat(user, 15);
    int32_t s28 = get_stat(user, 28);
    // game_rand() % 100 + 1 gives 1..100: stat 15 at 5 gives a 9% regeneration chance, and at 10 a
    // 40% curse chance.
    int r = game_rand() % 100 + 1;
    if (s15 > 2 && r <= 3 * s15 - 6)
        set_char_status(u, status_regenerating, 3, true, false);
    r = game_rand() % 100 + 1;
    if (s15 > 6 && r <= (5 * s15 - 30) * 2)
        set_char_status(t, status_cursed + get_ran(1, 0, 3) * 2, 3, true, false); // a curse of 4, 6, 8 or 10
    r = game_rand() % 100 + 1;
    // Stat 28 at 8 gives a 16% chance.
    if (s28 > 6 && r <= 8 * s28 - 48)
        set_char_status(t, status_watchful, 2, true, false);

    int32_t s59 = get_stat(user, 59);
    // Stat 59 at 5 gives 9%; the burst deals a sixth of the blow as kind 2 and stuns for 1.
    if (s59 > 2 && basic && get_ran(1, 1, 100) <= 3 * s59 - 6) {
        floating(u, "Focus Mastery!");
        damage_char(t, amount / 6, 2, true);
        set_char_status(t, status_stunned, 1, true, false);
    }
    if (!basic)
        return;

    // Every entry matching the victim's kind fires; the table's kinds are distinct, so at most one
    // does.
    for (const blow_reaction& b : struck_reactions) {
        if (chars[t].on_hit_kind != b.kind)
            continue;
        add_formatted_to_log(name_of(user).c_str(), b.text, "", "", -1, "");
        if (b.status >= 0)
            set_char_status(u, b.status, 2, true, false);
        else
            damage_char(u, amount / 5, 0, true);
    }
    striker_reaction(u, t);
}

void abil_sound_and_clamp()
{
    const ability_type* a = ability_type_at(abil_work.ability);
    if (a != nullptr)
        play(a->ab_ability_sound);
    // The clamp is applied only when the point already passes the bounds check.
    if (abil_point_in_bounds(abil_work.target_x, abil_work.target_y, true)) {
        world_point p = clamp_to_zone_bounds(abil_work.target_x, abil_work.target_y);
        abil_work.target_x = p.x;
        abil_work.target_y = p.y;
    }
}

bool push_char_along_line(int c, int32_t x, int32_t y, int spaces)
{
    if (!char_in_play(c) || spaces == 0)
        return false;
    char_record& ch = chars[c];
    world_point from = centre_of(c);
    // The line runs from (x, y) to the character's centre; pushing moves along it, pulling against
    // it.
    double dx = from.x - x, dy = from.y - y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length < 1.0)
        return false;
    int steps = std::abs(spaces);
    if (spaces < 0)
        steps = std::min<int>(steps, static_cast<int>((length - combat_cell) / combat_cell));
    double sign = spaces > 0 ? 1.0 : -1.0;
    world_point at{ch.pos.x, ch.pos.y};
    for (int i = 1; i <= steps; ++i) {
        // Each step is measured from the start, i squares along the line, so rounding does not add
        // up from step to step.
        world_point next{ch.pos.x + round_double(sign * dx / length * combat_cell * i),
                         ch.pos.y + round_double(sign * dy / length * combat_cell * i)};
        // The first blocked step ends the move, and the last free spot is kept.
        if (!abil_point_in_bounds(next.x, next.y, false) || !creature_fits_at(c, next.x, next.y))
            break;
        at = next;
    }
    // When no step could be taken, it answers false, and callers then show no text.
    if (at.x == ch.pos.x && at.y == ch.pos.y)
        return false;
    map_position_move(ch.pos, at.x - ch.pos.x, at.y - ch.pos.y);
    return true;
}
