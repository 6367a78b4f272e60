// New creatures in free slots, summons, and moving characters to a spot.
#pragma once

#include <cstdint>

// Summons whose script is "mobnull".
constexpr int16_t summon_null_type = 255;

// Loads a creature of the type into the slot (-1: the first free slot from
// 208) and places it at (x, y) or a clear neighbouring spot. False when none
// is clear or no slot is free.
bool place_new_creature(int layer, int type, int slot, int attitude, int32_t x, int32_t y);

// A summon of the type for the owner at (x, y) for `duration` turns (the
// summon counter), levelled like its owner plus level_change. The new slot,
// or -1.
int summon_creature(int type, int owner, int32_t x, int32_t y, int duration, int level_change);

// Puts c on a free spot beside `near` (the 8 spots 128 units away, then a
// random free spot within 10). False when none was found.
bool find_free_spot_near(int c, int near);

void relocate_char(int c, int32_t x, int32_t y);
void telep_char_to_char(int c, int target);
