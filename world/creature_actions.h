// What characters and creatures are doing: moves, idling, placement on the
// grid, fades and the floating marks around them.
#pragma once

#include <cstdint>

// Idle animation, route cleared, snapped to the grid.
void stop_moving(int c);

// Action kind 0 and the idle animation restarted, unless the character is
// dying with health below 1.
void char_clear_action(int c);

// Exploring: to 64-unit cells; combat: the rectangle's centre to 128-unit
// cells; a blocked cell makes it look for a clear one nearby.
void snap_creature_to_grid(int c);

// fade 1: stops and fades in at (x, y); fade 0: placed there at once, the
// passability rebuilt around the old and new rectangles, snapped.
void fade_or_place_char(int c, int fade, int32_t x, int32_t y);

// `count` floating marks of a code with two parameters around a character.
void spawn_creature_marks(int c, int count, int code, int p1, int p2);

// One lasting mark of a code with two parameters around a character.
void add_creature_mark(int c, int code, int p1, int p2);

// The creature type's footprint at (x, y) is clear of movement blockers and
// of other characters.
bool creature_fits_at(int c, int32_t x, int32_t y);

// The passability rebuilt over the character's rectangle grown by 256.
void mark_creature_area_dirty(int c);

// The character's fade out starts (a summon leaves play when it ends).
void fade_out_char(int c);
