// Shared between the blocker lists and the pass maps; not for other code.
#pragma once

#include "world/blockers.h"

namespace blockers_detail {

// How many entries a block's list holds and the box around all of them, kept
// by every rebuild so that queries skip blocks with nothing near.
struct block_summary {
    int count = 0;
    world_rect box{0, 0, 0, 0};
};
extern block_summary sight_summary[blocker_block_count];
extern block_summary move_summary[blocker_block_count];

void summarise(block_summary& s, const blocker_list& list);

// r cut to the map; false when nothing is left.
bool clip_to_map(world_rect& r);

// The blocks from left / 2048 to right / 2048 and top / 2048 to
// bottom / 2048, both inclusive and kept within the map.
struct block_span {
    int x0, y0, x1, y1;
};
block_span blocks_of(const world_rect& r);

// A movement blocker of the blocks r touches overlaps r (r inside the map).
bool move_blocker_overlaps(const world_rect& r);

} // namespace blockers_detail
