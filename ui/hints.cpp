#include "ui/hints.h"

// Not built yet: raises a tutorial hint box next to the anchor.
void assert_hint(rect, int, bool) {}

// Not built yet: the hint boxes' shown and queued state cleared.
void clear_hints()
{
}
