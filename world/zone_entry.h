// Entering a zone and the zone-wide changes that belong with it: the start of
// play, the move between the two map layers, placing the party, bringing
// creatures into play, the waypoint links of a layer and the resets made on
// every entry.
#pragma once

#include <cstdint>

// A zone change waiting for the next world tick (-1 none).
extern int16_t pending_zone;
extern uint16_t pending_zone_layer;
extern uint16_t pending_zone_entry;

// Weather kind per zone (8 or more leaves the weather as it is).
extern const int8_t zone_weather_kinds[100];

// Replaces the zone in play with zone 0..99, map layer 0 or 1, placing the
// party at entry point 0..3 (also its facing). False when refused (an
// argument out of range) or when the zone's block could not be read; the
// old zone is then left cleared.
bool enter_zone(int zone, int layer, int entry);

// Start of play from the title screen; a new game enters zone 0.
void start_play(bool loaded);

// Switches to the other map layer of the zone and places the party at tile
// (x, y), facing the direction.
void change_layer(int x, int y, int facing);

// Puts the party at world point (x, y) on the layer, facing the direction,
// and rebuilds what depends on where it stands (blockers, waypoint links,
// light, view). When no spot is found even at random, the notice "Error!
// Couldn't place party when entering zone." is shown and zone 0 is made
// pending.
void place_party_in_zone(int layer, int facing, int32_t x, int32_t y);

// Puts each present party member on a formation spot around (x, y), or with
// leave on a random free spot within 25; false when a member could not be
// placed.
bool place_party_near(int facing, bool allow_random, int32_t x, int32_t y);

// Brings creature placement slot - 8 (slot 8..229) into play at its own
// point or beside character `near`; false when out of range, present
// already or there is no room.
bool spawn_creature(int slot, int near);

// Every placement of hidden group 1 or more is brought into play.
void activate_hidden_group(int group);

// Every 10th game tick, once the party's leader moved 3 tiles: each roaming
// group may roll to bring its members out of sight into play.
void spawn_roaming_groups();

// Every present creature in slots 8..229 whose attitude is below 4 turns
// hostile (attitude 10).
void make_zone_hostile();

// The waypoints of the layer in play linked to each other: up to 8
// neighbours less than 7 tiles away with a clear line.
void link_waypoints();

// Each used waypoint within `range` tiles (larger axis) of tile (x, y) of
// the layer in play takes anew, as its links, the used waypoints less than
// 7 tiles away with a clear line.
void relink_waypoints_near(int range, int x, int y);

// The hover target and the first delayed sounds dropped; every living
// character's animation idle from now.
void reset_creature_anims();

// Every untouched shop with a definition takes its stock from it.
void init_shop_stocks();

// A shop's stock word of this or more never runs out; below it, word e is
// item type e mod 1000 with e div 1000 + 1 copies left.
constexpr int16_t shop_stock_unlimited = 26000;

// Shop definitions: 25 item entries per shop (-1 empty), read by
// init_shop_stocks. The scenario data scripts fill them (begindefineshop).
// An entry below 1000 is an unlimited stock of that item type; a larger
// entry v is item type (v - 1000) mod 1000 with (v - 1000) div 1000 + 1
// copies, 1 to 26 (v below 27000: 27 copies would be a stock word that
// never runs out).
constexpr int shop_definition_entries = 25;
extern int16_t shop_definitions[100][shop_definition_entries];

// Every shop without a definition (all entries -1).
void clear_shop_definitions();

// Whether a definition entry can be stocked: -1 (empty), or an entry whose
// item type is inside the item table and whose copies are 26 at most.
bool shop_definition_entry_ok(int value);

// Forgets the leader's tile of the last roaming-group try.
void reset_roaming_groups();

// The zone-entry globals at their start values.
void reset_zone_entry();
