// The demo's player abilities, as the built data gives them to the four
// classes (their slots from 2 on: slots 0 and 1 hold the basic blow and
// shot, which have buttons of their own), each show an icon of their own on
// the quick bar and in the ability lists.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/demo_world.h"
#include "ui/char_creation.h"
#include "ui/item_icons.h"
#include "world/definitions.h"

namespace {

using DemoAbilityIcons = demo_world::fixture;

TEST_F(DemoAbilityIcons, NoTwoPlayerAbilitiesShareAnIcon)
{
    std::map<int, std::string> by_cell;
    int abilities = 0;
    for (int cls = 0; cls < creation_class_count; ++cls) {
        const int type = class_creature_type(cls);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, creature_type_count);
        for (int s = 2; s < creature_ability_slot_count; ++s) {
            const int ability = creature_types[type].cr_abilities[s].cr_abil_num;
            if (ability < 0 || ability >= ability_type_count)
                continue;
            const std::string name = ability_types[ability].ab_name;
            const int cell = ability_icon_cell(ability);
            ASSERT_GE(cell, 0) << name;
            const auto [at, added] = by_cell.emplace(cell, name);
            if (added)
                ++abilities;
            else
                EXPECT_EQ(at->second, name) << "share icon " << cell;
        }
    }
    EXPECT_GE(abilities, 6) << "the classes' six abilities";
}

} // namespace
