/*
 * Turns carried items and the junk bag into coins. sell_item prices the sold part through
 * item_sell_price, records a shop's purchase with stock_item, logs the sale and pays through
 * change_coins. The junk bag keeps its filled slots at the front: an addition takes the first
 * empty slot, and removing or selling empties slots, after which compact_junk_bag closes the gaps.
 */
#include "world/item_selling.h"

#include "world/characters.h"
#include "world/definitions.h"
#include "world/message_log.h"
#include "world/world_state.h"

item_instance junk_bag[junk_bag_count];

namespace {

// Puts s copies of the type into the shop's stock.
void stock_item(int16_t (&stock)[shop_stock_words], int type, int copies)
{
    // Example: type 37 with 2 copies beyond the first encodes as 2037; more than 20 beyond the
    // first are cut to 20, giving 20037.
    auto encode = [type](int beyond_first) {
        if (beyond_first >= shop_stock_most_copies)
            beyond_first = shop_stock_most_copies;
        return static_cast<int16_t>(type + 1000 * beyond_first);
    };
    for (int i = 0; i < shop_stock_entries; ++i) {
        const int16_t e = stock[i];
        // A same-type entry that is not yet full takes the copies first, so 2037 plus 1 copy gives
        // 3037; with no such entry and no empty one, the copies are not stocked.
        if (e >= 0 && e % 1000 == type && e / 1000 < shop_stock_most_copies) {
            stock[i] = encode(e / 1000 + copies);
            return;
        }
    }
    for (int i = 0; i < shop_stock_entries; ++i) {
        if (stock[i] == -1) {
            stock[i] = encode(copies - 1);
            return;
        }
    }
}

} // namespace

void clear_junk_bag()
{
    for (item_instance& item : junk_bag)
        init_item_instance(item);
}

int32_t sell_item(int count, int slot, int c, int shop)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || !kelmor::in_range(slot, 0, char_item_count - 1) || count < 1)
        return 0;
    item_instance& item = ch->items[slot];
    if (!item_exists(item))
        return 0;
    const item_type& t = item_types[item.type];
    const int16_t had = item.amount;
    const int16_t sold = static_cast<int16_t>(count < had ? count : had);
    // The amount is set to the sold part so item_sell_price prices only that much; it is put back
    // when nothing would be paid.
    item.amount = sold;
    const int32_t price = item_sell_price(item);
    if (price < 1) {
        item.amount = had;
        return 0;
    }
    // Charged types stock one copy per full set of charges: with 5 charges, selling 12 stocks 2
    // copies and selling 4 stocks none; types without charges stock 1.
    if (kelmor::in_range(shop, 0, shop_count - 1) && (t.it_charges < 1 || sold >= t.it_charges)) {
        const int copies = t.it_charges >= 1 ? sold / t.it_charges : 1;
        stock_item(world.shop_stock[shop], item.type, copies);
    }
    add_formatted_to_log_kind("You Sell: ", t.it_name, " for ", "", price, " coins.", log_kind_normal);
    const int16_t rest = static_cast<int16_t>(had - sold);
    if (rest > 0)
        item.amount = rest;
    else
        delete_item(item);
    change_coins(price);
    return price;
}

bool add_to_junk_bag(const item_instance& item)
{
    for (item_instance& slot : junk_bag) {
        if (!item_exists(slot)) {
            slot = item;
            return true;
        }
    }
    return false;
}

void remove_from_junk_bag(int slot)
{
    if (!kelmor::in_range(slot, 0, junk_bag_count - 1))
        return;
    delete_item(junk_bag[slot]);
    compact_junk_bag();
}

void compact_junk_bag()
{
    int to = 0;
    for (int from = 0; from < junk_bag_count; ++from) {
        if (!item_exists(junk_bag[from]))
            continue;
        if (from != to) {
            junk_bag[to] = junk_bag[from];
            init_item_instance(junk_bag[from]);
        }
        ++to;
    }
}

int32_t sell_junk_bag()
{
    int32_t total = 0;
    bool paid = false;
    for (item_instance& item : junk_bag) {
        // An item worth 1 or more leaves the bag even when its sell price is 0; coins and log
        // lines follow only when some price was above 0.
        if (!item_exists(item) || item_value(item) < 1)
            continue;
        const int32_t price = item_sell_price(item);
        total += price;
        paid = paid || price > 0;
        delete_item(item);
    }
    compact_junk_bag();
    if (paid) {
        change_coins(total);
        add_string_to_log("You sell everything in your junk bag.", log_kind_normal);
        add_formatted_to_log_kind("You receive: ", "", "", "", total, " coins.", log_kind_normal);
    }
    return total;
}
