// A saved game's explored-cell bit maps: the input fills the maps from their
// start (the rest stays clear), then the zone in play is loaded from them on
// both layers and stored back.
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "world/explored_bits.h"
#include "world/world_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    std::memset(automap_bits, 0, sizeof automap_bits);
    std::memcpy(automap_bits, data, std::min(size, sizeof automap_bits));
    // The first byte picks the zone in play, as a saved world would.
    world.current_zone_index = size > 0 ? static_cast<uint16_t>(data[0] % 100) : 0;
    for (int layer = 0; layer < 2; ++layer) {
        world.current_layer = static_cast<uint16_t>(layer);
        load_explored_bits(automap_layer(layer));
        store_explored_bits(automap_layer(layer));
        for (int x = -1; x <= 128; x += 13)
            automap_bit(automap_layer(layer), world.current_zone_index, x, x / 2);
    }
    return 0;
}
