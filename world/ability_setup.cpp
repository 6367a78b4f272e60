#include "world/ability_setup.h"

uint8_t abil_running = 0;

// Not built yet: the class of an ability by its ab_abil_type (0 basic, 1
// other, 2 ally-only, -1 none).
int16_t abil_kind_class(int) { return -1; }

uint8_t abil_locked = 0;

// Not built yet: puts the ability engine's working record back to its reset
// values, refused with a notice while locked.
void abil_reset() {}
