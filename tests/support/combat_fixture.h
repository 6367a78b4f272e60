// A small open field for tests of fights: the world reset, a 40 x 40 map of
// open ground, four abilities (melee, a missile shot and an arrow volley,
// neither of which can be shot point-blank, a firebolt) and fighters placed
// on combat cells.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/map_position.h"
#include "world/message_log.h"

namespace test_combat {

constexpr int ability_melee = 0;
constexpr int ability_missile = 1;
constexpr int ability_volley = 2;
constexpr int ability_firebolt = 3;

inline void define_ability(int n, const char* name, int type, int range)
{
    ability_type& a = ability_types[n];
    kelmor::copy_string(a.ab_name, name);
    a.ab_abil_type = static_cast<int16_t>(type);
    a.ab_range = static_cast<int16_t>(range);
    a.ab_attack_type = 0;
    a.ab_when_use = 0;
}

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        game_srand(1);
        ascii_zone::draw(std::vector<std::string>(40, std::string(40, '.')));
        define_ability(ability_melee, "Melee Attack", 0, 1);
        define_ability(ability_missile, "Missile Shot", 2, 8);
        define_ability(ability_volley, "Arrow Volley", 2, 6);
        define_ability(ability_firebolt, "Firebolt", 3, 6);
        creature_types[1].cr_size[0] = 128;
        creature_types[1].cr_size[1] = 128;
        game_mode = game_mode_exploring;
        reset_message_log();
    }

    void TearDown() override { reset_world_for_test(); }

    // A fighter on combat cell (cx, cy): 128 x 128, level 1, 50 of 100
    // health, able to walk, melee in ability slot 0 and a missile shot in
    // slot 1, a weapon in hand and 8000 action points.
    static char_record& fighter(int slot, const char* name, int cx, int cy, int16_t attitude)
    {
        char_record& c = test_chars::place_live_char(slot, 1, cx * 128, cy * 128);
        map_position_init(c.pos, cx * 128, cy * 128, 128, 128);
        c.pos.layer = 0;
        c.pos.screen_area = rect{100, 100, 140, 140};
        kelmor::copy_string(c.name, name);
        c.level = 1;
        c.health = 50;
        c.max_health = 100;
        c.walk_speed = 20;
        c.attitude = attitude;
        c.courage = 100;
        c.action_points = 8000;
        c.abilities[0].cr_abil_num = ability_melee;
        c.abilities[1].cr_abil_num = ability_missile;
        c.items[0].type = 1;
        c.anim = anim_record{};
        if (slot < party_slot_count)
            c.char_id = static_cast<int16_t>(slot);
        rebuild_pass_maps(whole_map_rect);
        return c;
    }

    // Moves a fighter to another combat cell.
    static void move_to(int slot, int cx, int cy)
    {
        char_record& c = chars[slot];
        map_position_init(c.pos, cx * 128, cy * 128, 128, 128);
        rebuild_pass_maps(whole_map_rect);
    }

    // Whether some log line equals text.
    static bool logged(const std::string& text)
    {
        for (int i = 0; i < log_line_count; ++i) {
            std::string s = log_lines[i];
            s.erase(s.find_last_not_of(' ') + 1);
            if (s == text)
                return true;
        }
        return false;
    }
};

} // namespace test_combat
