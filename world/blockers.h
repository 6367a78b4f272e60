// Collision blockers and passability of the map layer in play. Whoever
// changes a blocking source marks the changed area dirty; the pending area is
// rebuilt before the next query needs it.
#pragma once

#include <cstdint>

#include "world/rect.h"

// The area waiting for a rebuild and whether there is one.
extern world_rect blocker_dirty_rect;
extern uint8_t blocker_dirty_flag;

// First call after a rebuild: the pending area becomes r and the flag is
// set; later calls grow the pending area to the union.
void add_dirty_rect(const world_rect& r);

// Rebuilds every blocker block the rectangle touches, then the pass maps.
void rebuild_blockers(const world_rect& r);
