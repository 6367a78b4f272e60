/*
 * Applies damage and healing to character records and takes fallen characters out of play.
 * damage_char scales an amount by difficulty (party only), then by absorption, the shielded and
 * vulnerable statuses, and resistance. A survivor loses health; any other hit goes to
 * start_creature_death, which starts a death animation or calls kill_char at once. kill_char runs
 * creature_falls for creatures (death script, experience, dead bit, drops), then resets creature
 * records or knocks party members to -1. It then rebuilds pass maps and clears the character from
 * every group. step_shown_bars eases the shown bars toward real values, and alter_cooldowns
 * adjusts ability cooldowns.
 */
#include "world/damage.h"

#include <algorithm>
#include <cstdlib>

#include "script/script_instances.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/creature_actions.h"
#include "world/equipment.h"
#include "world/floor_items.h"
#include "world/experience.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_state.h"

// Any non-zero value stops damage_char on a party slot before any scaling.
uint8_t invulnerable_party = 0;

namespace {

// This is measured on the larger axis. Damage to an uncontrolled creature at 3072 or farther is
// silent, yet creature_falls still pays at exactly 3072.
constexpr int32_t quiet_distance = 3072;

// The hit splash of each damage type (-1 none).
constexpr int16_t splash_effect[damage_type_count] = {23, 17, 0, 16, 12, 13, 1, -1, -1, -1};

// Both tables are reached only through message_type, so entries 0..6 cover every type.
const char* const damage_words[7] = {"physical", "magical", "fire", "disruption", "poison", "acid", "cold"};
const char* const fatal_tails[7] = {" points of damage.",        " points of magical damage.",
                                    " points of fire damage.",   " points of disruption damage.",
                                    " points of poison damage.", " points of acid damage.",
                                    " points of cold damage."};

// Types 7..9 read as physical in messages.
int message_type(int type)
{
    return type >= 7 ? 0 : type;
}

void log_damage_taken(const char_record& c, int dealt, int scaled, int type)
{
    // The stopped part is scaled minus dealt, floored at 0. It is called blocked for physical and
    // resisted otherwise, so fire with scaled 30 and dealt 18 logs "(12 resisted.)".
    int t = message_type(type);
    char line[128];
    KELMOR_FORMAT(line, "%s takes %d points of %s damage. (%d %s.)", name_of(c).c_str(), dealt,
                  damage_words[t], std::max(0, scaled - dealt), t == 0 ? "blocked" : "resisted");
    add_string_to_log(line, log_kind_normal);
}

// Absorption by stat 59: cooldowns may come back sooner, and points of the
// damage are dropped.
int32_t absorb_damage(int target, const char_record& c, int32_t damage)
{
    int16_t s = get_stat(c, 59);
    presentation.float_text(target, "Absorb!");
    // This is called only when stat 59 is above 6. Each slot has a chance out of 101 of
    // (s*5-30)*2, for example 20 at s 8, to lose one turn of cooldown.
    for (int slot = 0; slot < ability_slot_count; ++slot)
        if (game_rand() % 101 < (s * 5 - 30) * 2)
            alter_cooldowns(-1, target, slot);
    // The chance handed to reduce_by_chance is (s-6)*10, so stat 8 gives 20.
    return reduce_by_chance(saturate_i16(damage), static_cast<int16_t>((s - 6) * 10));
}

// Steps a bar's shown value one step toward the real one, inside 0..max.
void step_bar(int16_t& shown, int16_t real, int16_t max)
{
    // A negative max counts as 0 so the clamp bounds stay ordered.
    int16_t top = std::max<int16_t>(0, max);
    int32_t goal = std::clamp<int32_t>(real, 0, top);
    if (shown == goal)
        return;
    int32_t gap = goal - shown;
    // The step is gap/32+1, widened to at least 2 in size, and a gap of 1 or -1 is taken whole so
    // the bar lands exactly. A gap of 100 steps +4, a gap of -100 steps -2, and a gap of -1 steps
    // -1.
    int32_t step = gap / 32 + 1;
    if (std::abs(step) < 2)
        step = gap < 0 ? -2 : 2;
    if (std::abs(gap) < 2)
        step = gap;
    shown = static_cast<int16_t>(std::clamp<int32_t>(shown + step, 0, top));
}

bool party_slot(int c)
{
    return c >= 0 && c < party_slot_count;
}

// Whether a fallen creature earns the party experience: its target, its AI
// target or its target's owner is a party member.
bool fought_the_party(const char_record& c)
{
    // The target's summon_owner check pays for creatures that fought a party summon.
    if (party_slot(c.target) || party_slot(c.ai_target))
        return true;
    const char_record* t = char_at(c.target);
    return t != nullptr && party_slot(t->summon_owner);
}

// The level the party is paid for: the creature's level with its boosts.
int experience_level(const char_record& c)
{
    // For example, level 5, script_word_6536 8, boost_level 1 and extra_max_health 450 give
    // 5+2+3+2=12.
    int level = c.level + c.script_word_6536 / 4;
    if (c.boost_level > 0)
        level += 3 * c.boost_level;
    if (c.script_word_6538 > 0)
        level += 3;
    return level + c.extra_max_health / 200;
}

void creature_falls(int slot, char_record& c)
{
    // Death state 1 runs first, and the type is read afterwards because the script may change the
    // record.
    run_char_script_state(slot, 1);
    const creature_type* t = char_creature_type(c);
    if (t == nullptr)
        return;  // the death script freed or changed the record
    if (t->cr_effect_when_slain >= 0)
        presentation.make_sfx_on(slot, t->cr_effect_when_slain % 100 + 10, 1, 0);
    bool summon = c.summon_counter > 0;
    bool hostile = c.attitude >= 10;
    // Experience goes only to hostile non-summons (attitude 10 or more) near the party that fought
    // it.
    if (hostile && !summon && nearest_party_axis_distance(c.pos.x, c.pos.y) < quiet_distance + 1 &&
        fought_the_party(c))
        award_party_xp(20, experience_level(c), false);
    if (!summon)
        set_dead_char_bit(world, world.current_zone_index, slot - party_slot_count);
    for (item_instance& item : c.items) {
        // Out-of-table item types are cleared, not dropped. Only hostile non-summons drop items at
        // their position.
        if (item.type >= item_type_count) {
            init_item_instance(item);
            continue;
        }
        if (item.type >= 0 && hostile && !summon)
            place_floor_item(item, world.current_layer, false, c.pos.x, c.pos.y);
    }
}

} // namespace

