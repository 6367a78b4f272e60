#include "view/draw_list.h"

// Not built yet: the draw list filled from terrain, objects, items and
// characters and sorted.
void build_draw_list()
{
}

// Not built yet: clears the draw list's list-full flag.
void clear_draw_list_full()
{
}
