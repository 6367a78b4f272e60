/*
 * Decodes Ogg Vorbis to PCM and locates the format and data chunks of a WAV image. Both paths fill
 * KWaveFormat through set_pcm_format, which derives block alignment and byte rate; the
 * little-endian readers serve the WAV scan.
 */
#include "gamelib/sound_files.h"

#include <cstring>

#include <vorbis/vorbisfile.h>

namespace {

uint16_t read_u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t read_u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void set_pcm_format(KWaveFormat& format, int channels, uint32_t rate, int bits)
{
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = rate;
    format.bitsPerSample = static_cast<uint16_t>(bits);
    // Stereo 16-bit gives blockAlign 4; at 44100 Hz avgBytesPerSec is 176400.
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    format.extraSize = 0;
}

} // namespace

bool decode_ogg_stream(FILE* file, KWaveFormat& format, std::vector<uint8_t>& pcm)
{
    pcm.clear();
    if (!file)
        return false;
    OggVorbis_File vf;
    // On failure the stream stays ours to close; on success ov_clear closes it.
    if (ov_open(file, &vf, nullptr, 0) != 0) {
        std::fclose(file);
        return false;
    }
    bool ok = false;
    // Index -1 gives the current link's info; its channels and rate fix the format that every
    // later link must match.
    const vorbis_info* info = ov_info(&vf, -1);
    if (info && (info->channels == 1 || info->channels == 2) && info->rate > 0) {
        const int channels = info->channels;
        const long rate = info->rate;
        set_pcm_format(format, channels, static_cast<uint32_t>(rate), 16);
        char scratch[65536];
        ok = true;
        for (;;) {
            int link = 0;
            // Arguments 0, 2, 1 ask for little-endian, 2-byte, signed samples; link receives the
            // index of the logical stream being read.
            long got = ov_read(&vf, scratch, sizeof scratch, 0, 2, 1, &link);
            if (got <= 0)
                break;
            const vorbis_info* now = ov_info(&vf, link);
            if (!now || now->channels != channels || now->rate != rate) {
                ok = false;
                break;
            }
            // The limit is checked before appending, so pcm never grows past k_max_sound_bytes.
            if (pcm.size() + static_cast<size_t>(got) > k_max_sound_bytes) {
                ok = false;
                break;
            }
            pcm.insert(pcm.end(), scratch, scratch + got);
        }
        // Whole sample frames only.
        pcm.resize(pcm.size() - pcm.size() % format.blockAlign);
        if (pcm.empty())
            ok = false;
    }
    ov_clear(&vf);
    if (!ok) {
        pcm.clear();
        // On failure, shrink_to_fit also releases the memory of a partly decoded sound.
        pcm.shrink_to_fit();
    }
    return ok;
}

bool find_wav_chunks(const uint8_t* image, uint32_t size, KWaveFormat& format,
                     uint32_t& dataOffset, uint32_t& dataSize)
{
    dataOffset = 0;
    dataSize = 0;
    if (!image || size < 8)
        return false;
    const uint8_t* fmt = nullptr;
    uint32_t fmtOffset = 0;
    bool haveData = false;
    // The scan tries every offset, not just chunk boundaries, and keeps only the first "fmt " it
    // sees.
    for (uint32_t i = 0; i + 5 <= size; ++i) {
        if (!fmt && std::memcmp(image + i, "fmt ", 4) == 0) {
            fmt = image + i;
            fmtOffset = i;
        } else if (std::memcmp(image + i, "data", 4) == 0) {
            // Samples start after the four-byte name and the four-byte size; with no room for the
            // size, the data is empty at the image's end.
            dataOffset = i + 8;
            if (i + 8 <= size) {
                uint32_t declared = read_u32(image + i + 4);
                uint32_t there = size - (i + 8);
                // A declared 1000 bytes with 600 left in the image gives 600.
                dataSize = declared < there ? declared : there;
            } else {
                dataOffset = size;
                dataSize = 0;
            }
            haveData = true;
            break;
        }
    }
    if (!haveData || !fmt)
        return false;
    // The format record: tag, channels, rate, bytes per second, block
    // align, bits per sample (16 bytes after the chunk's name and size).
    if (static_cast<uint64_t>(fmtOffset) + 8 + 16 > size)
        return false;
    const uint8_t* rec = fmt + 8;
    uint16_t tag = read_u16(rec);
    uint16_t channels = read_u16(rec + 2);
    uint32_t rate = read_u32(rec + 4);
    uint16_t bits = read_u16(rec + 14);
    if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0)
        return false;
    set_pcm_format(format, channels, rate, bits);
    // Stereo 16-bit data of 601 bytes keeps 600; fewer bytes than one frame give 0 and the call
    // fails.
    dataSize -= dataSize % format.blockAlign;
    return dataSize > 0;
}
