// The inventory screen.
#pragma once

#include "world/item_instance.h"
#include "world/rect.h"

// The item on the mouse cursor (type below 0 or 600 and above: none).
extern item_instance cursor_item;

// The inventory screen's part of the animation tick.
void inventory_tick();

// Opens the inventory screen for a character (selling 1 for the sale of
// items; sub-mode 0 plain, 1 container, 2 forge) at a world point; does
// nothing when refused.
void open_inventory(int selling, int ch, int sub_mode, int shop, int x, int y);

// The inventory's click routine: key -1 a click at the window-relative
// point, 1 (from the keyboard) closes, 100 + n presses ground cell n.
void inventory_click(int key, int from_keyboard, int x, int y);

// Draws the window into its rectangle.
void draw_inventory_screen(rect window);
