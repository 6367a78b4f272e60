#include "world/selection.h"

int16_t selection_list[selection_size] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void clear_selection_list()
{
    for (auto& s : selection_list)
        s = -1;
}

// Not built yet: drops the entries that are not selectable party members or
// summons and moves the rest to the front.
void compact_selection() {}
