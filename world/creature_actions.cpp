#include "world/creature_actions.h"

// Not built yet: idle animation, route cleared, snapped to the grid.
void stop_moving(int) {}

// Not built yet: action kind 0 and the idle animation restarted unless dying.
void char_clear_action(int) {}

// Not built yet: puts the character on the exploring or combat grid.
void snap_creature_to_grid(int) {}

// Not built yet: fades the character in at the point, or places it there at
// once with the passability rebuilt.
void fade_or_place_char(int, int, int32_t, int32_t) {}

// Not built yet: fills free mark slots of the character with the code.
void spawn_creature_marks(int, int, int, int, int) {}

// Not built yet: fills one free mark slot of the character with a lasting
// mark.
void add_creature_mark(int, int, int, int) {}

// Not built yet: tests the footprint against blockers and characters. Until
// then every spot fits.
bool creature_fits_at(int, int32_t, int32_t) { return true; }

// Not built yet: rebuilds the passability around the character.
void mark_creature_area_dirty(int) {}

// Not built yet: starts the eight-step fade out of the character's fade
// record.
void fade_out_char(int) {}

// Not built yet: the one entry of every move (straight, path, nudge).
bool start_creature_move_to(int, bool, int, bool, int, int32_t, int32_t)
{
    return false;
}

// Not built yet: a random step of an idle character.
void wander_step(int)
{
}

// Not built yet: a move into a distance band around a point.
bool maintain_dist_to_char(int, int, int32_t, int32_t)
{
    return false;
}

// Not built yet: walking one of the layer's paths.
bool follow_path(int, int, int)
{
    return true;
}

// Not built yet: a one-off animation of the character's sprite.
void run_char_animation(int, int)
{
}

// Not built yet: whether a visible character or object still animates.
bool visible_activity_pending()
{
    return false;
}

// Not built yet: steps every walker, runs area triggers, walk damage and
// zone exits on the world tick.
void update_creature_motion() {}

// Not built yet: carries on the acting character's approach to an object or
// a target.
void continue_current_pc_action() {}
