// Floor items: the placement spiral inside the zone bounds, the full table
// and its cheap junk, the sparkle and the automatic coin pick-up, and the
// items a zone places when first entered.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/live_char.h"
#include "tests/support/test_items.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/game_random.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

using test_items::make;

// Item types the tests give fields to in SetUp.
constexpr int16_t sword = 80;
constexpr int16_t coins = 0;
constexpr int16_t junk = 450;

// What the rules asked the presentation for.
struct presented {
    std::vector<std::pair<int, int>> sounds;
    std::vector<int> floated_numbers;
};
// Global, so the captureless hooks installed in SetUp can record into it; reset for each test.
presented calls;

class FloorItems : public ::testing::Test {
protected:
    // Each test starts from a reset world with hooks that record sounds and floated coin numbers.
    // float_text_num also checks it is called with colour 4, character 2 and the " coins" suffix.
    // The sword is worth 35 and junk 10, and the coin type gets the coin variety with value and
    // charges of 1.
    void SetUp() override
    {
        reset_world_for_test();
        calls = {};
        presentation_calls p = silent_presentation();
        p.play_sound = [](int n, int volume) { calls.sounds.push_back({n, volume}); };
        p.float_text_num = [](int n, int colour, int ch, const char*, const char* suffix) {
            EXPECT_EQ(colour, 4);
            EXPECT_EQ(ch, 2);
            EXPECT_STREQ(suffix, " coins");
            calls.floated_numbers.push_back(n);
        };
        guard_.emplace(p);
        item_types[sword].it_value = 35;
        item_types[coins].it_variety = item_variety_coins;
        item_types[coins].it_value = 1;
        item_types[coins].it_charges = 1;
        item_types[junk].it_value = 10;
    }

    // The slot of the only item at (x, y), or -1.
    static int at(int32_t x, int32_t y) { return floor_item_at(x, y); }

    // Counts the floor slots holding an item.
    static int used()
    {
        int n = 0;
        for (item_instance& f : floor_items)
            n += item_exists(f);
        return n;
    }

    std::optional<scoped_presentation> guard_;
};

TEST_F(FloorItems, AnItemOnAClearSpotLiesExactlyThere)
{
    // (1000, 2000) rounds down to (960, 1984), in cells 960 / 256 = 3 and 1984 / 256 = 7, covering
    // one 64-pixel square.
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, 1000, 2000));
    const int slot = at(960, 1984);
    ASSERT_EQ(slot, 0) << "the point is rounded down to 64";
    const map_position& p = floor_items[slot].pos;
    EXPECT_EQ(p.cell_x, 3);
    EXPECT_EQ(p.cell_y, 7);
    EXPECT_EQ(p.layer, 0);
    EXPECT_EQ(p.world_area.top, 1984);
    EXPECT_EQ(p.world_area.left, 960);
    EXPECT_EQ(p.world_area.bottom, 2048);
    EXPECT_EQ(p.world_area.right, 1024);
    // An item placed without scattering has no sparkle.
    EXPECT_EQ(item_sparkle(floor_items[slot]), 0);
}

TEST_F(FloorItems, TheSpiralFillsSpotsInItsOrder)
{
    // Each placement at the same point takes the next free spiral step, so step k ends up in slot
    // k.
    const int32_t x = 64 * 40, y = 64 * 40;
    for (int k = 0; k < floor_spiral_steps; ++k)
        ASSERT_TRUE(place_floor_item(make(sword), 0, false, x, y)) << k;
    for (int k = 0; k < floor_spiral_steps; ++k)
        EXPECT_EQ(at(x + floor_spiral[k].dx * 64, y + floor_spiral[k].dy * 64), k) << "step " << k;
    // Every spot is taken: the last step accepts its occupied point.
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, x, y));
    // The extra item lands on the last spiral step, index 36, alongside the item already there.
    EXPECT_EQ(floor_items[floor_spiral_steps].pos.x, x + floor_spiral[36].dx * 64);
    EXPECT_EQ(floor_items[floor_spiral_steps].pos.y, y + floor_spiral[36].dy * 64);
}

