// A small world for the interface's click tests: the world reset (the rules'
// and the interface's), the modifier keys, a party member on an open floor
// seen by the party, and the item types the tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/input_dispatch.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/rules_fixture.h"
#include "tests/support/test_items.h"
#include "ui/interface_reset.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/roster.h"
#include "ui/window_manager.h"
#include "world/combat_rounds.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/map_position.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/world_state.h"

namespace test_ui {

// Item types of the tests.
constexpr int16_t coins = 1;
constexpr int16_t sword = 2;
constexpr int16_t great_axe = 3;
constexpr int16_t shield = 4;
constexpr int16_t scarab = 5;
constexpr int16_t arrows = 6;
constexpr int16_t rock = 7;
constexpr int16_t potion = 8;
constexpr int16_t bow = 9;
constexpr int16_t breastplate = 10;
constexpr int16_t runestone_3 = 527;

class UiTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        shown.install();
        reset_input_dispatch();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        world.roster_expanded = 1;
        item_types[coins].it_variety = item_variety_coins;
        item_types[coins].it_value = 1;
        item_types[sword].it_variety = 3;
        item_types[sword].it_weight = 40;
        item_types[sword].it_can_augment = 1;
        item_types[great_axe].it_variety = 18;
        item_types[shield].it_variety = 4;
        item_types[scarab].it_variety = 21;
        item_types[arrows].it_variety = 10;
        item_types[rock].it_value = 1;
        item_types[potion].it_ability = 1;
        item_types[potion].it_charges = 1;
        item_types[bow].it_variety = 19;
        item_types[breastplate].it_variety = 2;
        item_types[breastplate].it_weight = 1000;
        item_types[breastplate].it_can_augment = 1;
        ability_types[1].ab_abil_type = 21;
        hero = &live(0, "Aldric");
    }
    void TearDown() override
    {
        reset_interface();
        reset_input_dispatch();
        game_mode = game_mode_title;
        ui_mode = ui_mode_none;
    }

    static item_instance item(int16_t type, int16_t amount = 0, uint8_t flags = 0)
    {
        return test_items::make(type, amount, flags);
    }
    // A floor item lying at a world point on layer 0, 64 x 64.
    static int lay(int16_t type, int32_t x, int32_t y, uint8_t flags = 0, int16_t amount = 0)
    {
        for (int i = 0; i < 800; ++i) {
            if (item_exists(floor_items[i]))
                continue;
            item_instance& f = floor_items[i];
            f = item(type, amount, flags);
            map_position_init(f.pos, x, y, 64, 64);
            f.pos.layer = 0;
            return i;
        }
        return -1;
    }
    static item_instance& floor_items_at(int i);

    // Clicks the middle of a rectangle of the inventory window.
    static void click(const rect& r)
    {
        inventory_click(-1, 0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static std::string help() { return inventory_help; }
    static std::string notice() { return notice_text; }

    test_presentation::recorder shown;
    char_record* hero = nullptr;
};

} // namespace test_ui