void damage_char(int target, int amount, int type, bool show)
{
    if (!char_exists(target))
        return;
    char_record& c = chars[target];
    if (c.health < 0)
        return;
    // Creatures that are uncontrolled and far from the party take damage with no log or floating
    // number.
    if (target >= party_slot_count && !char_under_player_control(target) &&
        nearest_party_axis_distance(c.pos.x, c.pos.y) >= quiet_distance)
        show = false;
    if (!kelmor::in_range(type, 0, damage_type_count - 1)) {
        add_string_to_log("Error: Damage type out of bounds.", log_kind_warning);
        return;
    }

    int32_t damage = amount;
    if (party_slot(target)) {
        if (invulnerable_party != 0) {
            add_string_to_log("Debug: Invulnerability blocks damage: ", log_kind_debug);
            return;
        }
        // Difficulty 0 halves, 2 multiplies by 1.5 and 3 doubles, so 15 becomes 7, 22 or 30; 1 and
        // any other value leave it unchanged.
        switch (world.difficulty) {
        case 0: damage = damage / 2; break;
        case 2: damage = damage * 3 / 2; break;
        case 3: damage = damage * 2; break;
        default: break;
        }
    }
    // Clamped to 16 bits before later steps; `scaled` keeps this value for the log line.
    damage = std::clamp<int32_t>(damage, INT16_MIN, INT16_MAX);
    const int32_t scaled = damage;

    // Absorption applies only to damage types 1, 2 and 6.
    if (get_stat(c, 59) > 6 && (type == 1 || type == 2 || type == 6))
        damage = absorb_damage(target, c, damage);
    // With both statuses, 100 becomes 90, then 99.
    if (c.status[status_shielded] > 0)
        damage = damage * 9 / 10;
    if (c.status[status_vulnerable] > 0)
        damage = damage * 11 / 10;

    int16_t r = get_resistance(target, type);
    // Damage below 1 skips resistance and goes straight to the no-damage path. "Immune!" shows
    // only when resistance is 0 or less.
    int32_t dealt = damage < 1 ? damage : roll_units_kept(saturate_i16(damage), r);
    if (dealt <= 0) {
        if (r <= 0)
            presentation.float_text(target, "Immune!");
        if (show)
            add_formatted_to_log(name_of(c).c_str(), " takes no damage.", "", "", -1, "");
        return;
    }

    if (show)
        presentation.float_number(target, dealt);
    if (splash_effect[type] >= 0)
        presentation.make_sfx_on(target, splash_effect[type], std::min<int32_t>(dealt / 8 + 1, 16), 0);

    // An attacker not in action kinds 1..10 whose sprite has anim 7 frames has its action cleared
    // and plays the hit reaction.
    if (!kelmor::in_range(c.action_kind, 1, 10)) {
        int frames = presentation.sprite_anim_frames(target, 7);
        if (frames > 0) {
            c.action_kind = 0;
            set_anim(c.anim, 7, static_cast<uint16_t>(frames), 6, 0, 64);
        }
    }
    c.status[status_dazed] = 0;

    // The character survives only if dealt is below health, so health 10 and dealt 10 falls.
    if (dealt < c.health) {
        c.health = static_cast<int16_t>(c.health - dealt);
        if (show)
            log_damage_taken(c, dealt, scaled, type);
        return;
    }

    c.health = -1;
    if (show)
        add_formatted_to_log(name_of(c).c_str(), " takes ", "", "", dealt, fatal_tails[message_type(type)]);
    // The character is set to -1 first; cannot_die then leaves it at 1 and stops before any death
    // handling.
    if (c.cannot_die > 0) {
        c.health = 1;
        return;
    }
    const creature_type* t = char_creature_type(c);
    if (show && t != nullptr && t->cr_sound_when_slain >= 0)
        presentation.play_sound(t->cr_sound_when_slain, 255);
    // A party member is set to 0 here; kill_char later sets -1.
    if (party_slot(target))
        c.health = 0;
    start_creature_death(target);
}

