#include "view/floating_text.h"

// Not built yet: a text bubble over a present character.
void float_text(int, const char*) {}

// Not built yet: a "%d" bubble of kind 1001 over a present character.
void float_number(int, int) {}

// Not built yet: a "%s%d%s" or "%s%s" bubble of kind 1001 + colour over a
// present character.
void float_text_num(int, int, int, const char*, const char*) {}
