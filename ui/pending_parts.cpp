// Functions of the interface that other parts of the game already call but
// that are not built yet. Each is an empty stand-in until its real version
// lands.
#include "ui/hints.h"
#include "ui/roster.h"

// Not built yet: raises a tutorial hint box next to the anchor.
void assert_hint(rect, int, bool) {}

// Not built yet: the portrait rectangle of a party slot in the roster.
rect roster_entry_rect(int) { return rect{0, 0, 0, 0}; }
