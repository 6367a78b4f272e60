// Small rules about one character that the ability engine, combat and the
// interface ask all the time: action points, ability readiness, combat
// values, sight, and the area built-ins.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int ability_slot_count = 40;

// Takes n thousandths of action points; below 1000 with nothing running they
// drop to 0; never below 0.
void deduct_ap(int c, int n);
void end_char_turn(int c);
void start_turn_action_points(int c);

// The ability in an ability slot 0..39 (slots 30..33 from the items in slots
// 12..15); -1 when none.
int16_t get_abil_in_slot(int slot, int c);

// The skill level an ability slot needs before a party member may use it.
int16_t ability_required_level(int slot);

// Whether c may use the ability in the slot now; the reason goes to a notice
// (show) or into text (at least 128 bytes) when given.
bool can_use_ability(int c, int slot, bool check_cooldown, bool show, char* text);

int16_t get_level_tier(int c);
int16_t get_derived_value(int c, int kind);
int16_t get_attack_stat(int c, int kind, bool not_basic);
int16_t get_parry_chance(int c);
int16_t get_riposte_chance(int c);
int16_t get_crit_value(int c);

// A point clamped into the bounds of the current layer.
world_point clamp_to_zone_bounds(int32_t x, int32_t y);

bool char_can_see_rect(int c, const world_rect& r);
// Whether character c sees the middle of a thing whose own shape is `own`:
// what lies wholly within it does not hide it (a shut door is seen, and
// sees, though it blocks sight).
bool char_can_see_thing(int c, const world_rect& own);
bool can_see_char(int a, int b);

// Area built-ins: every present character on the current layer within
// range x 256 of (x, y), other than one standing exactly there.
void broadcast_char_message(int group, int message, int range, int32_t x, int32_t y);
void heal_nearby(int amount, int range, int32_t x, int32_t y);
void status_nearby(int status, int amount, int range, int32_t x, int32_t y);
void damage_nearby(int amount, int type, int range, int32_t x, int32_t y);
void particle_nearby(int count, int code, int range, int32_t x, int32_t y);
