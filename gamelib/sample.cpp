/*
 * Keeps one process-wide OpenAL device shared by every KSample. The constructor counts the object
 * and opens the device on first need, and the destructor closes it when the count reaches zero.
 * Load puts Ogg or WAV PCM in fileImage, and MakeVoices places it in one buffer attached to
 * voiceCount sources; Free undoes this with the sources first. Volume and pan percentages go
 * through the millibel tables, then gain_of and place_voice turn millibels into OpenAL gain and
 * position. Without a device, loading still succeeds and every voice stays 0.
 */
#include "gamelib/sample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dumb.h>
#include <sys/stat.h>

// Filled by BuildTables, which InitDevice runs on each attempt to open a device; until then every
// entry is 0.
int32_t KSample::volumeTable[101];
int32_t KSample::panTable[201];

namespace {

// Master levels of effects and music (percent).
constexpr int32_t master_level[2] = {100, 100};

// Enough sources for every voice of the game's 300 sounds.
constexpr ALCint source_budget = 300 * KSample::max_voices;
constexpr ALCsizei loopback_rate = 44100;

struct SoundDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int32_t live = 0;
    std::string name;
    bool useName = false;
    bool useLoopback = false;
    // The selected device could not be opened: not tried again this run
    // (until another device is selected), and said once.
    bool missing = false;
};

SoundDevice sound;

// Millibels to linear gain, 10^(mb/2000): -2000 gives 0.1, -600 about 0.5 and 0 gives 1. -10000
// and below give exact silence.
float gain_of(int32_t millibels)
{
    if (millibels <= -10000)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}

// A mono voice is placed around the listener so that the far side is
// attenuated by the pan's millibels; stereo voices play as they are.
void place_voice(ALuint source, int32_t pan)
{
    // Voices sit on a unit circle in front of the listener. Pan 0 gives x 0, z -1, straight ahead;
    // pan 600 gives x about 0.5, z about -0.87; pan -10000 gives x -1, fully left.
    float side = 1.0f - gain_of(-std::abs(pan));
    float x = pan < 0 ? -side : side;
    float z = -std::sqrt(std::max(0.0f, 1.0f - x * x));
    alSource3f(source, AL_POSITION, x, 0.0f, z);
}

// Any bit depth other than 8 is sent as 16-bit, and any channel count other than 1 as stereo.
ALenum al_format(const KWaveFormat& f)
{
    if (f.channels == 1)
        return f.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return f.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

void KSample::BuildTables()
{
    // Entry 0 is forced silent; entry i is trunc(-100 ln(i/100) / ln 0.92). So 50 gives -831, 99
    // gives -12 and 100 gives 0.
    volumeTable[0] = -10000;
    for (int i = 1; i <= 100; ++i) {
        double mb = std::trunc(-100.0 * std::log(i / 100.0) / std::log(0.92));
        volumeTable[i] = mb < -10000.0 ? -10000 : static_cast<int32_t>(mb);
    }
    panTable[0] = -10000;
    panTable[200] = 10000;
    // Left entries are negative and mirrored to the right: entry 50 (pan -50 percent) gives -1505
    // and entry 150 gives 1505.
    for (int i = 1; i <= 100; ++i) {
        double mb = std::trunc(-100.0 * std::log(i / 100.0) / std::log(0.954999));
        int32_t v = mb < -10000.0 ? -10000 : (mb > 10000.0 ? 10000 : static_cast<int32_t>(mb));
        panTable[i] = v;
        panTable[200 - i] = -v;
    }
    panTable[100] = 0;
}

bool KSample::InitDevice()
{
    BuildTables();
    ALCdevice* device = nullptr;
    const char* name = sound.useName ? sound.name.c_str() : nullptr;
    if (sound.useLoopback) {
        // The loopback opener is an extension looked up at run time; without it no device opens.
        auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (open_loopback)
            device = open_loopback(name);
    } else {
        device = alcOpenDevice(name);
    }
    if (!device)
        return false;
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, source_budget, ALC_STEREO_SOURCES, source_budget};
    // A loopback context needs its output format given at creation: stereo float at 44100 Hz,
    // matching what RenderLoopback writes.
    if (sound.useLoopback) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
            ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, loopback_rate});
    }
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    // On failure both are released, so sound.device stays null.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    sound.device = device;
    sound.context = context;
    sound.loopback = sound.useLoopback;
    dumb_register_stdfiles();
    dumb_it_max_to_mix = 64;
    return true;
}

