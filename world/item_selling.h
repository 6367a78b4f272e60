// Selling items for coins, the shops' stock of sold items and the party's
// junk bag (800 items, sold all at once).
#pragma once

#include <cstdint>

#include "world/item_instance.h"

constexpr int junk_bag_count = 800;

extern item_instance junk_bag[junk_bag_count];

// Start-up and new game: the bag empty.
void clear_junk_bag();
