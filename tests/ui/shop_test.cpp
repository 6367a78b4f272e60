// The shop window: prices by cost adjustment, buying one item at a time for
// the buyer (coins, pack and stock), the refusals, and what the party sold to
// the shop coming back on its list.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/input_dispatch.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "ui/layout_rects.h"
#include "ui/shop.h"
#include "ui/window_manager.h"
#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/item_selling.h"
#include "world/message_log.h"
#include "world/world_state.h"

namespace {

// Only the type indices are used below; SetUp gives each one a name, a value and a variety.
constexpr int16_t sword = 80;
constexpr int16_t wand = 90;   // 5 charges and an ability
constexpr int16_t arrows = 46;  // a stack
constexpr int16_t club = 81;

class Shop : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        windows_reset();
        init_inventory_layout();
        // The four item types are defined from scratch after the world reset, so every expected
        // price below comes from these values alone.
        kelmor::copy_string(item_types[sword].it_name, "Sword");
        item_types[sword].it_value = 40;
        item_types[sword].it_variety = 1;
        kelmor::copy_string(item_types[wand].it_name, "Wand");
        item_types[wand].it_value = 10;
        item_types[wand].it_charges = 5;
        item_types[wand].it_ability = 3;
        kelmor::copy_string(item_types[arrows].it_name, "Arrows");
        item_types[arrows].it_variety = 9;
        item_types[arrows].it_value = 40;
        item_types[arrows].it_charges = 1;
        kelmor::copy_string(item_types[club].it_name, "Club");
        item_types[club].it_value = 11;
        item_types[club].it_variety = 1;
        // Party slot 0 is the buyer whenever a shop opens, as BuyingTheLastCopy checks.
        char_record& buyer = test_chars::place_live_char(0);
        kelmor::copy_string(buyer.name, "Ann");
        // The shop records the mode it opened over, and closing it returns to ui_mode_none.
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }
    void TearDown() override
    {
        windows_reset();
        reset_world_for_test();
    }

    static int16_t* stock(int shop) { return world.shop_stock[shop]; }
    // A click in the middle of visible list line k.
    static void click_line(int k)
    {
        const rect& r = shop_row_rects[k].frame;
        // A first argument of -1 makes the call a pointer click at (x, y), so k picks a list row
        // by its rectangle.
        handle_shop_click(-1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static int pack_count(int16_t type)
    {
        int n = 0;
        // Counts pack slots holding the type, not copies in a stack.
        for (const item_instance& item : chars[0].items)
            n += item.type == type;
        return n;
    }
};

} // namespace

TEST_F(Shop, PricesFollowTheCostAdjustment)
{
    EXPECT_EQ(shop_price(sword, 0), 40);
    // Adjustment 6 multiplies by 2.5 (40 becomes 100), and adjustment 2 by 1.4 (40 becomes 56).
    EXPECT_EQ(shop_price(sword, 6), 100);
    EXPECT_EQ(shop_price(sword, 2), 56);
    // Without an ability the wand costs value times charges (10 x 5 = 50); with one it costs half
    // that.
    EXPECT_EQ(shop_price(wand, 0), 25) << "half its value per charge: it has an ability";
    item_types[wand].it_ability = 0;
    EXPECT_EQ(shop_price(wand, 0), 50);
    // An unknown type, a negative type or an adjustment past 6 all price at 0.
    EXPECT_EQ(shop_price(600, 0), 0);
    EXPECT_EQ(shop_price(-1, 0), 0);
    EXPECT_EQ(shop_price(sword, 7), 0);
}

TEST_F(Shop, PricesNeitherOverflowNorPayTheBuyer)
{
    item_types[wand].it_ability = 0;
    item_types[wand].it_value = 32767;
    item_types[wand].it_charges = 32767;
    // 32767 x 32767 x 2.5 exceeds 32 bits, so the price is clamped to INT32_MAX rather than
    // wrapping negative.
    EXPECT_EQ(shop_price(wand, 6), INT32_MAX) << "25 tenths of 32767 x 32767, kept in range";
    EXPECT_GT(shop_price(wand, 0), 1000000000);

    // A negative value must not become a negative price that would pay the buyer coins.
    item_types[club].it_value = -50;
    EXPECT_EQ(shop_price(club, 6), 0);
    stock(2)[0] = club + 28000;
    world.coins = 10;
    begin_shop_mode(2, 6, "", "");
    click_line(0);
    EXPECT_EQ(pack_count(club), 1);
    EXPECT_EQ(world.coins, 10) << "the item comes free, no coins change hands";
}

