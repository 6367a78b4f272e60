// Selling carried items, the shops' stock encoding and the junk bag.
#include <gtest/gtest.h>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/definitions.h"
#include "world/item_selling.h"
#include "world/world_state.h"

namespace {

// Item type indexes shared by the tests. SetUp gives each one the name, variety and value that the
// expected prices below are traced from.
constexpr int16_t arrows = 46;
constexpr int16_t sword = 80;
constexpr int16_t bowl = 2;
constexpr int16_t coins = 0;

class Selling : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        kelmor::copy_string(item_types[arrows].it_name, "Arrows");
        item_types[arrows].it_variety = 9;
        item_types[arrows].it_value = 40;
        item_types[arrows].it_charges = 1;
        kelmor::copy_string(item_types[sword].it_name, "Iron %s%n Sword");
        item_types[sword].it_value = 35;
        item_types[bowl].it_value = 29;
        item_types[coins].it_variety = item_variety_coins;
        item_types[coins].it_value = 1;
        test_chars::place_live_char(0);
    }

    static item_instance& slot(int s) { return chars[0].items[s]; }
    // init_item_instance clears the slot first, so no field from an earlier test or call carries
    // over.
    static void give(int s, int16_t type, int16_t amount)
    {
        init_item_instance(slot(s));
        slot(s).type = type;
        slot(s).amount = amount;
    }
    static int16_t (&stock(int shop))[shop_stock_words] { return world.shop_stock[shop]; }
};

TEST_F(Selling, PartOfAStackIsSoldAndTheRestKept)
{
    give(20, arrows, 5);
    // Each arrow is worth 40 / 5, so selling 3 gives 24 coins and leaves 2 in the slot. Asking for
    // more than the stack sells only what is there and empties the slot to type -1.
    EXPECT_EQ(sell_item(3, 20, 0, -1), 3 * 40 / 5);
    EXPECT_EQ(slot(20).type, arrows);
    EXPECT_EQ(slot(20).amount, 2);
    EXPECT_EQ(world.coins, 24);
    EXPECT_EQ(test_log::last_line(), "You Sell: Arrows for 24 coins.");
    EXPECT_EQ(sell_item(9, 20, 0, -1), 2 * 40 / 5) << "no more than the stack";
    EXPECT_EQ(slot(20).type, -1);
}

TEST_F(Selling, CheapItemsAndBadArgumentsSellNothing)
{
    // The bowl, value 29, sells for nothing. A count of zero or less, a slot outside the
    // character's items, or 230 as the third argument also sell nothing, leave stock untouched and
    // write no log line.
    give(21, bowl, 0);
    EXPECT_EQ(sell_item(1, 21, 0, 3), 0);
    EXPECT_EQ(slot(21).type, bowl);
    give(22, arrows, 5);
    EXPECT_EQ(sell_item(0, 22, 0, 3), 0);
    EXPECT_EQ(sell_item(-4, 22, 0, 3), 0);
    EXPECT_EQ(slot(22).amount, 5);
    EXPECT_EQ(sell_item(1, 55, 0, 3), 0);
    EXPECT_EQ(sell_item(1, -1, 0, 3), 0);
    EXPECT_EQ(sell_item(1, 22, 230, 3), 0);
    EXPECT_EQ(world.coins, 0);
    EXPECT_EQ(stock(3)[0], -1);
    EXPECT_TRUE(test_log::lines().empty());
}

TEST_F(Selling, CoinsSellForTheirAmount)
{
    give(23, coins, 17);
    EXPECT_EQ(sell_item(17, 23, 0, -1), 17);
    EXPECT_EQ(world.coins, 17);
}

TEST_F(Selling, ANameFromDataIsPrintedAsItIs)
{
    give(24, sword, 0);
    // Value 35 sells for 35 / 5 = 7.
    EXPECT_EQ(sell_item(1, 24, 0, -1), 7);
    EXPECT_EQ(slot(24).type, -1);
    EXPECT_EQ(test_log::last_line(), "You Sell: Iron %s%n Sword for 7 coins.");
}

TEST_F(Selling, CoinsStayWithinTheirLimit)
{
    // 29995 + 7 stops at 30000.
    world.coins = 29995;
    give(24, sword, 0);
    sell_item(1, 24, 0, -1);
    EXPECT_EQ(world.coins, 30000);
}

