// Drawing the ground of the current map layer: the ground overlay, the
// blending edges between floor kinds, the floors, the cut-away over walls
// next to unexplored cells, light, the darkness fringe, the animated edge
// overlay and, in combat, the floor grid. What stands on the ground is drawn
// afterwards by the draw list.
#pragma once

#include <cstdint>

#include "world/rect.h"

class KGraphic;

// The picture of the animated edge overlay (picture 138), loaded on first
// use and dropped with the zone's sheets.
extern KGraphic* edge_overlay_graphic;

// Terrain sheets are cut in cells of 119 x 81 pixels from (1, 1), four to a
// row; the frame is the cell less its one-pixel border.
rect terrain_frame_rect(int frame);

// The light tint adjustment of a seen cell of the layer in play, per channel
// (red, green, blue): its light, the layer's colour adjustments, darker when
// explored but not visible now, less red and green inside an area.
void cell_light_tint(int32_t x, int32_t y, int16_t adjustment[3]);
// The drawing tint set to that light.
void set_cell_light_tint(int32_t x, int32_t y);

// Draws the seen cells of the square around the view cell. A sheet that
// can't be had ends the drawing for this frame.
void draw_terrain();

// The animated overlay over a cell whose bit is set all round (full detail
// only).
void draw_edge_overlay(int32_t x, int32_t y, int bit, rect cell);

// Darkness fringe pieces on the sides of a cell that face unexplored cells
// (full detail only): kind 0 the four sides, kind 1 the four corners.
void draw_dark_edges(int kind, int32_t x, int32_t y, rect cell);

// The combat grid square of one 128-unit cell within its map cell's rect.
void draw_floor_cursor(rect cell, int32_t combat_x, int32_t combat_y);

// Which cut-away pieces (bit k - 1 for piece k) a wall cell gets from its
// unexplored neighbours; false when the wall cell is not drawn at all.
bool wall_cutaway_pieces(int32_t x, int32_t y, int terrain, unsigned& pieces);
// Lays the cut-away pieces (bit k - 1 for piece k) over a cell's rect, in
// the order 4, 1, 2, 3.
void draw_cutaway_pieces(unsigned pieces, rect cell);

// Frees the edge overlay picture and forgets the cell under the pointer and
// the area preview (start-up and tests).
void reset_terrain_drawing();
