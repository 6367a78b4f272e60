// Every ability the player sees in the ability lists and on the quick bar of
// the demo, as the built data gives it, shows an icon of its own: all the
// ability slots (the basic blow and shot among them) of the four classes,
// of the companions a new campaign brings, and of the creatures their
// abilities summon.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/demo_play.h"
#include "ui/char_creation.h"
#include "ui/item_icons.h"
#include "ui/story_slides.h"
#include "world/characters.h"
#include "world/definitions.h"

namespace {

using DemoAbilityIcons = demo_play::fixture;

constexpr int16_t summon_node = 163;

TEST_F(DemoAbilityIcons, NoTwoAbilitiesThePlayerSeesShareAnIcon)
{
    start_new_campaign();
    std::set<int> playable;
    for (int cls = 0; cls < creation_class_count; ++cls)
        playable.insert(class_creature_type(cls));
    for (int s = 0; s < party_slot_count; ++s)
        if (chars[s].type >= 0)
            playable.insert(chars[s].type);
    ASSERT_GE(playable.size(), 8u) << "the four classes and the four companions";

    std::map<int, std::string> by_cell;
    std::set<std::string> seen;
    std::set<int> done;
    while (!playable.empty()) {
        const int type = *playable.begin();
        playable.erase(playable.begin());
        if (!done.insert(type).second)
            continue;
        ASSERT_GE(type, 0);
        ASSERT_LT(type, creature_type_count);
        for (const creature_ability_slot& slot : creature_types[type].cr_abilities) {
            const int ability = slot.cr_abil_num;
            if (ability < 0 || ability >= ability_type_count)
                continue;
            const ability_type& a = ability_types[ability];
            for (const ability_node& n : a.ab_nodes)
                if (n.ab_node_type == summon_node && !done.contains(n.ab_node_effect_type))
                    playable.insert(n.ab_node_effect_type);
            const std::string name = a.ab_name;
            const int cell = ability_icon_cell(ability);
            ASSERT_GE(cell, 0) << name;
            seen.insert(name);
            const auto [at, added] = by_cell.emplace(cell, name);
            if (!added) {
                EXPECT_EQ(at->second, name) << "share icon " << cell;
            }
        }
    }
    for (const char* name : {"Melee Attack", "Missile Shot", "Leap Strike", "Call Wolf", "Hex"})
        EXPECT_TRUE(seen.contains(name)) << name;
}

} // namespace
