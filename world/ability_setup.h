// The ability engine: one global working record that callers fill step by
// step (who uses it, with which item or weapon, which ability, aimed where),
// query for the interface, and start with abil_use. The node sequence itself
// is carried out by ability_nodes.h. While a sequence runs the record is
// locked and set-up calls are refused.
//
// Calling order: abil_reset, abil_set_user, abil_set_item or
// abil_set_weapon, abil_set_ability / abil_set_item_slot /
// abil_set_ability_slot, abil_set_target_loc or abil_set_target_char, the
// queries, abil_use.
#pragma once

#include <cstdint>

#include "world/characters.h"
#include "world/item_instance.h"

// Per-character outcomes pre-rolled by abil_use.
constexpr uint8_t abil_hit_missed = 0;
constexpr uint8_t abil_hit_plain = 1;
constexpr uint8_t abil_hit_critical = 2;

// The sanity limit of the engine's multipliers (percent).
constexpr int32_t abil_multiplier_limit = 500;

struct ability_work_record {
    int16_t user;                  // char slot, -1 none
    int16_t ability;               // ability type, -1 none
    int16_t item_slot;             // carried slot of the item being used
    int16_t ability_slot;          // 0..39; 30..33 an equipped item's ability
    item_instance item;            // the item being used (type -1 none)
    item_instance weapon;          // the weapon used (type -1 none)
    uint16_t damage_mult;          // D, percent
    int16_t bless_mult;            // H, percent applied to statuses caused
    uint16_t heal_mult;            // T, percent applied to healing
    int16_t to_hit_bonus;          // B, added to the power level of a plain use
    int32_t target_x;              // world units, -1 none
    int32_t target_y;
    int16_t current_node;          // 0..11, -1 before the first
    int32_t jitter_x;              // offset of the target while a wait node jitters
    int32_t jitter_y;
    uint32_t node_start;           // now_ms when the current node began
    uint16_t roll_needed[char_count];
    uint8_t riposte[char_count];   // 1 will riposte, 2 has riposted
    uint8_t parry[char_count];     // 1 parries, 2 has parried
    uint8_t miss_shown[char_count];
    uint8_t hit[char_count];       // abil_hit_*
};

extern ability_work_record abil_work;

// Set by abil_use until the sequence ends; input waits while it is set.
extern uint8_t abil_running;

// Set while a node sequence is under way; set-up changes are refused then.
extern uint8_t abil_locked;

// Every field of the working record to its reset value (refused with a
// notice while locked).
void abil_reset();

// The working record and both flags back to their start state, whatever
// the lock (the world reset).
void reset_ability_engine();

// Setters; each is refused with a notice while a locked sequence runs (a
// locked engine waiting for its target takes them).
void abil_set_user(int c);
void abil_set_item(item_instance item);
void abil_set_weapon(item_instance item);
void abil_set_ability(int ability);
void abil_set_item_slot(int slot);
void abil_set_ability_slot(int slot);
void abil_set_target_loc(int32_t x, int32_t y);
void abil_set_target_char(int c);

// The user when in play; else a notice and the first present party member.
int abil_get_user();

// The current ability's range (0 with a notice when none).
int16_t abil_range();

// Whether the current ability may be aimed at character c (notices say why
// not).
bool abil_can_target_this_char(int c);

// Whether a node of the current ability reaches the combat cell (gx, gy).
bool abil_affects_this_combat_loc(int32_t gx, int32_t gy);

// Whether world point (x, y) lies inside shape 0 (round the user), 1 (round
// the target location) or 2 (the cone from the user toward the target).
bool abil_can_target_this_location(int shape, int32_t x, int32_t y);

// Whether a spot may be the target of the current ability's user: inside
// the zone, in the user's sight and within the ability's range (in combat
// cells, twice the range in map cells).
bool abil_spot_in_range(int32_t x, int32_t y);

// The ability's description for the mouseover box.
void abil_place_in_mouseover();

// Computes the user's damage, blessing and healing multipliers and to-hit
// bonus; a sanity report leaves the damage multiplier at 0.
void abil_damage_bonus();

// The power level of the current use: flag 1 the strength of its effects,
// flag 0 for the hit rolls.
int16_t abil_level(int flag);

// 0 basic attacks (kinds 0 and 1), 1 other abilities (and kind 23), 2 ally
// abilities (10 and up), -1 none.
int16_t abil_kind_class(int ability);

// The damage kind of an ability (-1 when it makes no attack).
int16_t abil_first_effect_kind(int ability);

// The ability's first node that harms its target (types 0, 2, 60, 80, 100)
// or lays a status on it (types 1, 3, 61, 81, 101), `status` telling which;
// null when it has none.
const ability_node* abil_first_effect_node(const ability_type& a, bool& status);

// The largest effect range of the ability's area nodes open at a training
// level; none: its range.
int16_t abil_best_effect_value(int ability, int training);

// Starts the ability: checks, cost, multipliers, pre-rolled outcomes, then
// the first nodes.
void abil_use();

// The user's training level in the current ability's linked skill (0 with
// none); with base_only, read as the record holds it.
int16_t abil_training(bool base_only);

// Whether world point (x, y) lies inside the bounds of the layer in play
// (strictly inside, or with the edges counted).
bool abil_point_in_bounds(int32_t x, int32_t y, bool edges_count);

// The ability and ability slot the working record holds (-1 none).
int16_t abil_current_ability();
int16_t abil_current_slot();
