// The clock of the fuzz targets: one for every target that runs scripts or
// the world, so that all of them run scripts the same way.
#pragma once

#include <cstdint>

#include "world/game_clock.h"
#include "world/timers.h"

namespace fuzz {

// The clock of every fuzz target that runs scripts or the world. It stands
// still while code works and moves only while something waits: each pass
// of a busy wait (a script's pause, the waits of zone entry) is one
// millisecond, and a target may step it by hand between frames. So a script
// run takes no time however many statements it runs, and only a run that
// waits longer than the script time limit is stopped by it, as in the game;
// a wait never sleeps. (A clock that jumped at every read would stop every
// script at its first look at the time: after its first statement.)
inline uint32_t& waiting_clock_ms()
{
    static uint32_t t = 0;
    return t;
}

inline uint32_t waiting_clock()
{
    return waiting_clock_ms();
}

inline void wait_one_ms()
{
    ++waiting_clock_ms();
}

// Installs the waiting clock at `start` ms.
inline void use_waiting_clock(uint32_t start = 1000)
{
    waiting_clock_ms() = start;
    set_clock_source(waiting_clock);
    set_busy_wait_pass(wait_one_ms);
}

} // namespace fuzz
