// Putting a live character into a slot of the character table in tests.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/characters.h"

namespace test_chars {

// A present character of creature type `type` on `layer` at world point
// (x, y) with its cell, health 10; party slots are put in the party.
inline char_record& place_live_char(int slot, int16_t type = 1, int32_t x = 0, int32_t y = 0, uint16_t layer = 0)
{
    char_record& c = chars[slot];
    c.type = type;
    c.health = 10;
    c.party_state = slot < party_slot_count ? party_state_in_party : 0;
    c.pos.x = x;
    c.pos.y = y;
    c.pos.cell_x = x / 256;
    c.pos.cell_y = y / 256;
    c.pos.layer = layer;
    return c;
}

} // namespace test_chars
