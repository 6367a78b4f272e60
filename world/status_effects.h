// Damage, healing and status effects of characters.
#pragma once

#include <cstdint>

struct char_record;

// A stat 0..99 of a character as the rules see it (0..70); stats above 99
// give 0. With base_only, the record's own value without trait picks or
// item bonuses.
int16_t get_stat(const char_record& c, int stat, bool base_only = false);

// The fall of character c (slot 0..229): unless silent, a creature runs its
// death state and may give the party experience, and a party member falls
// unconscious; a creature's record is freed. It leaves every creature group.
void kill_char(int c, int silent);
