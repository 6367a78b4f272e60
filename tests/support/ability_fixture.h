// A small world for ability engine tests: the rules fixture with zone
// bounds, a clock the test drives, a user in party slot 0 and helpers that
// define abilities and prepare the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/support/rules_fixture.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/zone_data.h"

namespace test_ability {

inline uint32_t test_clock_ms = 0;

class AbilityTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        test_clock_ms = 10000;
        now_ms = test_clock_ms;
        clock_.emplace([] { return test_clock_ms; });
        // Cells 0..63 on both axes: world units 0..16384.
        current_zone_data.layers[0].bounds = world_rect{0, 0, 64, 64};
        game_mode = game_mode_exploring;
        live(0, "Aldric", 100, 2048, 2048);
        clear_notice();
    }

    // Sets now_ms (the clock source reads the same value).
    void at(uint32_t ms)
    {
        test_clock_ms = ms;
        now_ms = ms;
    }

    // A hostile creature of the zone (level 0: no resistance from its
    // level, so every point of damage lands).
    char_record& foe(int slot, const char* name, int32_t x, int32_t y)
    {
        char_record& c = live(slot, name, 100, x, y);
        c.level = 0;
        c.attitude = 10;
        c.walk_speed = 26;
        return c;
    }

    // Ability n reset to its defaults with a kind.
    ability_type& define(int n, int16_t kind)
    {
        ability_type& a = ability_types[n];
        ability_type_init(a);
        kelmor::copy_string(a.ab_name, "Test");
        a.ab_abil_type = kind;
        a.ab_range = 5;
        return a;
    }

    // Node i of ability n: type, effect, base amount, amount per level.
    ability_node& node(int n, int i, int16_t type, int16_t effect = 0, int16_t base = 0, int16_t per_level = 0)
    {
        ability_node& d = ability_types[n].ab_nodes[i];
        d.ab_node_type = type;
        d.ab_node_effect_type = effect;
        d.ab_node_base_amount = base;
        d.ab_node_amount_per_level = per_level;
        return d;
    }

    // The engine given user, ability and the target char, unlocked.
    void prepare(int user, int ability, int target)
    {
        abil_reset();
        abil_set_user(user);
        abil_set_ability(ability);
        abil_set_target_char(target);
    }

    // The engine as abil_use leaves it, without the rolls: running and
    // locked before the first node, every target hit (a sequence under way
    // is dropped first).
    void start_by_hand(int user, int ability, int target)
    {
        abil_locked = 0;
        abil_running = 0;
        prepare(user, ability, target);
        std::memset(abil_work.hit, abil_hit_plain, sizeof abil_work.hit);
        abil_running = 1;
        abil_locked = 1;
    }

    void clear_notice() { notice_text[0] = '\0'; }

    std::optional<scoped_clock_source> clock_;
    std::string notice() const { return notice_text; }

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

    static int count_logged(const std::string& text)
    {
        int n = 0;
        for (int i = 0; i < log_line_count; ++i) {
            std::string s = log_lines[i];
            s.erase(s.find_last_not_of(' ') + 1);
            n += s == text;
        }
        return n;
    }
};

} // namespace test_ability