TEST_F(FloorItems, ScatteredItemsNeverLieOnTheSpotAndSparkle)
{
    for (int i = 0; i < 20; ++i) {
        // Scattered placement skips the drop point itself, (4992, 4992) after rounding, and gives
        // a sparkle of 27 to 31.
        ASSERT_TRUE(place_floor_item(make(sword), 0, true, 5000, 5000));
        const item_instance& f = floor_items[i];
        EXPECT_FALSE(f.pos.x == 4992 && f.pos.y == 4992);
        EXPECT_GE(item_sparkle(f), 27);
        EXPECT_LE(item_sparkle(f), 31);
    }
}

TEST_F(FloorItems, AHiddenItemTakesTheFirstSpotWhateverItHolds)
{
    // A visible sword takes (640, 640); the hidden one is still put there rather than on the next
    // step.
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, 640, 640));
    ASSERT_TRUE(place_floor_item(make(sword, 0, item_flag_hidden), 0, false, 640, 640));
    EXPECT_EQ(floor_items[1].pos.x, 640);
    EXPECT_EQ(floor_items[1].pos.y, 640);
}

TEST_F(FloorItems, PointsAndSpotsOutsideTheZoneBoundsAreRefused)
{
    // Bounds in cells: top 2, left 2, bottom 3, right 3: x and y in 512..1023.
    current_zone_data.layers[0].bounds = world_rect{0, 0, 500, 500};
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 32768, 100)) << "bounds past the map end at its edge";
    current_zone_data.layers[0].bounds = world_rect{2, 2, 3, 3};
    // 511 is one pixel short of 512, 1024 is one past 1023, and -64 lies off the map.
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 511, 600));
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 600, 1024));
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, -64, 600));
    // The corner spot: the spiral must stay inside; 64 spots in all.
    int placed = 0;
    // Dropping at the corner until refused counts how many spiral spots lie inside the bounds.
    while (place_floor_item(make(sword), 0, false, 512, 512))
        ++placed;
    std::set<std::pair<int32_t, int32_t>> spots;
    for (item_instance& f : floor_items) {
        if (!item_exists(f))
            continue;
        EXPECT_GE(f.pos.x, 512);
        EXPECT_LT(f.pos.x, 1024);
        EXPECT_GE(f.pos.y, 512);
        EXPECT_LT(f.pos.y, 1024);
        spots.insert({f.pos.x, f.pos.y});
    }
    // From the corner only the 13 steps with both offsets in 0..3 lie
    // inside; the last step (-1, -3) lies outside, so nothing is stacked.
    EXPECT_EQ(placed, 13);
    EXPECT_EQ(spots.size(), 13u);
}

TEST_F(FloorItems, BoundsOfTheLayerInPlayAreUsed)
{
    // Layer 1, the one in play, allows only 0..511 on each axis.
    current_zone_data.layers[1].bounds = world_rect{0, 0, 1, 1};
    world.current_layer = 1;
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 1000, 100));
    EXPECT_TRUE(place_floor_item(make(sword), 0, false, 500, 100)) << "an item of layer 0 placed while layer 1 is in play";
    EXPECT_EQ(floor_items[0].pos.layer, 0);
}

TEST_F(FloorItems, EmptyItemsAndBadLayersAreRefused)
{
    EXPECT_FALSE(place_floor_item(make(-1), 0, false, 640, 640));
    EXPECT_FALSE(place_floor_item(make(600), 0, false, 640, 640));
    EXPECT_FALSE(place_floor_item(make(sword), 2, false, 640, 640));
    EXPECT_FALSE(place_floor_item(make(sword), -1, false, 640, 640));
    EXPECT_EQ(used(), 0);
}

