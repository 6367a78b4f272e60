// Fuzzes the Ogg Vorbis reader: the input is read as a sound file through
// the same stdio path a load from disk takes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gamelib/sound_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    KWaveFormat format;
    std::vector<uint8_t> pcm;
    if (decode_ogg_stream(file, format, pcm)) {
        if (pcm.empty() || pcm.size() % format.blockAlign != 0 || pcm.size() > k_max_sound_bytes)
            __builtin_trap();
    }
    return 0;
}
