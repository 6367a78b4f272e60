/*
 * Static millisecond clock: each GetMilliseconds adds the raw time since the last reading to game
 * time, while SkipElapsed moves the reading without adding anything.
 */
#include "gamelib/timer.h"

#include "platform/posix_tools.h"

KTimer::RawSource KTimer::raw_source = platform::monotonic_ms;
uint32_t KTimer::last_raw = 0;
uint32_t KTimer::game_time = 0;

void KTimer::Init()
{
    last_raw = GetRawMilliseconds();
}

uint32_t KTimer::GetRawMilliseconds()
{
    return raw_source();
}

uint32_t KTimer::GetMilliseconds()
{
    uint32_t raw = GetRawMilliseconds();
    // Unsigned subtraction survives wraparound: a raw reading of 5 after 4294967290 adds 11.
    game_time += raw - last_raw;
    last_raw = raw;
    return game_time;
}

void KTimer::SkipElapsed()
{
    last_raw = GetRawMilliseconds();
}

void KTimer::SetRawSource(RawSource source)
{
    raw_source = source ? source : platform::monotonic_ms;
}

void KTimer::ResetForTest()
{
    game_time = 0;
    last_raw = GetRawMilliseconds();
}
