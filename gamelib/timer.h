// The library's millisecond clock. Game time is the raw time since Init minus
// every span removed by SkipElapsed (time spent minimised or in the background).
// All values are unsigned 32-bit milliseconds and wrap at 2^32.
#pragma once

#include <cstdint>

class KTimer {
public:
    using RawSource = uint32_t (*)();

    // Starts the clock: the last raw reading becomes the current raw time.
    static void Init();

    // The raw clock in milliseconds (monotonic, or the injected source).
    static uint32_t GetRawMilliseconds();

    // Adds the raw time since the last reading to game time and returns it.
    static uint32_t GetMilliseconds();

    // Forgets the raw time since the last reading: it never reaches game time.
    static void SkipElapsed();

    // Replaces the raw clock (tests); nullptr puts back the monotonic clock.
    // Game time and the last reading are left as they are; call Init or
    // ResetForTest to start afresh from the new source.
    static void SetRawSource(RawSource source);

    // Game time back to 0 and the last reading taken from the current source.
    static void ResetForTest();

private:
    static RawSource raw_source;
    static uint32_t last_raw;
    static uint32_t game_time;
};
