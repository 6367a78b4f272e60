// Collision blockers and passability of the map layer in play. Whoever
// changes a blocking source marks the changed area dirty; the pending area is
// rebuilt before the next query needs it.
#pragma once

#include <cstdint>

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

// True when the rectangle is clear of movement blockers (and, with
// include_chars 1, of obstacle characters). When blocked, out (may be null)
// receives the blocking object as 1000 + index or the blocking slot, else -1.
bool rect_is_clear(int16_t* out, int include_chars, const world_rect& r);

// True when the segment, both ends moved by the offsets, crosses a blocker
// of the kind (0 sight, 1 movement, 2 both), or an obstacle character when
// chars >= 1; false for a segment from a point to itself.
bool segment_blocked(int32_t y_offset, int kind, int chars, int32_t x_offset, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2);

// Rebuilds the pass maps and the combat grid inside r.
void rebuild_pass_maps(const world_rect& r);
