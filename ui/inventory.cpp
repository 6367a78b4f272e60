#include "ui/inventory.h"
#include "world/stand_in_calls.h"

item_instance cursor_item{-1, 0, {}, 0, 0, 0};


// Not built yet: the inventory screen's animation tick.
void inventory_tick() {}

// Not built yet: refusals, the stored mode, the reachable list and the
// window of the inventory screen.
void open_inventory(int, int, int, int, int, int)
{
}

// Not built yet: moves items, closes the screen or presses a ground cell.
void inventory_click(int a0, int a1, int a2, int a3)
{
    note_stand_in_call("inventory_click", a0, a1, a2, a3);
}

// Not built yet: draws the window into its rectangle.
void draw_inventory_screen(rect) {}
