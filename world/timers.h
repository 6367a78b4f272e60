// Deadlines on the one millisecond clock, and the busy wait.
#pragma once

#include <cstdint>

// A deadline that is always due.
constexpr uint32_t deadline_always_due = 0xFFFFFFFEu;

// Whether the deadline has come at the clock time now. A clock that wrapped
// makes far deadlines due; a deadline implausibly far ahead of a young clock
// is reported in the log and every deadline is set anew (answer: not due).
bool timer_is_due(uint32_t deadline, uint32_t now);

// The start of the current busy wait.
extern uint32_t pause_start_ms;

// Waits n ms on the clock (world time does not advance meanwhile).
void pause(uint32_t n);

// One pass of a busy wait: by default sleeps 1 ms; the shell installs a pass
// that also pumps the window's events (dropping presses, keeping releases for
// the next frame) so the desktop never thinks the game hung. nullptr puts
// back the default.
using busy_wait_pass_fn = void (*)();
void set_busy_wait_pass(busy_wait_pass_fn pass);
void busy_wait_pass();
