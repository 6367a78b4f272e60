/*
 * Manages what characters carry. Items enter through give_item_to_char: coins go to the purse,
 * stacks merge, and anything else takes the first free pack slot. They leave through
 * take_item_of_type and move into worn slots through equip_item. Every change to a slot ends in
 * after_change, which compacts a party member's pack and recalculates maximum health. Bonus totals
 * sum item abilities over equipped slots and over later slots whose abilities work from the pack.
 * get_resistance combines those bonuses with armour, statuses, stats and level into the percentage
 * of damage that gets through.
 */
#include "world/equipment.h"

#include <algorithm>

#include "world/char_queries.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/rect.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

constexpr int16_t variety_whole = 3;   // never split off a stack
constexpr int16_t variety_coins = 14;
constexpr int16_t coin_sound = 5;

// The type of a carried item, or nullptr for an empty slot; a type of 600
// or more found there is emptied.
const item_type* carried_type(item_instance& item)
{
    // Unlike type_of, this may rewrite the slot it reads, so every scan that goes through it also
    // resets the out-of-range entries it passes.
    if (item.type >= item_type_count)
        init_item_instance(item);
    return item.type >= 0 ? &item_types[item.type] : nullptr;
}

// Read-only check: any type outside 0..item_type_count-1, negative ones included, gives nullptr
// and leaves the item as it is.
const item_type* type_of(const item_instance& item)
{
    return kelmor::in_range(item.type, 0, item_type_count - 1) ? &item_types[item.type] : nullptr;
}


// What coins are worth: the value, or value x amount for a pile.
int32_t coin_value(const item_instance& item, const item_type& t)
{
    // An amount below 1 counts as one coin item worth it_value; otherwise the product is taken in
    // 32 bits, so value 3 and amount 5 give 15 without 16-bit overflow.
    if (item.amount < 1)
        return t.it_value;
    return static_cast<int32_t>(t.it_value) * item.amount;
}

bool party_slot(int c)
{
    return c >= 0 && c < party_slot_count;
}

// The equipment slot by item variety: melee weapons in 0, armour in 1 and 2,
// shields in 3, missile weapons in 11, scarabs in the first free of 12..15;
// -1 for an item that is not worn.
int equipment_slot(const item_instance& item, char_record& c)
{
    const item_type* t = type_of(item);
    if (t == nullptr)
        return -1;
    switch (t->it_variety) {
    case 3: case 18: return item_slot_melee;
    case 17: return 1;
    case 2: return 2;
    case 4: return 3;
    case 19: return item_slot_missile;
    case 21:
        // When all four slots 12..15 hold items, 12 is returned, so equipping a scarab then
        // replaces the item in slot 12.
        for (int s = 12; s <= item_slot_equipped_last; ++s)
            if (carried_type(c.items[s]) == nullptr)
                return s;
        return 12;
    default: return -1;
    }
}

// Adds amount to a stack when the sum fits.
bool join_stack(item_instance& stack, int32_t amount)
{
    // The sum is taken in 32 bits: a stack of 32000 plus 1000 gives 33000, over INT16_MAX, so the
    // join is refused and the stack stays unchanged.
    int32_t sum = static_cast<int32_t>(stack.amount) + amount;
    if (sum > INT16_MAX)
        return false;
    stack.amount = static_cast<int16_t>(sum);
    return true;
}

void after_change(int c)
{
    // Only party slots get their pack compacted; maximum health is recalculated for any character
    // whose items changed.
    if (party_slot(c))
        compact_pack(c);
    recalc_max_health(chars[c]);
}

// The item bonus list of a resistance kind applied one by one.
int32_t apply_bonus_kind(const char_record& c, int kind, int32_t r)
{
    int16_t list[item_bonus_list_max];
    int n = 0;
    int16_t total = get_item_bonus_total(c, kind, list, item_bonus_list_max);
    (void)total;
    // Each positive bonus scales what remains rather than adding up: r 100 with bonuses 20 and 50
    // gives 80, then 40, not 30. Non-positive entries are skipped, and the INT16_MIN marker ends
    // the list.
    for (int i = 0; i < item_bonus_list_max; ++i) {
        if (list[i] == INT16_MIN)
            break;
        ++n;
        if (list[i] > 0)
            r = r * (100 - list[i]) / 100;
    }
    return r;
}

