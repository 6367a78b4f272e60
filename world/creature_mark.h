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

// Fills a mark: kind, motion (0 run and repeat, 1 wander), angle in
// degrees, distance, angular speed and distance speed (each kept x 10), the
// changes of both speeds every 4th step, duration in steps, repeats and a
// wait in steps before it shows. Starts now; the first step is due in 32 ms.
void init_creature_mark(creature_mark& m, int kind, int motion, int angle, int distance, int angle_speed_change,
                        int angle_speed, int distance_speed_change, int distance_speed, int duration, int repeats,
                        int wait);

// One 32 ms step of a mark when due: its age grows; a run that outlived its
// duration repeats from its start distance or ends; a wandering mark keeps
// to its band around the owner; then it moves.
void advance_mark(creature_mark& m);

// Every mark of the 30 free (kind -1, the rest zero).
void clear_creature_marks(creature_mark (&marks)[creature_mark_count]);

// `count` floating marks of a code around character c, in free slots: they
// start near the owner at random angles after a short random wait and run
// outward for p2 steps (17 when p2 < 1), turning by up to p1 degrees a step.
void spawn_creature_marks(int c, int count, int code, int p1, int p2);

// One lasting mark of a code that wanders round character c at about 22
// units, turning p1 degrees a step; it stays until it is freed.
void add_creature_mark(int c, int code, int p1, int p2);
