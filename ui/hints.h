// Tutorial hint boxes.
#pragma once

#include <cstdint>

#include "world/rect.h"

// Raises hint n (0..79) next to the anchor rectangle; each hint is shown
// at most once per game. With force a hint not yet enabled shows too.
void assert_hint(rect anchor, int n, bool force);

// Every hint box's state cleared.
void clear_hints();
