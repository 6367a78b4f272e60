// Special effects (sparkles and flashes at a point or on a thing) in the
// 500-slot table of effect records.
#pragma once

#include <cstdint>

constexpr int sfx_record_count = 500;

// The first free effect record, or -1 when all are in use.
int first_free_sfx_record();

// Fills effect record `record` (nothing when it is in use or out of range):
// owner thing or -1, effect type 0..255, first step, bubble text, start
// height, mode and the world point.
void create_sfx(int16_t owner, int16_t type, int record, int16_t first_step, const char* text, int16_t start_height,
                int16_t mode, int32_t x, int32_t y);

// Frees every effect record owned by the thing.
void free_owned_sfx(int16_t owner);
