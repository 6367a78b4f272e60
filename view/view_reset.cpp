/*
 * Returns the view's globals to their start-up state in one call: it frees the sheet library, the
 * listed interface pictures, the font, and the cached and primitive pictures, then clears the draw
 * state, animation counters, hover, draw list, item drawers, particles, bubble layout, text
 * panels, move markers, terrain drawing and edge map.
 */
#include "view/view_reset.h"

#include <cstring>

#include "view/draw_list.h"
#include "view/effect_drawing.h"
#include "view/graphics_files.h"
#include "view/move_markers.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/terrain_drawing.h"
#include "view/terrain_edges.h"
#include "view/text_drawing.h"

void reset_view()
{
    clear_sheet_library();
    for (KGraphic** slot : {&ui_graphic_132, &ui_graphic_136, &ui_graphic_133, &ui_graphic_134, &ui_graphic_300,
                            &ui_graphic_301, &ui_graphic_128, &ui_graphic_135, &ui_graphic_137, &font_graphic})
        free_graphic(*slot);
    free_cached_picture();
    free_graphic(primitive_graphic);
    reset_draw_state();
    anim_phase = anim_pulse = 0;
    hover_thing = -1;
    absolute_coords = 0;
    reset_draw_list();
    reset_item_drawers();
    clear_particles();
    begin_bubble_layout();
    forget_text_panels();
    clear_move_markers();
    reset_terrain_drawing();
    // The edge map is zeroed byte by byte, not rebuilt.
    std::memset(edge_map, 0, sizeof edge_map);
}
