// soundgen: writes the demo world's sounds.
//
//     soundgen <folder>
//
// Writes "SND0.ogg" .. "SND299.ogg" into the folder (created when missing),
// each through a temporary name and a rename, so a failed run never leaves a
// half-written sound behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ogg_encode.h"
#include "synth.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <folder>\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 0; n < k_sound_count; ++n) {
        std::vector<uint8_t> file = encode_ogg_vorbis(synthesize_sound(n), 1, k_sound_rate);
        if (file.empty()) {
            std::fprintf(stderr, "soundgen: can't encode sound %d\n", n);
            return 1;
        }
        std::filesystem::path out = folder / ("SND" + std::to_string(n) + ".ogg");
        std::filesystem::path temp = out;
        temp += ".tmp";
        {
            std::ofstream f(temp, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            f.close();
            if (!f) {
                std::fprintf(stderr, "soundgen: can't write %s\n", temp.c_str());
                std::filesystem::remove(temp, ec);
                return 1;
            }
        }
        std::filesystem::rename(temp, out, ec);
        if (ec) {
            std::fprintf(stderr, "soundgen: can't rename %s to %s\n", temp.c_str(), out.c_str());
            std::filesystem::remove(temp, ec);
            return 1;
        }
    }
    return 0;
}
