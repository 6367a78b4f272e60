#include "world/party_view.h"

#include "world/characters.h"
#include "world/geometry.h"

uint8_t explored_map[128][128] = {};
uint8_t region_map[128][128] = {};

// Not built yet: the region id under the party's leading member.
int party_region() { return 0; }

// Not built yet: recomputes the light of the cells in the rectangle from the
// base light and lit objects.
void compute_light_map(const world_rect&) {}

// Not built yet: the party view's own rule. Until then the plain distance
// rule over party slots 0..7.
int16_t nearest_party_axis_distance(int32_t x, int32_t y)
{
    int16_t best = 30000;
    for (int i = 0; i < party_slot_count; ++i) {
        const char_record& c = chars[i];
        if (!creature_is_present(c))
            continue;
        int16_t d = max_axis_distance(x, y, c.pos.x, c.pos.y);
        if (d < best)
            best = d;
    }
    return best;
}

// Not built yet: random clear spots around a point. Until then none is
// found.
bool random_spot_near(int, int, int, world_point&, int32_t, int32_t, int32_t, int32_t) { return false; }
