#include "view/terrain_scrolling.h"

// Not built yet: the view origin from the world point, kept in the zone.
void set_view_center(int32_t, int32_t)
{
}
