// One item or stack: in a character's carried slots, on the floor, in the
// store of zones not in play or in the junk bag. Saved raw with all of
// those, so its layout is a file format (docs/file-formats.md).
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/map_position.h"

struct item_instance {
    int16_t type;             // 0: index into item_types; -1 empty (600 or more counts as empty)
    uint16_t spare;           // 2
    map_position pos;         // 4: placement while on the floor
    int16_t amount;           // 56: amount (stacks, coins) or charges
    uint8_t flags;            // 58: bit 1 hidden; bits 3..7 sparkle counter
    uint8_t enhancement;      // 59: 0..10, given at the forge
};
KELMOR_RECORD_SIZE(item_instance, 60);
KELMOR_FIELD_AT(item_instance, type, 0);
KELMOR_FIELD_AT(item_instance, spare, 2);
KELMOR_FIELD_AT(item_instance, pos, 4);
KELMOR_FIELD_AT(item_instance, amount, 56);
KELMOR_FIELD_AT(item_instance, flags, 58);
KELMOR_FIELD_AT(item_instance, enhancement, 59);

// Constructor: type -1, every other byte 0.
void init_item_instance(item_instance& item);

// Whether character c may use the item (its class limits and, with
// check_stats, its minimum stats).
bool char_can_use_item(const item_instance& item, int c, bool check_stats);

// Lays the item on the floor of the layer near (x, y) by the placement
// spiral; false when refused.
bool place_floor_item(const item_instance& item, int layer, bool scatter, int32_t x, int32_t y);

// The level of an item's type (it_level), 0 for no item.
int16_t item_level(const item_instance& item);

// One charge or one of a stack used up; reaching 0 empties the item.
void use_item_charge(item_instance& item);
