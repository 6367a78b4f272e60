#include "view/floating_text.h"

// Not built yet: a text bubble over a present character.
void float_text(int, const char*) {}
