#include "world/world_clocks.h"

uint8_t view_refresh_requested = 0;

// Not built yet: sets every deadline of the frame loop, the creature turns,
// the object scripts and the animations anew from the clock.
void reset_all_timers() {}
