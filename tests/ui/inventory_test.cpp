// The inventory screen's clicks and what they do to the world: equipping,
// moving items between slots, the ground and the junk bag, taking what
// belongs to others, the forge, opening and closing.
#include "tests/ui/ui_fixture.h"

#include "tests/support/log_reader.h"
#include "ui/text_entry.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"
#include "view/particles.h"
#include "world/char_queries.h"
#include "world/item_selling.h"
#include "world/zone_objects.h"

namespace {

using namespace test_ui;

// This is the help text of an open screen with nothing held. Tests compare against it to show the
// cursor or a message was cleared.
const char* const alone_hint = "Click the gem by an item to use it. Shift-click a stack of items to split it up.";
// This is the help text while an item picked out of a slot is being carried.
const char* const ground_carry = "Click on On Ground area to drop item. Click on character picture to equip item. "
                                 "Click on Pack area to put item away.";

// Shortcuts over UiTest. open enters the inventory for character 0 and checks the mode switched.
// hold puts an item straight onto the cursor without taking it from any slot.
class InventoryTest : public UiTest {
protected:
    // sub_mode goes in as the third argument and the point as the last two; the forge tests pass
    // sub_mode 2 with a point inside the anvil.
    void open(int sub_mode = 0, int32_t x = 0, int32_t y = 0)
    {
        open_inventory(0, 0, sub_mode, 0, x, y);
        // Later clicks are only meaningful once the screen is really open, so the mode is checked
        // here.
        ASSERT_EQ(ui_mode, ui_mode_inventory);
    }
    void hold(int16_t type, int16_t amount = 0) { cursor_item = item(type, amount); }
};

TEST_F(InventoryTest, OpensOnlyInPlainPlayOrAConversation)
{
    // Opening is refused while targeting a foe, so the mode must stay unchanged.
    ui_mode = ui_mode_target_foe;
    open_inventory(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_target_foe);
    ui_mode = ui_mode_none;
    // Character index 230 does not exist, so opening is refused and the mode stays none.
    open_inventory(0, 230, 0, 0, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none) << "no such character";

    ui_mode = ui_mode_talking;
    open_inventory(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    // The saved mode is the one closing goes back to, which here is the conversation.
    EXPECT_EQ(inventory_saved_mode, 18);
    EXPECT_EQ(help(), alone_hint);
    EXPECT_EQ(inventory_drop_point.x, 1024);
    // A key of 1 closes the screen in the same way the OK button does.
    inventory_click(1, 1, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_talking) << "closing gives the conversation back";
}

TEST_F(InventoryTest, OkKeepsTheScreenWhileAnItemIsHeld)
{
    open();
    hold(sword);
    // While an item is held, OK refuses to leave and explains why, and key 1 is refused too.
    click(big_ok_rect);
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    EXPECT_EQ(help(), "Put down the item before leaving the inventory screen.");
    inventory_click(1, 1, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_inventory);

    // The cursor is emptied and a live particle is planted, so the next OK can show both that the
    // screen closes and that closing frees the particles.
    init_item_instance(cursor_item);
    particles[0].kind = 3;
    click(big_ok_rect);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(particles[0].kind, -1) << "the screen's sparks go with it";
}

TEST_F(InventoryTest, EquippingFromTheCursorHandsBackTheOldItem)
{
    hero->items[0] = item(sword);
    // The amount only tells the swords apart: after the swap the worn one (amount 7) must be on
    // the cursor and the held one (amount 0) in slot 0.
    hero->items[0].amount = 7;  // tells the two swords apart
    open();
    hold(sword);
    click(inventory_picture_rect);
    EXPECT_EQ(hero->items[0].amount, 0) << "the held sword is worn";
    ASSERT_EQ(cursor_item.type, sword);
    EXPECT_EQ(cursor_item.amount, 7) << "the old one comes onto the cursor";
    // Slots 16 to 54 are the quick-use and pack slots. None may hold the old sword, which proves
    // the swap did not park it anywhere.
    for (int s = 16; s < 55; ++s)
        EXPECT_FALSE(item_exists(hero->items[s])) << "nothing left behind in slot " << s;
    EXPECT_EQ(help(), alone_hint);
}

TEST_F(InventoryTest, EquippingIsRefusedWithTheReason)
{
    struct row {
        int16_t held;
        int16_t worn_slot;
        int16_t worn;
        const char* says;
    };
    // Each row gives the held item, a slot to pre-fill, the item worn there (-1 for none) and the
    // refusal expected. The shield sits in slot 3 and the two-handed axe in slot 0.
    const row rows[] = {
        {great_axe, 3, shield, "You can't equip a two-handed weapon when you are using a shield."},
        {shield, 0, great_axe, "You can't equip a shield when you are using a two-handed weapon."},
        {scarab, 0, -1, "Place scarabs into the scarab slots to equip them."},
        {rock, 0, -1, "You can't equip this item. Put it into your pack."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.says);
        // Each row starts from a closed screen and an emptied character, so an item equipped by
        // one row cannot change the next.
        reset_inventory_screen();
        for (item_instance& i : hero->items)
            init_item_instance(i);
        if (r.worn >= 0)
            hero->items[r.worn_slot] = item(r.worn);
        ui_mode = ui_mode_none;
        open();
        hold(r.held);
        click(inventory_picture_rect);
        EXPECT_EQ(help(), r.says);
        EXPECT_EQ(cursor_item.type, r.held) << "the item stays held";
    }
}

TEST_F(InventoryTest, InCombatEquippingNeedsAnActionPoint)
{
    // On the hero's combat turn equipping costs 1000 action points. 999 is refused, and 2000
    // leaves 1000 after the sword is worn.
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    hero->action_points = 999;
    open();
    hold(sword);
    click(inventory_picture_rect);
    EXPECT_EQ(help(), "You can't equip this item. Not enough action points.");
    hero->action_points = 2000;
    click(inventory_picture_rect);
    EXPECT_EQ(hero->items[0].type, sword);
    EXPECT_EQ(hero->action_points, 1000);
}

TEST_F(InventoryTest, ItemsMoveBetweenEquipmentPackAndQuickUseSlots)
{
    hero->items[0] = item(sword);
    // The pack starts at slot 20. Arrows at 21 leave a gap at 20 for the compaction check below.
    hero->items[21] = item(arrows, 5);
    open();
    click(inventory_slot_rects[0]);
    EXPECT_EQ(cursor_item.type, sword);
    EXPECT_FALSE(item_exists(hero->items[0]));
    EXPECT_EQ(help(), ground_carry);
    // Putting the sword into pack slot 30 also closes up the pack. The arrows move down from 21 to
    // 20, and the sword lands at 21, not 30.
    click(inventory_slot_rects[30]);
    EXPECT_FALSE(cursor_holds_item());
    EXPECT_EQ(hero->items[20].type, arrows) << "the pack is closed up";
    EXPECT_EQ(hero->items[21].type, sword);

    hold(arrows, 3);
    click(inventory_slot_rects[20]);
    // 5 arrows already in the slot plus 3 held gives 8, and the cursor empties.
    EXPECT_EQ(hero->items[20].amount, 8) << "a stack joins its twin";
    EXPECT_FALSE(cursor_holds_item());

    // A rock is refused from quick-use slot 16. A sword is accepted, leaving the cursor type at
    // -1, the empty marker.
    hold(rock);
    click(inventory_slot_rects[16]);
    EXPECT_EQ(help(), "Only weapons or items with usable abilites can go into Quick Use slots.");
    hold(sword);
    click(inventory_slot_rects[16]);
    EXPECT_EQ(hero->items[16].type, sword);
    EXPECT_EQ(cursor_item.type, -1);
}

TEST_F(InventoryTest, ControlClickSendsAPackItemToTheJunkBag)
{
    hero->items[20] = item(rock);
    open();
    // With Control held, a click on a pack item moves it into the junk bag instead of onto the
    // cursor.
    ctrl_held = 1;
    click(inventory_slot_rects[20]);
    EXPECT_EQ(junk_bag[0].type, rock);
    EXPECT_FALSE(item_exists(hero->items[20]));
    EXPECT_EQ(help(), "You put an item in your junk bag. (You can also Control-click an item in your pack or on the "
                      "ground to put it here.)");
}

TEST_F(InventoryTest, ScarabSlotsFollowLevelAndPlace)
{
    hero->level = 13;  // tier 2: slots 1 and 2
    open();
    hold(scarab);
    // At this level the higher scarab slot is refused. The allowed one then also needs the main
    // floor: zone 3 is refused, zone 0 succeeds.
    click(inventory_slot_rects[14]);
    EXPECT_EQ(help(), "You are't high enough level to use this scarab slot.");
    world.current_zone_index = 3;
    click(inventory_slot_rects[13]);
    EXPECT_EQ(help(), "You can only equip scarabs when on the main floor of Kelmor.");
    world.current_zone_index = 0;
    click(inventory_slot_rects[13]);
    EXPECT_EQ(hero->items[12].type, scarab);
    EXPECT_FALSE(cursor_holds_item());

    hold(rock);
    click(inventory_slot_rects[12]);
    EXPECT_EQ(help(), "Only scarabs can be placed into this slot.");
    init_item_instance(cursor_item);
    // Removing a scarab needs the main floor too, so layer 1 is refused and layer 0 lets it come
    // off onto the cursor.
    world.current_layer = 1;
    click(inventory_slot_rects[12]);
    EXPECT_EQ(help(), "You can only remove scarabs when on the main floor of Kelmor.");
    world.current_layer = 0;
    click(inventory_slot_rects[12]);
    EXPECT_EQ(cursor_item.type, scarab);
}

TEST_F(InventoryTest, PickingUpFromTheGroundFillsThePackAndShiftsTheList)
{
    // lay places a floor item and returns its index. The two nearby items are listed and the list
    // ends with -1; the far rock is left out.
    const int near = lay(rock, 1100, 1100);
    const int sword_there = lay(sword, 1200, 1000);
    lay(rock, 9000, 9000);  // too far away
    open();
    ASSERT_EQ(inventory_list[0], near);
    ASSERT_EQ(inventory_list[1], sword_there);
    EXPECT_EQ(inventory_list[2], -1);

    // Picking up the first cell puts the rock in pack slot 20, removes it from the floor and
    // shifts the rest of the list up by one.
    click(inventory_cell_rects[0]);
    EXPECT_EQ(hero->items[20].type, rock);
    EXPECT_FALSE(item_exists(floor_items[near]));
    EXPECT_EQ(inventory_list[0], sword_there);
    EXPECT_EQ(inventory_list[1], -1);
}

TEST_F(InventoryTest, InCombatPickingUpCostsAnActionPoint)
{
    const int f = lay(rock, 1100, 1100);
    // A pickup in combat costs 1000 action points. 500 is refused and the item stays on the floor;
    // 2500 leaves 1500.
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    hero->action_points = 500;
    open();
    click(inventory_cell_rects[0]);
    EXPECT_EQ(help(), "Get Item: You don't have enough action points.");
    EXPECT_TRUE(item_exists(floor_items[f]));
    hero->action_points = 2500;
    click(inventory_cell_rects[0]);
    EXPECT_FALSE(item_exists(floor_items[f]));
    EXPECT_EQ(hero->action_points, 1500);
}

TEST_F(InventoryTest, CoinsGoToThePurseUpToTheCap)
{
    // Here 500 coins are laid against a purse of 29800. The purse stops at 30000, and no coin item
    // lands in the pack.
    lay(coins, 1100, 1100, 0, 500);
    world.coins = 29800;
    open();
    click(inventory_cell_rects[0]);
    EXPECT_EQ(world.coins, 30000);
    EXPECT_FALSE(item_exists(hero->items[20]));
}

TEST_F(InventoryTest, AnOwnedItemIsTakenOnlyUnseen)
{
    // An owned item may only be taken unseen. A guard at attitude 2 blocks the pickup. At attitude
    // 10 the take succeeds and clears the owned flag, so the rock belongs to the party.
    const int f = lay(rock, 1100, 1100, item_flag_owned);
    char_record& guard = live(20, "Guard", 50, 1400, 1100);
    guard.attitude = 2;
    open();
    click(inventory_cell_rects[0]);
    EXPECT_EQ(help(), "Get Item: You can't take this item. It isn't yours, and its owner would see you.");
    EXPECT_TRUE(item_exists(floor_items[f]));

    guard.attitude = 10;  // a foe does not object
    click(inventory_cell_rects[0]);
    EXPECT_EQ(help(), "Get Item: You stole the item without anyone seeing you.");
    EXPECT_EQ(hero->items[20].type, rock);
    EXPECT_EQ(hero->items[20].flags & item_flag_owned, 0) << "it is the party's now";
}

TEST_F(InventoryTest, AHeldItemIsDroppedOnTheGroundAtTheDropPoint)
{
    open();
    hold(sword);
    // Key 100 plus a cell index selects a ground cell by key and must not drop the held item; only
    // a mouse click on the cell does.
    inventory_click(100 + 3, 1, 0, 0);
    EXPECT_EQ(cursor_item.type, sword) << "a cell key drops nothing";
    click(inventory_cell_rects[3]);
    EXPECT_EQ(help(), "You put the item on the ground.");
    EXPECT_FALSE(cursor_holds_item());
    // The dropped sword is expected at 1024, 1024, and the ground list is rebuilt so it shows
    // first.
    const int f = floor_item_at(1024, 1024);
    ASSERT_GE(f, 0);
    EXPECT_EQ(floor_items[f].type, sword);
    EXPECT_EQ(inventory_list[0], f) << "the list is rebuilt";
}

TEST_F(InventoryTest, TheJunkBagTakesAndGivesBack)
{
    open();
    // The junk button switches the ground area to the junk bag. A held item clicked onto a cell
    // goes into the bag, the next click takes it back, and a second button press switches back.
    click(inventory_junk_button_rect);
    EXPECT_EQ(inventory_junk_open, 1);
    hold(rock);
    click(inventory_cell_rects[0]);
    EXPECT_EQ(junk_bag[0].type, rock);
    click(inventory_cell_rects[0]);
    EXPECT_EQ(cursor_item.type, rock);
    EXPECT_FALSE(item_exists(junk_bag[0]));
    click(inventory_junk_button_rect);
    EXPECT_EQ(inventory_junk_open, 0);
    EXPECT_EQ(help(), alone_hint);
}

// SetUp builds a 256 by 256 forge object and takes its world area as the anvil. on_anvil lays
// hidden items at the anvil's top-left corner. open_forge opens sub mode 2 at a point just inside
// it.
class ForgeTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        object_types[1].ob_width = 256;
        object_types[1].ob_height = 256;
        ASSERT_TRUE(create_object(0, 1, 0, "forge", 0, 2048, 2048));
        anvil = zone_objects[0].pos.world_area;
    }
    // An item lying hidden on the anvil.
    int on_anvil(int16_t type, uint8_t enhancement = 0)
    {
        const int f = lay(type, anvil.left, anvil.top, item_flag_hidden);
        floor_items[f].enhancement = enhancement;
        return f;
    }
    void open_forge() { open(2, anvil.left + 1, anvil.top + 1); }
    world_rect anvil{};
};