TEST_F(FloorItems, ItemsOfTheOtherLayerDoNotTakeASpot)
{
    // The layer 1 item does not occupy the layer 0 spot, so the second item lies at the same
    // point, and floor_item_at finds only the one in play.
    ASSERT_TRUE(place_floor_item(make(sword), 1, false, 640, 640));
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, 640, 640));
    EXPECT_EQ(floor_items[1].pos.x, 640) << "the item on layer 1 is not in play";
    EXPECT_EQ(floor_item_at(640, 640), 1);
}

class FullFloor : public FloorItems {
protected:
    // Fills every floor slot with one type, laid 100 to a row and 64 pixels apart, so no slot is
    // free.
    void fill(int16_t type)
    {
        for (int i = 0; i < floor_item_count; ++i) {
            floor_items[i] = make(type);
            floor_items[i].pos.x = 64 * (i % 100);
            floor_items[i].pos.y = 64 * (i / 100);
        }
    }
};

TEST_F(FullFloor, WithoutCheapJunkANewItemIsRefused)
{
    fill(sword);
    // With no free slot and no cheap junk, placement fails.
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 20000, 20000));
    item_types[junk].it_value = 20;
    floor_items[500] = make(junk);
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 20000, 20000)) << "worth 20 is not cheap";
    floor_items[500] = make(491);
    item_types[491].it_value = 1;
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 20000, 20000)) << "491 is no junk type";
}

TEST_F(FullFloor, TheFirstCheapJunkMakesRoom)
{
    fill(sword);
    floor_items[300] = make(junk);
    floor_items[600] = make(junk);
    // Only the first cheap junk, in slot 300, gives way; the junk in slot 600 stays.
    ASSERT_TRUE(place_floor_item(make(coins, 5), 0, false, 20000, 20000));
    EXPECT_EQ(floor_items[300].type, coins);
    EXPECT_EQ(floor_items[600].type, junk);
}

TEST_F(FullFloor, JunkIsKeptWhenNoSpotIsFound)
{
    fill(sword);
    floor_items[300] = make(junk);
    EXPECT_FALSE(place_floor_item(make(sword), 0, false, 40000, 40000));
    EXPECT_EQ(floor_items[300].type, junk);
}

TEST_F(FullFloor, TheEvictedJunkFreesItsOwnSpot)
{
    fill(sword);
    // Junk lying exactly at the drop point: with it gone the point is free.
    floor_items[300] = make(junk);
    floor_items[300].pos.x = 20480;
    floor_items[300].pos.y = 20480;
    // The junk lies on the drop point. Once it is evicted that point counts as free, so the coins
    // take slot 300 exactly there.
    ASSERT_TRUE(place_floor_item(make(coins, 5), 0, false, 20480, 20480));
    EXPECT_EQ(floor_items[300].pos.x, 20480);
    EXPECT_EQ(floor_items[300].pos.y, 20480);
}

TEST_F(FloorItems, DropNewItemTakesTheTypesCharges)
{
    item_types[46].it_charges = 20;
    // A dropped new item takes the type's 20 charges and no flags; types 600 and -1 are refused.
    ASSERT_TRUE(drop_new_item(46, 0, 700, 700));
    EXPECT_EQ(floor_items[0].amount, 20);
    EXPECT_EQ(floor_items[0].flags, 0);
    EXPECT_FALSE(drop_new_item(600, 0, 700, 700));
    EXPECT_FALSE(drop_new_item(-1, 0, 700, 700));
}

TEST_F(FloorItems, PicturePositionFollowsTheProjectionAndTheSparkle)
{
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, 1280, 640));
    const rect r = floor_items[0].pos.screen_area;
    // right 1344, bottom 704: sx = 640 * 15 / 64 = 150, sy = 2048 * 10 / 64 = 320; down 6.
    EXPECT_EQ(r.top, 320 - 36 + 6);
    EXPECT_EQ(r.left, 150 - 18);
    EXPECT_EQ(r.bottom, 326);
    EXPECT_EQ(r.right, 168);

    item_instance& f = floor_items[0];
    // Sparkle 10 lifts the picture 20 pixels; sparkle 25 leaves it 30 pixels up.
    set_item_sparkle(f, 10);
    refine_floor_item_picture(f);
    EXPECT_EQ(f.pos.screen_area.bottom, 326 - 20);
    set_item_sparkle(f, 25);
    refine_floor_item_picture(f);
    EXPECT_EQ(f.pos.screen_area.bottom, 326 - 50 + 20) << "from 20 up it falls back";
}

