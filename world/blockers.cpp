#include "world/blockers.h"

#include "world/characters.h"
#include "world/geometry.h"

world_rect blocker_dirty_rect{};
uint8_t blocker_dirty_flag = 0;

// Not built yet: grows the pending blocker rebuild area to take in r and sets
// the pending flag.
void add_dirty_rect(const world_rect&) {}

// Not built yet: rebuilds the movement and sight blockers and the pass maps
// inside r.
void rebuild_blockers(const world_rect&) {}

// Not built yet: tests the rectangle against the movement blockers and, with
// include_chars, the obstacle characters. Until then only characters in use
// on the current layer (party members present) block.
bool rect_is_clear(int16_t* out, int include_chars, const world_rect& r)
{
    if (out != nullptr)
        *out = -1;
    if (include_chars < 1)
        return true;
    for (int i = 0; i < char_count; ++i) {
        const char_record& c = chars[i];
        if (!creature_is_present(c) || c.not_an_obstacle != 0)
            continue;
        if (rects_overlap32(c.pos.world_area, r)) {
            if (out != nullptr)
                *out = static_cast<int16_t>(i);
            return false;
        }
    }
    return true;
}

// Not built yet: tests the segment against the blocker lists. Until then
// nothing blocks sight or movement.
bool segment_blocked(int32_t, int, int, int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }

// Not built yet: rebuilds the pass maps and the combat grid inside r.
void rebuild_pass_maps(const world_rect&) {}
