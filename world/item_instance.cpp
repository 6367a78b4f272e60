#include "world/item_instance.h"

#include <cstring>

void init_item_instance(item_instance& item)
{
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.type = -1;
}
