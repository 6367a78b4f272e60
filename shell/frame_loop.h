// The frame loop's switches read and set all over the game.
#pragma once

#include <cstdint>

// The program is to end at the end of this frame.
extern uint8_t quit_flag;
// Recompute the party view at the next pass even if it is not yet due.
extern uint8_t view_refresh_requested;
