// The view over the current map layer: where a map cell lands on screen,
// which cells are drawn, the view's position and its scrolling. The view
// state itself (view_origin, view_pixel_x/y, view_center, view_tile_x/y)
// lives in world/screen_projection.h.
#pragma once

#include <cstdint>

#include "world/rect.h"

// The world point the view may show lies within these bounds on both axes.
constexpr int32_t view_bound_low = -512;
constexpr int32_t view_bound_high = 33280;

// Centres the view on a world point: view_origin and its projection.
void set_view_center(int32_t x, int32_t y);

// Moves the view by a number of screen pixels. A move that would take the
// view's world point outside the bounds on either axis is refused whole.
void scroll_view(int32_t dx, int32_t dy);

// Scrolls the view while the pointer rests at a screen edge.
void edge_scroll();
// The same for a given pointer position (window coordinates).
void edge_scroll_at(int32_t mouse_x, int32_t mouse_y);

// view_tile_x and view_tile_y from view_origin.
void view_tile_from_origin();

// The screen rectangle of map cell (x, y): 118 x 80 pixels.
rect tile_screen_rect(int32_t x, int32_t y);

// Half the side of the square of cells drawn around the view cell.
int view_half_size();

// Frees the picture of the animated edge overlay so it is loaded again on
// next use.
void free_edge_overlay_pictures();

// Marks (without loading) sheet 0 of every template the current zone's layer
// styles name, for both layers: wall pairs, ground overlay and edges.
void mark_layer_style_sheets();
