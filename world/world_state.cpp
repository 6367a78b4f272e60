// The world state record, its reset and its rules.
#include "world/world_state.h"

#include <cstring>

world_state world{};

uint16_t& world_option_word(int world_offset)
{
    static uint16_t scratch = 0;
    int first = static_cast<int>(offsetof(world_state, option_words));
    int i = (world_offset - first) / 2;
    if (world_offset < first || (world_offset - first) % 2 != 0 || i >= 50) {
        scratch = 0;
        return scratch;
    }
    return world.option_words[i];
}