TEST_F(ForgeTest, TheFirstVisitNeedsARunestone)
{
    // Without a runestone in the pack, the first visit is refused with a notice and the mode stays
    // none.
    open_inventory(0, 0, 2, 0, anvil.left + 1, anvil.top + 1);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(notice(), "You can't use this forge until you find a Runestone. When you have one, you can use it to "
                        "improve your weapons and armor.");
    hero->items[20] = item(runestone_3);
    open_forge();
    // Flag 102, 8 is set by the first successful visit. Because of it, a later visit opens without
    // a stone, and the forge tutorial page 4 shows only that first time.
    EXPECT_EQ(get_sdf(102, 8), 1);
    EXPECT_EQ(inventory_tutorial_page, 4) << "the forge page shows the first time";
    // The first OK dismisses the tutorial page and the second one closes the screen.
    click(big_ok_rect);
    EXPECT_EQ(inventory_tutorial_page, 0);
    click(big_ok_rect);
    EXPECT_EQ(ui_mode, ui_mode_none);

    hero->items[20] = item(-1);
    open_forge();
    EXPECT_EQ(inventory_tutorial_page, 0) << "a used forge opens without a stone";
}

TEST_F(ForgeTest, CombiningEnhancesOnceWithTheStonesNumber)
{
    // Both flags are set before opening so these tests skip the first-visit path; 102, 8 is the
    // one that first visit sets.
    set_flag(102, 8, 1);
    set_flag(102, 11, 1);
    open_forge();
    click(inventory_combine_rect);
    EXPECT_EQ(help(), "You need to put an item onto the anvil first.");

    const int blade = on_anvil(sword);
    // The screen is refreshed after each lay so the forge list sees the new anvil item before the
    // combine click.
    inventory_refresh();
    click(inventory_combine_rect);
    EXPECT_EQ(help(), "You need to put two items onto the anvil.");

    const int other = on_anvil(rock);
    inventory_refresh();
    click(inventory_combine_rect);
    EXPECT_EQ(help(), "Combining these items doesn't make anything.");
    // The rock is cleared so only the sword and the stone are left for the next combine.
    floor_items[other] = item(-1);

    const int stone = on_anvil(runestone_3);
    inventory_refresh();
    click(inventory_combine_rect);
    EXPECT_EQ(help(), "You enhance one of your items.");
    // The enhancement takes the stone's number, 3 for runestone_3. The stone is used up, which
    // leaves one listed item.
    EXPECT_EQ(floor_items[blade].enhancement, 3);
    EXPECT_FALSE(item_exists(floor_items[stone]));
    EXPECT_EQ(inventory_list[1], -1);

    // A second stone on the same enhanced sword is refused.
    on_anvil(runestone_3);
    inventory_refresh();
    click(inventory_combine_rect);
    EXPECT_EQ(help(), "This item has already been enhanced.");
}

