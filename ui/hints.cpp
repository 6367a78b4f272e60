#include "ui/hints.h"

// Not built yet: raises a tutorial hint box next to the anchor.
void assert_hint(rect, int, bool) {}
