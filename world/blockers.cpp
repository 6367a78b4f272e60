#include "world/blockers.h"

world_rect blocker_dirty_rect{};
uint8_t blocker_dirty_flag = 0;

// Not built yet: grows the pending blocker rebuild area to take in r and sets
// the pending flag.
void add_dirty_rect(const world_rect&) {}

// Not built yet: rebuilds the movement and sight blockers and the pass maps
// inside r.
void rebuild_blockers(const world_rect&) {}
