// What keeps the world alive between the player's actions on the 32 ms world
// tick: health bars easing toward the real health, floor items sparkling and
// coins picked up, projectiles shedding particles, ambient motes rising from
// terrain and objects, and the weather. Motes and weather are ordinary
// projectiles launched at random.
#pragma once

#include <cstdint>

constexpr int ambient_kind_count = 15;

// The 32 ms job.
void ambient_tick();

// Ambient motes of the visible terrain and objects (full detail only).
void terrain_ambience();

// One mote of ambient kind 1..15 at a world point, by the kind's odds; any
// other kind makes nothing, and so does a full projectile table.
void spawn_ambient(int kind, int32_t x, int32_t y);

// Perhaps one projectile of the layer's weather onto a visible cell near the
// view (full detail only).
void spawn_weather();
