/*
 * Runs the quick bar's per-frame state and its clicks, and the clicks on the roster's portraits.
 * Each frame, update_quick_bar picks interface_char: the turn character in combat if the player
 * controls it, otherwise the first selected or first active party member. It then fills
 * quick_bar_icons and quick_bar_states, which click_quick_bar reads, so the rectangles from
 * init_quick_bar_rects and a fresh update must come before clicks mean anything. A pressed button
 * goes through press_button to a handler that checks ui_mode and the combat turn before it opens a
 * window or acts. click_roster_entry gives a held item or opens inventory or stats, resolves a
 * friendly target, or else makes the slot the sole selection.
 */
#include "ui/roster.h"

#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "ui/char_creation.h"
#include "ui/hints.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/query_window.h"
#include "ui/shop.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/particles.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/selection.h"
#include "world/world_state.h"

// Stays -1 until the first update_quick_bar. It is rewritten every frame, so a value set anywhere
// else lasts only until the next update.
int16_t interface_char = -1;
// Bar-relative top, left, bottom and right of each button, filled once by init_quick_bar_rects.
rect quick_bar_rects[quick_bar_button_count];
// An icon of 100 or more encodes ability (icon - 100). The item buttons hold the item's type, and
// quick_button_none marks an empty slot.
int16_t quick_bar_icons[quick_bar_button_count];
int16_t quick_bar_states[quick_bar_button_count];

