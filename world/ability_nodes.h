// Carrying out an ability started by abil_use: its twelve nodes, one per
// call of abil_carry_out (three calls per 16 ms tick while the engine runs),
// with waits, the single-target and area attacks and the on-hit effects.
#pragma once

#include <cstdint>

// The sanity limits of node amounts and area hits, and of single-target hits.
constexpr int32_t abil_area_damage_limit = 1200;
constexpr int32_t abil_single_damage_limit = 2000;

// How long a node may hold the sequence at most (ms).
constexpr uint32_t abil_node_wait_cap = 5000;

// Carries out the next node, or waits, or ends the sequence (unlocked and
// reset).
void abil_carry_out();

// Whether the sequence must wait before the next node.
bool abil_node_wait();

// The parry announcement (each time) or the miss announcement (once per
// sequence) for one target.
void announce_miss(int target);

// Reactions and weapon effects after a blow of `amount` lands on target t.
void on_hit_effects(int t, int amount, int power, int kind);

// Plays the ability's sound; a target location inside the zone bounds is
// handed with the user to clamp_to_zone_bounds.
void abil_sound_and_clamp();

// Moves character c `spaces` combat cells along the line from (x, y) through
// it (negative: toward the point, never past it), stopping where it would
// not fit or leave the zone. Whether it moved.
bool push_char_along_line(int c, int32_t x, int32_t y, int spaces);
