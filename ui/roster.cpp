#include "ui/roster.h"

// Not built yet: the portrait rectangle of a party slot in the roster.
rect roster_entry_rect(int) { return rect{0, 0, 0, 0}; }
