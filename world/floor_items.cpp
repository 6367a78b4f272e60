#include "world/floor_items.h"

// Not built yet: the floor-item rules (placing, picking up, sparkles) come
// with the items; saved games only need the two tables.
item_instance floor_items[floor_item_count];
item_instance stored_zone_items[stored_item_zone_count][floor_item_count];

void construct_floor_items()
{
    for (item_instance& item : floor_items)
        init_item_instance(item);
}

void construct_stored_zone_items()
{
    for (auto& zone : stored_zone_items)
        for (item_instance& item : zone)
            init_item_instance(item);
}