void heal_char(int target, int amount, bool show)
{
    char_record* c = char_at(target);
    // A fallen or absent character (health below 0) is not raised by healing:
    // only revival brings a party member back.
    if (c == nullptr || char_creature_type(*c) == nullptr || amount <= 0 || c->health < 0)
        return;
    if (show) {
        spawn_creature_marks(target, amount / 6 + 6, 1001, 0, 0);
        add_formatted_to_log(name_of(*c).c_str(), " is healed for ", "", "", amount, ".");
        presentation.float_text_num(amount, 0, target, "Heal ", "");
    }
    c->health = static_cast<int16_t>(std::min<int32_t>(c->health + amount, c->max_health));
}

void restore_vitality_char(int target, int amount, bool show)
{
    char_record* c = char_at(target);
    // An amount below 1 is ignored. The result is capped at max_vitality and floored at 0.
    if (c == nullptr || char_creature_type(*c) == nullptr || amount < 1)
        return;
    if (show) {
        add_formatted_to_log(name_of(*c).c_str(), " gains ", "", "", amount, " vitality.");
        presentation.float_text_num(amount, 0, target, "", " Vitality");
        spawn_creature_marks(target, amount / 5 + 6, 1003, 0, 0);
    }
    int32_t v = std::min<int32_t>(c->vitality + amount, c->max_vitality);
    c->vitality = static_cast<int16_t>(std::max<int32_t>(v, 0));
}

