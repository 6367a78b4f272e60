// Missiles in flight: the 200-slot table `projectiles`, saved raw with a
// game, so the record's layout is a file format (docs/file-formats.md).
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/map_position.h"

constexpr int projectile_count = 200;

struct projectile_record {
    int16_t type;            // 0: projectile type; -1 free slot
    int16_t source;          // 2: character 0..229 or 1000 + object; -1 none
    int16_t frame;           // 4: below 0 16 ms steps still to wait; from 0 the animation frame
    int16_t steps;           // 6: steps flown
    int16_t word_8;          // 8: -1 after reset
    uint8_t zero_10[2];      // 10
    int32_t target_x;        // 12: world units
    int32_t target_y;        // 16
    int16_t facing;          // 20: 0..7; for spiral flights the turning angle
    uint8_t zero_22[2];      // 22
    map_position pos;        // 24: the speed is kept in the distance field
    uint32_t launch_time;    // 76: now_ms at launch
    int32_t start_x;         // 80
    int32_t start_y;         // 84
    int16_t height;          // 88: above the ground in pixels
    int16_t vertical_offset; // 90: arc or fall of the moment
    uint8_t zero_92[8];      // 92
};
KELMOR_RECORD_SIZE(projectile_record, 100);
KELMOR_FIELD_AT(projectile_record, source, 2);
KELMOR_FIELD_AT(projectile_record, word_8, 8);
KELMOR_FIELD_AT(projectile_record, target_x, 12);
KELMOR_FIELD_AT(projectile_record, facing, 20);
KELMOR_FIELD_AT(projectile_record, pos, 24);
KELMOR_FIELD_AT(projectile_record, launch_time, 76);
KELMOR_FIELD_AT(projectile_record, start_x, 80);
KELMOR_FIELD_AT(projectile_record, height, 88);
KELMOR_FIELD_AT(projectile_record, vertical_offset, 90);
KELMOR_FIELD_AT(projectile_record, zero_92, 92);

extern projectile_record projectiles[projectile_count];

// Start-up: every record zeroed and free (type -1, word 8 -1).
void construct_projectiles();

// Missiles of projectile type `type` fired from random points around a thing
// toward it.
void spray_missiles(int thing, int type, int count, int mode);

// A ring of count spiral-flight missiles of projectile type `type` round the
// world point (x, y), radius in units.
void create_missile_spiral(int32_t x, int32_t y, int type, int count, int radius);

// A projectile of a type from a source thing toward a world point, after
// `delay` 16 ms steps; record -1 takes the first free one.
void launch_projectile(int source, int delay, int type, int record, int source_char, int extra_height,
                       int32_t target_x, int32_t target_y);

// One 16 ms step of projectile i in flight: it moves, animates and hits
// what it reaches.
void move_projectile(int i);
