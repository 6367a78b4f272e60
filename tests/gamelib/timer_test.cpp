/*
 * Drives KTimer from a fake raw clock. SetUp installs read_fake_raw, sets the raw value to 5000
 * and resets, so game time starts at 0; TearDown hands back the real clock. Game time adds up the
 * raw time between readings, minus the spans dropped by Init or SkipElapsed.
 */
#include "gamelib/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

uint32_t fake_raw = 0;
uint32_t read_fake_raw()
{
    return fake_raw;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTimer::SetRawSource(read_fake_raw);
        fake_raw = 5000;
        KTimer::ResetForTest();
    }
    void TearDown() override { KTimer::SetRawSource(nullptr); }
};

TEST_F(TimerTest, GameTimeFollowsTheRawClockFromInit)
{
    EXPECT_EQ(KTimer::GetMilliseconds(), 0u);
    fake_raw += 40;
    EXPECT_EQ(KTimer::GetMilliseconds(), 40u);
    fake_raw += 7;
    EXPECT_EQ(KTimer::GetMilliseconds(), 47u);
    EXPECT_EQ(KTimer::GetRawMilliseconds(), 5047u);
    fake_raw += 100;
    KTimer::Init();  // a new start drops the time since the last reading
    fake_raw += 3;
    // The timer kept the 47 ms from before Init and dropped the 100 ms since that reading, so 3 ms
    // later it reads 47 + 3 = 50.
    EXPECT_EQ(KTimer::GetMilliseconds(), 50u);
}

TEST_F(TimerTest, SkipElapsedDropsOnlyTheTimeBeforeIt)
{
    fake_raw += 10;
    uint32_t before = KTimer::GetMilliseconds();
    fake_raw += 60000;  // minimised for a minute
    KTimer::SkipElapsed();
    fake_raw += 25;
    EXPECT_EQ(KTimer::GetMilliseconds() - before, 25u);
}

TEST_F(TimerTest, RawClockWrapStillAddsTheTrueElapsedTime)
{
    fake_raw = 0xFFFFFFF0u;
    KTimer::ResetForTest();
    fake_raw += 0x30;  // wraps to 0x20
    EXPECT_EQ(fake_raw, 0x20u);
    // The unsigned subtraction 0x20 - 0xFFFFFFF0 gives 0x30, so the wrap adds 48 ms rather than a
    // huge jump.
    EXPECT_EQ(KTimer::GetMilliseconds(), 0x30u);
}

TEST(TimerMonotonic, RealClockAdvancesOverASleep)
{
    // With no fixture here, nullptr puts the real clock back before Init.
    KTimer::SetRawSource(nullptr);
    KTimer::Init();
    uint32_t raw_before = KTimer::GetRawMilliseconds();
    uint32_t before = KTimer::GetMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint32_t after = KTimer::GetMilliseconds();
    EXPECT_GE(after - before, 30u);
    EXPECT_GE(KTimer::GetRawMilliseconds() - raw_before, 30u);
    // Game time is the raw time since the start: it never runs ahead of it.
    EXPECT_LE(after - before, KTimer::GetRawMilliseconds() - raw_before);
}

} // namespace
