/*
 * Tests for KSample, the game's sound sample type, against a live OpenAL device: loading WAV and
 * Ogg files, clamping of volume, pan and voice counts, round-robin voice playback, cleanup after
 * failed loads, and the lifetime of the shared device. The helpers build little-endian RIFF/WAVE
 * images byte by byte, so each malformed case is exact. The fixture gives every test its own
 * temporary folder and resets device selection around it. Each test also relies on no sample being
 * alive at its start, because the device opens with the first live sample and closes with the
 * last.
 */
#include "gamelib/sample.h"

#include <gtest/gtest.h>

#include <AL/al.h>
#include <dumb.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the path of a numbered demo sound shipped in the game folder, which the build supplies
// through KELMOR_GAME_DIR.
std::string demo_sound(int n)
{
    return std::string(KELMOR_GAME_DIR) + "/Kelmor Files/Kelmor Sounds/SND" + std::to_string(n) + ".ogg";
}

// Reads the whole file as raw bytes; a missing file gives an empty vector.
std::vector<uint8_t> read_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends low byte first, so 0x1234 becomes 34 12, the little-endian order WAV headers use.
void put_u16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void put_u32(std::vector<uint8_t>& v, uint32_t x)
{
    put_u16(v, static_cast<uint16_t>(x));
    put_u16(v, static_cast<uint16_t>(x >> 16));
}

// Copies exactly four characters and no terminator, since RIFF chunk names are four bytes long.
void put_tag(std::vector<uint8_t>& v, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(tag[i]));
}

// Writes a 16-byte PCM format record. Byte rate and block align are derived from the other fields:
// 44100 Hz mono 16-bit gives 88200 bytes per second and 2 bytes per frame.
std::vector<uint8_t> fmt_chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::vector<uint8_t> v;
    put_tag(v, "fmt ");
    put_u32(v, 16);
    put_u16(v, tag);
    put_u16(v, channels);
    put_u32(v, rate);
    put_u32(v, rate * channels * bits / 8);
    put_u16(v, static_cast<uint16_t>(channels * bits / 8));
    put_u16(v, bits);
    return v;
}

// The declared length is passed separately from the bytes, so a test can claim more or fewer bytes
// than are actually present.
std::vector<uint8_t> data_chunk(const std::vector<uint8_t>& pcm, uint32_t declared)
{
    std::vector<uint8_t> v;
    put_tag(v, "data");
    put_u32(v, declared);
    v.insert(v.end(), pcm.begin(), pcm.end());
    return v;
}

// The RIFF size counts the WAVE tag plus every chunk, in the order they are given, so a test can
// put data before fmt.
std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>>& chunks)
{
    std::vector<uint8_t> body;
    put_tag(body, "WAVE");
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> v;
    put_tag(v, "RIFF");
    put_u32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

// Mono 16-bit PCM of a 1 kHz sine at 44.1 kHz.
std::vector<uint8_t> sine_pcm(double seconds)
{
    std::vector<uint8_t> v;
    // At 44100 Hz, 0.01 s gives 441 frames and 882 bytes, and 0.1 s gives 4410 frames.
    int frames = static_cast<int>(seconds * 44100);
    for (int i = 0; i < frames; ++i)
        put_u16(v, static_cast<uint16_t>(static_cast<int16_t>(std::lround(12000.0 * std::sin(6.283185307 * 1000.0 * i / 44100.0)))));
    return v;
}

std::vector<uint8_t> sine_wav(double seconds)
{
    std::vector<uint8_t> pcm = sine_pcm(seconds);
    return riff({fmt_chunk(1, 1, 44100, 16), data_chunk(pcm, static_cast<uint32_t>(pcm.size()))});
}

// Counts this process's open descriptors on Linux; the iterator's own descriptor is counted on
// every call, so comparing two counts stays fair.
int open_descriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

float source_gain(uint32_t source)
{
    // Starts at -1 so that a failed query cannot pass for a real gain of 0.
    float gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

class SampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Device state is global to KSample, so a sample leaked by an earlier test would make
        // these device checks meaningless.
        ASSERT_EQ(KSample::LiveCount(), 0);
        KSample::SelectDevice(nullptr, false);
        // The process id in the folder name keeps parallel runs from sharing files.
        dir = fs::temp_directory_path() / ("kelmor_sample_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Clears any device name or loopback choice a test made, so the next test starts from the
        // default device.
        KSample::SelectDevice(nullptr, false);
        fs::remove_all(dir);
    }
    fs::path file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        fs::path p = dir / name;
        // Creates parent folders so that nested names such as music.ogg.d/tone.wav can be written.
        fs::create_directories(p.parent_path());
        write_bytes(p, bytes);
        return p;
    }
    fs::path dir;
};

