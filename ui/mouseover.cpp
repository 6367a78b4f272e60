#include "ui/mouseover.h"

// Not built yet: the next line of the box becomes a text line with the
// current indent and a copy of the text.
void add_mouseover_line(const char*) {}
