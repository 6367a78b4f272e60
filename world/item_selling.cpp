#include "world/item_selling.h"

// Not built yet: selling, shop stock and filling the junk bag come with the
// items; saved games only need the bag itself.
item_instance junk_bag[junk_bag_count];

void clear_junk_bag()
{
    for (item_instance& item : junk_bag)
        init_item_instance(item);
}
