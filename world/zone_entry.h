// Entering a zone and the zone-wide changes that belong with it.
#pragma once

#include <cstdint>

// Every present creature in slots 8..229 whose attitude is below 4 turns
// hostile (attitude 10).
void make_zone_hostile();

// Puts the party at (x, y) on the layer, facing the direction.
void place_party_in_zone(int layer, int facing, int32_t x, int32_t y);

// Puts the party near (x, y), trying random spots when allowed; false when
// no member could be placed.
bool place_party_near(int facing, bool allow_random, int32_t x, int32_t y);

// Each used waypoint within `range` tiles (larger axis) of tile (x, y) of
// the layer in play takes anew, as its links, the used waypoints less than
// 7 tiles away with a clear line.
void relink_waypoints_near(int range, int x, int y);

// Brings a placement slot's creature into play (near: next to the party).
bool spawn_creature(int slot, int near);
// The hidden creatures of group g come into play.
void activate_hidden_group(int group);
// The stocks of the zone's shops filled.
void init_shop_stocks();
// The party moves to the other map layer at (x, y).
void change_layer(int x, int y, int facing);
