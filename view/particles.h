// Screen-space particles: sparks, falling motes, confetti. They live above
// everything else, drawn after the windows; they are not saved.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/rect.h"

constexpr int particle_count = 500;

struct particle_record {
    int16_t kind;            // -1 free
    uint16_t mode;           // 1 spin with age, 2 scale with age, 4 fade with age, 8 grow; 0 ends after its lifetime
    uint16_t picture;        // below 1000 a 13 x 13 cell, from 1000 a 41 x 41 cell
    int32_t x;               // screen position of the centre
    int32_t y;
    int16_t height;          // pixels above the position
    int16_t vertical_speed;  // pixels per tick added to the height
    int16_t angle;           // tenths of a degree, 0..3599
    int16_t spin;            // tenths of a degree per tick
    int16_t lifetime;        // ticks
    int16_t age;             // ticks; negative = still waiting
};
KELMOR_RECORD_SIZE(particle_record, 28);

extern particle_record particles[particle_count];

// Every particle free.
void clear_particles();

// `count` falling particles at a point: height 600, vertical speed -20,
// lifetime 30, picture 9, mode 0, random angle.
void spawn_particle_burst(int count, int32_t x, int32_t y, int kind, int spin);

// `count` particles at random points of `area`, height 0, random angle, each
// starting after a random delay up to `largest_delay` ticks.
void spawn_particles(int count, int kind, int vertical_speed, int spin, int lifetime, int largest_delay,
                     int picture, rect area);

// The 32 ms step of every particle: it ages, rises or falls and spins; it is
// freed when its life ends or it lands.
void update_particles();

// Draws the live particles (screen coordinates, over everything).
void draw_particles();
