/*
 * Runs the inventory screen in window 21: the party member's equipped, scarab and carried slots on
 * one side, and on the other a scrolling list of cells showing nearby ground items, the contents
 * of a container or forge, or the junk bag. inventory_click sends each click or key to the OK
 * button, scroll buttons, forge Combine, the junk-bag button, the list cells, and then the gems,
 * portrait and slots. A single cursor_item carries an item between these places. inventory_list
 * holds floor-item indices rebuilt by inventory_refresh. open_inventory saves ui_mode, picks the
 * character and loads the background; close_inventory sells marked items, restores the mode and
 * warns about encumbrance.
 */
#include "ui/inventory.h"

#include <cstdio>
#include <cstring>

#include "shell/input_dispatch.h"
#include "ui/hints.h"
#include "ui/layout_rects.h"
#include "ui/text_entry.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/equipment.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/item_selling.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

// A type of -1 marks the cursor as empty; cursor_holds_item tests this through item_exists.
item_instance cursor_item = {-1, 0, {}, 0, 0, 0};
// Which place the list shows: inventory_plain for the ground near the party, inventory_container
// or inventory_forge for the zone object at inventory_container_point.
int16_t inventory_sub_mode = 0;
uint16_t inventory_char = 0;
// Where ground drops land; open_inventory sets it to the shown character's position.
world_point inventory_drop_point = {};
world_point inventory_container_point = {};
// Index of the zone object found under inventory_container_point, or -1 when none was found.
int16_t inventory_container_object = -1;
int16_t inventory_junk_open = 0;
int16_t inventory_selling = 0;
int16_t inventory_shop = 0;
int16_t inventory_scroll = 0;
// Floor-item indices packed at the front, with every unused entry set to -1; list_length counts up
// to the first -1.
int16_t inventory_list[inventory_list_size];
char inventory_help[inventory_help_size] = {};
int16_t inventory_tutorial_page = 0;
// ui_mode from before the screen opened, put back by close_inventory.
int16_t inventory_saved_mode = 0;
KGraphic* inventory_background = nullptr;
KGraphic* inventory_portrait = nullptr;

