// Screen-space particles: sparks, falling motes, confetti.
#pragma once

#include <cstdint>

#include "world/rect.h"

// `count` particles at random points of `area`, height 0, random angle, each
// starting after a random delay up to `largest_delay` ticks.
void spawn_particles(int count, int kind, int vertical_speed, int spin, int lifetime, int largest_delay,
                     int picture, rect area);

// Moves every particle one step and frees those whose life is over.
void update_particles();