namespace {

// Left edges of the 15 buttons in bar-relative pixels. Each button is 46 wide, so button 0 spans
// 13 to 59.
constexpr int16_t button_lefts[quick_bar_button_count] = {13,  60,  135, 182, 230, 306, 353, 499,
                                                          547, 594, 642, 711, 758, 806, 854};
// Buttons 7 to 10 map to quick_spells[0..3] and buttons 11 to 14 to the quick-use items.
constexpr int first_quick_spell = 7;
constexpr int first_quick_item = 11;
// The quick-use items sit in item slots 16 to 19, so button 12 (n = 1) uses slot 17.
constexpr int quick_item_slot = 16;
// Stored into quick_bar_flash on a press. While it is above zero, the drawing code lightens the
// button.
constexpr int press_time = 30;
// Passed as the third argument to approach_target_for_action when a friend is picked from the
// roster.
constexpr int approach_to_help = 16;

void notice(const char* text)
{
    show_notice(text, log_kind_warning);
}

bool in_combat()
{
    return game_mode == game_mode_combat;
}

// The bar may act for the character at all.
bool serves(int c)
{
    // Party slots must also pass char_exists. In combat only the turn character is served, and any
    // character with health below 1 is refused.
    const char_record* r = char_at(c);
    if (r == nullptr || r->type < 0)
        return false;
    if (c < party_slot_count && !char_exists(c))
        return false;
    if (in_combat() && c != combat_turn_char)
        return false;
    return r->health >= 1;
}

// The action points allow one more action and nothing is still going on.
bool ready_in_combat(int c)
{
    // Outside combat this is always true. 1000 points pay for one action, the same amount a weapon
    // swap deducts: 2500 passes, 900 does not.
    return !in_combat() || (chars[c].action_points >= 1000 && !char_is_busy(c));
}

void press_weapon_mode(int c, int mode)
{
    char_record& r = chars[c];
    // Mode 0 checks the melee slot and mode 1 the missile slot. attack_mode changes only when that
    // slot holds an item.
    const int slot = mode == 0 ? item_slot_melee : item_slot_missile;
    if (!item_exists(r.items[slot])) {
        notice(mode == 0 ? "Weapon Mode: You need to equip a melee weapon."
                         : "Weapon Mode: You need to equip a missile weapon.");
        return;
    }
    r.attack_mode = static_cast<int16_t>(mode);
    add_string_to_log(mode == 0 ? "Default attack is now melee weapon." : "Default attack is now missile weapon.",
                      log_kind_normal);
    presentation.float_text(c, mode == 0 ? "Default: Main Weapon" : "Default: Missile Weapon");
}

void press_use_ability(int c)
{
    if (abil_locked != 0 || !ready_in_combat(c)) {
        notice("Use Ability: Finish what you're doing first.");
        return;
    }
    // In combat, the user must be part of the selection before the ability list opens.
    if (in_combat() && !char_is_selected(c))
        add_to_selection(c);
    // ui_mode is cleared before the query window opens. The argument is the character, unlike kind
    // 4 below, which takes the quick-spell index.
    ui_mode = ui_mode_none;
    open_query_window(3, c, "");
}

void press_quick_spell(int c, int n)
{
    if (ui_mode != ui_mode_none) {
        notice("Quickspell: Finish what you're doing first.");
        return;
    }
    if (in_combat() && c != combat_turn_char) {
        notice("Use Quickspell: To use an ability in combat, your character must be active.");
        return;
    }
    if (abil_locked != 0 || !ready_in_combat(c)) {
        notice("Use Ability: Finish what you're doing first.");
        return;
    }
    // A slot of -1 means the quick spell is empty.
    const int slot = chars[c].quick_spells[n];
    const int ability = slot >= 0 ? get_abil_in_slot(slot, c) : -1;
    // An empty slot, or one with no ability, opens the picker for index n, so a left click on an
    // empty button assigns it.
    if (ability < 0) {
        open_query_window(4, n, "");
        return;
    }
    // Passes -1 as the item slot, which marks a spell rather than an item.
    if (can_use_ability(c, slot, true, true, nullptr))
        begin_target_selection(c, slot, ability, -1);
}

// The equipment slot a weapon in a quick-use slot is swapped with.
int weapon_slot_of(const item_instance& item)
{
    // Any other variety gives -1, and the item is then used instead of swapped.
    switch (item_types[item.type].it_variety) {
    case 3:
    case 18:
        return item_slot_melee;
    case 12:
    case 19:
        return item_slot_missile;
    default:
        return -1;
    }
}

void press_quick_item(int c, int n)
{
    // Outsiders beyond the party slots cannot use quick items.
    if (c >= party_slot_count) {
        notice("Quick Use Items: Only your characters can set Quickspell slots.");
        return;
    }
    if (ui_mode != ui_mode_none) {
        notice("Use Item: Finish what you're doing first.");
        return;
    }
    if (in_combat() && c != combat_turn_char) {
        notice("Use Item: To use an item in combat, your character must be active.");
        return;
    }
    char_record& r = chars[c];
    const int slot = quick_item_slot + n;
    item_instance& item = r.items[slot];
    if (!item_exists(item))
        return;
    // Only items passing item_is_variety_3_or_12 are considered for a swap. Every other item
    // starts targeting with its own ability and its slot.
    const int target = item_is_variety_3_or_12(item) ? weapon_slot_of(item) : -1;
    if (target < 0) {
        begin_target_selection(c, -1, item_ability(item), slot);
        return;
    }
    // In combat the swap costs one action (1000 points), checked before anything moves.
    if (in_combat()) {
        if (r.action_points < 1000) {
            notice("Switch Items: You don't have enough action points.");
            return;
        }
        deduct_ap(c, 1000);
    }
    const bool had_weapon = item_exists(r.items[target]);
    // The worn item is copied before the slot is overwritten. Without the copy, the swap would
    // duplicate the new weapon.
    const item_instance worn = r.items[target];
    r.items[target] = item;
    item = worn;
    // If nothing was worn, the quick slot is reset to an empty instance instead of keeping the
    // stale copy.
    if (!item_exists(item))
        init_item_instance(item);
    add_string_to_log(had_weapon ? "Swap Weapons: You switch to a new weapon." : "Equip Weapon: You equip a new weapon.",
                      log_kind_normal);
    presentation.float_text(c, "Switch Weapon");
}

void press_button(int c, int b)
{
    // 0 and 1 are the attack modes, 2 ability, 3 inventory, 4 journal, 5 journal kind 2, 6 the
    // game menu, 7 to 10 quick spells, and 11 to 14 quick items.
    switch (b) {
    case 0:
    case 1:
        press_weapon_mode(c, b);
        return;
    case 2:
        press_use_ability(c);
        return;
    case 3:
        if (ui_mode != ui_mode_none)
            notice("Get Items: Finish what you're doing first.");
        else if (in_combat() && c != combat_turn_char)
            notice("Get Items: Your main character must be active to get items.");
        else
            open_inventory(0, c, 0, 0, chars[c].pos.x, chars[c].pos.y);
        return;
    case 4:
        if (ui_mode != ui_mode_none || !exploring_or_combat())
            notice("Journal: Finish what you're doing first.");
        else
            open_journal_window(0, ui_mode);
        return;
    case 5:
        presentation.play_sound(12, 255);
        open_journal_window(2, ui_mode);
        return;
    case 6:
        open_game_menu();
        return;
    default:
        // For example, b = 9 presses quick spell 2, and b = 13 presses quick item 2 (slot 18).
        if (b < first_quick_item)
            press_quick_spell(c, b - first_quick_spell);
        else
            press_quick_item(c, b - first_quick_item);
        return;
    }
}

// The button index under the point, or -1.
int button_at(int x, int y)
{
    // The rectangles are bar-relative, so the point must be too. The first match wins.
    for (int b = 0; b < quick_bar_button_count; ++b)
        if (rect_holds(quick_bar_rects[b], x, y))
            return b;
    return -1;
}

} // namespace