// BuildTables fills the shared tables in hundredths of a decibel: 101 volume entries and 201 pan
// entries, where 100 is centre.
TEST(SampleTables, VolumeAndPanEntries)
{
    KSample::BuildTables();
    struct { int index; int32_t millibels; } volume[] = {
        {0, -10000}, {1, -5523}, {50, -831}, {99, -12}, {100, 0}};
    for (auto c : volume)
        EXPECT_EQ(KSample::volumeTable[c.index], c.millibels) << "volume entry " << c.index;
    struct { int index; int32_t millibels; } pan[] = {
        {0, -10000}, {1, -10000}, {50, -1505}, {100, 0}, {150, 1505}, {199, 10000}, {200, 10000}};
    for (auto c : pan)
        EXPECT_EQ(KSample::panTable[c.index], c.millibels) << "pan entry " << c.index;
    // Volume never falls as the index rises, and pan is mirrored around entry 100, so entry 50
    // (-1505) pairs with entry 150 (+1505).
    for (int i = 1; i <= 100; ++i) {
        EXPECT_GE(KSample::volumeTable[i], KSample::volumeTable[i - 1]);
        EXPECT_EQ(KSample::panTable[200 - i], -KSample::panTable[i]);
    }
}

// Out-of-range percentages are clamped when stored: 150 is kept as 100 and -5 as 0. Each of the
// three voices must receive the same setting.
TEST_F(SampleTest, VolumeAndPanReachEveryVoice)
{
    KSample s;
    ASSERT_TRUE(KSample::HasDevice());
    ASSERT_TRUE(s.Load(file("tone.wav", sine_wav(0.1)).c_str(), 100, false, 3));
    struct { int32_t percent; int32_t stored; int32_t millibels; } volume[] = {
        {100, 100, -12}, {0, 0, -10000}, {150, 100, -12}, {-5, 0, -10000}, {50, 50, -831}};
    for (auto c : volume) {
        s.SetVolume(c.percent);
        EXPECT_EQ(s.volume, c.stored);
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(s.VoiceVolume(v), c.millibels) << c.percent << "% voice " << v;
            // Millibels become linear gain as 10^(mb/2000); -831 gives about 0.384, and -10000 or
            // lower is expected to be fully silent.
            float expected = c.millibels <= -10000 ? 0.0f : std::pow(10.0f, c.millibels / 2000.0f);
            EXPECT_NEAR(source_gain(s.VoiceSource(v)), expected, 1e-4) << c.percent << "% voice " << v;
        }
    }
    // Pan is clamped to -100..100, so 250 gives the +10000 extreme, and -50 reads pan table entry
    // 50.
    struct { int32_t percent; int32_t millibels; } pan[] = {{-100, -10000}, {0, 0}, {250, 10000}, {-50, -1505}};
    for (auto c : pan) {
        s.SetPan(c.percent);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(s.VoicePan(v), c.millibels) << c.percent << "% voice " << v;
    }
}

TEST_F(SampleTest, VoiceCountIsClampedAndPlayRotatesThroughTheVoices)
{
    fs::path tone = file("tone.wav", sine_wav(1.0));
    // Asked voice counts are clamped to the range 1..9. Voices beyond the count in use must have
    // no OpenAL source.
    struct { int32_t asked; int16_t used; } counts[] = {{20, 9}, {0, 1}, {-3, 1}, {4, 4}};
    KSample s;
    for (auto c : counts) {
        // Loading again into the same object replaces the earlier voices, so the next case sees
        // only the new count.
        ASSERT_TRUE(s.Load(tone.c_str(), 100, false, c.asked));
        EXPECT_EQ(s.voiceCount, c.used);
        for (int v = 0; v < KSample::max_voices; ++v)
            EXPECT_EQ(s.VoiceSource(v) != 0, v < c.used) << "asked " << c.asked << " voice " << v;
    }

    ASSERT_TRUE(s.Load(tone.c_str(), 100, false, 3));
    EXPECT_EQ(s.currentVoice, 0);
    // Play moves to the next voice before playing it, wrapping around with three voices: 0 then 1,
    // 2, 0, 1. The 1 s tone keeps earlier voices busy.
    const int16_t expected[] = {1, 2, 0, 1};
    for (int16_t voice : expected) {
        s.Play();
        EXPECT_EQ(s.currentVoice, voice);
        ALint state = 0;
        alGetSourcei(s.VoiceSource(voice), AL_SOURCE_STATE, &state);
        EXPECT_EQ(state, AL_PLAYING) << "voice " << voice;
    }
    // One voice: always voice 0.
    ASSERT_TRUE(s.Load(tone.c_str(), 100, false, 1));
    s.Play();
    s.Play();
    EXPECT_EQ(s.currentVoice, 0);
}

