// The standing pieces of the terrain's walls, drawn by the draw list in
// depth order with the things of the zone.
#pragma once

#include "world/rect.h"

// The terrain piece drawn for cell (x, y) of the layer in play after the
// wall-end choice (terrains 7..11 and 42..46 by their explored neighbours).
int wall_piece_terrain(int x, int y);
// The graphic template of a wall terrain: from the layer's wall styles for
// terrains 1..70 (-1 for a style outside the table), the terrain's own
// template above; -1 none.
int wall_piece_template(int terrain);
// The screen rectangle the piece of cell (x, y) covers.
rect wall_screen_rect(int x, int y);
// Draws the piece of cell (x, y) with the cell's light tint; nothing for a
// cell hidden by unexplored neighbours.
void draw_wall_piece(int x, int y);
