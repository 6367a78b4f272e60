// The millisecond clock seen by game code.
//
// `now_ms` is the time of the current frame, read once per frame by the frame
// loop through `refresh_now_ms`. The source of the clock is injectable: the
// shell installs the game library's timer at start-up; tests install their own
// function or set `now_ms` directly. Game code never reads the system clock.
#pragma once

#include <cstdint>

extern uint32_t now_ms;

// Frames drawn in the last full second (counted by the frame loop; missiles
// fly faster when it is low).
extern uint16_t frames_per_second;

using clock_source_fn = uint32_t (*)();

// Installs the clock source (nullptr puts back the monotonic system clock).
void set_clock_source(clock_source_fn source);

// Reads the clock source now (used by busy waits, which need fresh time).
uint32_t read_clock_ms();

// Reads the clock into `now_ms`; called once per frame.
uint32_t refresh_now_ms();