TEST_F(ForgeTest, AHeldItemGoesOntoTheForgeHidden)
{
    set_flag(102, 8, 1);
    set_flag(102, 11, 1);
    open_forge();
    hold(sword);
    // Combining is refused while an item is held. A click on a forge cell instead lays it on the
    // forge hidden, and clicking it again takes it into pack slot 20.
    click(inventory_combine_rect);
    EXPECT_EQ(help(), "Put down the item on the cursor first.");
    click(inventory_cell_rects[0]);
    EXPECT_EQ(help(), "You put the item on the forge.");
    ASSERT_GE(inventory_list[0], 0);
    EXPECT_NE(floor_items[inventory_list[0]].flags & item_flag_hidden, 0);
    click(inventory_cell_rects[0]);
    EXPECT_EQ(hero->items[20].type, sword) << "taken back into the pack";
}

TEST_F(InventoryTest, ClosingWarnsOfAHeavyLoad)
{
    // Closing with the breastplate equipped triggers both the encumbrance notice and the floating
    // "Encumbered." text.
    hero->items[1] = item(breastplate);  // 100 lbs against 30
    open();
    click(big_ok_rect);
    EXPECT_EQ(notice(), "You are heavily encumbered. You won't be able to cast spells or function well in combat "
                        "until you take off some bulky armor.");
    EXPECT_TRUE(shown.floated("Encumbered."));
}

