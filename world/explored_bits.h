// The explored-cell bit maps of every zone on both map layers, kept outside
// the world state and saved beside it. For layer L and zone Z the map starts
// at L x 204,800; the bit of cell (x, y) is bit x % 8 of byte
// ((Z x 16 + x / 8) x 128 + y) of the layer's map.
#pragma once

#include <cstdint>

constexpr int automap_layer_bytes = 204800;
constexpr int automap_bytes = 2 * automap_layer_bytes;

extern uint8_t automap_bits[automap_bytes];

// The bit map of map layer 0 or 1 (any other value gives layer 0).
uint8_t* automap_layer(int layer);

// Whether the bit of cell (x, y) of a zone is set in a layer's bit map;
// false outside zones 0..99 and cells 0..127.
bool automap_bit(const uint8_t* layer_bits, int zone, int x, int y);

// Sets the bit of every explored cell of the zone in play (on map layer 1
// only cells of the party's region). Bits are only ever set.
void store_explored_bits(uint8_t* layer_bits);

// Marks explored every cell of the zone in play whose bit is set (never
// clears).
void load_explored_bits(const uint8_t* layer_bits);