// The bonus kind consulted for each damage type 0..7, indexed by type.
constexpr int16_t resistance_kind[8] = {200, 205, 206, 209, 207, 208, 211, 210};

bool holds_special_item(int n)
{
    return world.special_items[n] > 0;
}

// Integer division truncates, e.g. percent(97, 97) is 94, so chained calls lose a little each
// time.
int32_t percent(int32_t r, int32_t k)
{
    return r * k / 100;
}

} // namespace

int worn_slot_of(const item_instance& item, char_record& c)
{
    return equipment_slot(item, c);
}

bool give_item_to_char(item_instance item, int c)
{
    char_record* ch = char_at(c);
    // A character without a creature type cannot receive items.
    if (ch == nullptr || char_creature_type(*ch) == nullptr)
        return false;
    // Bit value 1 of flags is cleared on every item given; bit value 2 only when the item takes a
    // new pack slot.
    item.flags = static_cast<uint8_t>(item.flags & ~1u);
    const item_type* t = type_of(item);
    if (t == nullptr)
        return false;
    // Coins become purse money only for party slots, clamped to plus or minus max_coins; other
    // characters keep them as an item.
    if (party_slot(c) && t->it_variety == variety_coins) {
        change_coins(std::clamp<int32_t>(coin_value(item, *t), -max_coins, max_coins));
        presentation.play_sound(coin_sound, 255);
        return true;
    }
    if (item.amount > 0) {
        // All slots 0..54 are searched for a stack to join, equipped ones included; no compaction
        // follows because no slot is filled.
        for (item_instance& carried : ch->items) {
            if (carried_type(carried) != nullptr && carried.type == item.type && item_is_stack(carried) &&
                join_stack(carried, item.amount)) {
                recalc_max_health(*ch);
                return true;
            }
        }
    }
    // The scan starts at the pack, so giving never fills a quick-use slot 16..19 or an equipment
    // slot.
    for (int s = item_slot_pack_first; s < char_item_count; ++s) {
        if (carried_type(ch->items[s]) != nullptr)
            continue;
        item.flags = static_cast<uint8_t>(item.flags & ~2u);
        ch->items[s] = item;
        after_change(c);
        return true;
    }
    return false;
}

bool give_new_item(int c, int type)
{
    if (!kelmor::in_range(type, 0, item_type_count - 1))
        return false;
    item_instance item;
    init_item_instance(item);
    item.type = static_cast<int16_t>(type);
    // The new item's amount is its type's default charges.
    item.amount = item_types[type].it_charges;
    return give_item_to_char(item, c);
}

bool take_item_of_type(int c, int type, bool take, bool first_20)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || !kelmor::in_range(type, 0, item_type_count - 1))
        return false;
    // The search runs in slot order, so an equipped match in 0..15 is found before quick-use and
    // pack slots.
    int last = first_20 ? 19 : char_item_count - 1;
    for (int s = 0; s <= last; ++s) {
        item_instance& item = ch->items[s];
        const item_type* t = carried_type(item);
        if (t == nullptr || item.type != type)
            continue;
        if (take) {
            // One unit leaves a stack of 2 or more unless its variety is variety_whole. A single
            // unit, a non-stack or a whole-variety item clears the slot, and after_change closes
            // the gap in the pack.
            if (item_is_stack(item) && item.amount > 1 && t->it_variety != variety_whole)
                --item.amount;
            else
                init_item_instance(item);
            after_change(c);
        }
        return true;
    }
    return false;
}

int16_t count_items_of_type(int c, int type)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || !kelmor::in_range(type, 0, item_type_count - 1))
        return 0;
    int32_t sum = 0;
    for (item_instance& item : ch->items)
        if (carried_type(item) != nullptr && item.type == type)
            sum += item_is_stack(item) ? item.amount : 1;
    return saturate_i16(sum);
}

int16_t get_equipped_weight(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    int32_t sum = 0;
    // Only slots 0..15 count; quick-use and pack items add no weight here.
    for (int s = 0; s <= item_slot_equipped_last; ++s)
        if (carried_type(ch->items[s]) != nullptr)
            sum += item_weight(ch->items[s]);
    return saturate_i16(sum);
}