namespace {

// Item types 525 through 534 are runestones; forge_combine stores type minus 524 as the
// enhancement, so 525 gives 1 and 534 gives 10.
constexpr int first_runestone = 525;
constexpr int last_runestone = 534;
constexpr int forge_page = 4;
constexpr int first_time_group = 102;
constexpr int tutorial_word_offset = 35860;
constexpr int item_type_tutorial = 20;
constexpr int sound_button = 11;
constexpr int sound_coins = 5;
constexpr int sound_combine = 13;
constexpr int sound_enhance = 105;
constexpr int witness_reach = 1536;
constexpr int reach_of_party = 1024;

constexpr int variety_weapon_a = 3;
constexpr int variety_shield = 4;
constexpr int variety_weapon_b = 12;
constexpr int variety_two_handed = 18;
constexpr int variety_scarab = 21;

int list_length();

void say(const char* text)
{
    // Longer text is cut to fit inventory_help, and the buffer stays terminated.
    std::snprintf(inventory_help, sizeof inventory_help, "%s", text);
}

void sound(int n)
{
    presentation.play_sound(n, 255);
}

void item_sound_of(item_instance& item)
{
    sound(item_sound(item));
}

int variety_of(const item_instance& item)
{
    if (!item_exists(item))
        return -1;
    return item_types[item.type].it_variety;
}

bool in_combat()
{
    return game_mode == game_mode_combat;
}

char_record* shown_char()
{
    return char_at(inventory_char);
}

// The character may act with the item now: in combat it must be the one
// whose turn it is.
int action_points_of(int c)
{
    // Unlike the comment above, this only reads the character's action points and gives 0 when
    // char_at finds no record.
    const char_record* r = char_at(c);
    return r == nullptr ? 0 : r->action_points;
}

int present_party_members()
{
    int n = 0;
    // Counts the filled party slots; inventory_hint only mentions switching portraits when there
    // are at least two.
    for (int c = 0; c < party_slot_count; ++c)
        if (char_exists(c))
            ++n;
    return n;
}

const char* carrying_text()
{
    // The message after picking up an item names the area that matches the current sub mode.
    switch (inventory_sub_mode) {
    case inventory_container:
        return "Click on Container area to drop item. Click on character picture to equip item. Click on Pack area "
               "to put item away.";
    case inventory_forge:
        return "Click on Forge area to put item in forge. Click on character picture to equip item. Click on Pack "
               "area to put item away.";
    default:
        return "Click on On Ground area to drop item. Click on character picture to equip item. Click on Pack area "
               "to put item away.";
    }
}

void tutorial_step()
{
    // The tutorial word moves from stage 1 to 2 only; any other value is left unchanged.
    uint16_t& stage = world_option_word(tutorial_word_offset);
    if (stage == 1) {
        stage = 2;
        clear_hints();
    }
}

bool availability(int c)
{
    // Under a party test, a character counts only if it sits in a party slot, has a type, and has
    // party_state 0 or 2; otherwise char_exists decides.
    if (c < 0 || c >= char_count)
        return false;
    if (world.party_test != 0) {
        const char_record& r = chars[c];
        return c < party_slot_count && r.type >= 0 && (r.party_state == 0 || r.party_state == 2);
    }
    return char_exists(c);
}

// Puts the cursor item into a free carried slot and equips it from there;
// the item the equipping hands back (left in that slot) comes onto the
// cursor. False when nothing was equipped.
bool equip_cursor_item(int c)
{
    char_record* r = char_at(c);
    if (r == nullptr)
        return false;
    int spare = -1;
    // A free slot is looked for first from item_slot_pack_first up to the end, and then in the
    // slots from 16 up to item_slot_pack_first.
    for (int s = item_slot_pack_first; s < char_item_count && spare < 0; ++s)
        if (!item_exists(r->items[s]))
            spare = s;
    for (int s = 16; s < item_slot_pack_first && spare < 0; ++s)
        if (!item_exists(r->items[s]))
            spare = s;
    if (spare < 0)
        return false;
    // The equipped slots are copied before equipping, so that afterwards the slot whose contents
    // changed can be found by a byte comparison.
    item_instance worn[item_slot_equipped_last + 1];
    for (int s = 0; s <= item_slot_equipped_last; ++s)
        worn[s] = r->items[s];
    r->items[spare] = cursor_item;
    // When equip_item refuses, the spare slot is emptied again and the cursor keeps the item.
    if (!equip_item(c, spare)) {
        init_item_instance(r->items[spare]);
        return false;
    }
    init_item_instance(cursor_item);
    // The item it replaced went back to the pack: it comes onto the cursor.
    for (int s = 0; s <= item_slot_equipped_last; ++s) {
        if (!item_exists(worn[s]) || std::memcmp(&worn[s], &r->items[s], sizeof worn[s]) == 0)
            continue;
        // The displaced item is looked for from the last carried slot back to 16. Only the first
        // changed equipped slot is handled, and the pack is then compacted to close the gap.
        for (int p = char_item_count - 1; p >= 16; --p) {
            if (std::memcmp(&worn[s], &r->items[p], sizeof worn[s]) == 0) {
                cursor_item = r->items[p];
                init_item_instance(r->items[p]);
                compact_pack(c);
                return true;
            }
        }
    }
    return true;
}

// Someone not hostile and not summoned sees the item and is near enough to
// object to its being taken.
bool owner_watches(const item_instance& item)
{
    // Distances are measured between rectangle centres. For example, an item area of left 0, right
    // 100, top 0, bottom 200 has its centre at 50, 100.
    const world_rect& ir = item.pos.world_area;
    const int32_t ix = (ir.left + ir.right) / 2;
    const int32_t iy = (ir.top + ir.bottom) / 2;
    for (int c = party_slot_count; c < char_count; ++c) {
        const char_record& r = chars[c];
        // Party slots are skipped, and so are empty records, other layers, attitudes of 10 or
        // more, and summoned creatures.
        if (r.type < 0 || r.pos.layer != world.current_layer || r.attitude >= 10 || r.summon_counter > 0)
            continue;
        const world_rect& cr = r.pos.world_area;
        if (rect_gap(cr, ir) > witness_reach)
            continue;
        // Taking the item counts as seen once one such character within witness_reach has an
        // unblocked sight line from its centre to the item's centre.
        if (!segment_blocked(0, line_sight, 0, 0, (cr.left + cr.right) / 2, (cr.top + cr.bottom) / 2, ix, iy))
            return true;
    }
    return false;
}

void remove_list_entry(int entry)
{
    // Shifts the later entries down by one and puts -1 at the end. The scroll goes back to 0 once
    // the list fits in ten entries, that is, once entry 10 is empty.
    for (int i = entry; i + 1 < inventory_list_size; ++i)
        inventory_list[i] = inventory_list[i + 1];
    inventory_list[inventory_list_size - 1] = -1;
    if (inventory_list[10] < 0)
        inventory_scroll = 0;
}

int list_length()
{
    int n = 0;
    while (n < inventory_list_size && inventory_list[n] >= 0)
        ++n;
    return n;
}

// A ground, container or forge cell was pressed with an item on the cursor.
void put_cursor_item_in_cell()
{
    // An open junk bag takes the item no matter which sub mode is shown.
    if (inventory_junk_open != 0) {
        if (!add_to_junk_bag(cursor_item)) {
            say("Your junk bag is full.");
            return;
        }
        init_item_instance(cursor_item);
        say("You put an item in your junk bag. (You can also Control-click an item in your pack to put it here.)");
        return;
    }
    if (inventory_sub_mode == inventory_plain) {
        if (!place_floor_item(cursor_item, world.current_layer, false, inventory_drop_point.x,
                              inventory_drop_point.y)) {
            say("Can't drop any more items here. (Store some items in a different area.)");
            return;
        }
        say("You put the item on the ground.");
    } else {
        const zone_object* o = zone_object_at(inventory_container_object);
        // The hidden flag marks an item as being inside a container or forge; inventory_refresh
        // lists hidden items only there. The flag is cleared again if the placement fails, so the
        // cursor item keeps its normal flags.
        cursor_item.flags = static_cast<uint8_t>(cursor_item.flags | item_flag_hidden);
        if (o == nullptr ||
            !place_floor_item(cursor_item, world.current_layer, false, o->pos.x, o->pos.y)) {
            cursor_item.flags = static_cast<uint8_t>(cursor_item.flags & ~item_flag_hidden);
            say("Can't put any more items in here. (Store some items in a different area.)");
            return;
        }
        say(inventory_sub_mode == inventory_container ? "You put the item away." : "You put the item on the forge.");
    }
    // After a successful placement the cursor item is deleted and the list is rebuilt, so the new
    // floor item shows up in a cell.
    item_sound_of(cursor_item);
    delete_item(cursor_item);
    inventory_refresh();
}

// A cell holding a floor item was pressed with nothing on the cursor.
void take_from_cell(int entry)
{
    const int index = inventory_list[entry];
    item_instance& item = floor_items[index];
    if (in_combat()) {
        // Picking up in combat costs the active character 1000 action points; the cost is paid
        // before the ownership check, which can still refuse the item.
        if (action_points_of(combat_turn_char) < 1000) {
            say("Get Item: You don't have enough action points.");
            return;
        }
        deduct_ap(combat_turn_char, 1000);
    }
    if ((item.flags & item_flag_owned) != 0) {
        if (owner_watches(item)) {
            say("Get Item: You can't take this item. It isn't yours, and its owner would see you.");
            return;
        }
        say("Get Item: You stole the item without anyone seeing you.");
    }
    if (variety_of(item) == item_variety_coins) {
        sound(sound_coins);
        // Coins go straight to the party total, clamped to 0 through max_coins, and no item is
        // carried.
        int32_t coins = world.coins + item_value(item);
        world.coins = static_cast<uint16_t>(coins < 0 ? 0 : (coins > max_coins ? max_coins : coins));
    } else {
        // The owned flag is dropped from the floor record before it moves to the junk bag, a
        // character or the cursor.
        item.flags = static_cast<uint8_t>(item.flags & ~item_flag_owned);
        if (ctrl_held != 0) {
            if (!add_to_junk_bag(item)) {
                say("Your junk bag is full.");
                return;
            }
            say("You put an item in your junk bag. (You can also Control-click an item in your pack or on the "
                "ground to put it here.)");
        } else {
            item_sound_of(item);
            // When the character can't take it, the item lands on the cursor with the hidden flag
            // cleared, so a later drop isn't treated as placed in a container.
            if (!give_item_to_char(item, inventory_char)) {
                cursor_item = item;
                cursor_item.flags = static_cast<uint8_t>(cursor_item.flags & ~item_flag_hidden);
            }
        }
    }
    // On the junk-bag-full path the function has already returned, so the floor item and its list
    // entry stay.
    delete_item(item);
    remove_list_entry(entry);
}

void press_cell(int cell, int from_keyboard)
{
    // Each scroll step moves the list by ten entries; for example scroll 2 and cell 3 give entry
    // 23.
    const int entry = cell + 10 * inventory_scroll;
    if (cursor_holds_item()) {
        // A keyboard press does nothing while the cursor holds an item; only a mouse click drops
        // it.
        if (from_keyboard == 0)
            put_cursor_item_in_cell();
        return;
    }
    if (entry < 0 || entry >= inventory_list_size)
        return;
    if (inventory_junk_open == 0) {
        if (inventory_list[entry] >= 0 && inventory_list[entry] < floor_item_count &&
            item_exists(floor_items[inventory_list[entry]]))
            take_from_cell(entry);
        return;
    }
    if (entry >= junk_bag_count || !item_exists(junk_bag[entry]))
        return;
    // While selling, a junk-bag item goes straight to the character and leaves the bag only if the
    // character accepted it.
    if (inventory_selling != 0) {
        if (give_item_to_char(junk_bag[entry], inventory_char)) {
            item_sound_of(junk_bag[entry]);
            remove_from_junk_bag(entry);
        }
        return;
    }
    // In combat, taking from the junk bag costs 1000 action points with no check that enough
    // remain.
    if (in_combat())
        deduct_ap(combat_turn_char, 1000);
    item_sound_of(junk_bag[entry]);
    cursor_item = junk_bag[entry];
    init_item_instance(junk_bag[entry]);
    compact_junk_bag();
}

// The use gem of a slot (or, while selling, the slot) was pressed.
void press_gem(int slot)
{
    char_record* r = shown_char();
    item_instance& item = r->items[slot];
    // Outside selling, the gem uses the item. In combat only the active character may use one, and
    // the character must be in play.
    if (inventory_selling == 0) {
        if (!item_can_be_used(item))
            return;
        if (in_combat() && inventory_char != combat_turn_char) {
            say("Use Item: To use an item in combat, your character must be active.");
            return;
        }
        if (!char_in_play(inventory_char)) {
            say("Use Item: To use an item, the character needs to be present.");
            return;
        }
        // The character and ability are read before close_inventory puts back the saved ui_mode,
        // and targeting then starts from that mode.
        const int c = inventory_char;
        const int ability = item_ability(item);
        close_inventory();
        begin_target_selection(c, -1, ability, slot);
        return;
    }
    if (item_sell_price(item) < 1) {
        say("You can't sell this item.");
        return;
    }
    // A second press on an item already marked for sale removes the mark.
    if ((item.flags & item_flag_for_sale) != 0) {
        item.flags = static_cast<uint8_t>(item.flags & ~item_flag_for_sale);
        return;
    }
    // A stack of more than one opens text entry mode 4, so only part of it can be marked.
    if (item_is_stack(item) && item.amount > 1) {
        open_text_entry(slot, ui_mode, 4);
        return;
    }
    sound(sound_coins);
    item.flags = static_cast<uint8_t>(item.flags | item_flag_for_sale);
}

void press_picture()
{
    inventory_hint();
    char_record* r = shown_char();
    const int variety = variety_of(cursor_item);
    // Slot 3 holding anything blocks a two-handed weapon, and a two-handed weapon in slot 0 blocks
    // a shield.
    if (variety == variety_two_handed && item_exists(r->items[3])) {
        say("You can't equip a two-handed weapon when you are using a shield.");
        return;
    }
    if (variety == variety_shield && variety_of(r->items[0]) == variety_two_handed) {
        say("You can't equip a shield when you are using a two-handed weapon.");
        return;
    }
    if (variety == variety_scarab) {
        say("Place scarabs into the scarab slots to equip them.");
        return;
    }
    // In combat, equipping needs at least 1000 action points, but none are deducted here.
    if (in_combat() && r->action_points < 1000) {
        say("You can't equip this item. Not enough action points.");
        return;
    }
    // A copy is kept because a successful equip replaces cursor_item with whatever item it
    // displaced.
    item_instance held = cursor_item;
    if (!equip_cursor_item(inventory_char)) {
        say("You can't equip this item. Put it into your pack.");
        return;
    }
    item_sound_of(held);
    if (get_sdf(first_time_group, 0) != 0)
        set_flag(first_time_group, 0, 2);
    tutorial_step();
}

void press_scarab_slot(int slot)
{
    char_record* r = shown_char();
    // Scarabs can be put in or taken out only in zone 0 on layer 0.
    const bool main_floor = world.current_zone_index == 0 && world.current_layer == 0;
    if (cursor_holds_item()) {
        if (variety_of(cursor_item) != variety_scarab) {
            say("Only scarabs can be placed into this slot.");
            return;
        }
        // Slot 12 needs a level tier of at least 1, and slot 15 needs at least 4.
        if (get_level_tier(inventory_char) < slot - 11) {
            say("You are't high enough level to use this scarab slot.");
            return;
        }
        if (!main_floor) {
            say("You can only equip scarabs when on the main floor of Kelmor.");
            return;
        }
        item_instance held = cursor_item;
        if (equip_cursor_item(inventory_char))
            item_sound_of(held);
        return;
    }
    if (!item_exists(r->items[slot]))
        return;
    if (!main_floor) {
        say("You can only remove scarabs when on the main floor of Kelmor.");
        return;
    }
    cursor_item = r->items[slot];
    init_item_instance(r->items[slot]);
}

bool stacks_with(const item_instance& slot_item)
{
    if (slot_item.type != cursor_item.type)
        return false;
    const int v = variety_of(cursor_item);
    // Only the same type stacks, and only for varieties 9, 10, 12 and 13, or 11 when the cursor
    // amount is positive.
    return v == 9 || v == 10 || v == 12 || v == 13 || (v == 11 && cursor_item.amount > 0);
}

void press_carried_slot(int slot)
{
    char_record* r = shown_char();
    item_instance& item = r->items[slot];
    if (cursor_holds_item()) {
        const int v = variety_of(cursor_item);
        // Slots below item_slot_pack_first accept only weapons of variety 3 or 12, or items with a
        // usable ability.
        if (slot < item_slot_pack_first && !item_can_be_used(cursor_item) && v != variety_weapon_a &&
            v != variety_weapon_b) {
            say("Only weapons or items with usable abilites can go into Quick Use slots.");
            compact_pack(inventory_char);
            return;
        }
        item_sound_of(cursor_item);
        if (item_exists(item) && stacks_with(item)) {
            const int32_t sum = item.amount + cursor_item.amount;
            // Amounts add up but stop at 32767; for example 32000 plus 1000 gives 32767, and the
            // extra 233 is lost.
            item.amount = static_cast<int16_t>(sum > 32767 ? 32767 : sum);
            init_item_instance(cursor_item);
        } else {
            // If the slot was empty, the swap leaves an empty record on the cursor, and it is
            // reset to the standard empty state.
            const item_instance swapped = item;
            item = cursor_item;
            cursor_item = swapped;
            if (!item_exists(cursor_item))
                init_item_instance(cursor_item);
        }
        inventory_hint();
        tutorial_step();
    } else if (item_exists(item)) {
        // Control-click sends only pack slots to the junk bag; shift-click on a stack of more than
        // one opens text entry mode 3 to split it.
        if (slot >= item_slot_pack_first && ctrl_held != 0) {
            if (!add_to_junk_bag(item)) {
                say("Your junk bag is full.");
            } else {
                init_item_instance(item);
                say("You put an item in your junk bag. (You can also Control-click an item in your pack or on the "
                    "ground to put it here.)");
            }
        } else if (shift_held != 0 && item_is_stack(item) && item.amount > 1) {
            open_text_entry(slot, ui_mode, 3);
        } else {
            item_sound_of(item);
            cursor_item = item;
            init_item_instance(item);
            say(carrying_text());
        }
    }
    // The pack is compacted after every press, so carried items stay packed together.
    compact_pack(inventory_char);
}

// The mouse click paths past the buttons; true when one took the click.
bool click_slots(int x, int y)
{
    char_record* r = shown_char();
    if (r == nullptr)
        return false;
    // Gems react only with an empty cursor and no modifier key. While selling, the whole slot
    // rectangle acts as the gem.
    if (!cursor_holds_item() && ctrl_held == 0 && shift_held == 0) {
        for (int s = 0; s < inventory_slot_count; ++s) {
            const rect& hit = inventory_selling != 0 ? inventory_slot_rects[s] : inventory_gem_rects[s];
            if (rect_holds(hit, x, y) && item_exists(r->items[s])) {
                press_gem(s);
                return true;
            }
        }
    }
    if (rect_holds(inventory_picture_rect, x, y) && cursor_holds_item()) {
        press_picture();
        return true;
    }
    for (int s = 0; s < inventory_slot_count; ++s) {
        if (!rect_holds(inventory_slot_rects[s], x, y))
            continue;
        // Slots 0 to 11 are picked up directly, 12 to 15 are scarab slots, and the rest go through
        // press_carried_slot.
        if (s < 12) {
            if (!cursor_holds_item() && item_exists(r->items[s])) {
                item_sound_of(r->items[s]);
                cursor_item = r->items[s];
                init_item_instance(r->items[s]);
                say(carrying_text());
            }
        } else if (s < 16) {
            press_scarab_slot(s);
        } else {
            press_carried_slot(s);
        }
        return true;
    }
    return false;
}

// Two bursts of sparks over a rectangle of the window, one rising and one
// falling.
void sparkle_over(const rect& slot, int count)
{
    // Slot rectangles are relative to window 21, so the window's top-left is added to place the
    // sparks on screen.
    const rect w = get_window_rect(21);
    const rect area{static_cast<int16_t>(slot.top + w.top), static_cast<int16_t>(slot.left + w.left),
                    static_cast<int16_t>(slot.bottom + w.top), static_cast<int16_t>(slot.right + w.left)};
    // The calls differ only in the third argument, 3 and -3, which sends one burst up and the
    // other down.
    presentation.spawn_particles(count, 0, 3, 40, 20, 8, 9, area);
    presentation.spawn_particles(count, 0, -3, 40, 20, 8, 9, area);
}

} // namespace

