// What the player sees of an order: a marker on the ground at each point a
// party member was sent to, fading out, and the particle bursts at the two
// ends of the Peace button when a fight starts or ends.
#pragma once

#include <cstdint>

// Markers shown at once; a further one takes the place of the oldest.
constexpr int move_marker_count = 8;
// How long a marker shows, in ms.
constexpr uint32_t move_marker_life_ms = 600;

// A marker on the ground at world point (x, y) of the current layer.
void show_move_marker(int32_t x, int32_t y);
// The live markers, on the ground (with the terrain, under the sorted
// things), fading with their age.
void draw_move_markers();
// Every marker gone (a new world, the view's reset).
void clear_move_markers();