void KSample::CloseDevice()
{
    if (!sound.device)
        return;
    // The context is made non-current before it is destroyed, and destroyed before its device
    // closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(sound.context);
    alcCloseDevice(sound.device);
    sound.device = nullptr;
    sound.context = nullptr;
    sound.loopback = false;
    dumb_exit();
}

bool KSample::HasDevice()
{
    return sound.device != nullptr;
}

int32_t KSample::LiveCount()
{
    return sound.live;
}

void KSample::SelectDevice(const char* name, bool loopback)
{
    // Clearing missing lets the next constructor try the newly chosen device; a device that is
    // already open stays.
    sound.useName = name != nullptr;
    sound.name = name ? name : "";
    sound.useLoopback = loopback;
    sound.missing = false;
}

bool KSample::RenderLoopback(float* out, int32_t frames)
{
    if (!sound.device || !sound.loopback || frames < 0)
        return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(sound.device, "alcRenderSamplesSOFT"));
    if (!render)
        return false;
    render(sound.device, out, frames);
    return true;
}

KSample::KSample()
{
    // Every live object is counted, whether or not it found a device, so the
    // device closes only after the last object that may hold its voices.
    ++sound.live;
    if (!sound.device && !sound.missing && !InitDevice()) {
        // Trying again for every sound would only repeat the sound
        // system's own complaints, hundreds of times a minute.
        sound.missing = true;
        std::fprintf(stderr, "Kelmor: no sound device; the game plays without sound\n");
    }
}

KSample::~KSample()
{
    // Sources and buffer are deleted while the device is still open; only then may the last object
    // close it.
    StopStream();
    ReleaseVoices();
    Free();
    if (--sound.live == 0)
        CloseDevice();
}

void KSample::ReleaseVoices()
{
    for (int i = 0; i < max_voices; ++i) {
        if (voices[i] && sound.device) {
            alSourceStop(voices[i]);
            alDeleteSources(1, &voices[i]);
        }
        voices[i] = 0;
        voiceVolume[i] = 0;
        voicePan[i] = 0;
    }
}

void KSample::Free()
{
    // Sources go first, since OpenAL refuses to delete a buffer still attached to a source.
    ReleaseVoices();
    if (buffer && sound.device)
        alDeleteBuffers(1, &buffer);
    buffer = 0;
    fileImage.clear();
    fileImage.shrink_to_fit();
    data = nullptr;
    dataSize = 0;
}

void KSample::Fail()
{
    Free();
    loaded = 0;
}

void KSample::StopStream()
{
    // Only voice 0 stops, but with loaded 0 IsPlaying reports false even while another voice still
    // sounds.
    loaded = 0;
    stopRequested = 1;
    if (voices[0] && sound.device)
        alSourceStop(voices[0]);
}

bool KSample::Load(const char* path, int32_t volumePercent, bool loop, int32_t voiceCountWanted)
{
    // kind returns to 0, so a reloaded object uses the effects master level.
    kind = 0;
    currentVoice = 0;
    StopStream();
    Free();
    loopFlag = loop ? 1 : 0;
    volume = volumePercent;
    // Example: 0 voices gives 1, and 12 gives 9.
    voiceCount = static_cast<int16_t>(voiceCountWanted < 1 ? 1 : (voiceCountWanted > max_voices ? max_voices : voiceCountWanted));
    loaded = 1;
    if (!path) {
        Fail();
        return false;
    }
    bool ok = std::strstr(path, ".ogg") ? LoadOgg(path) : LoadWav(path);
    if (!ok || !MakeVoices()) {
        Fail();
        return false;
    }
    loaded = 1;
    // Pan 0 maps to 0 millibels, straight ahead. The volume is applied only at Play.
    SetPan(0);
    return true;
}

bool KSample::LoadOgg(const char* path)
{
    if (!decode_ogg_stream(std::fopen(path, "rb"), format, fileImage))
        return false;
    data = fileImage.data();
    dataSize = static_cast<uint32_t>(fileImage.size());
    return true;
}

