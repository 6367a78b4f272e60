/*
 * Copies explored cells between the current zone's explored_map and per-zone, per-layer bit maps.
 * store_explored_bits ORs explored cells into the bits and load_explored_bits ORs set bits back
 * into the map, so neither ever clears a cell.
 */
#include "world/explored_bits.h"

#include "world/byte_layout.h"
#include "world/party_view.h"
#include "world/world_state.h"

uint8_t automap_bits[automap_bytes] = {};

uint8_t* automap_layer(int layer)
{
    return automap_bits + (layer == 1 ? automap_layer_bytes : 0);
}

static int automap_byte(int zone, int x, int y)
{
    // Each zone takes 16 x 128 = 2048 bytes, so 100 zones fill a layer. Zone 2, x 19, y 5 maps to
    // (32 + 2) x 128 + 5 = 4357, bit 3.
    return (zone * 16 + x / 8) * 128 + y;
}

bool automap_bit(const uint8_t* layer_bits, int zone, int x, int y)
{
    if (!kelmor::in_range(zone, 0, world_zone_count - 1) || !kelmor::in_range(x, 0, 127) ||
        !kelmor::in_range(y, 0, 127))
        return false;
    return (layer_bits[automap_byte(zone, x, y)] >> (x % 8)) & 1u;
}

void store_explored_bits(uint8_t* layer_bits)
{
    int zone = world.current_zone_index;
    if (!kelmor::in_range(zone, 0, world_zone_count - 1))
        return;
    bool by_region = world.current_layer == 1;
    // On layer 1, only cells whose region_map entry matches the party's region are stored.
    int region = by_region ? party_region() : 0;
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y) {
            if (explored_map[x][y] == 0 || (by_region && region_map[x][y] != region))
                continue;
            uint8_t& byte = layer_bits[automap_byte(zone, x, y)];
            byte = static_cast<uint8_t>(byte | (1u << (x % 8)));
        }
}

void load_explored_bits(const uint8_t* layer_bits)
{
    int zone = world.current_zone_index;
    if (!kelmor::in_range(zone, 0, world_zone_count - 1))
        return;
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y)
            if (automap_bit(layer_bits, zone, x, y))
                explored_map[x][y] = 1;
}