bool inventory_scroll_active()
{
    // Scrolling stays possible while already scrolled, so a list that has shrunk can still be
    // scrolled back.
    return inventory_junk_open != 0 || list_length() > 15 || inventory_scroll > 0;
}

bool cursor_holds_item()
{
    return item_exists(cursor_item);
}

void release_inventory_portrait()
{
    free_graphic(inventory_portrait);
}

void reset_inventory_screen()
{
    // Returns every screen global to its start-up value and frees both pictures.
    init_item_instance(cursor_item);
    inventory_sub_mode = 0;
    inventory_char = 0;
    inventory_drop_point = inventory_container_point = world_point{};
    inventory_container_object = -1;
    inventory_junk_open = inventory_selling = inventory_shop = inventory_scroll = 0;
    for (int16_t& e : inventory_list)
        e = -1;
    inventory_help[0] = '\0';
    inventory_tutorial_page = 0;
    inventory_saved_mode = 0;
    free_graphic(inventory_background);
    free_graphic(inventory_portrait);
}

void inventory_hint()
{
    // The hint is chosen in this order: selling, then forge, then a single-member party, then the
    // general text.
    if (inventory_selling != 0)
        say("Select the items you want to sell. Click an item again to cancel the sale. Press the 'OK' button to "
            "sell all marked items.");
    else if (inventory_sub_mode == inventory_forge)
        say("To enchant it, place it into the Forge with a Runestone. Then press the 'Combine' button.");
    else if (present_party_members() < 2)
        say("Click the gem by an item to use it. Shift-click a stack of items to split it up.");
    else
        say("To see another character's inventory, select his or her portrait. Click the gem by an item to use it. "
            "Shift-click a stack of items to split it up.");
}

