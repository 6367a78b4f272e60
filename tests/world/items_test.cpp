// The questions asked of one item: worth, weight, sell price, use rules,
// sounds and flavour texts.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/live_char.h"
#include "tests/support/test_items.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/item_instance.h"
#include "world/world_state.h"

namespace {

using test_items::make;

class Items : public ::testing::Test {
protected:
    void SetUp() override { reset_world_for_test(); }
};

TEST_F(Items, ATypeOf600OrMoreIsEmptiedWhereItIsMet)
{
    item_instance item = make(600);
    EXPECT_FALSE(item_exists(item));
    EXPECT_EQ(item.type, -1);
    item = make(599);
    EXPECT_TRUE(item_exists(item));
    item = make(32767, 5);
    EXPECT_EQ(item_value(item), 0);
    EXPECT_EQ(item_variety(item), -1);
    EXPECT_EQ(item.type, -1);
}

TEST_F(Items, DeleteEmptiesAndReturnsTheOldType)
{
    item_instance item = make(12, 4);
    item.flags = 0xff;
    EXPECT_EQ(delete_item(item), 12);
    EXPECT_EQ(item.type, -1);
    EXPECT_EQ(item.amount, 0);
    EXPECT_EQ(item.flags, 0);
}

TEST_F(Items, ValueAndSellPrice)
{
    struct row {
        int16_t value, ability, variety, amount;
        int32_t worth, price;
    } rows[] = {
        {100, 3, 16, 3, 150, 30},      // a charged ring: half value per charge
        {100, -1, 9, 3, 300, 60},      // a stack without an ability: full value each
        {100, 0, 1, 0, 100, 20},       // ability 0 does not halve
        {29, -1, 0, 0, 29, 0},         // below 30 sells for nothing
        {30, -1, 0, 0, 30, 6},
        {1, -1, 14, 40, 40, 40},       // coins sell for their amount
        {30000, -1, 9, 30000, 32767, 6553}, // value x amount passes 16 bits: kept at 32767
        {-50, -1, 9, 3, 0, 0},         // a negative value from data is worth nothing
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "value " << r.value << " amount " << r.amount);
        item_types[7].it_value = r.value;
        item_types[7].it_ability = r.ability;
        item_types[7].it_variety = r.variety;
        item_instance item = make(7, r.amount);
        EXPECT_EQ(item_value(item), r.worth);
        EXPECT_EQ(item_sell_price(item), r.price);
    }
}

TEST_F(Items, WeightOfStacksAndSingles)
{
    item_types[7].it_weight = 12;
    struct row {
        int16_t variety, amount;
        int32_t tenths;
    } rows[] = {{9, 5, 60}, {11, 5, 60}, {11, 0, 12}, {3, 5, 12}, {1, 5, 12}, {12, 30000, 32767}};
    for (const row& r : rows) {
        item_types[7].it_variety = r.variety;
        item_instance item = make(7, r.amount);
        EXPECT_EQ(item_weight(item), r.tenths) << "variety " << r.variety;
    }
}

TEST_F(Items, BonusOfKindAddsMatchingBonuses)
{
    item_type& t = item_types[7];
    t.it_stats_to_affect[0] = 215;
    t.it_stats_addition[0] = 5;
    t.it_stats_to_affect[2] = 215;
    t.it_stats_addition[2] = -2;
    t.it_stats_to_affect[3] = 3;
    t.it_stats_addition[3] = 9;
    item_instance item = make(7);
    EXPECT_EQ(item_bonus_of_kind(item, 215), 3);
    EXPECT_EQ(item_bonus_of_kind(item, 3), 9);
    EXPECT_EQ(item_bonus_of_kind(item, 4), 0);
}

TEST_F(Items, UsingTheLastChargeEmptiesTheItem)
{
    item_instance item = make(7, 2);
    use_item_charge(item);
    EXPECT_EQ(item.amount, 1);
    EXPECT_EQ(item.type, 7);
    use_item_charge(item);
    EXPECT_EQ(item.type, -1);
    item = make(7, 0);
    use_item_charge(item);
    EXPECT_EQ(item.type, 7) << "an item without charges is not used up";
}

TEST_F(Items, WhichItemsCanBeUsed)
{
    ability_types[4].ab_abil_type = 10;
    ability_types[5].ab_abil_type = -1;
    struct row {
        int16_t variety, ability, amount;
        bool usable;
    } rows[] = {
        {15, -1, 0, true}, {16, 4, 1, true}, {16, 4, 0, false}, {16, 5, 1, false},
        {3, 4, 1, false},  {10, 4, 1, false}, {12, 4, 1, false}, {16, 300, 1, false},
    };
    for (const row& r : rows) {
        item_types[7].it_variety = r.variety;
        item_types[7].it_ability = r.ability;
        item_instance item = make(7, r.amount);
        EXPECT_EQ(item_can_be_used(item), r.usable) << "variety " << r.variety << " ability " << r.ability;
    }
}

