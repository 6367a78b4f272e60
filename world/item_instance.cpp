#include "world/item_instance.h"

#include <cstring>

void init_item_instance(item_instance& item)
{
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.type = -1;
}

// Not built yet: the class limits and minimum stats of the item type. Until
// then every item may be used.
bool char_can_use_item(const item_instance&, int, bool) { return true; }

// Not built yet: lays the item on the floor by the placement spiral. Until
// then nothing is placed.
bool place_floor_item(const item_instance&, int, bool, int32_t, int32_t) { return false; }
