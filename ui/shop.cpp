/*
 * Runs the shop window over stocks kept in the world record. begin_shop_mode checks its arguments,
 * picks the buyer, stores the texts, sets up the stocks and opens the window with a scroll bar.
 * handle_shop_click buys an entry or closes, and draw_shop_window lists the visible entries with
 * prices from shop_price. A stock entry is -1 when empty; otherwise its remainder mod 1000 is the
 * item type, and below shop_stock_unlimited its thousands count further items on hand.
 * compact_shop_stock closes the gaps a sold-out entry leaves and keeps the scroll bar's range in
 * step.
 */
#include "ui/shop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "shell/sounds.h"
#include "ui/item_icons.h"
#include "ui/layout_rects.h"
#include "ui/mouseover_items.h"
#include "ui/scroll_bars.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/item_instance.h"
#include "world/item_selling.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

// Index of the open shop in world.shop_stock; open_stock clamps it, so a stale value still reads a
// real stock.
int16_t shop_open = 0;
uint16_t shop_cost_adjustment = 0;
char shop_first_text[shop_text_size] = {};
char shop_second_text[shop_text_size] = {};
char shop_message[128] = {};
int16_t shop_buyer = 0;
// ui_mode to return to on closing, saved by begin_shop_mode before it switches modes.
int16_t shop_return_mode = 0;
scroll_bar shop_list_bar{};

// Multipliers in tenths: level 0 charges the base price, level 6 two and a half times it.
const int16_t shop_cost_tenths[shop_cost_levels] = {10, 12, 14, 16, 18, 22, 25};
const char* const shop_price_level_names[shop_cost_levels] = {
    "Extremely Cheap", "Very Reasonable", "Pretty Average", "Slightly Expensive",
    "Expensive",       "Exorbitant",      "Utterly Ridiculous"};

namespace {

constexpr int click_sound = 11;
constexpr int shop_mouseover_side = 1;  // left of the line
// An entry's thousands count extra items on hand; its remainder is the item type.
constexpr int stock_type_step = 1000;
constexpr rect heading_rect{34, 40, 58, 290};
constexpr rect second_text_rect{60, 40, 250, 290};
constexpr rect buyer_rect{260, 40, 280, 290};
constexpr rect price_level_rect{282, 40, 302, 290};
constexpr rect message_rect{330, 40, 400, 290};
constexpr rect coins_rect{410, 40, 430, 290};
constexpr rect help_rect{440, 40, 520, 290};

int16_t* open_stock()
{
    return world.shop_stock[std::clamp<int>(shop_open, 0, shop_count - 1)];
}

bool entry_in_use(int i)
{
    return i >= 0 && i < shop_stock_entries && open_stock()[i] != -1;
}

// E.g. 2045 gives type 45; -1 gives -1, which callers reject as out of range.
int entry_type(int16_t e)
{
    return e % stock_type_step;
}

// Restores the saved mode before closing the window, then clears the saved mode to 0.
void close_shop()
{
    play_sound(click_sound, 255);
    ui_mode = shop_return_mode;
    reset_all_timers();
    close_window(shop_window_type);
    shop_return_mode = 0;
}

// One of the entry's item for the buyer, when the party can pay.
void buy_entry(int i)
{
    // Held by reference so the stock count is decreased in place.
    int16_t& e = open_stock()[i];
    const int type = entry_type(e);
    if (type < 0 || type >= item_type_count)
        return;
    const int32_t price = shop_price(type, shop_cost_adjustment);
    // Too few coins does nothing and posts no message.
    if (price > world.coins)
        return;
    // With a full pack nothing is charged and the stock is untouched.
    if (!give_new_item(shop_buyer, type)) {
        kelmor::format_into(shop_message, sizeof shop_message, "%s", "Not enough room in pack.");
        return;
    }
    play_sound(click_sound, 255);
    world.coins = static_cast<uint16_t>(std::clamp<int32_t>(world.coins - price, 0, max_coins));
    // Limited entries count down by 1000 per sale, e.g. 2045 to 1045 to 45 and then to -1, which
    // compact_shop_stock removes; entries at or above shop_stock_unlimited never change.
    if (e < shop_stock_unlimited)
        e = e < stock_type_step ? int16_t{-1} : static_cast<int16_t>(e - stock_type_step);
    kelmor::format_into(shop_message, sizeof shop_message, "%s", "You buy an item.");
    compact_shop_stock();
}

// Places the bar 4 pixels right of the first row, spanning from its top to the last row's bottom,
// shifted by the window origin.
void place_list_bar(rect window)
{
    const rect& first = shop_row_rects[0].frame;
    set_scroll_bar_rect(&shop_list_bar, window.left + first.right + 4, window.top + first.top,
                        shop_row_rects[shop_rows - 1].frame.bottom - first.top);
}

} // namespace

