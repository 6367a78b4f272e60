// Functions of the world model that other parts of the game already call but
// that are not built yet. Each is a stand-in until its real version lands.
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/status_effects.h"

// Not built yet: adds the trait picks and item bonuses to the base value, with
// the sanity reports above 70. Until then the base value, never negative.
int16_t get_stat(const char_record& c, int stat, bool)
{
    if (!kelmor::in_range(stat, 0, creature_stat_count - 1))
        return 0;
    return c.stats[stat] < 0 ? 0 : c.stats[stat];
}

// Not built yet: the class of an ability by its ab_abil_type (0 basic, 1
// other, 2 ally-only, -1 none).
int16_t abil_kind_class(int) { return -1; }

// Not built yet: sets the point, its cell, no polar offset and the rectangle.
void map_position_init(map_position&, int32_t, int32_t, int32_t, int32_t) {}

// Not built yet: moves the point, its cell and both rectangles.
void map_position_move(map_position&, int32_t, int32_t) {}

world_rect blocker_dirty_rect{};
uint8_t blocker_dirty_flag = 0;

// Not built yet: grows the pending blocker rebuild area to take in r and sets
// the pending flag.
void add_dirty_rect(const world_rect&) {}

// Not built yet: rebuilds the movement and sight blockers and the pass maps
// inside r.
void rebuild_blockers(const world_rect&) {}

uint8_t explored_map[128][128] = {};
uint8_t region_map[128][128] = {};

// Not built yet: the region id under the party's leading member.
int party_region() { return 0; }

// Not built yet: recomputes the light of the cells in the rectangle from the
// base light and lit objects.
void compute_light_map(const world_rect&) {}

// Not built yet: ends a character's life: its death script and experience,
// or for a party member unconsciousness; it leaves every creature group.
void kill_char(int, int) {}

// Not built yet: belongs with the party view queries. Until then the plain
// distance rule over party slots 0..7.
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
