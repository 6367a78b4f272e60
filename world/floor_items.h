// Items lying on the floor of the zone in play (800 slots, each with its map
// layer) and the store of the floor items of the zones not in play. Both are
// saved raw with a game.
#pragma once

#include <cstdint>

#include "world/item_instance.h"

constexpr int floor_item_count = 800;
constexpr int stored_item_zone_count = 100;
// Floor spots tried around a drop point, in 64-unit cells.
constexpr int floor_spiral_steps = 37;

struct floor_offset {
    int8_t dx;
    int8_t dy;
};
extern const floor_offset floor_spiral[floor_spiral_steps];

extern item_instance floor_items[floor_item_count];
extern item_instance stored_zone_items[stored_item_zone_count][floor_item_count];

// Start-up: every floor item and every stored item empty.
void construct_floor_items();
void construct_stored_zone_items();

// Lays a copy of the item on the floor near (x, y) on the layer. The point
// (rounded down to 64) and every spot tried must lie within the bounds of
// the layer in play. A full table first makes room by dropping the first
// cheap junk item (worth below 20, types 402..490), but only once a spot is
// found. Spots are tried along the spiral (from its second step when
// scattering): the first whose 64 x 64 square is clear of movement
// blockers and holds no floor item wins; the last step accepts an occupied
// point, and a hidden item takes the first spot tried. A scattered item
// starts sparkling (counter 27..31). False when the item is empty or
// nothing fits.
bool place_floor_item(const item_instance& item, int layer, bool scatter, int32_t x, int32_t y);

// A new item of the type with the type's charges as its amount, placed
// without scattering.
bool drop_new_item(int type, int layer, int32_t x, int32_t y);

// The first floor item on the layer in play lying exactly at (x, y), or -1.
int floor_item_at(int32_t x, int32_t y);

// One step of the sparkle counter. When it runs out on coins lying within
// 2048 units of the party, the party picks them up with about a fifth more.
void pick_up_coins_nearby(item_instance& item);

// Screen rectangle of a floor item from its placement: its picture standing
// on the point, lifted onto what it lies on and raised by its sparkle.
void refine_floor_item_picture(item_instance& item);

// The item placements of the zone in play become floor items (a zone
// entered for the first time).
void place_zone_items();
