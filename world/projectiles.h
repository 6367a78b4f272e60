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

// A missile of projectile type `type` from a source thing toward a world
// point, after `delay` 16 ms steps, in the record given (-1: the first free
// one; a record in use is left alone). With a source character it starts at
// the edge of its footprint toward the target, lifted to 7/10 of its height;
// without one, 64 units past the target on both axes. Source -1: none.
void launch_projectile(int source, int delay, int type, int record, int source_char, int extra_height,
                       int32_t target_x, int32_t target_y);

// A child projectile of type `child_type` in the free record given, starting
// where projectile `parent` is, at its height of the moment.
void shed_particle(int parent, int record, int child_type);

// One 16 ms step of projectile i: it waits out its delay, animates, falls,
// rises, spirals or steers toward its target, and is freed when it arrives,
// passes the target, meets a wall (sourceless ones more than 255 units from
// their start) or leaves the layer. Arrivals with a source play the type's
// impact sound and fire its missile nimbus.
void move_projectile(int i);

// `count` missiles of projectile type `type` from random points around a
// thing toward it, each after a random delay below 31 steps; mode > 0 is the
// spread in cells (else two cells).
void spray_missiles(int thing, int type, int count, int mode);

// A ring of `count` spiral-flight missiles of projectile type `type` flying
// out from the world point (x, y) to `radius` units (at least 256).
void create_missile_spiral(int32_t x, int32_t y, int type, int count, int radius);

// `count` projectiles of a type at random points within `radius` cells of
// (x, y) that the centre can see, each after a random delay.
void scatter_particles(int count, int radius, int32_t x, int32_t y, int type);