TEST_F(InventoryTest, ClosingASaleSellsTheMarksOfEveryMember)
{
    item_types[sword].it_value = 100;
    live(1, "Brenna").items[25] = item(sword);
    hero->items[20] = item(sword);
    // Opening with 7 as the fourth argument starts a sale, shown by the junk area opening. A click
    // on a pack item then marks it for sale instead of picking it up.
    open_inventory(1, 0, 0, 7, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_inventory);
    EXPECT_EQ(inventory_junk_open, 1);
    click(inventory_slot_rects[20]);
    EXPECT_NE(hero->items[20].flags & item_flag_for_sale, 0);
    // Brenna's sword is marked directly, so the sale must cover members other than the one shown.
    chars[1].items[25].flags = item_flag_for_sale;  // marked while Brenna was shown
    const int before = world.coins;
    click(big_ok_rect);
    // Two marked swords with it_value 100 are expected to bring 40 coins in all, and both leave
    // their slots.
    EXPECT_EQ(world.coins, before + 40);
    EXPECT_FALSE(item_exists(hero->items[20]));
    EXPECT_FALSE(item_exists(chars[1].items[25]));
}

} // namespace

namespace {

using namespace test_ui;


TEST_F(UiTest, SplittingOrSellingPartOfAStackAsksHowMany)
{
    hero->items[20] = item(arrows, 12);
    open_inventory(0, 0, 0, 0, 0, 0);
    shift_held = 1;
    // Key -1 makes inventory_click use the mouse point, placed inside pack slot 20. With Shift
    // held, the stack opens a count entry prefilled with the whole stack of 12 instead of going
    // onto the cursor.
    inventory_click(-1, 0, inventory_slot_rects[20].left + 30, inventory_slot_rects[20].top + 5);
    EXPECT_EQ(ui_mode, ui_mode_text_entry) << "kind 3: how many to take onto the cursor";
    EXPECT_EQ(text_entry_kind, 3);
    EXPECT_EQ(text_entry_item_slot, 20);
    EXPECT_EQ(saved_ui_mode, ui_mode_inventory);
    EXPECT_STREQ(text_entry_record.text, "12");
    EXPECT_FALSE(cursor_holds_item());
    // Closing the entry restores the saved inventory mode. The inventory is then closed so it can
    // be reopened for a sale.
    close_text_entry();
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    shift_held = 0;
    inventory_click(1, 1, 0, 0);

    item_types[arrows].it_value = 40;
    open_inventory(1, 0, 0, 3, 0, 0);
    // In a sale even a plain click on a stack, with Shift released, asks how many to sell (kind
    // 4).
    inventory_click(-1, 0, inventory_slot_rects[20].left + 30, inventory_slot_rects[20].top + 5);
    EXPECT_EQ(ui_mode, ui_mode_text_entry) << "kind 4: how many to sell";
    EXPECT_EQ(text_entry_kind, 4);
    close_text_entry();
}

} // namespace
