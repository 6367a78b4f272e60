// The world's clocks: every periodic deadline of the world, and the party
// view's refresh request.
#pragma once

#include <cstdint>

// Recompute the party view at the next pass even if it is not yet due.
extern uint8_t view_refresh_requested;

// Sets every deadline anew from the clock (on entering the frame loop, after
// a load, and when a screen that stopped the world closes).
void reset_all_timers();