TEST_F(SampleTest, ADemoSoundPlaysUntilStoppedAndAShortOneEndsByItself)
{
    KSample music;
    ASSERT_TRUE(music.Load(demo_sound(22).c_str(), 100, false, 1));
    EXPECT_EQ(music.format.channels, 1);
    EXPECT_EQ(music.format.bitsPerSample, 16);
    // 176400 bytes is four seconds of mono 16-bit audio at 22050 Hz.
    EXPECT_GT(music.dataSize, 22050u * 2u * 4u); // several seconds
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    // Both Stop and StopStream must leave the sample not playing.
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.StopStream();
    EXPECT_FALSE(music.IsPlaying());

    KSample click;
    ASSERT_TRUE(click.Load(demo_sound(11).c_str(), 100, false, 1));
    click.Play();
    // Polls every 5 ms for at most 5 s, so a sound that never ends fails the test instead of
    // hanging it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (click.IsPlaying() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(click.IsPlaying());

    // Looping goes on past the sound's length until stopped.
    ASSERT_TRUE(click.Load(demo_sound(11).c_str(), 100, true, 1));
    click.Play();
    // 300 ms is longer than the click itself, so only looping can keep it playing this long.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(click.IsPlaying());
    click.Stop();
    EXPECT_FALSE(click.IsPlaying());
}

TEST_F(SampleTest, WavChunksAreFoundAndSizesClampedToTheFile)
{
    std::vector<uint8_t> pcm = sine_pcm(0.01);
    uint32_t real = static_cast<uint32_t>(pcm.size());
    // Expected sizes follow the clamping rules. A declared length of 0x7ffffff0 shrinks to the 882
    // real bytes. Stereo 16-bit frames take 4 bytes, so a declared 879 is rounded down to 876.
    struct {
        const char* name;
        std::vector<uint8_t> image;
        bool loads;
        uint32_t size;
    } cases[] = {
        {"plain", riff({fmt_chunk(1, 1, 44100, 16), data_chunk(pcm, real)}), true, real},
        {"oversized data length", riff({fmt_chunk(1, 1, 44100, 16), data_chunk(pcm, 0x7ffffff0u)}), true, real},
        {"length cut to whole frames", riff({fmt_chunk(1, 2, 44100, 16), data_chunk(pcm, real - 3)}), true, real - 6},
        {"8-bit stereo", riff({fmt_chunk(1, 2, 22050, 8), data_chunk(pcm, real)}), true, real},
        {"data before fmt", riff({data_chunk(pcm, real), fmt_chunk(1, 1, 44100, 16)}), false, 0},
        {"no data chunk", riff({fmt_chunk(1, 1, 44100, 16)}), false, 0},
        {"empty data", riff({fmt_chunk(1, 1, 44100, 16), data_chunk({}, 0)}), false, 0},
        {"data name at the very end", [] { auto v = riff({fmt_chunk(1, 1, 44100, 16)}); put_tag(v, "data"); put_u16(v, 9); return v; }(), false, 0},
        {"float samples", riff({fmt_chunk(3, 1, 44100, 32), data_chunk(pcm, real)}), false, 0},
        {"24-bit", riff({fmt_chunk(1, 1, 44100, 24), data_chunk(pcm, real)}), false, 0},
        {"six channels", riff({fmt_chunk(1, 6, 44100, 16), data_chunk(pcm, real)}), false, 0},
        {"rate 0", riff({fmt_chunk(1, 1, 0, 16), data_chunk(pcm, real)}), false, 0},
        {"four bytes", [] { std::vector<uint8_t> v; put_tag(v, "data"); return v; }(), false, 0},
        {"format record past the end", [] { auto v = fmt_chunk(1, 1, 44100, 16); v.resize(12); put_tag(v, "data"); put_u32(v, 100); return v; }(), false, 0},
        {"empty file", {}, false, 0},
    };
    KSample s;
    for (auto& c : cases) {
        fs::path p = file("case.wav", c.image);
        // The same object is reused on purpose, so a failed load must also clear whatever the
        // previous case left behind.
        EXPECT_EQ(s.Load(p.c_str(), 100, false, 2), c.loads) << c.name;
        EXPECT_EQ(s.dataSize, c.size) << c.name;
        EXPECT_EQ(s.loaded != 0, c.loads) << c.name;
        EXPECT_EQ(s.VoiceSource(0) != 0, c.loads) << c.name;
        if (c.loads) {
            ASSERT_NE(s.data, nullptr);
            EXPECT_EQ(std::memcmp(s.data, pcm.data(), c.size), 0) << c.name;
        } else {
            EXPECT_EQ(s.data, nullptr) << c.name;
            EXPECT_FALSE(s.IsPlaying()) << c.name;
            s.Play(); // does nothing on an empty object
            s.SetVolume(50);
        }
    }
    EXPECT_FALSE(s.Load((dir / "missing.wav").c_str(), 100, false, 1));
    EXPECT_FALSE(s.Load(dir.c_str(), 100, false, 1));
    EXPECT_FALSE(s.Load(nullptr, 100, false, 1));
}

