// What characters and creatures are doing: moves, idling, placement on the
// grid, fades and the floating marks around them.
#pragma once

#include <cstdint>

// The moves themselves: start_creature_move_to, follow_path, wander_step, ...
#include "world/char_fades.h"
#include "world/creature_mark.h"
#include "world/creature_moves.h"

struct char_record;

// Words of a character's move state: the offsets of one walking step.
constexpr int move_word_step_x = 0;
constexpr int move_word_step_y = 1;

// Every route and path point to -1, path index 0, no step offsets.
void clear_move_points(char_record& c);

// Moves the character's placement so its point is (x, y).
void move_char_to(char_record& c, int32_t x, int32_t y);

// Idle animation, route cleared, snapped to the grid.
void stop_moving(int c);

// Action kind 0 and the idle animation restarted, unless the character is
// dying with health below 1.
void char_clear_action(int c);

// Exploring: to 64-unit cells; combat: the rectangle's centre to 128-unit
// cells; a blocked cell makes it look for a clear one nearby.
void snap_creature_to_grid(int c);

// fade 1: stops, (x, y) becomes its step point and special effect 182 shows
// on it; fade 0: placed there at once, the passability rebuilt around the old
// and new rectangles (grown by 256), snapped.
void fade_or_place_char(int c, int fade, int32_t x, int32_t y);

// The creature type's footprint at (x, y) is clear of movement blockers and
// of other characters.
bool creature_fits_at(int c, int32_t x, int32_t y);

// The passability rebuilt over the character's rectangle grown by 256.
void mark_creature_area_dirty(int c);

// The 32 ms world tick of movement: every walker steps, area triggers, walk
// damage and zone exits.
void update_creature_motion();

// The acting character's approach to an object or target, each world tick.
void continue_current_pc_action();
