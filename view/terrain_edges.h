// Auto-tiling of the ground: for each floor-flag bit of a cell, which edge
// piece blends it into its eight neighbours.
#pragma once

#include <cstdint>

constexpr int edge_map_side = 100;
constexpr int edge_map_bits = 7;

// Edge code per cell of the 100 x 100 square around the view cell and per
// floor-flag bit 0..6; -1 no piece. Cell (x, y) is entry
// (x - view_tile_x + 50) * 100 + (y - view_tile_y + 50).
extern int16_t edge_map[edge_map_side * edge_map_side][edge_map_bits];

// The flag bit of a cell of the current layer (mask 1 << bit); 1 for a cell
// outside the map, 0 for a bit outside 0..7.
int tile_flag_bit(int32_t x, int32_t y, int bit);

// The edge code 0..14 of a cell's bit from its eight neighbours (a
// neighbour outside the map counts as set), or -1: outside the map, a bit
// above 7, the cell lacking the bit, or (above full graphics detail) no
// pattern that matches.
int edge_code(int32_t x, int32_t y, int bit);

// Fills edge_map for the drawn square around view_tile_x, view_tile_y. At
// minimum detail every piece is the full one (code 0). Each code stands at
// most once per cell, on its highest bit.
void build_edge_map();

// The edge_map entry of a cell and bit; -1 outside the square.
int edge_map_at(int32_t x, int32_t y, int bit);
