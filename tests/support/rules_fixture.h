// A small world for tests of the character rules: the world reset, an empty
// log, the generator seeded, and live characters with set pools.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/game_random.h"
#include "world/message_log.h"

namespace test_rules {

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        game_srand(1);
        // Type 1's pools come out at 100 health and 20 vitality for a level 1
        // character with no stats, so recomputing the maxima changes nothing.
        creature_types[1].cr_base_health = 95;
        creature_types[1].cr_base_vitality = 19;
    }

    // A present character with a name, health and maximum health, its
    // rectangle 128 x 128 at (x, y); party slots get character id = slot.
    char_record& live(int slot, const char* name, int16_t health = 50, int32_t x = 1024, int32_t y = 1024)
    {
        char_record& c = test_chars::place_live_char(slot, 1, x, y);
        kelmor::copy_string(c.name, name);
        c.level = 1;
        c.health = health;
        c.max_health = 100;
        c.vitality = 10;
        c.max_vitality = 20;
        c.pos.world_area = world_rect{y, x, y + 128, x + 128};
        if (slot < party_slot_count)
            c.char_id = static_cast<int16_t>(slot);
        return c;
    }
};

} // namespace test_rules
