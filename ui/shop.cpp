#include "ui/shop.h"
#include "world/stand_in_calls.h"

// Not built yet: the buyer, the stored mode and texts, the stocks and the
// shop window.
void begin_shop_mode(int, int, const char*, const char*)
{
}

// Not built yet: buys, sells or leaves the shop.
void handle_shop_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_shop_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_shop_window(rect) {}
