/*
 * Checks how explored cells are kept in the packed automap. store_explored_bits sets bits in one
 * layer of automap_bits for the cells marked in explored_map of the current zone,
 * load_explored_bits sets explored_map from them, and automap_bit reads a single bit. On layer 1
 * only cells in the party's region are stored, and a zone index out of range touches neither side.
 * SetUp resets the world and clears explored_map and region_map, so each test starts with no
 * marks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/world_reset.h"
#include "world/explored_bits.h"
#include "world/party_view.h"
#include "world/world_state.h"

namespace {

class ExploredBits : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        std::memset(explored_map, 0, sizeof explored_map);
        std::memset(region_map, 0, sizeof region_map);
    }
};

TEST_F(ExploredBits, BitOfACellByZoneAndLayer)
{
    world.current_zone_index = 3;
    world.current_layer = 1;
    explored_map[10][5] = 1;
    explored_map[127][127] = 1;
    store_explored_bits(automap_layer(1));
    // ((3 * 16 + 10 / 8) * 128 + 5) = 6277, bit 10 % 8 = 2
    EXPECT_EQ(automap_bits[204800 + 6277], 4);
    // (3 x 16 + 127 / 8) x 128 + 127 is the last byte of zone 3's block, and 127 % 8 = 7 gives bit
    // 0x80.
    EXPECT_EQ(automap_bits[204800 + (3 * 16 + 15) * 128 + 127], 0x80);
    EXPECT_TRUE(automap_bit(automap_layer(1), 3, 10, 5));
    EXPECT_FALSE(automap_bit(automap_layer(0), 3, 10, 5));
    EXPECT_FALSE(automap_bit(automap_layer(1), 2, 10, 5));
    // Zone 100 and a first index of 128 are out of range and read as unexplored.
    EXPECT_FALSE(automap_bit(automap_layer(1), 100, 10, 5));
    EXPECT_FALSE(automap_bit(automap_layer(1), 3, 128, 5));
}

TEST_F(ExploredBits, StoringOnlySetsAndLoadingOnlySets)
{
    world.current_zone_index = 0;
    explored_map[1][1] = 1;
    store_explored_bits(automap_layer(0));
    std::memset(explored_map, 0, sizeof explored_map);
    explored_map[2][2] = 1;
    store_explored_bits(automap_layer(0));
    EXPECT_TRUE(automap_bit(automap_layer(0), 0, 1, 1)) << "bits are never cleared";

    std::memset(explored_map, 0, sizeof explored_map);
    explored_map[7][7] = 1;
    // Loading sets the stored (1, 1) and (2, 2) and keeps the (7, 7) that was already marked.
    load_explored_bits(automap_layer(0));
    EXPECT_EQ(explored_map[1][1], 1);
    EXPECT_EQ(explored_map[2][2], 1);
    EXPECT_EQ(explored_map[7][7], 1) << "loading never clears";
    EXPECT_EQ(explored_map[3][3], 0);
}

TEST_F(ExploredBits, LayerOneKeepsOnlyThePartysRegion)
{
    // With nobody in the party its region is 0: cells of region 0 count.
    world.current_layer = 1;
    explored_map[4][4] = 1;
    explored_map[5][5] = 1;
    // Cell (5, 5) lies in region 2, not the party's region 0, so layer 1 leaves it out.
    region_map[5][5] = 2;
    store_explored_bits(automap_layer(1));
    EXPECT_TRUE(automap_bit(automap_layer(1), 0, 4, 4));
    EXPECT_FALSE(automap_bit(automap_layer(1), 0, 5, 5));

    world.current_layer = 0;
    store_explored_bits(automap_layer(0));
    EXPECT_TRUE(automap_bit(automap_layer(0), 0, 5, 5)) << "regions only split layer 1";
}

TEST_F(ExploredBits, ZoneOutOfRangeTouchesNothing)
{
    world.current_zone_index = 100;
    explored_map[0][0] = 1;
    store_explored_bits(automap_layer(0));
    for (int i = 0; i < automap_bytes; ++i)
        ASSERT_EQ(automap_bits[i], 0);
    // With every byte of layer 0 set, a load for the bad zone must still mark nothing; the layer
    // is zeroed again afterwards.
    std::memset(automap_bits, 0xFF, automap_layer_bytes);
    std::memset(explored_map, 0, sizeof explored_map);
    load_explored_bits(automap_layer(0));
    EXPECT_EQ(explored_map[5][5], 0);
    std::memset(automap_bits, 0, automap_layer_bytes);
}

} // namespace