TEST_F(SampleTest, DamagedFilesFailWithNoDescriptorLeft)
{
    std::vector<uint8_t> ogg = read_bytes(demo_sound(9));
    ASSERT_GT(ogg.size(), 200u);
    std::vector<uint8_t> corrupt_header = ogg;
    // Scrambles bytes 28 to 59 of the first Ogg page, leaving the capture pattern intact.
    for (size_t i = 28; i < 60; ++i)
        corrupt_header[i] ^= 0x5a;
    std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S'};
    // Multiplying by 37 and keeping only the low byte fills 500 bytes of noise after a valid Ogg
    // page marker.
    for (int i = 0; i < 500; ++i)
        garbage.push_back(static_cast<uint8_t>(i * 37));
    // Keeps only the first 58 bytes, cutting the stream off before any audio.
    std::vector<uint8_t> headers_only(ogg.begin(), ogg.begin() + 58);
    std::vector<uint8_t> pcm = sine_pcm(0.01);
    fs::path damaged[] = {
        file("corrupt.ogg", corrupt_header),
        file("garbage.ogg", garbage),
        file("headers_only.ogg", headers_only),
        file("empty.ogg", {}),
        file("reversed.wav", riff({data_chunk(pcm, 20), fmt_chunk(1, 1, 44100, 16)})),
        // A WAV in a folder whose name holds ".ogg" is read as Ogg, and fails.
        file("music.ogg.d/tone.wav", sine_wav(0.01)),
        dir / "missing.ogg",
    };
    // One good load first, so anything the libraries open once is open.
    {
        // Any descriptor a library opens once and keeps is opened here, before the count is taken.
        KSample warm;
        ASSERT_TRUE(warm.Load(demo_sound(9).c_str(), 100, false, 1));
    }
    int before = open_descriptors();
    // One hundred rounds over seven files mean that even a single leaked descriptor per failed
    // load shows up clearly in the final count.
    for (int round = 0; round < 100; ++round) {
        KSample s;
        for (const fs::path& p : damaged) {
            EXPECT_FALSE(s.Load(p.c_str(), 100, false, 2)) << p;
            EXPECT_EQ(s.data, nullptr) << p;
            EXPECT_EQ(s.VoiceSource(0), 0u) << p;
        }
    }
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(SampleTest, TheDeviceLivesWhileAnySampleDoes)
{
    auto first = std::make_unique<KSample>();
    ASSERT_TRUE(KSample::HasDevice());
    // Constructing a sample also sets DUMB's global mixing limit to the value this test expects.
    EXPECT_EQ(dumb_it_max_to_mix, 64);
    auto second = std::make_unique<KSample>();
    EXPECT_EQ(KSample::LiveCount(), 2);
    ASSERT_TRUE(second->Load(demo_sound(10).c_str(), 100, false, 2));
    // Destroying the first sample must not close the device while the second still plays.
    first.reset();
    EXPECT_TRUE(KSample::HasDevice());
    second->Play();
    EXPECT_TRUE(second->IsPlaying());
    second.reset();
    EXPECT_EQ(KSample::LiveCount(), 0);
    EXPECT_FALSE(KSample::HasDevice());
}

TEST_F(SampleTest, WithoutADeviceSoundsLoadAndPlaySilently)
{
    KSample::SelectDevice("no such sound device", false);
    {
        ::testing::internal::CaptureStderr();
        // Stderr is captured before the first sample exists, since that sample is the one that
        // tries the named device and reports it missing.
        KSample s;
        EXPECT_FALSE(KSample::HasDevice());
        // The device is tried once a run, and its absence said once.
        std::vector<std::unique_ptr<KSample>> more;
        // Twenty more samples must neither retry the device nor repeat the message.
        for (int i = 0; i < 20; ++i)
            more.push_back(std::make_unique<KSample>());
        more.clear();
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string line = "Kelmor: no sound device; the game plays without sound\n";
        const std::size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << said;
        // Without a device, decoding still fills the data, while every playback call does nothing
        // and IsPlaying stays false.
        ASSERT_TRUE(s.Load(demo_sound(5).c_str(), 100, false, 3));
        EXPECT_GT(s.dataSize, 0u);
        s.SetVolume(70);
        s.SetPan(30);
        s.Play();
        EXPECT_FALSE(s.IsPlaying());
        s.Stop();
        EXPECT_FALSE(s.Load(file("bad.ogg", {1, 2, 3}).c_str(), 100, false, 1));

        // A sample made while the first found no device opens one; the
        // device stays until both are gone.
        KSample::SelectDevice(nullptr, false);
        // Switching back to the default device lets the next new sample open it, even while a
        // sample without a device is still alive.
        KSample t;
        EXPECT_TRUE(KSample::HasDevice());
        EXPECT_EQ(KSample::LiveCount(), 2);
    }
    EXPECT_FALSE(KSample::HasDevice());
    EXPECT_EQ(KSample::LiveCount(), 0);
}

// Root-mean-square of the left and right channels of a mix.
std::pair<double, double> channel_levels(const std::vector<float>& mix)
{
    // The mix is interleaved stereo, left then right. The loop condition skips a trailing unpaired
    // value.
    double l = 0.0, r = 0.0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        l += mix[i] * mix[i];
        r += mix[i + 1] * mix[i + 1];
    }
    double frames = static_cast<double>(mix.size() / 2);
    return {std::sqrt(l / frames), std::sqrt(r / frames)};
}

