// The quick bar's buttons and the roster's portraits and frame: what a press
// does for the character the bar serves, and who a portrait click selects.
#include "tests/ui/ui_fixture.h"

#include "tests/support/log_reader.h"
#include "shell/frame_loop.h"
#include "world/selection.h"

namespace {

using namespace test_ui;

// Fixture for the quick bar and roster tests, adding one helper that always refreshes the bar
// before pressing.
class RosterTest : public UiTest {
protected:
    // Presses button b by index. The tests below pass -1 together with a position when the hit
    // test itself is under test. The return value says whether the bar took the click, even when
    // the press is refused.
    bool press(int b)
    {
        // Refreshing first makes interface_char follow the current selection and combat turn.
        // Without it, the press would act for whichever character the last refresh chose.
        update_quick_bar();
        return click_quick_bar(b, 0, 0, 0);
    }
};

// With nobody selected the bar serves slot 0. A selected member takes over. In combat the
// character whose turn it is wins, and a foe's turn gives -1.
TEST_F(RosterTest, TheBarServesTheSelectedMemberOrTheActiveOne)
{
    live(1, "Brenna");
    update_quick_bar();
    EXPECT_EQ(interface_char, 0);
    add_to_selection(1);
    update_quick_bar();
    EXPECT_EQ(interface_char, 1);

    game_mode = game_mode_combat;
    combat_turn_char = 1;
    update_quick_bar();
    EXPECT_EQ(interface_char, 1);
    // live returns the character's record, so its attitude can be set in place. The value 10 is
    // what makes this one count as a foe in this test.
    live(40, "Wolf").attitude = 10;
    combat_turn_char = 40;
    update_quick_bar();
    EXPECT_EQ(interface_char, -1) << "a foe's turn serves nobody";
}

TEST_F(RosterTest, DefaultAttackButtonsNeedTheWeapon)
{
    // Starting in missile mode makes the melee press a real change. A refused press still returns
    // true: the bar takes the click and only shows the notice.
    hero->attack_mode = 1;
    EXPECT_TRUE(press(0));
    EXPECT_EQ(notice(), "Weapon Mode: You need to equip a melee weapon.");
    // Going by the notices, slot 0 is the melee weapon slot here and slot 11 the missile weapon
    // slot.
    hero->items[0] = item(sword);
    press(0);
    EXPECT_EQ(hero->attack_mode, 0);
    EXPECT_EQ(test_log::last_line(), "Default attack is now melee weapon.");
    EXPECT_TRUE(shown.floated("Default: Main Weapon"));

    press(1);
    EXPECT_EQ(notice(), "Weapon Mode: You need to equip a missile weapon.");
    hero->items[11] = item(bow);
    press(1);
    EXPECT_EQ(hero->attack_mode, 1);
    EXPECT_EQ(test_log::last_line(), "Default attack is now missile weapon.");
    EXPECT_EQ(quick_bar_flash[1], 30) << "the pressed button lights up";
    EXPECT_EQ(shown->sounds.back(), 11);
}

TEST_F(RosterTest, TheInventoryButtonOpensTheScreenOnTheCharacter)
{
    live(1, "Brenna");
    add_to_selection(1);
    press(3);
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    EXPECT_EQ(inventory_char, 1);
    EXPECT_EQ(shown->sounds.front(), 10);
}

// A carried item blocks the bar, and so does an open game menu. Both presses are still taken and
// leave the attack mode as it was.
TEST_F(RosterTest, AHeldItemOrAScreenBlocksTheBar)
{
    hero->items[0] = item(sword);
    hero->attack_mode = 1;
    cursor_item = item(rock);
    EXPECT_TRUE(press(0));
    EXPECT_EQ(hero->attack_mode, 1);
    // The held item is reset before the menu opens, so the second press is blocked by the menu
    // alone.
    init_item_instance(cursor_item);
    ui_mode = ui_mode_game_menu;
    EXPECT_TRUE(press(0));
    EXPECT_EQ(hero->attack_mode, 1);
}

// Calls click_quick_bar directly so that no refresh runs. interface_char stays at 0 while the turn
// belongs to 1, and the press must still be refused with no sound.
TEST_F(RosterTest, InCombatOnlyTheActiveCharacterPresses)
{
    live(1, "Brenna");
    hero->items[0] = item(sword);
    hero->attack_mode = 1;
    game_mode = game_mode_combat;
    combat_turn_char = 1;
    interface_char = 0;  // a stale choice from an earlier frame
    EXPECT_TRUE(click_quick_bar(0, 0, 0, 0));
    EXPECT_EQ(hero->attack_mode, 1);
    EXPECT_TRUE(shown->sounds.empty());
}

TEST_F(RosterTest, TheCombatButtonEndsCombat)
{
    // It is the hero's turn, so the refresh below serves slot 0 and places quick_bar_combat_rect,
    // which the click then hits 5 pixels inside its corner.
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    end_combat_requested = 0;
    update_quick_bar();
    EXPECT_TRUE(click_quick_bar(-1, 0, quick_bar_combat_rect.left + 5, quick_bar_combat_rect.top + 5));
    EXPECT_EQ(game_mode, game_mode_exploring) << "no foe in sight: combat ends at once";
}

TEST_F(RosterTest, QuickSpellsOfOthersCannotBeSet)
{
    // A summoned creature on the party's side, owned by slot 0. Its turn makes the bar serve it
    // (interface_char 40), but it may not set quick spells.
    char_record& pet = live(40, "Spirit");
    pet.attitude = 1;
    pet.summon_counter = 5;
    pet.summon_owner = 0;
    game_mode = game_mode_combat;
    combat_turn_char = 40;
    update_quick_bar();
    ASSERT_EQ(interface_char, 40);
    // Rect 8 is one of the quick spell slots, clicked with the second argument at 1.
    const rect& slot = quick_bar_rects[8];
    EXPECT_TRUE(click_quick_bar(-1, 1, slot.left + 2, slot.top + 2));
    EXPECT_EQ(notice(), "Quickspell: Only your characters can set Quickspell slots.");
}

// Button 11 swaps the worn weapon in slot 0 with the quick-use one in slot 16. In combat, an empty
// action point pool refuses the swap and leaves slot 0 alone.
TEST_F(RosterTest, AQuickUseWeaponSwapsWithTheWornOne)
{
    hero->items[0] = item(great_axe);
    hero->items[16] = item(sword);
    press(11);
    EXPECT_EQ(hero->items[0].type, sword);
    EXPECT_EQ(hero->items[16].type, great_axe);
    EXPECT_EQ(test_log::last_line(), "Swap Weapons: You switch to a new weapon.");
    EXPECT_TRUE(shown.floated("Switch Weapon"));

    game_mode = game_mode_combat;
    combat_turn_char = 0;
    hero->action_points = 0;
    // Slot 16 is refilled so that the refusal, not an empty slot, is what stops the second swap.
    hero->items[16] = item(sword);
    press(11);
    EXPECT_EQ(notice(), "Switch Items: You don't have enough action points.");
    EXPECT_EQ(hero->items[0].type, sword);
}

// Clicks on no button return false, so the caller can hand them on to whatever lies beneath.
TEST_F(RosterTest, ClicksOutsideTheButtonsFallThrough)
{
    update_quick_bar();
    EXPECT_FALSE(click_quick_bar(-1, 0, 5, 5));
    EXPECT_FALSE(click_quick_bar(-1, 0, 480, 30)) << "between the combat button and the quick spells";
}

// The selection list ends with -1, so an entry of 1 followed by -1 means Brenna alone replaced
// slot 0.
TEST_F(RosterTest, APortraitClickSelectsTheMemberAlone)
{
    live(1, "Brenna");
    add_to_selection(0);
    EXPECT_TRUE(click_roster_entry(1, -1, 70, 50));
    EXPECT_EQ(selection_list[0], 1);
    EXPECT_EQ(selection_list[1], -1);
    EXPECT_EQ(inventory_char, 1) << "the inventory follows the portrait";
}

// With an item on the cursor, the portrait click hands it to character 1's slot 20 and does
// nothing else. The selection stays empty.
TEST_F(RosterTest, APortraitClickGivesTheHeldItem)
{
    live(1, "Brenna");
    cursor_item = item(rock);
    click_roster_entry(1, -1, 70, 50);
    EXPECT_EQ(chars[1].items[20].type, rock);
    EXPECT_FALSE(cursor_holds_item());
    EXPECT_EQ(selection_list[0], -1) << "giving is all the click does";
}

// In combat only the member whose turn it is may open the inventory from the portrait's box.
// Anyone else gets a notice, and ui_mode stays ui_mode_none.
TEST_F(RosterTest, ThePortraitsInventoryBoxOpensTheScreenOnlyForTheActiveMember)
{
    live(1, "Brenna");
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    click_roster_entry(1, -1, portrait_inventory_rect.left + 2, portrait_inventory_rect.top + 2);
    EXPECT_EQ(notice(), "Inventory: This character must be active to see the inventory.");
    EXPECT_EQ(ui_mode, ui_mode_none);
    click_roster_entry(0, -1, portrait_inventory_rect.left + 2, portrait_inventory_rect.top + 2);
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    EXPECT_EQ(inventory_char, 0);
}

// Each click on the toggle flips roster_expanded, from 1 to 0 and back. A click elsewhere on the
// frame enters moving mode, and a second click while moving is refused with a notice.
TEST_F(RosterTest, TheRosterFrameTogglesAndStartsAMove)
{
    move_roster_window(roster_toggle_rect.left + 1, roster_toggle_rect.top + 1);
    EXPECT_EQ(world.roster_expanded, 0);
    EXPECT_EQ(shown->sounds.back(), 9);
    move_roster_window(roster_toggle_rect.left + 1, roster_toggle_rect.top + 1);
    EXPECT_EQ(world.roster_expanded, 1);

    move_roster_window(60, 10);
    EXPECT_EQ(ui_mode, ui_mode_moving_roster);
    EXPECT_EQ(notice(), "Move Roster Window: Click where you would like to place the roster window.");
    move_roster_window(60, 10);
    EXPECT_EQ(notice(), "Move Roster Window: Finish what you're doing first.");
}

} // namespace