void inventory_refresh()
{
    for (int16_t& e : inventory_list)
        e = -1;
    int n = 0;
    // In plain mode, the list holds visible floor items on the current layer that are within
    // reach_of_party of the nearest party member and that the party can see.
    if (inventory_sub_mode == inventory_plain) {
        for (int i = 0; i < floor_item_count; ++i) {
            item_instance& item = floor_items[i];
            if (!item_exists(item) || item.pos.layer != world.current_layer || (item.flags & item_flag_hidden) != 0)
                continue;
            if (nearest_party_axis_distance(item.pos.x, item.pos.y) > reach_of_party ||
                !rect_seen_by_party(true, item.pos.world_area))
                continue;
            inventory_list[n++] = static_cast<int16_t>(i);
        }
        return;
    }
    inventory_container_object = -1;
    // Otherwise the first zone object whose area contains inventory_container_point, with right
    // and bottom edges excluded, becomes the container.
    for (int o = 0; o < zone_object_count; ++o) {
        const zone_object& z = zone_objects[o];
        const world_rect& a = z.pos.world_area;
        if (z.type < 0 || !object_on_current_layer(z))
            continue;
        if (inventory_container_point.x >= a.left && inventory_container_point.x < a.right &&
            inventory_container_point.y >= a.top && inventory_container_point.y < a.bottom) {
            inventory_container_object = static_cast<int16_t>(o);
            break;
        }
    }
    if (inventory_container_object < 0)
        return;
    const world_rect& box = zone_objects[inventory_container_object].pos.world_area;
    for (int i = 0; i < floor_item_count; ++i) {
        item_instance& item = floor_items[i];
        if (!item_exists(item) || item.pos.layer != world.current_layer || (item.flags & item_flag_hidden) == 0)
            continue;
        const world_rect& r = item.pos.world_area;
        // An item is listed only when its hidden flag is set and its rectangle lies wholly inside
        // the container's area.
        if (r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom)
            inventory_list[n++] = static_cast<int16_t>(i);
    }
}

