// A mark hanging on a character or object for a while (a ring, nimbus or
// icon circling its owner). Each character and object holds 30 of them,
// saved inside the owner, so the layout is a file format.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"

constexpr int creature_mark_count = 30;

struct creature_mark {
    int16_t kind;             // 0: picture of the mark; -1 free
    uint16_t motion;          // 2: 0 run and repeat, 1 wander
    uint16_t unused_4;        // 4: 0 at start
    int16_t angle;            // 6: tenths of a degree, 0..3599
    int16_t distance;         // 8: x 10
    int16_t angle_speed_change;     // 10
    int16_t angle_speed;            // 12: x 10
    int16_t distance_speed_change;  // 14
    int16_t distance_speed;         // 16: x 10
    int16_t duration;         // 18: steps
    int16_t repeats;          // 20: repeats left
    int16_t age;              // 22: 32 ms steps; negative = still waiting
    uint32_t start_time;      // 24
    uint32_t next_step;       // 28
};
KELMOR_RECORD_SIZE(creature_mark, 32);
KELMOR_FIELD_AT(creature_mark, kind, 0);
KELMOR_FIELD_AT(creature_mark, motion, 2);
KELMOR_FIELD_AT(creature_mark, unused_4, 4);
KELMOR_FIELD_AT(creature_mark, angle, 6);
KELMOR_FIELD_AT(creature_mark, distance, 8);
KELMOR_FIELD_AT(creature_mark, angle_speed_change, 10);
KELMOR_FIELD_AT(creature_mark, angle_speed, 12);
KELMOR_FIELD_AT(creature_mark, distance_speed_change, 14);
KELMOR_FIELD_AT(creature_mark, distance_speed, 16);
KELMOR_FIELD_AT(creature_mark, duration, 18);
KELMOR_FIELD_AT(creature_mark, repeats, 20);
KELMOR_FIELD_AT(creature_mark, age, 22);
KELMOR_FIELD_AT(creature_mark, start_time, 24);
KELMOR_FIELD_AT(creature_mark, next_step, 28);

// One 32 ms step of a mark's motion (age, repeats, wandering distance and
// angle).
void advance_mark(creature_mark& m);
