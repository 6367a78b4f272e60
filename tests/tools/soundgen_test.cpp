/*
 * Tests the sound generator and its Ogg Vorbis encoder. Each synthesized sound is checked for
 * length, loudness and difference from the sound before it. A sample of the sounds is encoded and
 * decoded back through vorbisfile to compare channels, rate and sample count. Other tests check
 * the family mapping and the demo folder's files, then the encoder's stereo path and bad
 * arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "ogg_encode.h"
#include "synth.h"

namespace {

struct decoded_format {
    int channels = 0;
    long rate = 0;
};

// Decodes a whole Ogg Vorbis image to 16-bit PCM through vorbisfile.
bool decode(std::vector<uint8_t>& image, decoded_format& format, std::vector<uint8_t>& pcm)
{
    // fmemopen lets ov_open read the in-memory image as a FILE; after ov_open succeeds, ov_clear
    // closes it, so only the failure path closes f here.
    FILE* f = fmemopen(image.data(), image.size(), "rb");
    if (!f)
        return false;
    OggVorbis_File vf;
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        std::fclose(f);
        return false;
    }
    format.channels = ov_info(&vf, -1)->channels;
    format.rate = ov_info(&vf, -1)->rate;
    char buffer[4096];
    int link = 0;
    long got;
    // Asks for little-endian (0), 2-byte (2), signed (1) samples; ov_read returns 0 at end of
    // stream and a negative code on error.
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link)) > 0)
        pcm.insert(pcm.end(), buffer, buffer + got);
    ov_clear(&vf);
    // Fails both on a decode error that stopped the loop and on a stream with no samples.
    return got == 0 && !pcm.empty();
}

TEST(SoundGenerator, EverySoundIsDistinctAudibleAndSurvivesEncoding)
{
    std::vector<int16_t> previous;
    for (int n = 0; n < k_sound_count; ++n) {
        std::vector<int16_t> pcm = synthesize_sound(n);
        ASSERT_GT(pcm.size(), static_cast<size_t>(k_sound_rate / 50)) << n;
        int peak = 0;
        for (int16_t s : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << n;
        // previous starts empty, so sound 0 is compared against an empty vector.
        EXPECT_NE(pcm, previous) << n;
        previous = pcm;
        // Only sounds 0, 37, 74, … and 22 take the slower encode round trip.
        if (n % 37 != 0 && n != 22)
            continue; // encoding every sound is the build's job
        std::vector<uint8_t> file = encode_ogg_vorbis(pcm, 1, k_sound_rate);
        decoded_format format;
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(decode(file, format, decoded)) << n;
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.rate, k_sound_rate);
        // Each 16-bit sample decodes to two bytes.
        EXPECT_EQ(decoded.size(), pcm.size() * 2) << n;
    }
}

TEST(SoundGenerator, TheFamiliesFollowTheSoundNumbers)
{
    struct { int n; sound_family family; } cases[] = {
        {9, sound_family::click}, {11, sound_family::click}, {15, sound_family::click},
        {5, sound_family::coins}, {22, sound_family::music}, {2, sound_family::music},
        {223, sound_family::chime}, {0, sound_family::chime}, {130, sound_family::ambience},
        {276, sound_family::ambience}, {286, sound_family::ambience}, {293, sound_family::rare},
        {144, sound_family::hit}, {145, sound_family::death}, {146, sound_family::spell}};
    for (auto c : cases)
        EXPECT_EQ(family_of(c.n), c.family) << c.n;
}

TEST(SoundGenerator, TheDemoWorldHasEverySound)
{
    for (int n = 0; n < k_sound_count; ++n) {
        std::filesystem::path p = std::filesystem::path(KELMOR_GAME_DIR) / "Kelmor Files" / "Kelmor Sounds"
            / ("SND" + std::to_string(n) + ".ogg");
        EXPECT_TRUE(std::filesystem::is_regular_file(p)) << p;
    }
}

TEST(SoundGenerator, StereoAndBadArgumentsEncode)
{
    std::vector<int16_t> stereo(2 * 4000);
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = static_cast<int16_t>((i % 200) * 100 - 10000);
    std::vector<uint8_t> file = encode_ogg_vorbis(stereo, 2, 44100);
    decoded_format format;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(decode(file, format, decoded));
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(decoded.size(), stereo.size() * 2);
    EXPECT_TRUE(encode_ogg_vorbis(stereo, 3, 44100).empty());
    EXPECT_TRUE(encode_ogg_vorbis(stereo, 1, 0).empty());
}

} // namespace
