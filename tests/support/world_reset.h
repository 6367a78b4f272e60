// One call that puts the whole world into its start-up state for a test (the
// rules' own reset), and scope guards for what a test swaps in for a while.
#pragma once

#include "world/game_clock.h"
#include "world/game_flow.h"
#include "world/presentation.h"
#include "world/timers.h"

void reset_world_for_test();

// Test binaries of the whole game add the shell's and the interface's resets
// here; they run after the rules' own on every reset_world_for_test().
void set_interface_reset_for_test(void (*reset)());

// Installs a clock source for the life of the guard; the system clock comes
// back when it ends, however the test ends.
class scoped_clock_source {
public:
    explicit scoped_clock_source(clock_source_fn source) { set_clock_source(source); }
    ~scoped_clock_source() { set_clock_source(nullptr); }
    scoped_clock_source(const scoped_clock_source&) = delete;
    scoped_clock_source& operator=(const scoped_clock_source&) = delete;
};

// Installs a busy-wait pass for the life of the guard.
class scoped_busy_wait_pass {
public:
    explicit scoped_busy_wait_pass(busy_wait_pass_fn pass) { set_busy_wait_pass(pass); }
    ~scoped_busy_wait_pass() { set_busy_wait_pass(nullptr); }
    scoped_busy_wait_pass(const scoped_busy_wait_pass&) = delete;
    scoped_busy_wait_pass& operator=(const scoped_busy_wait_pass&) = delete;
};

// Installs a presentation table for the life of the guard.
class scoped_presentation {
public:
    explicit scoped_presentation(const presentation_calls& calls) { presentation = calls; }
    ~scoped_presentation() { reset_presentation(); }
    scoped_presentation(const scoped_presentation&) = delete;
    scoped_presentation& operator=(const scoped_presentation&) = delete;
};

// Installs a game-flow table for the life of the guard.
class scoped_game_flow {
public:
    explicit scoped_game_flow(const game_flow_calls& calls) { game_flow = calls; }
    ~scoped_game_flow() { reset_game_flow(); }
    scoped_game_flow(const scoped_game_flow&) = delete;
    scoped_game_flow& operator=(const scoped_game_flow&) = delete;
};
