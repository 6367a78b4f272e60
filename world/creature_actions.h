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

// One move order: walking there straight (mode 0), straight or by a path
// (1), or by a path (2); with a nudge a blocked destination may move to a
// clear spot nearby. False when no way is found.
bool start_creature_move_to(int c, bool allow_nudge, int mode, bool new_order, int arrival_facing, int32_t x,
                            int32_t y);

// An idle character walks to a random clear spot a few cells away.
void wander_step(int c);

// Moves to a random spot in the distance band (cells) around the point;
// false when none can be reached.
bool maintain_dist_to_char(int c, int band, int32_t x, int32_t y);

// Walks path 0..11 of the current layer (mode 0 once, above 0 round); true
// when there is nothing (more) to do.
bool follow_path(int c, int path, int mode);

// Animation kind 0..20 of the character's sprite, when it has one.
void run_char_animation(int c, int kind);

// Something the party can see is still moving or animating (false while a
// modal screen is up).
bool visible_activity_pending();

// The 32 ms world tick of movement: every walker steps, area triggers, walk
// damage and zone exits.
void update_creature_motion();

// The acting character's approach to an object or target, each world tick.
void continue_current_pc_action();
