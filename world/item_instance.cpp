#include "world/item_instance.h"

#include <cstring>

#include "world/definitions.h"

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

// Not built yet: the item level of the items rules. Until then the type's
// it_level.
int16_t item_level(const item_instance& item)
{
    const item_type* t = item_type_at(item.type);
    return t == nullptr ? 0 : t->it_level;
}

// Not built yet: an amount above 0 falls by 1 and an item reaching 0 is
// emptied.
void use_item_charge(item_instance&) {}
