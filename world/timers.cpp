/*
 * Decides whether a millisecond deadline has passed, allowing for clock wrap, and runs busy waits
 * through a replaceable pass function that defaults to a 1 ms sleep.
 */
#include "world/timers.h"

#include <chrono>
#include <thread>

#include "world/world_clocks.h"
#include "world/message_log.h"
#include "world/game_clock.h"

uint32_t pause_start_ms;

namespace {

void sleep_one_ms()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

busy_wait_pass_fn current_pass = sleep_one_ms;

constexpr uint32_t wrap_margin = 8192;
constexpr uint32_t plausible_ahead = 10000;

} // namespace

bool timer_is_due(uint32_t deadline, uint32_t now)
{
    if (deadline == deadline_always_due)
        return true;
    // A deadline more than 8192 ms ahead of a clock past 8192 is taken as left over from before a
    // wrap, so it counts as due.
    if (now > wrap_margin && now < deadline - wrap_margin)
        return true;
    if (now >= deadline)
        return true;
    // Up to 10000 ms ahead is a normal wait; anything farther resets every timer.
    if (deadline - now <= plausible_ahead)
        return false;
    add_string_to_log("ERROR: Just had to reset times because they seemed messed", log_kind_warning);
    add_string_to_log("  up. Report this message and say what was going on.", log_kind_warning);
    reset_all_timers();
    return false;
}

void pause(uint32_t n)
{
    pause_start_ms = read_clock_ms();
    // Unsigned subtraction keeps the elapsed time right across a clock wrap.
    while (read_clock_ms() - pause_start_ms < n)
        busy_wait_pass();
}

void set_busy_wait_pass(busy_wait_pass_fn pass)
{
    current_pass = pass != nullptr ? pass : sleep_one_ms;
}

void busy_wait_pass()
{
    current_pass();
}
