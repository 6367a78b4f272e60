#include "world/special_effects.h"

// Not built yet: the first record of the effect table whose kind is -1.
int first_free_sfx_record()
{
    return -1;
}

// Not built yet: fills a free effect record at the point.
void create_sfx(int16_t, int16_t, int, int16_t, const char*, int16_t, int16_t, int32_t, int32_t) {}

// Not built yet: frees the effect records of an owner.
void free_owned_sfx(int16_t) {}
