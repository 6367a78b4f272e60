// The shop window (window type 33, ui_mode 27): a scrolled list of a shop's
// stock with prices, the buyer's name and the party's coins. The player buys
// one item at a time for the buyer; a click on a party portrait changes the
// buyer. Stocks live in the world record, so purchases persist.
#pragma once

#include <cstdint>

#include "world/game_modes.h"
#include "world/rect.h"
#include "world/scroll_bar.h"

constexpr int shop_window_type = 33;
constexpr int shop_cost_levels = 7;
constexpr int shop_text_size = 256;

extern int16_t shop_open;             // 0..99
extern uint16_t shop_cost_adjustment; // 0..6
extern char shop_first_text[shop_text_size];
extern char shop_second_text[shop_text_size];
extern char shop_message[128];
extern int16_t shop_buyer;            // a party slot
extern int16_t shop_return_mode;
// The shop's list bar.
extern scroll_bar shop_list_bar;

// Tenths of the base price, and the price level names, by cost adjustment.
extern const int16_t shop_cost_tenths[shop_cost_levels];
extern const char* const shop_price_level_names[shop_cost_levels];

// The window-relative close button.
constexpr rect shop_close_rect{533, 622, 579, 668};

// The price of an item type (0..599; any other costs 0) at a cost adjustment:
// the type's value (times its charges, or half its value times its charges
// when it has an ability), scaled by the adjustment.
int32_t shop_price(int type, int cost_adjustment);

// Opens shop 0..99 with a cost adjustment below 7 and its two texts.
void begin_shop_mode(int shop, int cost_adjustment, const char* first, const char* second);

// Closes the gaps of every shop's stock (keeping the order) and sets the list
// range of the open shop.
void compact_shop_stock();

// The shop window's click routine: 100 / 101 leave, -1 a click at the
// window-relative point (a list line buys one of its item).
void handle_shop_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_shop_window(rect window);