bool KSample::LoadWav(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    struct stat st;
    bool ok = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && static_cast<uint64_t>(st.st_size) <= k_max_sound_bytes;
    if (ok) {
        fileImage.resize(static_cast<size_t>(st.st_size) + 1024);
        size_t got = std::fread(fileImage.data(), 1, static_cast<size_t>(st.st_size), file);
        ok = got > 0;
        // Shrunk to what was actually read; a short read is accepted if at least one byte came.
        fileImage.resize(got);
    }
    std::fclose(file);
    uint32_t offset = 0;
    uint32_t size = 0;
    if (!ok || !find_wav_chunks(fileImage.data(), static_cast<uint32_t>(fileImage.size()), format, offset, size))
        return false;
    // data points inside fileImage, so fileImage must not be resized while the sound is loaded.
    data = fileImage.data() + offset;
    dataSize = size;
    return true;
}

bool KSample::MakeVoices()
{
    // Without a device the PCM is kept and every voice stays 0, so Play returns at once.
    if (!sound.device)
        return true; // silent: the PCM is kept, no voice plays
    // Clears any earlier error, so each check below sees only the calls since it.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        buffer = 0;
        return false;
    }
    alBufferData(buffer, al_format(format), data, static_cast<ALsizei>(dataSize),
                 static_cast<ALsizei>(format.samplesPerSec));
    if (alGetError() != AL_NO_ERROR)
        return false;
    // If creation fails part way, the buffer and the sources already made stay recorded, and
    // Load's Fail deletes them.
    for (int i = 0; i < voiceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            return false;
        voices[i] = source;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        if (alGetError() != AL_NO_ERROR)
            return false;
    }
    return true;
}

void KSample::Play()
{
    if (!voices[0])
        return;
    // The index advances before use: with 3 voices, Plays after Load use voices 1, 2, 0, 1. With 1
    // voice it is always 0.
    ++currentVoice;
    if (currentVoice >= voiceCount)
        currentVoice = 0;
    ALuint source = voices[currentVoice];
    if (!source)
        return;
    // Rewinding restarts a voice that is still sounding; SetVolume reapplies the gain under the
    // current master level.
    alSourceRewind(source);
    SetVolume(volume);
    alSourcei(source, AL_LOOPING, loopFlag ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void KSample::Stop()
{
    for (int i = 0; i < max_voices; ++i) {
        if (voices[i])
            alSourceStop(voices[i]);
    }
}

bool KSample::IsPlaying()
{
    if (!loaded || !voices[0] || voiceCount < 1)
        return false;
    for (int i = 0; i < max_voices; ++i) {
        if (!voices[i])
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(voices[i], AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    return false;
}

void KSample::SetVolume(int32_t percent)
{
    volume = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    // Volume 100 gives level 100, capped to 99, so full volume is volumeTable[99] = -12 millibels.
    int32_t level = volume * master_level[kind ? 1 : 0] / 100;
    if (level > 99)
        level = 99;
    // Stops at the first empty slot, since MakeVoices fills voices from index 0 without gaps.
    for (int i = 0; i < max_voices && voices[i]; ++i) {
        voiceVolume[i] = volumeTable[level];
        alSourcef(voices[i], AL_GAIN, gain_of(voiceVolume[i]));
    }
}

void KSample::SetPan(int32_t percent)
{
    int32_t p = percent < -100 ? -100 : (percent > 100 ? 100 : percent);
    for (int i = 0; i < max_voices && voices[i]; ++i) {
        // Percent -100..100 becomes index 0..200; -100 gives -10000, fully left.
        voicePan[i] = panTable[p + 100];
        place_voice(voices[i], voicePan[i]);
    }
}

int32_t KSample::VoiceVolume(int32_t voice) const
{
    return voice >= 0 && voice < max_voices ? voiceVolume[voice] : 0;
}

int32_t KSample::VoicePan(int32_t voice) const
{
    return voice >= 0 && voice < max_voices ? voicePan[voice] : 0;
}

uint32_t KSample::VoiceSource(int32_t voice) const
{
    return voice >= 0 && voice < max_voices ? voices[voice] : 0;
}
