// Scope guards for the game library's time in tests. While a ScopedRawClock
// lives, KTimer reads the given raw source, starting afresh at game time 0;
// while a ScopedSleep lives, platform::sleep_ms calls the given function
// (typically one that moves a fake clock on). Each puts the real one back
// when it goes, whatever the test did.
#pragma once

#include "gamelib/timer.h"
#include "platform/posix_tools.h"

class ScopedRawClock {
public:
    explicit ScopedRawClock(KTimer::RawSource source)
    {
        KTimer::SetRawSource(source);
        KTimer::ResetForTest();
    }
    ~ScopedRawClock()
    {
        KTimer::SetRawSource(nullptr);
        KTimer::Init();
    }
    ScopedRawClock(const ScopedRawClock&) = delete;
    ScopedRawClock& operator=(const ScopedRawClock&) = delete;
};

class ScopedSleep {
public:
    explicit ScopedSleep(platform::sleep_function sleep) { platform::set_sleep_function(sleep); }
    ~ScopedSleep() { platform::set_sleep_function(nullptr); }
    ScopedSleep(const ScopedSleep&) = delete;
    ScopedSleep& operator=(const ScopedSleep&) = delete;
};
