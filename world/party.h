// Which characters are there and who is in the party: presence tests, the
// main character, membership by character id, slot swaps, and party-wide
// queries.
#pragma once

#include <cstdint>

#include "world/rect.h"

// c is 0..229, in use and, for party slots 0..7, in the party and up.
bool char_exists(int c);
// char_exists and on the current map layer.
bool char_in_play(int c);
// Shown in the party: char_exists, or while the party-choice switch is set,
// every party slot in use in state 0 or 2 (and no creature).
bool char_is_available(int c);

int first_active_party_member();
int find_pc_by_id(int id);
// The party slot of the companion (character id 4..7, not travelling with
// the party) whose creature type the creature in slot c shares: the one it
// stands in for while the companion waits away from the party; -1 for a
// party slot, a free record or a creature of no companion's type.
int companion_stood_in_for(int c);
int char_in_party(int id);
int find_summon_of(int c);
int count_active_pcs_before(int n);

// Action kind 1..10.
bool char_is_busy(int c);
// Action kinds 3, 4 or 11 (attacking).
bool char_is_attacking(int c);
// Action kinds 7, 8, 15 or 16 (approaching to act).
bool char_is_approaching(int c);

// The first character in play whose rectangle overlaps r; -1 when none.
int creature_on_obj(const world_rect& r);

// Exchanges two records whole and every reference to their slot numbers.
void swap_char_slots(int a, int b);

// The party member with that character id takes the state (1 absent, health
// -1; 0 or 2 health back to the maximum).
void set_pc_presence(int id, int state);

// Each fallen party member comes back with n health beside the first active
// member.
void revive_char(int n);

// The party placed at (x, y), each summon beside its owner.
void teleport_party(int facing, int32_t x, int32_t y);

// Party members present (slots 0..7).
int16_t get_highest_stat(int stat);
int16_t get_stat_total(int stat);
bool party_has_item(int type, bool take);
int16_t num_of_item(int type);
