// Damage, healing and status effects of characters.
#pragma once

#include <cstdint>

struct char_record;

// A stat 0..99 of a character as the rules see it (0..70); stats above 99
// give 0. With base_only, the record's own value without trait picks or
// item bonuses.
int16_t get_stat(const char_record& c, int stat, bool base_only = false);
