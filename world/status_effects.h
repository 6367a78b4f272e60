// Stats and status effects of characters: the stat query, the 30 status
// counters with their resistances and opposites, cures, and the upkeep each
// turn.
#pragma once

#include <cstdint>

struct char_record;

constexpr int16_t status_poisoned = 0;
constexpr int16_t status_dazed = 14;
constexpr int16_t status_stunned = 15;

// A stat 0..99 of a character as the rules see it (0..70): the base value,
// the trait picks and the item bonuses. Stats outside 0..99 give 0. With
// base_only, the record's own value.
int16_t get_stat(const char_record& c, int stat, bool base_only = false);

// The damage type that resists status s (-1 none) and its opposed status
// (-1 none); s outside 0..29 gives -1.
int status_resisted_by(int s);
int status_opposed_by(int s);

// n > 0 inflicts status s (0..29) on the target for n turns, after the
// target's resistance and the opposed status; n < 0 shortens it.
void set_char_status(int target, int s, int n, bool show, bool ignore_resistance);

// The name of status s (text library 5) into out (512 bytes or more).
void status_name(int s, char* out);

// The counter of status s, 0 for a record that is not present or a bad index.
int16_t get_status(int target, int s);

// Lowers up to `count` harmful statuses by 8 turns each (with minor_only, only
// dazed, stunned, fear and charm).
void cure_creature(int target, int count, bool show, bool minor_only);

// The damage of a damage-over-time status: a share of maximum health, at least
// base plus a little and at most twice that.
int16_t status_damage_amount(int target, int percent, int base);

// The upkeep of one turn: summons timing out, lapsed item abilities,
// sluggishness, damage and healing over time, regeneration, cooldowns.
void process_creature_turn_statuses(int c);

// The lasting marks of statuses 17..25 kept in step with the statuses: a
// status that lasts gets its wandering mark when it has none; a mark whose
// statuses all ended is freed (the one-second tick).
void refresh_status_marks(int slot);