rect roster_entry_rect(int slot)
{
    if (slot < 0 || slot >= party_slot_count)
        return rect{0, 0, 0, 0};
    // The portrait window of party slot s has type s + 1. A hidden window or a missing slot gives
    // an all-zero rect.
    for (int w = 0; w < window_slot_count; ++w)
        if (window_types[w] == slot + 1 && window_shown[w] != 0)
            return window_rects[w];
    return rect{0, 0, 0, 0};
}

void init_quick_bar_rects()
{
    for (int b = 0; b < quick_bar_button_count; ++b) {
        // Fields are top, left, bottom, right: every button spans rows 13 to 59 and is 46 pixels
        // wide, for example 135 to 181 for button 2.
        quick_bar_rects[b] = rect{13, button_lefts[b], 59, static_cast<int16_t>(button_lefts[b] + 46)};
        quick_bar_icons[b] = static_cast<int16_t>(b);
        quick_bar_states[b] = quick_button_none;
        quick_bar_flash[b] = 0;
    }
}

void update_quick_bar()
{
    // In combat, a turn character the player doesn't control leaves the bar serving no one (-1).
    if (game_mode == game_mode_combat) {
        const int c = combat_turn_char;
        interface_char = char_at(c) != nullptr && chars[c].type >= 0 && char_under_player_control(c)
                             ? static_cast<int16_t>(c)
                             : static_cast<int16_t>(-1);
    } else {
        int c = first_selected_pc();
        if (c < 0)
            c = first_active_party_member();
        interface_char = static_cast<int16_t>(c);
    }
    const char_record* r = char_at(interface_char);
    // With no valid character, icons and states stay as the previous frame left them.
    if (r == nullptr || r->type < 0)
        return;
    const int c = interface_char;
    const bool outsider = c >= party_slot_count;
    // Every button starts usable with its own index as icon. The loops below then override the
    // buttons that depend on the character.
    for (int b = 0; b < quick_bar_button_count; ++b) {
        quick_bar_icons[b] = static_cast<int16_t>(b);
        quick_bar_states[b] = quick_button_usable;
    }
    // The button of the current attack mode keeps its own index as icon, and the other shows 15 or
    // 16 instead.
    quick_bar_icons[0] = static_cast<int16_t>(r->attack_mode == 0 ? 0 : 15);
    quick_bar_icons[1] = static_cast<int16_t>(r->attack_mode == 1 ? 1 : 16);
    for (int n = 0; n < 4; ++n) {
        const int b = first_quick_spell + n;
        const int slot = r->quick_spells[n];
        if (slot < 0) {
            quick_bar_icons[b] = quick_button_none;
            continue;
        }
        const int ability = get_abil_in_slot(slot, c);
        if (ability < 0 || ability >= ability_type_count) {
            if (ability >= ability_type_count)
                add_string_to_log("Ability num out of range.", log_kind_warning);
            quick_bar_icons[b] = quick_button_none;
            continue;
        }
        // For example, ability 5 gives icon 105, and the drawing code subtracts the 100 again.
        quick_bar_icons[b] = static_cast<int16_t>(100 + ability);
        // Cooldowns are only checked for slots below creature_ability_slot_count. A character not
        // in play also greys the button.
        if (slot < creature_ability_slot_count && (r->cooldowns[slot] > 0 || !char_in_play(c)))
            quick_bar_states[b] = quick_button_disabled;
    }
    for (int n = 0; n < 4; ++n) {
        const item_instance& item = r->items[quick_item_slot + n];
        quick_bar_icons[first_quick_item + n] = item_exists(item) ? item.type : quick_button_none;
    }
    // Outsiders keep only buttons 2, 4, 5 and 6 usable.
    if (outsider)
        for (int b : {0, 1, 3, 7, 8, 9, 10, 11, 12, 13, 14})
            quick_bar_states[b] = quick_button_disabled;
}

bool click_quick_bar(int index, int right_button, int x, int y)
{
    int b = index;
    // Index -1 means a point. A hit on the combat button becomes the code 110, and a point over
    // nothing is declined.
    if (index == -1) {
        b = button_at(x, y);
        if (b < 0 && rect_holds(quick_bar_combat_rect, x, y))
            b = 110;
        if (b < 0)
            return false;
    }
    const int c = interface_char;
    // From here on, a click is taken (true) even when nothing happens, so it does not fall through
    // to the map.
    if (!serves(c) || modal_window_up())
        return true;
    if (cursor_holds_item())
        return true;
    set_second_notice("");

    // Ctrl-click or right-click only reassigns quick spells (party members only). On any other
    // button it is swallowed.
    if (ctrl_held != 0 || right_button != 0) {
        if (b >= first_quick_spell && b < first_quick_item) {
            if (c < party_slot_count)
                open_query_window(4, b - first_quick_spell, "");
            else
                notice("Quickspell: Only your characters can set Quickspell slots.");
        }
        return true;
    }
    // The combat button toggles: it ends combat or starts one.
    if (b == 110) {
        if (in_combat())
            request_end_combat();
        else
            start_combat(true);
        return true;
    }
    // A disabled button, or one showing quick_bar_no_icon, is taken silently.
    if (b < 0 || b >= quick_bar_button_count || quick_bar_icons[b] == quick_bar_no_icon ||
        quick_bar_states[b] != quick_button_usable)
        return true;
    presentation.play_sound(b == 3 ? 10 : 11, 255);
    // The flash is set before the handler runs, so a press refused by the handler still flashes.
    quick_bar_flash[b] = press_time;
    press_button(c, b);
    return true;
}