// A wall across cell (5, 5) of layer 0: terrain 9 blocks the whole tile
// and stands 10 pixels high.
void build_wall_at_5_5()
{
    // Terrain 9 gets one blocking rectangle over the whole 256-pixel tile, blockage type 3 and a
    // height of 10. Collision data is cleared before the terrain is set on layer 0.
    terrain_type& wall = terrain_types[9];
    wall.tr_block_rect1_top = 0;
    wall.tr_block_rect1_left = 0;
    wall.tr_block_rect1_bottom = 256;
    wall.tr_block_rect1_right = 256;
    wall.tr_blockage_type1 = 3;
    wall.tr_terrain_vertical_offset = 10;
    clear_collision_data();
    set_terrain(0, 5, 5, 9);
}

TEST_F(FloorItems, BlockedSpotsAreSkipped)
{
    build_wall_at_5_5();
    // Dropped on the wall's south-east corner spot: the spiral leaves the
    // tile at its first step east.
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, 1280 + 192, 1280 + 192));
    // 1280 + 192 + 64 = 1536, the first pixel of the next tile east.
    EXPECT_EQ(floor_items[0].pos.x, 1536);
    EXPECT_EQ(floor_items[0].pos.y, 1280 + 192);
    // A hidden item (in a container) takes the spot whatever holds it.
    ASSERT_TRUE(place_floor_item(make(sword, 0, item_flag_hidden), 0, false, 1280 + 192, 1280 + 192));
    EXPECT_EQ(floor_items[1].pos.x, 1280 + 192);
}

TEST_F(FloorItems, AnItemLyingOnSomethingIsLiftedAndShifted)
{
    build_wall_at_5_5();
    // Because it is hidden, the item is placed on the wall tile at (1344, 1280) and not moved off
    // it.
    ASSERT_TRUE(place_floor_item(make(sword, 0, item_flag_hidden), 0, false, 1280 + 64, 1280));
    item_instance& f = floor_items[0];
    const rect hidden = f.pos.screen_area;
    // Clearing the hidden flag and refining the picture lifts it by the wall's 10 pixels and
    // applies the spot's shift.
    f.flags = 0;
    refine_floor_item_picture(f);
    // Spot index (1280 % 256) / 64 + 4 * ((1344 % 256) / 64) = 4: shift (-3, 2).
    EXPECT_EQ(f.pos.screen_area.left, hidden.left - 3);
    // Up 10 for the wall, then down 2.
    EXPECT_EQ(f.pos.screen_area.bottom, hidden.bottom - 10 + 2);
}

class CoinPickUp : public FloorItems {
protected:
    void SetUp() override
    {
        FloorItems::SetUp();
        // One character stands at (4000, 4000); the main character, in slot 2, is far off at
        // (9000, 9000).
        test_chars::place_live_char(0, 1, 4000, 4000);
        // The main character floats the coins; it stands in party slot 2.
        test_chars::place_live_char(2, 1, 9000, 9000).char_id = 3;
    }
};