int16_t get_encumbrance_penalty(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return 0;
    // Example: Strength 10 gives capacity 700; an equipped weight of 760 is 60 over, so the
    // penalty is 60 / 50 + 1 = 2.
    int32_t capacity = get_stat(*ch, stat_strength) * 40 + 300;
    int32_t over = get_equipped_weight(c) - capacity;
    return over < 0 ? 0 : saturate_i16(over / 50 + 1);
}

bool equip_item(int c, int slot)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || char_creature_type(*ch) == nullptr || !kelmor::in_range(slot, 16, char_item_count - 1))
        return false;
    // Copied before carried_type runs, since that call may reset the slot; this copy is what gets
    // moved or restored.
    item_instance moved = ch->items[slot];
    if (carried_type(ch->items[slot]) == nullptr)
        return false;
    bool combat = game_mode == game_mode_combat;
    // In combat 1000 action points are required, but they are deducted only after the equip
    // succeeds.
    if (combat && ch->action_points < 1000) {
        add_string_to_log("Equip: Failed. Not enough action points.", log_kind_warning);
        show_notice("Equip item failed. You don't have enough action points.", log_kind_warning);
        return false;
    }
    if (!char_can_use_item(moved, c, true))
        return false;

    bool joined = false;
    if (item_is_stack(moved)) {
        // A stack first tries to merge into a matching equipped stack; on success the source slot
        // is emptied and no item changes slots.
        for (int s = 0; s <= item_slot_equipped_last && !joined; ++s) {
            item_instance& worn = ch->items[s];
            if (carried_type(worn) != nullptr && worn.type == moved.type && item_is_stack(worn) &&
                join_stack(worn, moved.amount)) {
                init_item_instance(ch->items[slot]);
                joined = true;
            }
        }
    }
    if (!joined) {
        int target = equipment_slot(moved, *ch);
        if (target < 0)
            return false;
        item_instance replaced = ch->items[target];
        // The source slot is emptied before the replaced item is given back, so a pack item being
        // equipped frees its own slot for the item it displaces.
        init_item_instance(ch->items[slot]);
        ch->items[target] = moved;
        if (carried_type(replaced) != nullptr && !give_item_to_char(replaced, c)) {
            // A failed give_item_to_char placed nothing, so restoring both slots returns the
            // character to its earlier state.
            ch->items[target] = replaced;
            ch->items[slot] = moved;
            add_string_to_log("Equip: Failed. No room in pack to replace equipped item.", log_kind_warning);
            return false;
        }
    }
    after_change(c);
    if (combat)
        deduct_ap(c, 1000);
    return true;
}

void compact_pack(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    int to = item_slot_pack_first;
    // Two indices slide each item down to the next free place, keeping order: pack 20 empty, 21 A,
    // 22 empty, 23 B becomes 20 A, 21 B. Slots with out-of-range types are reset by carried_type
    // and closed like gaps.
    for (int from = item_slot_pack_first; from < char_item_count; ++from) {
        if (carried_type(ch->items[from]) == nullptr)
            continue;
        if (from != to) {
            ch->items[to] = ch->items[from];
            init_item_instance(ch->items[from]);
        }
        ++to;
    }
}

int16_t get_item_bonus_total(int c, int kind, int16_t* list, int size)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr) {
        // An unknown character yields an empty list, marked by INT16_MIN in its first entry.
        if (list != nullptr && size > 0)
            list[0] = INT16_MIN;
        return 0;
    }
    return get_item_bonus_total(*ch, kind, list, size);
}

int16_t get_item_bonus_total(const char_record& c, int kind, int16_t* list, int size)
{
    int32_t sum = 0;
    int n = 0;
    for (int s = 0; s < char_item_count; ++s) {
        const item_type* t = type_of(c.items[s]);
        // type_of leaves items untouched here. Slots after 15, quick-use slots included, count
        // only when the type's it_abil_work_in_pack is set.
        if (t == nullptr || (s > item_slot_equipped_last && t->it_abil_work_in_pack == 0))
            continue;
        int32_t b = type_bonus_of_kind(*t, kind);
        if (b == 0)
            continue;
        sum += b;
        // Each contribution is saturated to int16 and stored while room remains; INT16_MIN follows
        // the last one only when there is room for it.
        if (list != nullptr && n < size)
            list[n++] = saturate_i16(b);
    }
    if (list != nullptr && n < size)
        list[n] = INT16_MIN;
    return saturate_i16(sum);
}

