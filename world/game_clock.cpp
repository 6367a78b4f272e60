/*
 * Keeps the frame time now_ms and a replaceable millisecond source, by default CLOCK_MONOTONIC
 * truncated to 32 bits, so the count wraps after about 49.7 days.
 */
#include "world/game_clock.h"

#include <ctime>

uint32_t now_ms = 0;
uint16_t frames_per_second = 0;

namespace {

uint32_t monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

clock_source_fn clock_source = monotonic_ms;

} // namespace

void set_clock_source(clock_source_fn source)
{
    clock_source = source ? source : monotonic_ms;
}

uint32_t read_clock_ms()
{
    return clock_source();
}

uint32_t refresh_now_ms()
{
    now_ms = clock_source();
    return now_ms;
}
