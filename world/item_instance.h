// One item or stack: in a character's carried slots, on the floor, in the
// store of zones not in play or in the junk bag. Saved raw with all of
// those, so its layout is a file format (docs/file-formats.md). This file
// holds the record and the questions asked of one item; the floor, the junk
// bag and selling have files of their own.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/map_position.h"

struct char_record;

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

// Flag bits and the sparkle counter in bits 3..7.
constexpr uint8_t item_flag_hidden = 2;
constexpr int item_sparkle_shift = 3;

// Item varieties the rules test.
constexpr int16_t item_variety_coins = 14;

// Constructor: type -1, every other byte 0.
void init_item_instance(item_instance& item);

// Type 0..599. A type of 600 or more is reset to -1 on the way. Inline:
// the floor-table scans ask it of every slot.
inline bool item_exists(item_instance& item)
{
    if (item.type >= item_type_count)
        item.type = -1;
    return item.type >= 0;
}
// The same test of an item that is only read: 600 or more counts as none.
inline bool item_exists(const item_instance& item)
{
    return item.type >= 0 && item.type < item_type_count;
}
// Empties the item and returns the type it had.
int16_t delete_item(item_instance& item);

int16_t item_variety(item_instance& item);
// The type's ability, or -1.
int16_t item_ability(item_instance& item);
// The type's level, or 0.
int16_t item_level(item_instance& item);
int16_t item_level(const item_instance& item);

// Worth in coins: the type's value for an amount below 1; else value x
// amount (half the value for a type with an ability of 1 or more). Worked
// out in 32 bits and kept within 0..32767.
int32_t item_value(item_instance& item);
// Coins: the amount; a type value below 30: 0; else item_value / 5.
int32_t item_sell_price(item_instance& item);
// Tenths of a pound; a stack weighs amount x weight (kept within 0..32767).
int32_t item_weight(item_instance& item);
// Sum of the type's bonuses that change `stat`.
int32_t item_bonus_of_kind(item_instance& item, int stat);
// The same sum over an item type's bonus list.
int32_t type_bonus_of_kind(const item_type& t, int stat);

// An amount above 0 falls by 1; reaching 0 empties the item.
void use_item_charge(item_instance& item);
bool item_can_be_used(item_instance& item);
// Varieties 9, 10, 12, 13, and 11 with an amount above 0.
bool item_is_stack(item_instance& item);
bool item_is_stack_twin(item_instance& item);
bool item_is_variety_3_or_12(item_instance& item);

// Whether character slot c may use the item: present (or, with the
// party-test switch, a party member in or beside the party), with the
// stats the type asks for (check_stats) and of a class the type allows.
bool char_can_use_item(const item_instance& item, int c, bool check_stats);

// The sound played when the item is handled.
int16_t item_sound(item_instance& item);

// The type's flavour text ("" for most types).
const char* item_flavour_text(item_instance& item);

// Sparkle counter 0..31 of the flags byte.
int item_sparkle(const item_instance& item);
void set_item_sparkle(item_instance& item, int count);
