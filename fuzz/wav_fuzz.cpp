// Fuzzes the WAV chunk reader: the chunks it finds must lie inside the image.
#include <cstddef>
#include <cstdint>

#include "gamelib/sound_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > k_max_sound_bytes)
        return 0;
    KWaveFormat format;
    uint32_t offset = 0;
    uint32_t bytes = 0;
    if (find_wav_chunks(data, static_cast<uint32_t>(size), format, offset, bytes)) {
        if (bytes == 0 || offset > size || bytes > size - offset || bytes % format.blockAlign != 0)
            __builtin_trap();
        // Touch every byte the player would copy.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            sum = static_cast<uint8_t>(sum + data[offset + i]);
    }
    return 0;
}