TEST_F(CoinPickUp, SparkleCountsDownAndCoinsNearThePartyArePickedUp)
{
    // The coins lie 2048 pixels east of the near character.
    ASSERT_TRUE(place_floor_item(make(coins, 50), 0, false, 4000 + 2048, 4000));
    item_instance& f = floor_items[0];
    // Each call counts the sparkle down by one; the coins are taken only on the call that brings
    // it to 0.
    set_item_sparkle(f, 2);
    pick_up_coins_nearby(f);
    EXPECT_EQ(item_sparkle(f), 1);
    EXPECT_EQ(world.coins, 0);
    // A fixed seed makes the random amount repeatable; 50 coins pay out between 50 and 100.
    game_srand(5);
    pick_up_coins_nearby(f);
    EXPECT_EQ(f.type, -1);
    ASSERT_EQ(calls.floated_numbers.size(), 1u);
    const int n = calls.floated_numbers[0];
    EXPECT_GE(n, 50);
    EXPECT_LE(n, 100);
    EXPECT_EQ(world.coins, n);
    EXPECT_EQ(test_log::last_line(), "You get " + std::to_string(n) + " coins.");
    ASSERT_EQ(calls.sounds.size(), 1u);
    EXPECT_EQ(calls.sounds[0], std::make_pair(5, 255));
}

TEST_F(CoinPickUp, FarCoinsAndOtherItemsStayWithTheirCounterRunOut)
{
    // 2112 pixels east is beyond reach and a sword is never picked up, though both counters still
    // run down.
    ASSERT_TRUE(place_floor_item(make(coins, 50), 0, false, 4000 + 2112, 4000));
    ASSERT_TRUE(place_floor_item(make(sword), 0, false, 4000, 4000));
    for (int i = 0; i < 2; ++i) {
        item_instance& f = floor_items[i];
        set_item_sparkle(f, 1);
        pick_up_coins_nearby(f);
        EXPECT_EQ(item_sparkle(f), 0);
        EXPECT_GE(f.type, 0);
        pick_up_coins_nearby(f);
        EXPECT_GE(f.type, 0) << "a counter at 0 does nothing";
    }
    EXPECT_EQ(world.coins, 0);
    EXPECT_TRUE(calls.sounds.empty());
}

TEST_F(CoinPickUp, AboutAFifthMoreOnAverage)
{
    game_srand(11);
    long total = 0;
    for (int i = 0; i < 300; ++i) {
        // Each pick-up works on a local item placed on the near character, never on an entry of
        // the floor table.
        item_instance f = make(coins, 100);
        f.pos.x = 4000;
        f.pos.y = 4000;
        set_item_sparkle(f, 1);
        pick_up_coins_nearby(f);
    }
    for (int n : calls.floated_numbers)
        total += n;
    ASSERT_EQ(calls.floated_numbers.size(), 300u);
    // 300 pick-ups of 100 coins should average about 120.
    EXPECT_NEAR(total / 300.0, 120.0, 2.0);
    EXPECT_EQ(world.coins, 30000) << "the party's coins stay within their limit";
}

TEST_F(FloorItems, ZonePlacementsBecomeFloorItems)
{
    item_types[46].it_charges = 20;
    // Writes zone placement k with enhancement 3 at x = 64 x (10 + k), y = 640.
    auto put = [](int k, int16_t type, int16_t amount, uint16_t layer, uint8_t flags) {
        item_placement& p = current_zone_data.items[k];
        p.item_type = type;
        p.amount = amount;
        p.layer = layer;
        p.flags = flags;
        p.enhancement = 3;
        p.x = 64 * (10 + k);
        p.y = 640;
    };
    put(0, 46, 0, 0, 0);          // amount 0: the type's charges
    put(1, sword, 5, 0, 2);       // amount without charges: 0
    put(2, coins, 25, 1, 0);      // layer 1
    put(3, 600, 1, 0, 0);         // no such type
    put(4, sword, 0, 2, 0);       // no such layer
    // Three placements pass: the unknown type and the layer 2 one are dropped, and the rest fill
    // slots 0 to 2 in order.
    place_zone_items();
    ASSERT_EQ(used(), 3);
    EXPECT_EQ(floor_items[0].amount, 20);
    EXPECT_EQ(floor_items[1].amount, 0);
    EXPECT_EQ(floor_items[1].flags, 2);
    EXPECT_EQ(floor_items[1].enhancement, 3);
    EXPECT_EQ(floor_items[2].amount, 25);
    EXPECT_EQ(floor_items[2].pos.layer, 1);
}

} // namespace