void open_inventory(int selling, int ch, int sub_mode, int shop, int x, int y)
{
    if (!availability(ch))
        return;
    // The screen opens only from exploring or combat with no other ui mode, or from talking.
    if (!((exploring_or_combat() && ui_mode == ui_mode_none) || ui_mode == ui_mode_talking))
        return;
    if (sub_mode == inventory_forge) {
        bool stone = false;
        for (int t = first_runestone; t <= last_runestone && !stone; ++t)
            stone = party_has_item(t, false);
        // The forge turns the player away only while the party has no runestone and first-time
        // flag 8 is still clear; opening it sets that flag, so later visits skip the check.
        if (!stone && get_sdf(first_time_group, 8) == 0) {
            show_notice("You can't use this forge until you find a Runestone. When you have one, you can use it to "
                        "improve your weapons and armor.",
                        log_kind_warning);
            return;
        }
        set_flag(first_time_group, 8, 1);
    }
    inventory_sub_mode = static_cast<int16_t>(sub_mode);
    inventory_container_point = world_point{x, y};
    inventory_shop = static_cast<int16_t>(shop);
    inventory_selling = static_cast<int16_t>(selling);
    inventory_container_object = -1;
    inventory_junk_open = 0;
    // Selling opens the junk bag and clears every for-sale mark left on party items, so only marks
    // made on this visit get sold.
    if (selling != 0) {
        inventory_junk_open = 1;
        for (int c = 0; c < party_slot_count; ++c)
            for (item_instance& item : chars[c].items)
                item.flags = static_cast<uint8_t>(item.flags & ~item_flag_for_sale);
    }
    inventory_tutorial_page = 0;
    open_window(21, big_window_rect.right, big_window_rect.bottom);
    // If window 21 failed to open, the mode and selection stay unchanged.
    if (!window_is_open(21))
        return;

    int who = ch;
    // In combat the active party member is shown instead of the requested one. A missing character
    // falls back to the first active member, and then to slot 0.
    if (in_combat() && combat_turn_char >= 0 && combat_turn_char < party_slot_count && char_exists(combat_turn_char))
        who = combat_turn_char;
    const bool usable = char_exists(who);
    if (!usable)
        who = first_active_party_member();
    if (who < 0 || who >= char_count)
        who = 0;
    if (inventory_char != who)
        release_inventory_portrait();
    inventory_char = static_cast<uint16_t>(who);
    inventory_drop_point = world_point{chars[who].pos.x, chars[who].pos.y};

    // The first forge visit opens on the forge tutorial page, which blocks every other click until
    // OK is pressed.
    if (sub_mode == inventory_forge && get_sdf(first_time_group, 11) == 0) {
        set_flag(first_time_group, 11, 1);
        inventory_tutorial_page = forge_page;
    }
    inventory_refresh();
    release_inventory_portrait();
    free_graphic(inventory_background);
    load_graphic(inventory_background, 130);
    // The current mode is saved before it is replaced, so close_inventory can restore the mode it
    // was called from.
    inventory_saved_mode = ui_mode;
    ui_mode = ui_mode_inventory;
    inventory_scroll = 0;
    inventory_hint();
    // The selection list is cleared when the requested character couldn't be used, so the shown
    // character ends up as the only selection.
    if (!usable)
        clear_selection_list();
    add_to_selection(who);
}