int16_t get_resistance(int c, int t)
{
    const char_record* ch = char_at(c);
    // For an out-of-range type or an unknown character, all damage gets through.
    if (ch == nullptr || !kelmor::in_range(t, 0, resistance_count - 1))
        return 100;
    int32_t r = 100;
    // r is the percentage that passes, cut multiplicatively. Equipped items with protection 20 and
    // then 10 against type 0 give 80, then 72; types 1, 2, 4, 5 and 6 use half the protection.
    for (int s = 0; s <= item_slot_equipped_last; ++s) {
        const item_type* it = type_of(ch->items[s]);
        if (it == nullptr)
            continue;
        if (t == 0)
            r = percent(r, 100 - it->it_protection);
        else if (t == 1 || t == 2 || t == 4 || t == 5 || t == 6)
            r = percent(r, 100 - it->it_protection / 2);
    }
    // Types 0..7 apply their own bonus kind from resistance_kind, and types 1..7 also kind 204;
    // higher types skip item bonuses.
    if (t <= 7) {
        r = apply_bonus_kind(*ch, resistance_kind[t], r);
        if (t > 0)
            r = apply_bonus_kind(*ch, 204, r);
    }

    auto S = [&](int stat) { return static_cast<int32_t>(get_stat(*ch, stat)); };
    bool elemental = t == 1 || t == 2 || t == 4 || t == 5 || t == 6;
    // Status effects count only for a character that exists. Empowered subtracts a flat 50 for
    // type 7, which may push r below zero until the clamp.
    if (char_exists(c)) {
        if (ch->status[status_warded] > 0 && elemental)
            r = percent(r, 80);
        if (ch->status[status_exposed] > 0 && elemental)
            r = percent(r, 120);
        if (ch->status[status_empowered] > 0 && t == 7)
            r -= 50;
        if (ch->status[status_riposte_stance] > 0 && t != 3 && t != 7)
            r = percent(r, 70);
    }

    if (t == 4 || t == 5)
        r = percent(r, 100 - 2 * S(3));
    if (t == 1 || t == 2 || t == 6) {
        r = percent(r, 100 - 3 * S(13));
        r = percent(r, 100 - 4 * S(29));
    }
    if (t == 0) {
        // Stat 29 above 2 scales type 0: at 4 the factor is 110 - 20 = 90.
        if (S(29) > 2)
            r = percent(r, 110 - 5 * S(29));
        r = percent(r, 100 - 3 * S(58));
        if (holds_special_item(44))
            r = percent(r, 98);
    } else {
        if ((t == 4 || t == 5 || t == 7) && S(29) > 6)
            r = percent(r, 160 - 10 * S(29));
        if ((t == 4 || t == 5 || t == 6) && S(43) > 2)
            r = percent(r, 112 - 6 * S(43));
        if ((t == 1 || t == 2) && S(43) > 6)
            r = percent(r, 172 - 12 * S(43));
        if (t == 7) {
            if (S(58) > 2)
                r = percent(r, 116 - 8 * S(58));
            // Removes a flat 45 per boost level, which the final clamp bounds.
            if (ch->boost_level > 0)
                r -= 45 * ch->boost_level;
            if (holds_special_item(45))
                r = percent(r, 92);
        }
        if (t == 1 || t == 2 || t == 6) {
            if (S(58) > 6)
                r = percent(r, 160 - 10 * S(58));
            if (holds_special_item(40))
                r = percent(r, 99);
            if (holds_special_item(41))
                r = percent(r, 98);
        }
    }

    // Slots beyond the party are scaled once per level: a level 3 character against type 0 goes
    // 100, 95, 90, 85. The loop stops early at 0.
    if (c >= party_slot_count) {
        int32_t k = t == 0 ? 95 : (t == 4 || t == 5) ? 99 : 97;
        for (int l = 0; l < ch->level && r != 0; ++l)
            r = percent(r, k);
    }
    // The clamp to 10..100 comes before the character's own resistances[t] percentage, which can
    // still move the final value outside that range.
    r = std::clamp<int32_t>(r, 10, 100);
    return saturate_i16(percent(r, 100 - ch->resistances[t]));
}
