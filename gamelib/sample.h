// One sound held whole in memory and played through OpenAL: an Ogg Vorbis
// file (decoded completely to 16-bit PCM) or a WAV file, put in one OpenAL
// buffer shared by one to nine voices (OpenAL sources) so the same sound can
// overlap itself; each Play starts the next voice in turn, at a volume and
// pan given in percent.
//
// The first sound object opens the sound device; the last one destroyed
// closes it. Without a device (no sound card, or a machine running headless)
// sounds still load and every call works; nothing is heard and IsPlaying is
// false.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelib/sound_files.h"

class KSample {
public:
    static constexpr int32_t max_voices = 9;

    KSample();
    ~KSample();
    KSample(const KSample&) = delete;
    KSample& operator=(const KSample&) = delete;

    // Loads a sound: as Ogg Vorbis when the path contains ".ogg" anywhere,
    // else as WAV. `volume` is kept as given; `voices` is clamped to 1..9.
    // False when the file is missing or damaged, or the device refuses it;
    // the object is then empty and no file stays open.
    bool Load(const char* path, int32_t volume, bool loop, int32_t voices);

    // Starts the next voice from the beginning (looping when loaded so),
    // at the stored volume.
    void Play();
    // Stops every voice; the next Play starts from the beginning.
    void Stop();
    // True while any voice plays; false when nothing is loaded.
    bool IsPlaying();
    // Clamps to 0..100 and stores; sets every present voice's volume from
    // the volume table (at most entry 99).
    void SetVolume(int32_t percent);
    // Clamps to -100 (left)..100 (right); sets every present voice's pan
    // from the pan table.
    void SetPan(int32_t percent);
    // Marks the sound not loaded and stops voice 0.
    void StopStream();
    // Releases every voice and the PCM.
    void Free();

    // The voice's last volume and pan in hundredths of a decibel (0 and 0
    // until set); the voice's OpenAL source name, 0 when absent.
    int32_t VoiceVolume(int32_t voice) const;
    int32_t VoicePan(int32_t voice) const;
    uint32_t VoiceSource(int32_t voice) const;

    // The process-wide state: whether a device is open, how many sound
    // objects live.
    static bool HasDevice();
    static int32_t LiveCount();

    // Volume in hundredths of a decibel for 0..100 percent (entry 0 silent),
    // and pan for -100..100 percent at index percent + 100.
    static int32_t volumeTable[101];
    static int32_t panTable[201];
    static void BuildTables();

    // Which device the next set-up opens: the default (nullptr), a named one,
    // or OpenAL Soft's loopback device (44.1 kHz stereo float), whose mix is
    // then read with RenderLoopback. Takes effect when no device is open.
    // A device that can't be opened is tried once (said once on standard
    // error); selecting a device tries again.
    static void SelectDevice(const char* name, bool loopback);
    // Mixes `frames` stereo frames of the loopback device into `out`
    // (2 × frames floats). False without a loopback device.
    static bool RenderLoopback(float* out, int32_t frames);

    int16_t voiceCount = 1;
    int32_t volume = 80;
    uint8_t loopFlag = 0;
    uint8_t kind = 0;              // 0 effect, 1 music: picks the master level
    int16_t currentVoice = 0;
    KWaveFormat format;
    const uint8_t* data = nullptr; // the PCM (inside fileImage)
    uint32_t dataSize = 0;
    uint32_t buffer = 0;           // OpenAL buffer shared by the voices, 0 none
    uint32_t voices[max_voices] = {};
    uint8_t stopRequested = 0;
    uint8_t loaded = 0;
    std::vector<uint8_t> fileImage; // the whole WAV file, or the decoded Ogg PCM

private:
    static bool InitDevice();
    static void CloseDevice();
    bool LoadOgg(const char* path);
    bool LoadWav(const char* path);
    bool MakeVoices();
    void ReleaseVoices();
    void Fail();

    int32_t voiceVolume[max_voices] = {};
    int32_t voicePan[max_voices] = {};
};