void close_inventory()
{
    if (inventory_selling != 0) {
        for (int c = 0; c < party_slot_count; ++c) {
            for (int s = 0; s < char_item_count; ++s) {
                item_instance& item = chars[c].items[s];
                if ((item.flags & item_flag_for_sale) == 0)
                    continue;
                // The mark is cleared before the existence check, so every mark ends up cleared. A
                // stack sells its whole amount, and the coin sound starts only if it is not
                // already playing.
                item.flags = static_cast<uint8_t>(item.flags & ~item_flag_for_sale);
                if (!item_exists(item))
                    continue;
                const int count = item_is_stack(item) ? item.amount : 1;
                sell_item(count, s, c, inventory_shop);
                if (!presentation.sound_is_playing(sound_coins))
                    sound(sound_coins);
            }
        }
    }
    if (get_sdf(first_time_group, 0) != 0 && party_has_item(item_type_tutorial, false))
        set_flag(first_time_group, 0, 2);
    free_graphic(inventory_background);
    ui_mode = inventory_saved_mode;
    reset_all_timers();
    close_window(21);
    clear_hints();
    clear_particles();

    const char_record* r = shown_char();
    if (r != nullptr && r->type >= 0) {
        // The carrying limit is strength times 40 plus 300. For example, strength 10 gives 700, so
        // the warning appears from an equipped weight of 750.
        const int32_t over = get_equipped_weight(inventory_char) - (get_stat(*r, stat_strength) * 40 + 300);
        if (over >= 50) {
            presentation.float_text(inventory_char, "Encumbered.");
            show_notice("You are heavily encumbered. You won't be able to cast spells or function well in combat "
                        "until you take off some bulky armor.",
                        log_kind_warning);
        }
    }
    tutorial_step();
    clear_hints();
}