bool move_roster_window(int x, int y)
{
    if (rect_holds(roster_toggle_rect, x, y)) {
        presentation.play_sound(9, 255);
        // Any value other than 1 becomes 1.
        world.roster_expanded = world.roster_expanded == 1 ? 0 : 1;
    } else if (rect_holds(roster_handle_rect, x, y)) {
        if (ui_mode != ui_mode_none) {
            notice("Move Roster Window: Finish what you're doing first.");
        } else {
            notice("Move Roster Window: Click where you would like to place the roster window.");
            // Sets ui_mode, so the bar's handlers refuse with "Finish what you're doing first"
            // until the mode is cleared.
            ui_mode = ui_mode_moving_roster;
            clear_hints();
        }
    }
    return true;
}

bool click_roster_entry(int slot, int key, int x, int y)
{
    char_record* r = char_at(slot);
    // Only party slots take clicks here. Other indexes return false.
    if (r == nullptr || slot >= party_slot_count)
        return false;
    const bool mouse = key == -1;
    // A held item goes to the clicked character wherever the click lands. The cursor is emptied
    // only when the give succeeds.
    if (cursor_holds_item()) {
        if (!give_item_to_char(cursor_item, slot))
            notice("Give Item: Your pack is full.");
        else
            init_item_instance(cursor_item);
        return true;
    }
    // The inventory and stats regions react only to mouse clicks (key -1), not to keys.
    if (mouse && rect_holds(portrait_inventory_rect, x, y)) {
        presentation.play_sound(10, 255);
        if (ui_mode != ui_mode_none)
            notice("Inventory: Finish what you're doing first.");
        else if (in_combat() && slot != combat_turn_char)
            notice("Inventory: This character must be active to see the inventory.");
        else
            open_inventory(0, slot, 0, 0, r->pos.x, r->pos.y);
        return true;
    }
    // A target that abil_can_target_this_char refuses leaves the mode unchanged, with no notice.
    if (ui_mode == ui_mode_target_friend) {
        if (!char_exists(slot)) {
            notice("You can't use this ability on an unconscious character.");
        } else if (abil_can_target_this_char(slot)) {
            const int user = abil_get_user();
            abil_set_target_char(slot);
            approach_target_for_action(user, slot, approach_to_help);
            ui_mode = ui_mode_none;
        }
        return true;
    }
    if (mouse && rect_holds(portrait_stats_rect, x, y)) {
        if (modal_window_up()) {
            notice("See Statistics: Finish what you're doing first.");
        } else {
            // The sound plays even when ui_mode blocks the window.
            presentation.play_sound(212, 255);
            if (ui_mode == ui_mode_none)
                open_char_creation_window(r->training_points > 0 ? 1 : 3, slot);
        }
        return true;
    }
    // Every other click makes this the sole selection. The view recentres only when no modal
    // window covers it.
    clear_selection();
    add_to_selection(slot);
    if (!modal_window_up())
        center_view_on_char(slot);
    select_portrait_character(slot);
    return true;
}

void select_portrait_character(int slot)
{
    const char_record* r = char_at(slot);
    // Does nothing in combat.
    if (r == nullptr || r->type < 0 || in_combat())
        return;
    // Only an available character becomes the shop buyer. The query and inventory subject change
    // regardless.
    if (char_is_available(slot))
        shop_buyer = static_cast<int16_t>(slot);
    set_query_char(slot);
    // The old portrait is released only when the inventory character actually changes.
    if (inventory_char != slot)
        release_inventory_portrait();
    inventory_char = static_cast<uint16_t>(slot);
}

void peace_button_burst(int count, int kind)
{
    constexpr int spin = 0;
    const rect bar = get_window_rect(window_quick_bar);
    // The combat rect is bar-relative, so the bar's top and left are added. For example, with bar
    // top 700 this gives 708 to 768 and mid_y 738.
    const int top = bar.top + quick_bar_combat_rect.top, bottom = bar.top + quick_bar_combat_rect.bottom;
    const int mid_y = (top + bottom) / 2;
    spawn_particle_burst(count, bar.left + quick_bar_combat_rect.left, mid_y, kind, spin);
    spawn_particle_burst(count, bar.left + quick_bar_combat_rect.right, mid_y, kind, spin);
}
