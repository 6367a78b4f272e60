/*
 * Chooses and draws the upright wall piece of one cell of the layer in play. wall_piece_terrain
 * turns a wall end or junction beside an unexplored side cell into a cut-down shape.
 * wall_piece_template maps that terrain to a graphic template from the layer's wall styles, and
 * wall_screen_rect sizes the piece from the template's icon. draw_wall_piece combines them with
 * the cut-away check, the animation step and the sheet choice, then draws the piece tinted.
 */
#include "view/wall_pieces.h"

#include "view/draw_list.h"
#include "view/primitives.h"
#include "view/layer_styles.h"
#include "view/sprite_cells.h"
#include "view/terrain_drawing.h"
#include "view/terrain_scrolling.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// Terrains 36..70 are the second style: subtracting 35 gives the same shape numbers as terrains
// 1..35.
constexpr int style_two_first = 36;
constexpr int style_two_last = 70;
constexpr int style_shift = 35;

const layer_map& layer_in_play()
{
    // The low bit of the current layer picks one of the two layer maps.
    return current_zone_data.layers[world.current_layer & 1];
}

// The four side neighbours (west, north, east, south) explored?
int first_unexplored_side(int x, int y)
{
    static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
    // Returns the first side, in the order west, north, east, south, whose raw explored value is
    // below 1, or -1 when none is.
    for (int s = 0; s < 4; ++s)
        if (tile_explored_raw(x + dx[s], y + dy[s]) < 1)
            return s;
    return -1;
}

bool straight_wall(int shape)
{
    return shape == 1 || shape == 2 || shape == 22 || shape == 23;
}

} // namespace

int wall_piece_terrain(int x, int y)
{
    if (x < 0 || y < 0 || x >= zone_cells || y >= zone_cells)
        return 0;
    const int terrain = layer_in_play().terrain[x][y];
    const int base = terrain >= style_two_first && terrain <= style_two_last ? style_shift : 0;
    const int shape = terrain - base;
    if (shape < 7 || shape > 11)
        return terrain;
    const int side = first_unexplored_side(x, y);
    if (side < 0)
        return terrain;
    // The junction loses its arm on the missing side; a wall end becomes
    // one of the six end pieces.
    if (shape == 11)
        return base + 7 + side;
    // Example: shape 9 with its north side (1) unexplored gives base + 1 + (2 + 1) % 6 = base + 4.
    return base + 1 + ((shape - 7) + side) % 6;
}

int wall_piece_template(int terrain)
{
    if (terrain <= 0 || terrain >= terrain_type_count)
        return -1;
    if (terrain > style_two_last)
        return terrain_types[terrain].tr_graphic_template;
    const bool second = terrain >= style_two_first;
    const int shape = second ? terrain - style_shift : terrain;
    const int base = wall_template(layer_in_play(), second ? 1 : 0);
    if (base < 0)
        return -1;
    // These shapes take the template just after the style's base one.
    const bool next = (shape >= 16 && shape <= 21) || (shape >= 30 && shape <= 35);
    return base + (next ? 1 : 0);
}

rect wall_screen_rect(int x, int y)
{
    rect r = tile_screen_rect(x, y);
    const graphic_template_type* t = graphic_template_type_at(wall_piece_template(wall_piece_terrain(x, y)));
    if (t == nullptr || t->tmp_icon_width <= 0 || t->tmp_icon_height <= 0)
        return r;
    const int mid = (r.left + r.right) / 2;
    // The piece stands on the cell's bottom edge, centred across it: a 64-wide icon over a cell
    // spanning 100..164 has mid 132 and spans 100..164.
    return rect{saturate_i16(r.bottom - t->tmp_icon_height), saturate_i16(mid - t->tmp_icon_width / 2), r.bottom,
                saturate_i16(mid - t->tmp_icon_width / 2 + t->tmp_icon_width)};
}

void draw_wall_piece(int x, int y)
{
    const int terrain = wall_piece_terrain(x, y);
    const int graphic_template = wall_piece_template(terrain);
    if (graphic_template < 0)
        return;
    // Beside unexplored cells a wall of the cut-away shapes gets its pieces
    // laid over it; any other wall is drawn only when what lies beyond it
    // has been seen.
    unsigned pieces = 0;
    if (!wall_cutaway_pieces(x, y, layer_in_play().terrain[x][y], pieces))
        return;
    const terrain_type& t = terrain_types[terrain];
    int icon = t.tr_first_icon;
    if (t.tr_num_anim_steps > 1)
        icon += (anim_phase / 32) % t.tr_num_anim_steps;
    const int shape = terrain > style_shift && terrain <= style_two_last ? terrain - style_shift : terrain;
    // Straight walls use sheet 3 on two cells in three by (x + y) % 3, falling back to sheet 0
    // when the template has no such cell there.
    const int sheet = straight_wall(shape) && (x + y) % 3 != 2 ? 3 : 0;
    sprite_cell cell;
    if (!find_sprite_cell(graphic_template, sheet, icon, cell) &&
        !(sheet != 0 && find_sprite_cell(graphic_template, 0, icon, cell)))
        return;
    set_cell_light_tint(x, y);
    draw_sprite(cell.picture, 0, 0, cell.source, wall_screen_rect(x, y), screen_rect, 0);
    reset_draw_state();
    draw_cutaway_pieces(pieces, tile_screen_rect(x, y));
}
