#include "view/draw_list.h"

// Not built yet: the draw list filled from terrain, objects, items and
// characters and sorted.
void build_draw_list()
{
}
