#include "world/zone_entry.h"

// Not built yet: every present friendly or neutral creature of the zone turns
// hostile.
void make_zone_hostile() {}

// Not built yet: places every party member around the point in formation.
void place_party_in_zone(int, int, int32_t, int32_t) {}

// Not built yet: places the party near the point, with random spots when
// allowed. Until then nobody is placed.
bool place_party_near(int, bool, int32_t, int32_t) { return false; }

// Not built yet: relinks the waypoints near a tile to their clear neighbours
// within 7 tiles.
void relink_waypoints_near(int, int, int) {}

// Not built yet: a creature of the zone's placements brought into play.
bool spawn_creature(int, int)
{
    return false;
}

// Not built yet: the hidden group's creatures placed.
void activate_hidden_group(int)
{
}

// Not built yet: the shops' stocks filled from the scenario.
void init_shop_stocks()
{
}

// Not built yet: the layer change of the party.
void change_layer(int, int, int)
{
}
