#include "world/sfx_records.h"

#include <cstring>

// Not built yet: creating, stepping and drawing effects come with the
// special effects; the tables exist for saved games.
sfx_record sfx_records[sfx_record_count];
effect_record effects[effect_record_count];

void construct_sfx_records()
{
    std::memset(sfx_records, 0, sizeof sfx_records);
    for (sfx_record& r : sfx_records)
        r.kind = r.owner = -1;
}

void construct_effect_records()
{
    std::memset(effects, 0, sizeof effects);
    free_effect_records();
}

void free_effect_records()
{
    for (effect_record& r : effects)
        r.kind = -1;
}

// Not built yet: steps the effect's frame, motion and lifetime when due and
// frees it when it has played out.
void animate_sfx(sfx_record&)
{
}
