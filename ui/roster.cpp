#include "ui/roster.h"

// Not built yet: the portrait rectangle of a party slot in the roster.
rect roster_entry_rect(int) { return rect{0, 0, 0, 0}; }

// Not built yet: the rectangles of the quick bar's buttons.
void init_quick_bar_rects() {}