int32_t shop_price(int type, int cost_adjustment)
{
    // Out-of-range inputs price at 0 rather than indexing past the tables.
    if (type < 0 || type >= item_type_count || cost_adjustment < 0 || cost_adjustment >= shop_cost_levels)
        return 0;
    // In 64 bits: a value and charge count near their 16-bit limits overflow
    // 32 bits once adjusted. A negative value from the data costs nothing
    // rather than paying the buyer.
    const item_type& t = item_types[type];
    int64_t base = t.it_value;
    if (t.it_charges > 0)
        base = t.it_ability >= 1 ? int64_t{t.it_value / 2} * t.it_charges : int64_t{t.it_value} * t.it_charges;
    // Scaled in tenths with truncation: base 150 at level 2 (14) gives 2100 / 10 = 210; base 7 at
    // level 1 gives 84 / 10 = 8.
    const int64_t price = shop_cost_tenths[cost_adjustment] * base / 10;
    return static_cast<int32_t>(std::clamp<int64_t>(price, 0, INT32_MAX));
}

void begin_shop_mode(int shop, int cost_adjustment, const char* first, const char* second)
{
    // Bad arguments only post a notice; no shop state is changed.
    if (shop < 0 || shop >= shop_count) {
        show_notice("Shop Error: Shop out of range called.", log_kind_warning);
        return;
    }
    if (cost_adjustment < 0 || cost_adjustment >= shop_cost_levels) {
        show_notice("Shop Error: Shop cost adjustment out of range.", log_kind_warning);
        return;
    }
    shop_open = static_cast<int16_t>(shop);
    shop_cost_adjustment = static_cast<uint16_t>(cost_adjustment);
    // The first selected PC buys when available, else the first active party member.
    int buyer = first_selected_pc();
    if (!char_is_available(buyer))
        buyer = first_active_party_member();
    shop_buyer = static_cast<int16_t>(buyer);
    shop_return_mode = ui_mode;
    kelmor::format_into(shop_first_text, sizeof shop_first_text, "%s", first != nullptr ? first : "");
    kelmor::format_into(shop_second_text, sizeof shop_second_text, "%s", second != nullptr ? second : "");
    shop_message[0] = 0;
    init_shop_stocks();
    ui_mode = ui_mode_shop;
    open_window(shop_window_type, big_window_rect.right, big_window_rect.bottom);
    // If the window fails the saved mode is restored, though shop_open, the buyer and the texts
    // keep their new values.
    if (!window_is_open(shop_window_type)) {
        ui_mode = shop_return_mode;
        return;
    }
    // Starts with no entries and shop_rows visible; compact_shop_stock below sets the real total.
    init_scroll_bar(&shop_list_bar, 0, 0, 0, 0, shop_rows, 0);
    place_list_bar(get_window_rect(shop_window_type));
    compact_shop_stock();
}

void compact_shop_stock()
{
    // Every shop's stock is compacted, not just the open one, keeping the order of the remaining
    // entries.
    for (auto& stock : world.shop_stock) {
        int to = 0;
        for (int from = 0; from < shop_stock_entries; ++from)
            if (stock[from] != -1)
                stock[to++] = stock[from];
        for (; to < shop_stock_entries; ++to)
            stock[to] = -1;
    }
    // After compaction the last used index plus one equals the open shop's entry count, which
    // becomes the bar's total.
    int last = -1;
    for (int i = 0; i < shop_stock_entries; ++i)
        if (entry_in_use(i))
            last = i;
    shop_list_bar.total = static_cast<int16_t>(last + 1);
    // Re-applies the position so first stays within 0 .. total - visible once a sale shrinks the
    // list.
    set_scroll_bar_pos(&shop_list_bar, shop_list_bar.first);
}