TEST_F(Items, StacksByVariety)
{
    for (int v = 0; v < 20; ++v) {
        item_types[7].it_variety = static_cast<int16_t>(v);
        item_instance none = make(7, 0), some = make(7, 3);
        const bool stack = v == 9 || v == 10 || v == 12 || v == 13;
        EXPECT_EQ(item_is_stack(none), stack) << v;
        EXPECT_EQ(item_is_stack(some), stack || v == 11) << v;
        EXPECT_EQ(item_is_stack_twin(some), item_is_stack(some));
        EXPECT_EQ(item_is_variety_3_or_12(some), v == 3 || v == 12);
    }
}

TEST_F(Items, CharactersMustMeetStatsAndClass)
{
    item_type& t = item_types[7];
    t.it_min_str = 12;
    char_record& c = test_chars::place_live_char(0);
    c.char_id = 1;
    c.stats[0] = 11;
    item_instance item = make(7);
    EXPECT_FALSE(char_can_use_item(item, 0, true));
    EXPECT_TRUE(char_can_use_item(item, 0, false)) << "stats only count when asked";
    c.stats[0] = 12;
    EXPECT_TRUE(char_can_use_item(item, 0, true));

    t.it_shadowwalker = 1; // class 1 barred
    EXPECT_FALSE(char_can_use_item(item, 0, false));
    t.it_shadowwalker = 0;
    t.it_sorceress = 2; // class 3 only
    EXPECT_FALSE(char_can_use_item(item, 0, false));
    c.char_id = 7; // companion of class 3
    EXPECT_TRUE(char_can_use_item(item, 0, false));
    c.char_id = -1;
    EXPECT_TRUE(char_can_use_item(item, 0, false)) << "no id, no class";

    EXPECT_FALSE(char_can_use_item(item, 230, false));
    EXPECT_FALSE(char_can_use_item(item, -1, false));
}

TEST_F(Items, APartyMemberOutsideThePartyWithThePartyTestSwitch)
{
    item_instance item = make(7);
    char_record& c = test_chars::place_live_char(2);
    c.party_state = 0;
    world.party_test = 1;
    EXPECT_TRUE(char_can_use_item(item, 2, false));
    c.party_state = party_state_absent;
    EXPECT_FALSE(char_can_use_item(item, 2, false));
    // Without the switch only a character that exists will do: not one
    // absent, waiting to join or fallen.
    world.party_test = 0;
    EXPECT_FALSE(char_can_use_item(item, 2, false));
    c.party_state = 0;
    EXPECT_FALSE(char_can_use_item(item, 2, false));
    c.party_state = party_state_in_party;
    EXPECT_TRUE(char_can_use_item(item, 2, false));
    c.health = -1;
    EXPECT_FALSE(char_can_use_item(item, 2, false));
    c.type = -1;
    EXPECT_FALSE(char_can_use_item(item, 2, false));
}

TEST_F(Items, SoundsByTypeThenVariety)
{
    struct row {
        int16_t type, variety, protection, sound;
    } rows[] = {
        {351, 0, 0, 221}, {363, 9, 0, 221}, {157, 0, 0, 222}, {388, 0, 0, 223}, {370, 0, 0, 224},
        {110, 3, 0, 224}, {67, 2, 0, 205},  {55, 2, 0, 204},  {45, 2, 0, 203},  {44, 2, 0, 202},
        {130, 3, 0, 208}, {95, 3, 0, 207},  {94, 3, 0, 206},  {200, 17, 7, 217}, {200, 17, 6, 216},
        {200, 14, 0, 5},  {200, 21, 0, 220}, {200, 22, 0, 200}, {200, 29, 0, 200}, {200, -3, 0, 200},
    };
    for (const row& r : rows) {
        item_types[r.type].it_variety = r.variety;
        item_types[r.type].it_protection = r.protection;
        item_instance item = make(r.type);
        EXPECT_EQ(item_sound(item), r.sound) << "type " << r.type << " variety " << r.variety;
    }
}

TEST_F(Items, FlavourTexts)
{
    struct row {
        int16_t type;
        const char* text;
    } rows[] = {
        {4, "Can be sold in a store."},
        {434, "Can be sold in a store."},
        {9, "A very high-quality skin. Someone might be able to make something very nice from it."},
        {35, "Like pants for your chest!"},
        {197, "No adventurer should ever be without a nice, freshly-laundered pair of pants."},
        {438, "Very lucky, except maybe for the horse."},
        {442, "It's still damp. And twitching slightly. Ewww."},
        {470, "Never send to know for whom the bell tolls; it tolls for thee."},
        {482, "You should always know where this is."},
        {497, "Obscure, incomprehensible magical writings. Might be of value to someone."},
        {3, ""},
        {600, ""},
    };
    for (const row& r : rows) {
        item_instance item = make(r.type);
        EXPECT_STREQ(item_flavour_text(item), r.text) << r.type;
    }
}

TEST_F(Items, SparkleCounterKeepsTheLowFlags)
{
    item_instance item = make(7);
    item.flags = item_flag_hidden | 1;
    set_item_sparkle(item, 31);
    EXPECT_EQ(item_sparkle(item), 31);
    EXPECT_EQ(item.flags & 7, item_flag_hidden | 1);
    set_item_sparkle(item, 0);
    EXPECT_EQ(item.flags, item_flag_hidden | 1);
}

} // namespace
