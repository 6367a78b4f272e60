// The inventory screen: one party member's equipment, scarab, quick-use and
// pack slots beside a grid of cells showing the ground around the party, an
// opened container, a forge anvil or the junk bag. Every answer to a click
// goes to the screen's help line at the bottom of the window.
#pragma once

#include <cstdint>

#include "world/item_instance.h"
#include "world/rect.h"

class KGraphic;

constexpr int inventory_list_size = 800;
constexpr int inventory_scroll_max = 78;
constexpr int inventory_help_size = 256;

// Sub-modes of the screen.
constexpr int16_t inventory_plain = 0;
constexpr int16_t inventory_container = 1;
constexpr int16_t inventory_forge = 2;

// Item flag bits the screen uses beside the hidden bit.
constexpr uint8_t item_flag_owned = 1;      // belongs to someone ("NY" on the ground)
constexpr uint8_t item_flag_for_sale = 4;   // marked for sale while selling

// Fixed rectangles of the window (relative to its top-left).
constexpr rect inventory_picture_rect{60, 32, 383, 412};
constexpr rect inventory_scroll_up_rect{386, 433, 404, 452};
constexpr rect inventory_scroll_down_rect{497, 433, 515, 452};
constexpr rect inventory_junk_button_rect{514, 484, 536, 617};
constexpr rect inventory_combine_rect{366, 585, 384, 635};
constexpr rect inventory_help_rect{504, 33, 550, 433};

// The item held on the mouse cursor; type -1 when none.
extern item_instance cursor_item;

// The screen's state, kept between openings.
extern int16_t inventory_sub_mode;
extern uint16_t inventory_char;
extern world_point inventory_drop_point;
extern world_point inventory_container_point;
extern int16_t inventory_container_object;
extern int16_t inventory_junk_open;
extern int16_t inventory_selling;
extern int16_t inventory_shop;
extern int16_t inventory_scroll;
extern int16_t inventory_list[inventory_list_size];
extern char inventory_help[inventory_help_size];
extern int16_t inventory_tutorial_page;
extern int16_t inventory_saved_mode;
extern KGraphic* inventory_background;
extern KGraphic* inventory_portrait;

// Whether an item is held on the cursor (a type of 600 or more is cleared
// on the way).
bool cursor_holds_item();

// The cell grid's scroll arrows work (the junk bag is open, or the list is
// longer than the grid, or it is scrolled).
bool inventory_scroll_active();

// The inventory screen's part of the animation tick: sparkles on enhanced
// items.
void inventory_tick();

// Opens the inventory screen for a character (selling 1 for the sale of
// items; sub-mode 0 plain, 1 container, 2 forge) at a world point; does
// nothing when refused.
void open_inventory(int selling, int ch, int sub_mode, int shop, int x, int y);

// Commits the sales, restores the mode and warns of encumbrance.
void close_inventory();

// The inventory's click routine: key -1 a click at the window-relative
// point, 1 (from the keyboard) closes, 100 + n presses ground cell n.
void inventory_click(int key, int from_keyboard, int x, int y);

// Rebuilds the list of floor items the cell grid shows.
void inventory_refresh();

// The help line's standing text for the sub-mode.
void inventory_hint();

// The Combine button of the forge.
void forge_combine();

// Drops the cached picture of the inventory character (another character
// was chosen).
void release_inventory_portrait();

// The screen's state as at program start (no item held, closed).
void reset_inventory_screen();

// Draws the window into its rectangle.
void draw_inventory_screen(rect window);
