// Readers of the sound files the library plays: Ogg Vorbis streams decoded
// whole to 16-bit PCM through vorbisfile, and WAV images read by their chunks.
// Both give plain PCM with 1 or 2 channels of 8 or 16 bits, or fail.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// The wave format of a sound (PCM only).
struct KWaveFormat {
    uint16_t formatTag = 0;        // 1 = PCM
    uint16_t channels = 0;         // 1 or 2
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;       // channels × bytes per sample
    uint16_t bitsPerSample = 0;    // 8 (unsigned) or 16 (signed)
    uint16_t extraSize = 0;
};

// Largest PCM a sound may hold (and largest WAV file read): about 12 minutes
// of 44.1 kHz 16-bit stereo. Longer sounds fail to load rather than exhaust
// memory: a small crafted Ogg stream can decode to gigabytes.
constexpr uint32_t k_max_sound_bytes = 128u * 1024u * 1024u;

// Decodes a whole Ogg Vorbis stream from `file` (opened "rb") into `pcm`:
// little-endian signed 16-bit, read until vorbisfile reports the end or an
// error. Fails when the stream can't be opened, has other than 1 or 2
// channels (or a later link changes channels or rate), decodes to nothing or
// exceeds k_max_sound_bytes. `file` is closed in every case.
bool decode_ogg_stream(FILE* file, KWaveFormat& format, std::vector<uint8_t>& pcm);

// Finds the format and data chunks of a WAV image of `size` bytes: a
// byte-by-byte scan from offset 0 for the first "fmt " and the first "data",
// stopping at the first "data" (the RIFF header is not looked at). The data's
// size is clamped to what the image holds and cut to whole sample frames.
// Fails without a format chunk before the data, with a format other than PCM
// of 1 or 2 channels and 8 or 16 bits, or with no data.
bool find_wav_chunks(const uint8_t* image, uint32_t size, KWaveFormat& format,
                     uint32_t& dataOffset, uint32_t& dataSize);