void forge_combine()
{
    const int n = list_length();
    if (n == 0) {
        say("You need to put an item onto the anvil first.");
        return;
    }
    if (n == 1) {
        say("You need to put two items onto the anvil.");
        return;
    }
    if (n > 2) {
        say("You can't fit all of these items on the anvil.");
        return;
    }
    int stone = -1;
    // Exactly two entries must be on the anvil, and the runestone is the first of the two whose
    // type is in the runestone range.
    for (int e = 0; e < 2 && stone < 0; ++e) {
        const int t = floor_items[inventory_list[e]].type;
        if (t >= first_runestone && t <= last_runestone)
            stone = e;
    }
    if (stone < 0) {
        say("Combining these items doesn't make anything.");
        return;
    }
    const int other = 1 - stone;
    item_instance& target = floor_items[inventory_list[other]];
    item_instance& runestone = floor_items[inventory_list[stone]];
    if (!item_exists(target) || item_types[target.type].it_can_augment == 0) {
        say("You can't use an enhancement on this item.");
        return;
    }
    if (target.enhancement != 0) {
        say("This item has already been enhanced.");
        return;
    }
    say("You enhance one of your items.");
    target.enhancement = static_cast<uint8_t>(runestone.type - 524);
    // The floor index is kept because inventory_refresh rebuilds the list after the runestone is
    // deleted; only the cells now on screen that show it sparkle.
    const int16_t enhanced = inventory_list[other];
    delete_item(runestone);
    inventory_refresh();
    sound(sound_enhance);
    for (int cell = 0; cell < 12; ++cell) {
        const int entry = cell + 10 * inventory_scroll;
        if (entry < inventory_list_size && inventory_list[entry] == enhanced) {
            sparkle_over(inventory_cell_rects[cell], 1024);
        }
    }
}

