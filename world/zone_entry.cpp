#include "world/zone_entry.h"

// Not built yet: every present friendly or neutral creature of the zone turns
// hostile.
void make_zone_hostile() {}