TEST_F(Shop, BuyingTheLastCopyRemovesTheEntryAndTheRestMoveUp)
{
    stock(4)[0] = sword;              // one copy
    // The thousands above the type count extra copies, so club + 2000 is three copies and each
    // purchase takes 1000 away.
    stock(4)[1] = club + 2000;        // three copies
    // An entry with 28000 added is never used up.
    stock(4)[2] = arrows + 28000;     // never runs out
    world.coins = 200;
    begin_shop_mode(4, 0, "Hobb's Goods", "Wares on the counter.");
    ASSERT_EQ(ui_mode, ui_mode_shop);
    EXPECT_EQ(shop_buyer, 0);
    EXPECT_EQ(shop_list_bar.total, 3);
    EXPECT_STREQ(shop_first_text, "Hobb's Goods");

    click_line(0);
    EXPECT_EQ(pack_count(sword), 1);
    EXPECT_EQ(world.coins, 160);
    EXPECT_STREQ(shop_message, "You buy an item.");
    // Once the last sword is sold its entry is removed and the rest move up, leaving -1 at the end
    // of the list.
    EXPECT_EQ(stock(4)[0], club + 2000);
    EXPECT_EQ(stock(4)[1], arrows + 28000);
    EXPECT_EQ(stock(4)[2], -1);
    EXPECT_EQ(shop_list_bar.total, 2);

    click_line(0);
    EXPECT_EQ(stock(4)[0], club + 1000) << "a limited entry loses a copy";
    for (int k = 0; k < 3; ++k)
        click_line(1);
    EXPECT_EQ(stock(4)[1], arrows + 28000) << "an unlimited entry stays";
    // The club costs 11 and each bundle of arrows 40, so 200 - 40 - 11 - 120 leaves 29.
    EXPECT_EQ(world.coins, 160 - 11 - 3 * 40);

    // Clicks below the last entry buy nothing.
    click_line(5);
    EXPECT_EQ(world.coins, 160 - 11 - 3 * 40);
}

TEST_F(Shop, APortraitClickMakesThatMemberTheBuyer)
{
    char_record& ben = test_chars::place_live_char(1);
    kelmor::copy_string(ben.name, "Ben");
    stock(4)[0] = club + 28000;
    world.coins = 100;
    // With the roster expanded, party slot 1's portrait window is open for the click below.
    world.roster_expanded = 1;
    begin_shop_mode(4, 0, "", "");
    ASSERT_EQ(shop_buyer, 0);
    place_hud_windows(0, 0);
    const rect portrait = get_window_rect(2);  // party slot 1's portrait
    ASSERT_TRUE(window_is_open(2));
    // Clicking a portrait while the shop is open changes the buyer, not the mode.
    handle_left_click(portrait.left + 70, portrait.top + 50);
    EXPECT_EQ(shop_buyer, 1) << "the help line's promise";
    EXPECT_EQ(ui_mode, ui_mode_shop) << "the shop stays open";
    click_line(0);
    int bens = 0;
    for (const item_instance& item : ben.items)
        bens += item.type == club;
    EXPECT_EQ(bens, 1) << "the item goes to the new buyer";
    EXPECT_EQ(pack_count(club), 0);
}

TEST_F(Shop, RefusalsLeaveCoinsAndStockAlone)
{
    // The club costs 11 and only 10 coins are held.
    stock(2)[0] = club + 28000;
    world.coins = 10;
    begin_shop_mode(2, 0, "", "");
    click_line(0);
    EXPECT_EQ(world.coins, 10);
    EXPECT_EQ(pack_count(club), 0);
    EXPECT_STREQ(shop_message, "") << "too dear: nothing is said";

    world.coins = 500;
    // Every pack slot is filled, so a purchase the coins could cover is refused for lack of room.
    for (item_instance& item : chars[0].items) {
        init_item_instance(item);
        item.type = sword;
    }
    click_line(0);
    EXPECT_EQ(world.coins, 500);
    EXPECT_STREQ(shop_message, "Not enough room in pack.");

    // A first argument of 100 leaves shop mode.
    handle_shop_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);

    // A shop index or an adjustment out of range raises a notice, and shop mode never starts.
    begin_shop_mode(100, 0, "", "");
    EXPECT_STREQ(notice_text, "Shop Error: Shop out of range called.");
    EXPECT_EQ(ui_mode, ui_mode_none);
    begin_shop_mode(3, 7, "", "");
    EXPECT_STREQ(notice_text, "Shop Error: Shop cost adjustment out of range.");
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(Shop, WhatThePartySellsTheShopSellsBack)
{
    init_item_instance(chars[0].items[20]);
    chars[0].items[20].type = sword;
    // The sword sells for 8 coins out of its value of 40 and goes onto shop 7's list, the 7 passed
    // last.
    EXPECT_EQ(sell_item(1, 20, 0, 7), 8);
    EXPECT_EQ(chars[0].items[20].type, -1);
    EXPECT_EQ(world.coins, 8);

    world.coins = 100;
    begin_shop_mode(7, 6, "", "");
    ASSERT_EQ(shop_list_bar.total, 1);
    click_line(0);
    EXPECT_EQ(pack_count(sword), 1);
    // At adjustment 6 the sword costs 100, all the coins held.
    EXPECT_EQ(world.coins, 0) << "bought back at the ridiculous price";
    EXPECT_EQ(stock(7)[0], -1);

    // The close button leaves, to the mode the shop opened over.
    handle_shop_click(-1, shop_close_rect.left + 4, shop_close_rect.top + 4);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(Shop, CompactingClosesEveryGapInEveryShop)
{
    const int16_t before[] = {5, -1, -1, 6, -1, 7};
    for (int i = 0; i < 6; ++i)
        stock(9)[i] = before[i];
    // The entry in the last slot, 74, moves up too.
    stock(9)[74] = 8;
    // The open shop's list bar is recounted after compaction, so the total becomes 4.
    shop_open = 9;
    compact_shop_stock();
    const int16_t after[] = {5, 6, 7, 8, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stock(9)[i], after[i]) << i;
    EXPECT_EQ(stock(9)[74], -1);
    EXPECT_EQ(shop_list_bar.total, 4);
}
