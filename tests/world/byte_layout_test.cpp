/*
 * Checks the fixed-layout helpers: compile-time size and offset checks on a record, bounded
 * handling of fixed char fields, a truncating format macro, a little-endian byte writer and
 * reader, and an inclusive range test. It also pins the seeded game random sequence and the
 * injectable game clock. Each test builds its own data, and the only shared state is the static
 * value the clock lambda reads.
 */
#include "world/byte_layout.h"
#include "world/game_clock.h"
#include "world/game_random.h"

#include <gtest/gtest.h>

#include "tests/support/world_reset.h"

#include <string>

namespace {

// Two 2-byte fields put c at offset 4, and c's 4 bytes put name at 8. Name's 6 bytes plus d and
// spare end the record at 16, so no padding is needed for the checks below to hold.
struct sample_record {
    int16_t a;
    uint16_t b;
    int32_t c;
    char name[6];
    uint8_t d;
    uint8_t spare;
};
KELMOR_RECORD_SIZE(sample_record, 16);
KELMOR_FIELD_AT(sample_record, c, 4);
KELMOR_FIELD_AT(sample_record, name, 8);

TEST(ByteLayout, ForceNulCutsOnlyFieldsWithoutTerminator)
{
    // With no terminator in the field, force_nul reports false and overwrites the last byte,
    // cutting "abcd" to "abc".
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(kelmor::force_nul(full));
    EXPECT_STREQ(full, "abc");

    // A terminator already at index 1 gives true and leaves the bytes after it alone.
    char ok[4] = {'x', 0, 'y', 'z'};
    EXPECT_TRUE(kelmor::force_nul(ok));
    EXPECT_EQ(ok[3], 'z');
}

TEST(ByteLayout, CopyStringCutsAndPads)
{
    char field[6];
    std::memset(field, 'Q', sizeof field);
    // Filling with 'Q' first makes any byte left unzeroed visible; the 6-byte field takes 5 of the
    // 8 characters plus the terminator.
    kelmor::copy_string(field, "abcdefgh");
    EXPECT_STREQ(field, "abcde");
    kelmor::copy_string(field, "ab");
    EXPECT_STREQ(field, "ab");
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(field[i], 0) << i;

    // copy_string_kept copies at most the given count, and a count larger than the field is still
    // held to 5 characters.
    kelmor::copy_string_kept(field, "abcdefgh", 3);
    EXPECT_STREQ(field, "abc");
    kelmor::copy_string_kept(field, "abcdefgh", 40);
    EXPECT_STREQ(field, "abcde");
}

TEST(ByteLayout, FormatIntoNeverOverruns)
{
    char buf[8];
    // The return is the count actually written, 7 (8 bytes less the terminator), not the 10 the
    // untruncated text would need.
    EXPECT_EQ(KELMOR_FORMAT(buf, "%s%d", "abcdef", 1234), 7);
    EXPECT_STREQ(buf, "abcdef1");
    EXPECT_EQ(KELMOR_FORMAT(buf, "%d", 42), 2);
    EXPECT_STREQ(buf, "42");
}

TEST(ByteLayout, WriterAndReaderRoundTripLittleEndian)
{
    kelmor::byte_writer w;
    w.i16(-2);
    w.u32(0x01020304u);
    char name[5] = {'K', 'e', 'l', 0, 0};
    w.chars(name);
    // -2 is written low byte first as FE FF, and 0x01020304 as 04 03 02 01 at offsets 2 to 5.
    // chars writes the whole 5-byte field, so the total is 2 + 4 + 5 = 11.
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w.bytes()[0], 0xFE);
    EXPECT_EQ(w.bytes()[1], 0xFF);
    EXPECT_EQ(w.bytes()[2], 0x04);
    EXPECT_EQ(w.bytes()[5], 0x01);

    kelmor::byte_reader r(w.bytes());
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 0x01020304u);
    char back[5];
    EXPECT_TRUE(r.chars(back));
    EXPECT_STREQ(back, "Kel");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);

    // Reading past the end fails and yields zeros, never garbage.
    EXPECT_EQ(r.i32(), 0);
    EXPECT_FALSE(r.ok());
}

TEST(ByteLayout, ReaderFlagsUnterminatedString)
{
    // Three bytes with no terminator fill the 3-byte field, so chars reports false and cuts the
    // last byte to leave "ab".
    const uint8_t bytes[3] = {'a', 'b', 'c'};
    kelmor::byte_reader r(bytes);
    char field[3];
    EXPECT_FALSE(r.chars(field));
    EXPECT_STREQ(field, "ab");
}

TEST(ByteLayout, InRangeChecksBothEnds)
{
    EXPECT_TRUE(kelmor::in_range(0, 0, 99));
    EXPECT_TRUE(kelmor::in_range(99, 0, 99));
    EXPECT_FALSE(kelmor::in_range(-1, 0, 99));
    EXPECT_FALSE(kelmor::in_range(100, 0, 99));
    EXPECT_FALSE(kelmor::in_range(int16_t(-32768), 0, 99));
}

TEST(GameRandom, SeedOneGivesTheKnownSequence)
{
    // Seed 1 yields 41, 18467, 6334, and reseeding restarts the sequence from its first value.
    game_srand(1);
    EXPECT_EQ(game_rand(), 41);
    EXPECT_EQ(game_rand(), 18467);
    EXPECT_EQ(game_rand(), 6334);
    game_srand(1);
    EXPECT_EQ(game_rand(), 41);
}

TEST(GameClock, InjectedSourceFeedsNowMs)
{
    // Static, so the captureless lambda can read it without a capture.
    static uint32_t fake = 0;
    scoped_clock_source clock([] { return fake; });
    fake = 0xFFFFFFF0u;
    // refresh_now_ms reads the source and stores the value in now_ms; read_clock_ms below only
    // reads it, so now_ms keeps the older value.
    EXPECT_EQ(refresh_now_ms(), 0xFFFFFFF0u);
    EXPECT_EQ(now_ms, 0xFFFFFFF0u);
    fake += 0x20; // wraps like the 32-bit millisecond clock
    // 0xFFFFFFF0 + 0x20 overflows the 32-bit value to 0x10.
    EXPECT_EQ(read_clock_ms(), 0x10u);
    EXPECT_EQ(now_ms, 0xFFFFFFF0u);
}

} // namespace
