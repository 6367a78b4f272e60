#include "ui/shop.h"

// Not built yet: the buyer, the stored mode and texts, the stocks and the
// shop window.
void begin_shop_mode(int, int, const char*, const char*)
{
}

// Not built yet: buys, sells or leaves the shop.
void handle_shop_click(int, int, int) {}
