// Thing numbers: 0 to 229 name a character of `chars`, 1000 to 1599 the zone
// object of index n - 1000. Every other value (-1 included) names nothing,
// and every function here answers "none", false, 0 or an all-zero rectangle
// for it.
#pragma once

#include <cstdint>

#include "world/geometry.h"
#include "world/rect.h"

constexpr int thing_object_base = 1000;

// Characters: party slots need health >= 0 and to be in the party; then a
// creature type >= 0. Objects: intact and of a type >= 0.
bool thing_is_valid(int n);
// Valid and on the current map layer.
bool thing_in_play(int n);
world_point thing_loc(int n);
// All zero also for a free record or a party slot that is not present.
world_rect thing_rect(int n);
// Height of the thing's picture on screen.
int16_t thing_height(int n);
rect thing_screen_rect(int n);
// The 128-unit combat cell of the centre of the thing's rectangle; (0, 0)
// when it is not in play.
world_point thing_centre_tile(int n);
