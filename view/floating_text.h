// Text bubbles over characters (damage numbers and short words).
#pragma once

#include <cstdint>

// A text bubble over a present character; a text of 40 characters or more
// is refused with a notice.
void float_text(int ch, const char* text);