// This is called per frame; each call moves each bar by one step only.
void step_shown_bars(int target)
{
    char_record* c = char_at(target);
    if (c == nullptr)
        return;
    step_bar(c->shown_health, c->health, c->max_health);
    step_bar(c->shown_vitality, c->vitality, c->max_vitality);
}

void alter_cooldowns(int amount, int target, int slot)
{
    // Slots outside 2..ability_slot_count-1, and slots with no ability, are ignored.
    if (!char_exists(target) || !kelmor::in_range(slot, 2, ability_slot_count - 1) ||
        get_abil_in_slot(slot, target) < 0)
        return;
    char_record* c = &chars[target];
    int16_t& cooldown = c->cooldowns[slot];
    // A non-positive amount lowers the cooldown, floored at 0, so cooldown 3 with amount -5
    // becomes 0.
    if (amount <= 0) {
        cooldown = static_cast<int16_t>(std::max<int32_t>(0, cooldown + amount));
        return;
    }
    // A rise is cut by item bonus 214, then by stat 60 when above 6. It only raises the cooldown
    // to `a` and never lowers it.
    int16_t a = reduce_by_chance(saturate_i16(amount), get_item_bonus_total(target, 214));
    int16_t s = get_stat(*c, 60);
    if (s > 6)
        a = reduce_by_chance(a, static_cast<int16_t>((s - 6) * 10));
    cooldown = std::max(cooldown, a);
    // Slots 10..29 pair with slot^1, so 10 goes with 11 and 13 with 12.
    if (slot >= 10 && slot <= 29) {
        int16_t& partner = c->cooldowns[slot ^ 1];
        partner = std::max(partner, a);
    }
}

void start_creature_death(int c)
{
    // Anim kind 5 means the death animation already runs, so a second call does nothing.
    if (!char_exists(c) || chars[c].anim.kind == 5)
        return;
    char_record& ch = chars[c];
    const creature_type* t = char_creature_type(ch);
    if (t != nullptr && t->cr_stain_when_slain >= 0) {
        const world_rect& r = ch.pos.world_area;
        presentation.create_sfx_at(t->cr_stain_when_slain, (r.left + r.right) / 2, r.top + (r.bottom - r.top) / 2);
    }
    int frames = presentation.sprite_anim_frames(c, 5);
    if (frames > 0) {
        ch.action_kind = 0;
        set_anim(ch.anim, 5, static_cast<uint16_t>(frames), 5, 0, 80);
        compact_selection();
        return;
    }
    // Without death-animation frames, the fall happens at once.
    kill_char(c, 0);
}

void kill_char(int c, int silent)
{
    if (!char_exists(c))
        return;
    char_record& ch = chars[c];
    // The character's summon fades out before the character itself falls.
    int summon = find_summon_of(c);
    if (summon >= 0)
        fade_out_char(summon);

    // A non-zero `silent` skips the creature's death handling and the knock-out log lines.
    if (!party_slot(c) && silent == 0)
        creature_falls(c, ch);

    // The area is saved before reset_creature, which may change the position.
    world_rect area = ch.pos.world_area;
    if (party_slot(c)) {
        // A party member is knocked out, never freed: it can be revived.
        ch.health = -1;
        if (silent == 0) {
            add_formatted_to_log_kind(name_of(ch).c_str(), " collapses into unconsciousness. To revive this character,",
                                      "", "", -1, "", log_kind_highlight);
            add_string_to_log("  get away from any foes and end combat.", log_kind_highlight);
        }
    } else {
        reset_creature(ch);
    }

    rebuild_pass_maps(world_rect{area.top - 256, area.left - 256, area.bottom + 256, area.right + 256});
    compact_selection();
    // Every group entry naming c becomes -1.
    for (auto& group : world.char_groups)
        for (int16_t& entry : group)
            if (entry == c)
                entry = -1;
    presentation.release_sfx_owner(c);
}