void handle_shop_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_shop)
        return;
    // Both 100 and 101 leave, as does a click on the close button.
    if (key == 100 || key == 101 || (key == -1 && rect_holds(shop_close_rect, x, y))) {
        close_shop();
        return;
    }
    if (key != -1)
        return;
    for (int k = 0; k < shop_rows; ++k) {
        // Row k shows entry first + k; empty rows ignore clicks.
        const int i = shop_list_bar.first + k;
        if (entry_in_use(i) && rect_holds(shop_row_rects[k].frame, x, y)) {
            buy_entry(i);
            return;
        }
    }
}

void draw_shop_window(rect window)
{
    const screen_point at{window.left, window.top};
    draw_window_frame(2, window.left, window.top);
    draw_text_in_rect_at(0, shop_first_text, 18, 31, 29, 20, heading_rect, at);
    draw_text_in_rect_at(0, shop_second_text, body_font_size(), 31, 29, 29, second_text_rect, at);
    char line[160];
    // A buyer slot outside the character table shows an empty name.
    const char* buyer_name = shop_buyer >= 0 && shop_buyer < char_count ? chars[shop_buyer].name : "";
    kelmor::format_into(line, sizeof line, "Shopping for %s", buyer_name);
    draw_text_in_rect_at(2, line, 12, 31, 29, 29, buyer_rect, at);
    kelmor::format_into(line, sizeof line, "Prices: %s", shop_price_level_names[shop_cost_adjustment % shop_cost_levels]);
    draw_text_in_rect_at(2, line, 12, 31, 29, 29, price_level_rect, at);

    for (int k = 0; k < shop_rows; ++k) {
        const int i = shop_list_bar.first + k;
        if (!entry_in_use(i))
            continue;
        const shop_row& row = shop_row_rects[k];
        const int type = entry_type(open_stock()[i]);
        fill_rect_offset(2, 2, 4, 0.5f, at, row.frame);
        // The icon rectangle is built in screen coordinates from the window origin, while the row
        // frame and text rectangles stay window-relative and are offset through at.
        const rect icon{static_cast<int16_t>(window.top + row.icon.top), static_cast<int16_t>(window.left + row.icon.left),
                        static_cast<int16_t>(window.top + row.icon.bottom),
                        static_cast<int16_t>(window.left + row.icon.right)};
        frame_rect(20, 18, 12, 0.8f, icon);
        // An invalid type keeps the empty frame but draws no icon, name or price.
        if (type < 0 || type >= item_type_count)
            continue;
        item_instance item;
        init_item_instance(item);
        item.type = static_cast<int16_t>(type);
        draw_item_icon(item, icon);
        const rect entry{static_cast<int16_t>(window.top + row.frame.top),
                         static_cast<int16_t>(window.left + row.frame.left),
                         static_cast<int16_t>(window.top + row.frame.bottom),
                         static_cast<int16_t>(window.left + row.frame.right)};
        if (pointer_over(entry)) {
            // The mouseover item carries the type's full charges.
            item.amount = item_types[type].it_charges;
            item_mouseover(item, shop_buyer, entry, shop_mouseover_side, true);
        }
        draw_text_in_rect_at(2, item_types[type].it_name, 12, 31, 29, 29, row.name, at);
        kelmor::format_into(line, sizeof line, "Costs %d.", static_cast<int>(shop_price(type, shop_cost_adjustment)));
        draw_text_in_rect_at(2, line, 10, 31, 27, 16, row.second_line, at);
    }
    draw_text_in_rect_at(0, shop_message, 12, 31, 29, 20, message_rect, at);
    kelmor::format_into(line, sizeof line, "Your Coins: %d", static_cast<int>(world.coins));
    draw_text_in_rect_at(2, line, 12, 31, 29, 29, coins_rect, at);
    draw_text_in_rect_at(0,
                         "Press the Buy button to purchase an item. To have a new character start shopping, click "
                         "on its portrait.",
                         10, 31, 29, 29, help_rect, at);
    draw_ok_button(at, shop_close_rect);
    // Placed again on each draw so the bar follows the window's current rectangle.
    place_list_bar(window);
    draw_scroll_bar(&shop_list_bar);
}