TEST_F(SampleTest, TheMixFollowsVolumeAndPan)
{
    // The second argument set to true selects the device that RenderLoopback mixes from, in place
    // of real output.
    KSample::SelectDevice(nullptr, true);
    KSample s;
    ASSERT_TRUE(KSample::HasDevice());
    ASSERT_TRUE(s.Load(file("tone.wav", sine_wav(1.0)).c_str(), 100, true, 1));
    auto level = [&](int32_t volume, int32_t pan) {
        // Writes the field directly instead of calling SetVolume, so the expected levels rely on
        // SetPan or Play to apply it.
        s.volume = volume;
        s.SetPan(pan);
        s.Play();
        std::vector<float> mix(2 * 4410);
        // The first 4410 frames, 0.1 s, are rendered and discarded so playback can start; only the
        // second block is measured.
        EXPECT_TRUE(KSample::RenderLoopback(mix.data(), 4410)); // settle
        EXPECT_TRUE(KSample::RenderLoopback(mix.data(), 4410));
        s.Stop();
        return channel_levels(mix);
    };
    auto centre = level(100, 0);
    EXPECT_GT(centre.first, 0.01);
    EXPECT_NEAR(centre.first, centre.second, centre.first * 0.05);
    auto half = level(50, 0);
    // Volume 50 is -831 hundredths of a decibel, volume 100 plays at -12.
    EXPECT_NEAR(half.first / centre.first, std::pow(10.0, (-831 + 12) / 2000.0), 0.02);
    auto silent = level(0, 0);
    EXPECT_LT(silent.first + silent.second, 1e-4);
    auto left = level(100, -100);
    // Full pan to one side must leave the other channel at under a quarter of its level.
    EXPECT_GT(left.first, 4.0 * left.second);
    auto right = level(100, 100);
    EXPECT_GT(right.second, 4.0 * right.first);
}

} // namespace
