// What characters carry: giving, taking, counting and equipping items, the
// pack, item bonuses, resistance to damage and the weight penalty.
//
// Carried slots: 0..15 equipped (0 melee weapon, 11 missile weapon, 12..15
// items whose abilities fill ability slots 30..33), 16..19 quick-use slots
// (never filled by giving), 20..54 the pack.
#pragma once

#include <cstdint>

#include "world/item_instance.h"

struct char_record;

constexpr int item_slot_equipped_last = 15;
constexpr int item_slot_pack_first = 20;
constexpr int item_bonus_list_max = 40;

// Gives a copy of the item to character c: coins go to the party's purse
// (party members), a stack joins a carried stack of its type, anything else
// takes the first free pack slot. False when nothing took it.
bool give_item_to_char(item_instance item, int c);

// A new item of the type with its default charges, through give_item_to_char.
bool give_new_item(int c, int type);

// Finds an item of the type in slots 0..19 (first_20) or 0..54; with take,
// one unit of a stack or the whole item goes. True when one was found.
bool take_item_of_type(int c, int type, bool take, bool first_20);

// The sum of the amounts of the carried items of the type (1 for each item
// that is not a stack).
int16_t count_items_of_type(int c, int type);

// Weight in tenths of the equipped slots 0..15.
int16_t get_equipped_weight(int c);

// 0 while the equipped weight is within 40 x Strength + 300; else one for
// each started 50 over it.
int16_t get_encumbrance_penalty(int c);

// Moves the item of a carried slot 16..54 to its equipment slot, the item it
// replaces back to the pack. False when refused.
bool equip_item(int c, int slot);

// The equipment slot the item is worn in (0 melee weapon, 1 body, 2 legs,
// 3 shield, 11 missile weapon, the first free scarab slot), or -1 for an
// item that is not worn.
int worn_slot_of(const item_instance& item, char_record& c);

// Closes the gaps in the pack (slots 20..54), keeping the order.
void compact_pack(int c);

// The sum of the bonuses of a kind over the equipped items and the carried
// items that work from the pack; with a list, each contribution is also
// stored (at most size of them).
int16_t get_item_bonus_total(int c, int kind, int16_t* list = nullptr, int size = 0);
int16_t get_item_bonus_total(const char_record& c, int kind, int16_t* list = nullptr, int size = 0);

// The percentage (0..100) of damage of type 0..9 that gets through to c.
int16_t get_resistance(int c, int type);
