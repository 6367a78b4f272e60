// The frame loop's clocks: every periodic deadline of the world.
#pragma once

// Sets every deadline anew from the clock (on entering the frame loop, after
// a load, and when a screen that stopped the world closes).
void reset_all_timers();
