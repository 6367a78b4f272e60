// Making item instances in tests.
#pragma once

#include <cstdint>

#include "world/item_instance.h"

namespace test_items {

// An item of the type with the amount, flags byte and enhancement; every
// other field as the constructor leaves it.
inline item_instance make(int16_t type, int16_t amount = 0, uint8_t flags = 0, uint8_t enhancement = 0)
{
    item_instance item;
    init_item_instance(item);
    item.type = type;
    item.amount = amount;
    item.flags = flags;
    item.enhancement = enhancement;
    return item;
}

} // namespace test_items
