// Experience and levels of the party.
#pragma once

#include <cstdint>

constexpr int32_t experience_cap = 47500;

// Experience needed before reaching level k (more than this is needed).
int32_t experience_for_level(int k);

// Gives the main character experience for overcoming something of a level
// (0 or below: no scaling), then raises every party member whose count has
// passed its next level.
void award_party_xp(int n, int level, bool show);
