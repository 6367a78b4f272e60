// The list of things to draw in order.
#pragma once

// Fills and sorts the draw list after the world moved.
void build_draw_list();

// Clears the flag that says the draw list overflowed this frame.
void clear_draw_list_full();
