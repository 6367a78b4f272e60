// Entering a zone and the zone-wide changes that belong with it.
#pragma once

// Every present creature in slots 8..229 whose attitude is below 4 turns
// hostile (attitude 10).
void make_zone_hostile();
