/*
 * Checks that construct_world_tables puts each changed definition table entry and character back
 * to its default, and that init_item_instance leaves an empty item. The entries changed sit at or
 * near the last index of each table. After construction, each character's slot field must equal
 * its index.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/world_tables.h"

namespace {

TEST(WorldTablesTest, ConstructionPutsBackEveryTableItBuilds)
{
    reset_world_for_test();
    std::strcpy(creature_types[3].cr_name, "Wolf");
    item_types[599].it_weight = 40;
    ability_types[0].ab_nodes[11].ab_node_probability = 5;
    graphic_template_types[399].tmp_icon_width = 64;
    projectile_types[255].proj_speed = 1;
    chars[8].type = 3;
    chars[8].slot = 77;
    chars[229].health = -40;
    creation_char.type = 2;
    creation_char.level = 9;

    construct_world_tables();

    EXPECT_STREQ(creature_types[3].cr_name, "Unused");
    EXPECT_EQ(item_types[599].it_weight, 1);
    EXPECT_EQ(ability_types[0].ab_nodes[11].ab_node_probability, 100);
    EXPECT_EQ(graphic_template_types[399].tmp_icon_width, 0);
    EXPECT_EQ(projectile_types[255].proj_speed, 100);
    EXPECT_EQ(chars[8].type, -1);
    EXPECT_EQ(chars[8].slot, 8);
    EXPECT_EQ(chars[229].health, 1);
    EXPECT_EQ(creation_char.type, -1);
    EXPECT_EQ(creation_char.level, 1);
    for (int i = 0; i < char_count; ++i)
        ASSERT_EQ(chars[i].slot, i);
}

TEST(WorldTablesTest, EmptyItemHasTypeMinusOneAndZeroBytes)
{
    item_instance item;
    // Filling with 0x77 first exposes any byte the initialiser skips. The type takes the first two
    // bytes, and every byte after it must be 0.
    std::memset(&item, 0x77, sizeof item);
    init_item_instance(item);
    EXPECT_EQ(item.type, -1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    for (std::size_t i = 2; i < sizeof item; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

} // namespace
