#include "view/terrain_scrolling.h"

#include "world/stand_in_calls.h"

// Not built yet: the view origin from the world point, kept in the zone.
void set_view_center(int32_t, int32_t)
{
}

// Not built yet: moves the view's pixel point and derives its world point.
void scroll_view(int32_t dx, int32_t dy)
{
    note_stand_in_call("scroll_view", dx, dy);
}

// Not built yet: scrolls the view while the pointer rests at a screen edge.
void edge_scroll() {}

// Not built yet: deletes the two edge overlay pictures and sets their slots
// to null.
void free_edge_overlay_pictures()
{
}

// Not built yet: find_sheet on sheet 0 of the templates of both layers' wall
// styles (each a pair), dark-ground style and seven edge styles.
void mark_layer_style_sheets()
{
}
