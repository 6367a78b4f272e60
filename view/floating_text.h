// Text bubbles over characters (damage numbers and short words).
#pragma once

#include <cstdint>

// A text bubble over a present character; a text of 40 characters or more
// is refused with a notice.
void float_text(int ch, const char* text);

// A "%d" bubble over a present character.
void float_number(int ch, int n);

// A "%s%d%s" bubble (number -1: "%s%s") in colour 0..4 over a present
// character; the same length limit.
void float_text_num(int number, int colour, int ch, const char* prefix, const char* suffix);
