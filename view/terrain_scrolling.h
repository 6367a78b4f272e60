// Terrain drawing and scrolling of the view.
#pragma once

#include <cstdint>

// Centres the view on a world point.
void set_view_center(int32_t x, int32_t y);

// Moves the view by a number of screen pixels.
void scroll_view(int32_t dx, int32_t dy);

// Scrolls the view while the pointer rests at a screen edge.
void edge_scroll();

// Frees the two pictures of the animated edge overlay so they are loaded
// again on next use.
void free_edge_overlay_pictures();

// Marks (without loading) sheet 0 of every template the current zone's layer
// styles name, for both layers: wall pairs, dark ground and edges.
void mark_layer_style_sheets();
