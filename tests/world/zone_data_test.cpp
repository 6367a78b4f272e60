/*
 * Tests for the zone data block and the cell setters. The tests read the reset header and the zone
 * block byte by byte at fixed offsets, and check region lookup and the blocked-or-outside test on
 * 128 by 128 cell layers. They then drive set_terrain, set_floor and set_floor_layer to see which
 * calls are refused, which coordinates wrap, and what a change sets off. Each test starts from the
 * world and message log reset in SetUp. The water and lava tests place live characters with the
 * fixture's stand helper before pouring onto their cells.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "world/world_clocks.h"
#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

class ZoneData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets run before every test, so the offset checks see construction defaults and
        // the log checks see only the lines that test caused.
        reset_world_for_test();
        reset_message_log();
    }


    // A char of slot s standing in cell (x, y) of a layer.
    static void stand(int s, int x, int y, int layer = 0)
    {
        // Positions are in 256ths of a cell, so cell (10, 10) becomes (2660, 2660), 100 units into
        // that cell. Health 5 lets a test see it drop to -1 or stay put.
        test_chars::place_live_char(s, 1, x * 256 + 100, y * 256 + 100, static_cast<uint16_t>(layer)).health = 5;
        // Every stood character is marked as in the party, slot 20 and up included; the water test
        // later sets one to absent to show that an absent member is spared.
        chars[s].party_state = party_state_in_party;
    }
};

template <typename T>
const uint8_t* bytes_of(const T& v)
{
    // Views any object as raw bytes, so the tests can check its layout at fixed offsets.
    return reinterpret_cast<const uint8_t*>(&v);
}

// Copies the bytes with memcpy, so any offset works whatever its alignment and no aliasing rule is
// broken; the value comes out in host byte order.
int16_t i16_at(const uint8_t* p, std::size_t off)
{
    int16_t v;
    std::memcpy(&v, p + off, 2);
    return v;
}

int32_t i32_at(const uint8_t* p, std::size_t off)
{
    int32_t v;
    std::memcpy(&v, p + off, 4);
    return v;
}

TEST_F(ZoneData, HeaderResetNamesEveryZone)
{
    // The header holds the 2-byte value 1 at offset 0, then one 44-byte record per zone from
    // offset 4, with a name at its start and 12 zero bytes from byte 32 of the record.
    const uint8_t* b = bytes_of(scen_header);
    EXPECT_EQ(i16_at(b, 0), 1);
    for (int z = 0; z < max_zones; ++z) {
        ASSERT_STREQ(reinterpret_cast<const char*>(b + 4 + z * 44), "Zone Name");
        for (int i = 32; i < 44; ++i)
            ASSERT_EQ(b[4 + z * 44 + i], 0);
    }
    // 4404 is 4 + 100 * 44, so the 52 bytes from there up to 4456 must all be zero as well.
    for (int i = 4404; i < 4456; ++i)
        ASSERT_EQ(b[i], 0);
}

TEST_F(ZoneData, ZoneDefaultsByOffset)
{
    // Offsets are into the whole zone block: a name string at 181232, eight 32-bit values at
    // 250848, and item, object and creature placement tables at 181248, 193248 and 231648, with
    // records 20, 64 and 96 bytes apart.
    const uint8_t* b = bytes_of(current_zone_data);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 181232), "NullZoneSc");
    const int32_t entries[8] = {64, 8, 8, 64, 64, 120, 120, 64};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(i32_at(b, 250848 + 4 * i), entries[i]);
    // Index 599 and index 199 are the records the test labels as last, so the -1 defaults must
    // reach the end of each table and not just its start.
    EXPECT_EQ(i16_at(b, 181248 + 599 * 20), -1) << "last item placement";
    EXPECT_EQ(i16_at(b, 193248 + 599 * 64), -1) << "last object placement";
    const std::size_t c = 231648 + 199 * 96; // last creature placement
    EXPECT_EQ(i16_at(b, c), -1);
    EXPECT_EQ(i16_at(b, c + 2), -1);
    EXPECT_EQ(i16_at(b, c + 52), -1);
    EXPECT_EQ(i16_at(b, c + 54), -1);
    EXPECT_EQ(i16_at(b, c + 56), 100);
    EXPECT_EQ(i16_at(b, c + 58), 100);
    EXPECT_EQ(i16_at(b, c + 62), 1);
    EXPECT_EQ(i16_at(b, c + 64), 0);
    EXPECT_EQ(i16_at(b, c + 68), -1);
    EXPECT_EQ(i16_at(b, c + 72), 0);
    // 250880 is 250848 + 8 * 4, so the 44 bytes that follow the eight values must be zero.
    for (int i = 250880; i < 250924; ++i)
        ASSERT_EQ(b[i], 0);
}

TEST_F(ZoneData, LayerDefaultsByOffset)
{
    for (int layer = 0; layer < 2; ++layer) {
        // Each layer takes 90616 bytes, so layer 1's fields sit at layer 0's offsets plus 90616,
        // and the loop checks that both layers got the same defaults.
        const uint8_t* b = bytes_of(current_zone_data) + layer * 90616;
        EXPECT_EQ(i16_at(b, 67456), -1) << "area id";
        // 119 * 2 reaches the last of the 2-byte area ids, which run from 67456 for 240 bytes, up
        // to the region field at 67696.
        EXPECT_EQ(i16_at(b, 67456 + 119 * 2), -1);
        EXPECT_EQ(i32_at(b, 67696), -1) << "region";
        // 63 - 3 makes the read cover the last four of the 64 bytes between 67696 and the waypoint
        // table at 67760.
        EXPECT_EQ(i32_at(b, 67696 + 63 - 3), -1);
        EXPECT_EQ(i16_at(b, 67760), 0) << "waypoint in use";
        // Waypoint records are 28 bytes apart; +12 and +26 are the first and last of their eight
        // 2-byte links, and record 599 is the last one checked.
        EXPECT_EQ(i16_at(b, 67760 + 12), -1) << "waypoint link";
        EXPECT_EQ(i16_at(b, 67760 + 599 * 28 + 26), -1);
        EXPECT_EQ(i32_at(b, 87360), -1) << "region ids";
        EXPECT_EQ(i32_at(b, 87360 + 44), -1);
        const int32_t bounds[4] = {0, 0, 127, 127};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i32_at(b, 87408 + 4 * i), bounds[i]);
        const int16_t drawing[7] = {2, 1, 10, 8, 9, 18, 12};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(i16_at(b, 87436 + 2 * i), drawing[i]);
        // Ten note points 8 bytes apart reset to x -1 and y 0, and ten map labels from 90116 also
        // start with -1.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(i32_at(b, 87476 + 8 * i), -1) << "note point";
            EXPECT_EQ(i32_at(b, 87476 + 8 * i + 4), 0);
            EXPECT_EQ(i32_at(b, 90116 + 8 * i), -1) << "map label";
        }
    }
}

TEST_F(ZoneData, RegionsIncludeTheirEdges)
{
    EXPECT_EQ(find_region_at(current_zone_data, 0, 0), -1) << "reset regions hold nothing";
    EXPECT_EQ(find_region_at(current_zone_data, 127, 127), -1);

    // world_rect fields run top, left, bottom, right, so region 2 spans x 20..30 and y 10..15,
    // while region 3 covers the whole layer.
    current_zone_data.layers[0].regions[2] = world_rect{10, 20, 15, 30};
    current_zone_data.layers[0].regions[3] = world_rect{0, 0, 127, 127};
    struct {
        int x, y, region;
    } cases[] = {{30, 12, 2}, {20, 10, 2}, {25, 15, 2}, {31, 12, 3}, {19, 12, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(find_region_at(current_zone_data, c.x, c.y), c.region) << c.x << "," << c.y;

    // Region tables are per layer, and only layer 0's were filled.
    world.current_layer = 1;
    EXPECT_EQ(find_region_at(current_zone_data, 25, 12), -1) << "only the layer in play counts";
}

TEST_F(ZoneData, BlockedOnOrOutsideTheBounds)
{
    struct {
        int x, y;
        bool blocked;
    } cases[] = {{0, 0, true}, {1, 1, false}, {0, 5, true}, {5, 0, true}, {127, 5, true}, {5, 127, true},
                 {126, 126, false}, {-4, 5, true}, {200, 5, true}};
    for (const auto& c : cases)
        EXPECT_EQ(point_blocked_or_outside(c.x, c.y), c.blocked) << c.x << "," << c.y;

    current_zone_data.layers[0].regions[0] = world_rect{1, 1, 1, 1};
    EXPECT_TRUE(point_blocked_or_outside(1, 1)) << "inside a region";
    // Narrowing the bounds to 10..20 moves the blocked edge with them: x 10 and y 20 lie on it,
    // and (11, 11) is free.
    current_zone_data.layers[0].bounds = world_rect{10, 10, 20, 20};
    EXPECT_TRUE(point_blocked_or_outside(10, 15));
    EXPECT_FALSE(point_blocked_or_outside(11, 11));
    EXPECT_TRUE(point_blocked_or_outside(19, 20));
}

TEST_F(ZoneData, CellSettersStayInsideTheMap)
{
    // Arguments run layer first, then the two cell indices in the order of the array subscripts,
    // then the value.
    set_terrain(1, 5, 6, 42);
    set_floor(0, 127, 0, 59);
    EXPECT_EQ(current_zone_data.layers[1].terrain[5][6], 42);
    // The same cell read as raw bytes: 90616 + 32768 + 5 * 128 + 6 = 124030, so terrain starts
    // 32768 bytes into a layer, in rows of 128 one-byte cells.
    EXPECT_EQ(bytes_of(current_zone_data)[90616 + 32768 + 5 * 128 + 6], 42);
    EXPECT_EQ(current_zone_data.layers[0].floor[127][0], 59);

    zone_data before;
    // A byte copy of the whole block lets the memcmp prove that the refused calls wrote nothing
    // anywhere, not just nothing at the addressed cell.
    std::memcpy(&before, &current_zone_data, sizeof before);
    // Cell index -1 or 128, layer -1 or 2, and flag bit 8 are each refused. set_floor_layer
    // refuses a bad layer or bit, but it wraps a bad cell index, as the next test shows.
    set_terrain(0, -1, 0, 1);
    set_terrain(0, 128, 0, 1);
    set_floor(0, 0, 128, 1);
    set_floor(2, 0, 0, 1);
    set_floor(-1, 0, 0, 1);
    set_floor_layer(2, 0, 0, 1, 1);
    set_floor_layer(0, 0, 0, 8, 1);
    EXPECT_EQ(std::memcmp(&before, &current_zone_data, sizeof before), 0);
}

TEST_F(ZoneData, OnlyChangesOnTheLayerInPlayAreRefreshed)
{
    // A cell changed on the layer in play rebuilds the pending blockers at
    // once and asks for a view refresh; the other layer's cells are only
    // stored.
    struct setter {
        const char* name;
        void (*change)(int layer);
    } setters[] = {
        {"set_terrain", [](int layer) { set_terrain(layer, 9, 9, 3); }},
        {"set_floor", [](int layer) { set_floor(layer, 9, 9, 3); }},
        {"set_floor_layer", [](int layer) { set_floor_layer(layer, 9, 9, 1, 1); }},
    };
    // With layer 1 in play, both globals are set to the opposite of the expected result before
    // each call, so a setter that touched nothing could not pass.
    world.current_layer = 1;
    for (const setter& s : setters) {
        view_refresh_requested = 0;
        blocker_dirty_flag = 1;
        s.change(0);
        EXPECT_EQ(view_refresh_requested, 0) << s.name << " on the other layer";
        EXPECT_EQ(blocker_dirty_flag, 1) << s.name << " on the other layer";
        s.change(1);
        EXPECT_EQ(view_refresh_requested, 1) << s.name;
        EXPECT_EQ(blocker_dirty_flag, 0) << s.name << ": the pending rebuild runs at once";
    }
    // All three writes to layer 0 were stored even without a refresh; bit 1 at (9, 9) reads back
    // as 2.
    EXPECT_EQ(current_zone_data.layers[0].terrain[9][9], 3);
    EXPECT_EQ(current_zone_data.layers[0].floor[9][9], 3);
    EXPECT_EQ(current_zone_data.layers[0].flags[9][9], 2);
    // Both globals are left cleared at the end of the test.
    view_refresh_requested = 0;
    blocker_dirty_flag = 0;
}

TEST_F(ZoneData, FlagBitsWrapIntoTheMap)
{
    // x 130 wraps to 2 (130 - 128), and bit 2 sets the value 4. x -1 wraps to 127, and bit 0 gives
    // 1. The last call clears bit 2 at (2, 1) back to 0.
    set_floor_layer(0, 130, 1, 2, 1);
    EXPECT_EQ(current_zone_data.layers[0].flags[2][1], 4);
    set_floor_layer(0, -1, 0, 0, 1);
    EXPECT_EQ(current_zone_data.layers[0].flags[127][0], 1);
    set_floor_layer(0, 2, 1, 2, 0);
    EXPECT_EQ(current_zone_data.layers[0].flags[2][1], 0);
}

TEST_F(ZoneData, WaterAndLavaKillWhoeverStandsThere)
{
    // Slots 0 and 1 are party members, on (10, 10) and one cell south. Slot 20 is a creature on
    // (10, 10), and slot 21 a creature on that cell of layer 1.
    stand(0, 10, 10);
    std::strcpy(chars[0].name, "Aldric");
    stand(1, 10, 11);
    stand(20, 10, 10);
    std::strcpy(chars[20].name, "Wolf");
    stand(21, 10, 10, 1); // other layer
    std::strcpy(chars[21].name, "Bat");

    // A value of 0 only clears the bit, and no hazard check follows; only setting the bit harms
    // anyone.
    set_floor_layer(0, 10, 10, cell_bit_lava, 0);
    EXPECT_EQ(chars[0].health, 5) << "clearing the bit harms nobody";
    EXPECT_TRUE(test_log::lines().empty());

    // Only characters on the poured cell and layer are hit, so slots 1 and 21 keep health 5. The
    // party member gets health -1 and a knock-out notice before the death line, and the creature's
    // type goes to -1.
    set_floor_layer(0, 10, 10, cell_bit_lava, 1);
    EXPECT_EQ(chars[0].health, -1) << "a party member is knocked out";
    EXPECT_EQ(chars[0].type, 1) << "and never freed";
    EXPECT_EQ(chars[20].type, -1) << "a creature's record is freed";
    EXPECT_EQ(chars[1].health, 5);
    EXPECT_EQ(chars[21].health, 5);
    EXPECT_EQ(test_log::lines(),
              (std::vector<std::string>{"Aldric collapses into unconsciousness. To revive this character,",
                                        "  get away from any foes and end combat.",
                                        "Aldric is caught by the lava and burns to a cinder!",
                                        "Wolf is caught by the lava and burns to a cinder!"}));
    // The third logged line, the party member's death, carries kind 0.
    EXPECT_EQ(log_line_kinds[2], 0);

    reset_message_log();
    // Water on layer 1 reaches the creature standing there, with its own wording.
    set_floor_layer(1, 10, 10, cell_bit_water, 1);
    EXPECT_EQ(test_log::lines(), std::vector<std::string>{"Bat is swept under the water and drowns!"});

    reset_message_log();
    // A party member whose party_state is absent is skipped, even while standing on the cell.
    chars[1].party_state = party_state_absent;
    set_floor_layer(0, 10, 11, cell_bit_water, 1);
    EXPECT_TRUE(test_log::lines().empty()) << "a party member away from the party is not there";
    set_floor_layer(0, 10, 11, 2, 1);
    EXPECT_TRUE(test_log::lines().empty()) << "other bits harm nobody";
}

TEST_F(ZoneData, WaterAndLavaPouredAtAWrappedCellKillAtTheCellTheyLandOn)
{
    stand(0, 2, 5);
    std::strcpy(chars[0].name, "Aldric");
    stand(20, 127, 3);
    std::strcpy(chars[20].name, "Wolf");

    // (130, 5) wraps to (2, 5) and (-1, 131) to (127, 3). The hazard check uses the wrapped cell,
    // so the characters standing there are hit.
    set_floor_layer(0, 130, 5, cell_bit_water, 1);
    EXPECT_EQ(current_zone_data.layers[0].flags[2][5], 1 << cell_bit_water);
    EXPECT_EQ(chars[0].health, -1) << "knocked out";
    set_floor_layer(0, -1, 131, cell_bit_lava, 1);
    EXPECT_EQ(chars[20].type, -1) << "killed and freed";
    EXPECT_EQ(test_log::last_line(1), "Aldric is swept under the water and drowns!");
    EXPECT_EQ(test_log::last_line(), "Wolf is caught by the lava and burns to a cinder!");
}

TEST_F(ZoneData, ANameFillingItsFieldDrownsWithinIt)
{
    stand(20, 4, 4);
    // The name fills its field with no terminating zero. The expected line holds exactly the
    // field's size of 'N's, so the message must stop at the field's end rather than read on into
    // what follows.
    std::memset(chars[20].name, 'N', sizeof chars[20].name);
    chars[20].char_id = 0x5858;
    set_floor_layer(0, 4, 4, cell_bit_water, 1);
    EXPECT_EQ(test_log::last_line(),
              std::string(sizeof chars[20].name, 'N') + " is swept under the water and drowns!");
}

} // namespace
