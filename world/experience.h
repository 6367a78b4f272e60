// Experience and levels of the party.
#pragma once

#include <cstdint>

constexpr int32_t experience_cap = 47500;

// The experience a character counts toward its levels (and the character
// screen shows): the main character its own, a companion the main
// character's and its own.
int32_t counted_experience_of(int slot);

// Experience needed before reaching level k (more than this is needed).
int32_t experience_for_level(int k);

// Gives the main character experience for overcoming something of a level
// (0 or below: no scaling), then raises every party member whose count has
// passed its next level.
void award_party_xp(int n, int level, bool show);
