// Items lying on the floor of the zone in play (800 slots, each with its map
// layer) and the store of the floor items of the zones not in play. Both are
// saved raw with a game.
#pragma once

#include <cstdint>

#include "world/item_instance.h"

constexpr int floor_item_count = 800;
constexpr int stored_item_zone_count = 100;

extern item_instance floor_items[floor_item_count];
extern item_instance stored_zone_items[stored_item_zone_count][floor_item_count];

// Start-up: every floor item and every stored item empty.
void construct_floor_items();
void construct_stored_zone_items();