TEST_F(Selling, ShopStockEncoding)
{
    // With 10 charges, one stock copy is added for every 10 sold. An entry is the type plus 1000 *
    // (copies - 1), and it tops out at type + 20000, so 18000 plus 5 copies is cut to 20000.
    item_types[arrows].it_charges = 10;
    struct row {
        int16_t before; // first entry before the sale
        int16_t amount; // arrows sold
        int16_t after;  // first entry after
    } rows[] = {
        {-1, 10, arrows},                    // one copy: n = 0
        {-1, 30, arrows + 2000},             // three copies
        {-1, 9, -1},                         // less than one copy is not stocked
        {arrows + 1000, 20, arrows + 3000},  // joins the entry of its type
        {arrows + 19000, 10, arrows + 20000},
        {arrows + 18000, 50, arrows + 20000},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "before " << r.before << " selling " << r.amount);
        for (auto& e : stock(7))
            e = -1;
        stock(7)[0] = r.before;
        give(20, arrows, r.amount);
        EXPECT_GT(sell_item(r.amount, 20, 0, 7), 0);
        EXPECT_EQ(stock(7)[0], r.after);
    }
}

TEST_F(Selling, AFullEntryOfTheTypeStartsANewOne)
{
    // A full entry of the type is skipped. Entry 1 is taken, so the sword goes into the next empty
    // entry, entry 2.
    stock(2)[0] = sword + 20000;
    stock(2)[1] = 31;
    give(20, sword, 0);
    sell_item(1, 20, 0, 2);
    EXPECT_EQ(stock(2)[0], sword + 20000);
    EXPECT_EQ(stock(2)[2], sword);
    // A stock with no empty entry keeps what it has; the sale goes through.
    for (int i = 0; i < shop_stock_entries; ++i)
        stock(2)[i] = 31;
    stock(2)[shop_stock_words - 1] = -1;
    give(20, sword, 0);
    EXPECT_EQ(sell_item(1, 20, 0, 2), 7);
    EXPECT_EQ(stock(2)[shop_stock_words - 1], -1) << "the word after the 75 entries is not stock";
}

TEST_F(Selling, JunkBagFillsCompactsAndSells)
{
    item_instance bowl_item;
    init_item_instance(bowl_item);
    bowl_item.type = bowl;
    item_instance sword_item = bowl_item;
    sword_item.type = sword;
    // The bag refuses items once junk_bag_count are stored.
    for (int i = 0; i < junk_bag_count; ++i)
        ASSERT_TRUE(add_to_junk_bag(i % 2 ? sword_item : bowl_item));
    EXPECT_FALSE(add_to_junk_bag(sword_item));

    // Removing shifts the later items down one place and empties the last one. Indexes outside the
    // bag are ignored.
    remove_from_junk_bag(0);
    EXPECT_EQ(junk_bag[0].type, sword);
    EXPECT_EQ(junk_bag[junk_bag_count - 1].type, -1);
    remove_from_junk_bag(junk_bag_count);
    remove_from_junk_bag(-1);

    // 400 swords sell for 7 each; bowls are worth 29 but sell for nothing
    // and still leave the bag.
    EXPECT_EQ(sell_junk_bag(), 2800);
    EXPECT_EQ(world.coins, 2800);
    EXPECT_EQ(test_log::last_line(1), "You sell everything in your junk bag.");
    EXPECT_EQ(test_log::last_line(), "You receive: 2800 coins.");
    for (item_instance& item : junk_bag)
        EXPECT_EQ(item.type, -1);
}

TEST_F(Selling, JunkWorthNothingStaysInTheBag)
{
    // The nail has value 0, so it stays and moves down to entry 0. The bowl leaves the bag even
    // though it pays 0, and with a total of 0 nothing is logged.
    item_types[1].it_value = 0;
    item_instance nail;
    init_item_instance(nail);
    nail.type = 1;
    item_instance b = nail;
    b.type = bowl;
    add_to_junk_bag(b);
    add_to_junk_bag(nail);
    EXPECT_EQ(sell_junk_bag(), 0);
    EXPECT_EQ(junk_bag[0].type, 1) << "the bowl sold, the nail moved down";
    EXPECT_TRUE(test_log::lines().empty()) << "nothing was paid";
}

TEST_F(Selling, JunkBagTotalsPassing16Bits)
{
    // The expected value takes each stack's price as 32767 / 5 = 6553. Twenty stacks give 131060,
    // which the returned total holds past 16 bits, while world.coins still stops at 30000.
    item_types[arrows].it_value = 30000;
    item_instance stack;
    init_item_instance(stack);
    stack.type = arrows;
    stack.amount = 30000;
    for (int i = 0; i < 20; ++i)
        add_to_junk_bag(stack);
    EXPECT_EQ(sell_junk_bag(), 20 * (32767 / 5));
    EXPECT_EQ(world.coins, 30000);
}

} // namespace
