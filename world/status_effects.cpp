#include "world/status_effects.h"

#include "world/byte_layout.h"
#include "world/characters.h"

// Not built yet: adds the trait picks and item bonuses to the base value, with
// the sanity reports above 70. Until then the base value, never negative.
int16_t get_stat(const char_record& c, int stat, bool)
{
    if (!kelmor::in_range(stat, 0, creature_stat_count - 1))
        return 0;
    return c.stats[stat] < 0 ? 0 : c.stats[stat];
}

// Not built yet: ends a character's life: its death script and experience,
// or for a party member unconsciousness; it leaves every creature group.
void kill_char(int, int) {}
