/*
 * Exercises the equipment rules through a RulesTest fixture: handing items to a character (coins
 * into the shared purse, units onto a carried stack, otherwise the first free pack slot), taking
 * them back, weighing worn items, equipping with a swap and a combat cost, totalling item bonuses,
 * the resistance chain and pack compaction. SetUp gives a few item types the fields these rules
 * read and installs a presentation recorder. Each test then makes a character with live() and
 * checks its items array. The counts fit pack slots 20 through 54, with slots 16 to 19 carried
 * outside the pack.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/rules_fixture.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

// Item types of the tests.
constexpr int coins = 4;
constexpr int sword = 10;
constexpr int arrows = 11;
constexpr int helm = 12;
constexpr int charm = 13;
constexpr int club = 14;

// Each test starts from RulesTest's world. SetUp then installs the recorder so sounds reach shown,
// and gives the test item types their variety, weight, value, charges, protection and the charm's
// pack-working bonus.
class EquipmentTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        shown.install();
        item_types[coins].it_variety = 14;
        item_types[coins].it_value = 1;
        item_types[sword].it_variety = 3;
        item_types[sword].it_weight = 40;
        item_types[arrows].it_variety = 10;
        item_types[arrows].it_weight = 1;
        item_types[arrows].it_charges = 20;
        item_types[helm].it_variety = 17;
        item_types[helm].it_protection = 20;
        item_types[charm].it_abil_work_in_pack = 1;
        item_types[charm].it_stats_to_affect[0] = 214;
        item_types[charm].it_stats_addition[0] = 7;
        item_types[club].it_variety = 18;
    }

    // Builds an item through init_item_instance, then sets type and amount; amount stays 0 for
    // items that do not stack.
    static item_instance item(int type, int16_t amount = 0)
    {
        item_instance i;
        init_item_instance(i);
        i.type = static_cast<int16_t>(type);
        i.amount = amount;
        return i;
    }

    // Puts one item of the type in every slot from item_slot_pack_first up to char_item_count and
    // leaves worn and quick-use slots as they are, so the pack has no free slot.
    void fill_pack(char_record& c, int type)
    {
        for (int s = item_slot_pack_first; s < char_item_count; ++s)
            c.items[s] = item(type);
    }

    // Records what the rules ask the presentation for; the tests read its sounds through ->.
    test_presentation::recorder shown;
};

TEST_F(EquipmentTest, CoinsGoToThePurseUpToTheCap)
{
    live(0, "Aldric");
    // The purse starts 10 short of 30000, so 50 coins overshoot. The give still succeeds, and the
    // purse stops at 30000 with sound 5.
    world.coins = 30000 - 10;
    EXPECT_TRUE(give_item_to_char(item(coins, 50), 0));
    EXPECT_EQ(world.coins, 30000);
    EXPECT_EQ(shown->sounds, std::vector<int>{5});
    EXPECT_EQ(count_items_of_type(0, coins), 0) << "coins are not carried";

    // Slot 20 is a creature, which keeps coins as a carried item instead.
    live(20, "Wolf");
    EXPECT_TRUE(give_item_to_char(item(coins, 5), 20));
    EXPECT_EQ(count_items_of_type(20, coins), 1) << "a creature carries them";
}

TEST_F(EquipmentTest, AFullPackStillTakesUnitsOfAStackItCarries)
{
    char_record& c = live(0, "Aldric");
    fill_pack(c, sword);
    c.items[16] = item(arrows, 5);  // a quick-use slot holds the stack
    // With every pack slot taken a helm finds no room, but arrows join the stack of 5 in slot 16:
    // 5 + 7 = 12.
    EXPECT_FALSE(give_item_to_char(item(helm), 0));
    EXPECT_TRUE(give_item_to_char(item(arrows, 7), 0));
    EXPECT_EQ(c.items[16].amount, 12);
    EXPECT_EQ(count_items_of_type(0, arrows), 12);
    // The 35 swords are the slots 20 through 54 that fill_pack filled.
    EXPECT_EQ(count_items_of_type(0, sword), 35);

    // 32760 + 10 = 32770 passes the 32767 an int16 holds, so the stack is left alone, and with the
    // pack full the give fails.
    c.items[16].amount = 32760;
    EXPECT_FALSE(give_item_to_char(item(arrows, 10), 0)) << "a stack that would pass 16 bits takes a new slot";
    EXPECT_EQ(c.items[16].amount, 32760);
}

TEST_F(EquipmentTest, GivingFillsTheFirstFreePackSlotAndClearsFlags)
{
    char_record& c = live(0, "Aldric");
    item_instance hidden = item(helm);
    // Giving clears flag bits 1 and 2 and keeps bit 8; the helm takes slot 20, the first free pack
    // slot.
    hidden.flags = 1 | 2 | 8;
    EXPECT_TRUE(give_item_to_char(hidden, 0));
    EXPECT_EQ(c.items[20].type, helm);
    EXPECT_EQ(c.items[20].flags, 8) << "belongs-to and hidden bits cleared";
    // give_new_item sets the amount from the type's charges, 20 for arrows, in the next free slot,
    // 21.
    EXPECT_TRUE(give_new_item(0, arrows));
    EXPECT_EQ(c.items[21].amount, 20) << "a new item carries the type's charges";
    // Types 600, -1 and 700 and character 230 are refused.
    EXPECT_FALSE(give_new_item(0, 600));
    EXPECT_FALSE(give_new_item(0, -1));
    EXPECT_FALSE(give_item_to_char(item(helm), 230));
    EXPECT_FALSE(give_item_to_char(item(700), 0));
}

TEST_F(EquipmentTest, TakingUnitsAndWholeItems)
{
    char_record& c = live(0, "Aldric");
    c.items[20] = item(sword);
    c.items[21] = item(arrows, 3);
    c.items[22] = item(helm);
    // With the third argument true, a stacked item loses one unit (3 to 2); a single item is
    // removed whole and the later pack slots move down.
    EXPECT_TRUE(take_item_of_type(0, arrows, true, false));
    EXPECT_EQ(c.items[21].amount, 2);
    EXPECT_TRUE(take_item_of_type(0, sword, true, false));
    EXPECT_EQ(c.items[20].type, arrows) << "the pack closes up";
    EXPECT_EQ(c.items[21].type, helm);
    // A true fourth argument searches only slots below 20, and the helm now lies in 21.
    EXPECT_FALSE(take_item_of_type(0, helm, true, true)) << "not among the first 20 slots";
    // A false third argument only reports that the item is there.
    EXPECT_TRUE(take_item_of_type(0, helm, false, false));
    EXPECT_EQ(c.items[21].type, helm) << "found without taking";
    EXPECT_FALSE(take_item_of_type(0, 600, true, false));
}

TEST_F(EquipmentTest, EncumbranceByEquippedWeight)
{
    struct weight_case {
        int16_t weight;
        int16_t strength;
        int16_t penalty;
    };
    // Each row gives the worn helm's weight, Strength and the expected penalty. With Strength 0
    // the penalty is 0 at 299, 1 from 300 to 349 and 2 at 350. With Strength 1, 339 gives 0 but
    // 400 still gives 2.
    const weight_case cases[] = {{300, 0, 1}, {299, 0, 0}, {349, 0, 1}, {350, 0, 2}, {400, 1, 2}, {339, 1, 0}};
    for (const weight_case& k : cases) {
        char_record& c = live(0, "Aldric");
        c.stats[0] = k.strength;
        item_types[helm].it_weight = k.weight;
        c.items[1] = item(helm);
        c.items[25] = item(sword);  // the pack weighs nothing here
        EXPECT_EQ(get_equipped_weight(0), k.weight);
        EXPECT_EQ(get_encumbrance_penalty(0), k.penalty) << k.weight << " with Strength " << k.strength;
    }
    char_record& c = live(0, "Aldric");
    init_item_instance(c.items[1]);
    // With the helm cleared, 40 arrows of weight 1 worn in slot 0 weigh 40 x 1 = 40.
    c.items[0] = item(arrows, 40);
    EXPECT_EQ(get_equipped_weight(0), 40) << "a stack weighs amount x weight";
}

TEST_F(EquipmentTest, EquipSwapsWithTheWornItem)
{
    char_record& c = live(0, "Aldric");
    c.items[0] = item(sword);
    c.items[20] = item(club);
    c.items[21] = item(helm);
    // The club from slot 20 replaces the sword in slot 0, and the sword takes slot 20, freed by
    // the club, as the first free pack slot.
    EXPECT_TRUE(equip_item(0, 20));
    EXPECT_EQ(c.items[0].type, club);
    EXPECT_EQ(c.items[20].type, sword) << "the replaced item takes the first free pack slot";
    EXPECT_EQ(c.items[21].type, helm);
    // The helm goes to slot 1 with nothing to swap, so slot 21 is left empty.
    EXPECT_TRUE(equip_item(0, 21));
    EXPECT_EQ(c.items[1].type, helm);
    EXPECT_EQ(c.items[21].type, -1);

    c.items[0] = item(arrows, 5);
    c.items[22] = item(arrows, 6);
    EXPECT_TRUE(equip_item(0, 22));
    EXPECT_EQ(c.items[0].amount, 11) << "a stack joins an equal worn stack";
    EXPECT_FALSE(equip_item(0, 15)) << "only carried slots 16..54";
    EXPECT_FALSE(equip_item(0, 55));
}

TEST_F(EquipmentTest, EquipFailsWithoutRoomForTheReplacedItem)
{
    char_record& c = live(0, "Aldric");
    // Every pack slot holds a helm and the club waits in slot 16, outside the pack, so the
    // replaced sword has nowhere to go.
    fill_pack(c, helm);
    c.items[0] = item(sword);
    c.items[16] = item(club);
    EXPECT_FALSE(equip_item(0, 16));
    EXPECT_EQ(test_log::last_line(), "Equip: Failed. No room in pack to replace equipped item.");
    EXPECT_EQ(c.items[0].type, sword) << "nothing changes";
    EXPECT_EQ(c.items[16].type, club);
}

TEST_F(EquipmentTest, EquipInCombatCostsActionPoints)
{
    game_mode = game_mode_combat;
    char_record& c = live(0, "Aldric");
    c.items[20] = item(club);
    // In combat 900 action points are too few; 5000 falls to 4000, so equipping costs 1000.
    c.action_points = 900;
    EXPECT_FALSE(equip_item(0, 20));
    EXPECT_EQ(test_log::last_line(), "Equip: Failed. Not enough action points.");
    EXPECT_STREQ(notice_text, "Equip item failed. You don't have enough action points.");
    c.action_points = 5000;
    EXPECT_TRUE(equip_item(0, 20));
    EXPECT_EQ(c.action_points, 4000);
}

TEST_F(EquipmentTest, BonusTotalsCountWornItemsAndCharms)
{
    char_record& c = live(0, "Aldric");
    c.items[30] = item(charm);
    c.items[31] = item(helm);
    item_types[helm].it_stats_to_affect[2] = 214;
    item_types[helm].it_stats_addition[2] = 100;
    EXPECT_EQ(get_item_bonus_total(0, 214), 7) << "a charm works from the pack, a helm does not";
    // Worn in slot 3, the helm adds its 100: 100 + 7 = 107. The list holds each item's bonus, the
    // worn helm first.
    c.items[3] = item(helm);
    int16_t list[4];
    EXPECT_EQ(get_item_bonus_total(0, 214, list, 4), 107);
    EXPECT_EQ(list[0], 100);
    EXPECT_EQ(list[1], 7);
    EXPECT_EQ(get_item_bonus_total(0, 214, list, 1), 107) << "the list keeps what fits";
    EXPECT_EQ(get_item_bonus_total(231, 214), 0);
}

struct resistance_case {
    const char* what;
    int slot;           // 0 party, 20 creature
    int type;
    int16_t protection; // of a worn helm
    int16_t bonus_kind, bonus;
    int16_t own;        // the record's own resistance
    int16_t level;
    int16_t expected;
};

TEST_F(EquipmentTest, ResistanceChainAndClamps)
{
    // Each row holds a description, the character slot, the resistance type, the helm's
    // protection, the charm's bonus kind and amount (-1 for none), the record's own resistance,
    // the level and the expected value. For example, protection 20 gives 80 against type 0 and
    // half as much, 90, against type 1. Protection 100 clamps to 10, and an own resistance of 50
    // halves that to 5.
    const resistance_case cases[] = {
        {"nothing", 0, 0, 0, -1, 0, 0, 1, 100},
        {"armour against physical", 0, 0, 20, -1, 0, 0, 1, 80},
        {"half armour against magic", 0, 1, 20, -1, 0, 0, 1, 90},
        {"no armour against disruption", 0, 3, 20, -1, 0, 0, 1, 100},
        {"the type's bonus", 0, 2, 0, 206, 25, 0, 1, 75},
        {"resist all non-physical", 0, 5, 0, 204, 40, 0, 1, 60},
        {"resist all is not physical", 0, 0, 0, 204, 40, 0, 1, 100},
        {"clamped to 10", 0, 0, 100, -1, 0, 0, 1, 10},
        {"then the record's own", 0, 0, 100, -1, 0, 50, 1, 5},
        {"own 100 is immune", 0, 4, 0, -1, 0, 100, 1, 0},
        {"creature level", 20, 0, 0, -1, 0, 0, 2, 90},
        {"creature level, poison", 20, 4, 0, -1, 0, 0, 3, 97},
    };
    for (const resistance_case& k : cases) {
        SCOPED_TRACE(k.what);
        // The world is reset for each row, which drops SetUp's item fields, so the helm's variety
        // is set again and no charm bonus from an earlier row carries over.
        reset_world_for_test();
        creature_types[1].cr_base_health = 95;
        item_types[helm].it_variety = 17;
        item_types[helm].it_protection = k.protection;
        if (k.bonus_kind >= 0) {
            item_types[charm].it_stats_to_affect[0] = k.bonus_kind;
            item_types[charm].it_stats_addition[0] = k.bonus;
        }
        char_record& c = live(k.slot, "Test");
        c.level = k.level;
        c.resistances[k.type] = k.own;
        c.items[1] = item(helm);
        c.items[2] = item(charm);
        EXPECT_EQ(get_resistance(k.slot, k.type), k.expected);
    }
    EXPECT_EQ(get_resistance(0, 10), 100) << "a type out of range resists nothing";
    EXPECT_EQ(get_resistance(-1, 0), 100);
}

TEST_F(EquipmentTest, StatusesAndSpecialItemsInTheChain)
{
    char_record& c = live(0, "Aldric");
    // Status warded 2 gives 80 against type 2, empowered 1 gives 50 against type 7, and special
    // item 44 gives 98 against type 0.
    c.status[status_warded] = 2;
    EXPECT_EQ(get_resistance(0, 2), 80);
    c.status[status_warded] = 0;
    c.status[status_empowered] = 1;
    EXPECT_EQ(get_resistance(0, 7), 50);
    world.special_items[44] = 1;
    EXPECT_EQ(get_resistance(0, 0), 98);
}

TEST_F(EquipmentTest, CompactPackKeepsTheOrder)
{
    char_record& c = live(20, "Wolf");
    c.items[22] = item(sword);
    c.items[30] = item(650);
    c.items[40] = item(helm);
    c.items[54] = item(club);
    // The items at 22, 40 and 54 close up into 20, 21 and 22 in order, and the entry of type 650
    // is not kept.
    compact_pack(20);
    EXPECT_EQ(c.items[20].type, sword);
    EXPECT_EQ(c.items[21].type, helm);
    EXPECT_EQ(c.items[22].type, club);
    for (int s = 23; s < char_item_count; ++s)
        EXPECT_EQ(c.items[s].type, -1);
}

} // namespace