void inventory_tick()
{
    // The sparks stop while a tutorial page is shown.
    if (inventory_tutorial_page != 0)
        return;
    char_record* r = shown_char();
    if (r == nullptr)
        return;
    for (int s = 0; s < inventory_slot_count; ++s) {
        if (!item_exists(r->items[s]) || r->items[s].enhancement == 0)
            continue;
        // Each enhanced slot sparkles on a tick only when both random tests pass.
        if (game_rand() % 65 == 16 && get_ran(1, 0, 1) == 0) {
            sparkle_over(inventory_slot_rects[s], 20);
        }
    }
}

void inventory_click(int key, int from_keyboard, int x, int y)
{
    const bool mouse = key == -1 && from_keyboard == 0;
    // OK is reached by a mouse click on big_ok_rect or by key 1. It closes the tutorial page
    // first, and it refuses to leave while the cursor holds an item.
    if ((mouse && rect_holds(big_ok_rect, x, y)) || key == 1) {
        if (inventory_tutorial_page != 0) {
            if (!cursor_holds_item()) {
                sound(sound_button);
                inventory_tutorial_page = 0;
            }
        } else if (cursor_holds_item()) {
            say("Put down the item before leaving the inventory screen.");
        } else {
            sound(sound_button);
            close_inventory();
        }
        return;
    }
    // While a tutorial page is up, nothing below OK responds.
    if (inventory_tutorial_page != 0)
        return;
    if (mouse && inventory_scroll_active()) {
        if (rect_holds(inventory_scroll_up_rect, x, y)) {
            if (inventory_scroll > 0)
                --inventory_scroll;
            return;
        }
        if (rect_holds(inventory_scroll_down_rect, x, y)) {
            // Scrolling stays within 0 to inventory_scroll_max.
            if (inventory_scroll < inventory_scroll_max)
                ++inventory_scroll;
            return;
        }
    }
    if (mouse && inventory_sub_mode == inventory_forge && rect_holds(inventory_combine_rect, x, y)) {
        if (cursor_holds_item()) {
            say("Put down the item on the cursor first.");
        } else {
            sound(sound_combine);
            forge_combine();
        }
        return;
    }
    // Outside the forge, this button toggles the junk bag; while selling, it sells the bag's whole
    // contents instead.
    if (mouse && inventory_sub_mode != inventory_forge && rect_holds(inventory_junk_button_rect, x, y)) {
        inventory_scroll = 0;
        if (inventory_selling == 0) {
            sound(sound_button);
            inventory_junk_open = inventory_junk_open != 0 ? 0 : 1;
            if (inventory_junk_open != 0)
                say("You open your Junk Bag. If you don't want an item, put it here. Items in your Junk Bag can all "
                    "be sold at once when you are selling items in a store.");
            else
                inventory_hint();
        } else {
            sound(sound_coins);
            if (sell_junk_bag() != 0)
                say("You sell everything in your Junk Bag.");
            else
                say("Your Junk Bag is now empty. There was nothing in it of value.");
        }
        return;
    }
    for (int cell = 0; cell < inventory_cell_count; ++cell) {
        // A cell is pressed by a mouse click in its rectangle or by key 100 plus its index.
        if ((mouse && rect_holds(inventory_cell_rects[cell], x, y)) || key == 100 + cell) {
            press_cell(cell, from_keyboard);
            // Items taken from containers still carry the hidden flag, so it is cleared once they
            // reach the cursor.
            if (cursor_holds_item())
                cursor_item.flags = static_cast<uint8_t>(cursor_item.flags & ~item_flag_hidden);
            return;
        }
    }
    if (mouse)
        click_slots(x, y);
    if (cursor_holds_item())
        cursor_item.flags = static_cast<uint8_t>(cursor_item.flags & ~item_flag_hidden);
}
