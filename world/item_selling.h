// Selling items for coins, the shops' stock of sold items and the party's
// junk bag (800 items, sold all at once).
#pragma once

#include <cstdint>

#include "world/item_instance.h"

constexpr int junk_bag_count = 800;
// A shop stock entry is type + 1000 x n, where n counts the copies beyond
// the first (at most 20); -1 is empty.
constexpr int shop_stock_entries = 75;
constexpr int shop_stock_most_copies = 20;

extern item_instance junk_bag[junk_bag_count];

// Start-up and new game: the bag empty.
void clear_junk_bag();

// Sells `count` of the item in slot `slot` of character c (the whole item
// when it is not a stack) and returns the coins paid: nothing (0) for a
// count below 1, a type worth below 30 that is not coins, or a price below
// 1. Shop 0..99 stocks what it bought. The rest stays in the slot.
int32_t sell_item(int count, int slot, int c, int shop);

// A copy of the item in the first empty slot; false when all 800 are used.
bool add_to_junk_bag(const item_instance& item);
// Empties slot 0..799 and closes the gap.
void remove_from_junk_bag(int slot);
// Moves the items down over the empty slots, keeping their order.
void compact_junk_bag();
// Sells every item of the bag worth 1 or more and returns the coins paid
// (in 32 bits; the party's coins stay within 0..30000).
int32_t sell_junk_bag();
