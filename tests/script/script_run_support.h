// Helpers of the tests that run scripts: reading back older log lines and
// putting a character with a script into a slot.
#pragma once

#include <string>

#include "ui/message_log.h"
#include "world/byte_layout.h"
#include "world/characters.h"

namespace script_test {

// The log line `back` lines before the newest, without its padding.
inline std::string log_line_back(int back)
{
    std::string s = log_lines[(log_next_line + log_line_count - 1 - back) % log_line_count];
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// An active character of creature type 1 on layer 0 at (x, y) with the
// script name (party slots are put in the party).
inline void place_char(int slot, const char* script, int32_t x = 0, int32_t y = 0)
{
    char_record& c = chars[slot];
    c.type = 1;
    c.health = 10;
    c.party_state = slot < party_slot_count ? party_state_in_party : 0;
    c.pos.x = x;
    c.pos.y = y;
    c.pos.cell_x = x / 256;
    c.pos.cell_y = y / 256;
    c.pos.layer = 0;
    kelmor::copy_string(c.script_name, script);
}

} // namespace script_test
