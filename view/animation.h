// Animation timers of characters and zone objects.
#pragma once

#include <cstdint>

#include "view/anim_record.h"

// Starts the idle run: kind 0, 1000 frames, 120 ms a frame, from now;
// an interrupted walking loop is wound back to its rest frame first.
void set_anim_idle(anim_record& a);
