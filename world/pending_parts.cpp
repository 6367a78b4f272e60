// Functions of the world model that other parts of the game already call but
// that are not built yet. Each is a stand-in until its real version lands.
#include "world/ability_setup.h"
#include "world/characters.h"
#include "world/map_position.h"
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
