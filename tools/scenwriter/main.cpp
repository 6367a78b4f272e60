// scenwriter: builds the scenario data file from readable zone descriptions.
//
//     scenwriter [--scripts <folder>] <output file> <zone text>...
//
// Each zone text describes one zone (see docs/file-formats.md). With
// --scripts, a zone naming a script that has no file in that folder is
// refused. The file is
// written to a temporary name and renamed into place, so a failed run never
// leaves a half-written file behind.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "zone_text.h"

int main(int argc, char** argv)
{
    std::string scripts;
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--scripts") {
        scripts = argv[2];
        first = 3;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: scenwriter [--scripts <folder>] <output file> <zone text>...\n");
        return 2;
    }
    scenario_build build;
    for (int i = first + 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "scenwriter: can't open %s\n", argv[i]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!parse_zone_text(text.str(), argv[i], build, error, scripts)) {
            std::fprintf(stderr, "scenwriter: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<uint8_t> image = scenario_file_image(build);
    std::string out = argv[first];
    std::string temp = out + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        f.close();
        if (!f) {
            std::fprintf(stderr, "scenwriter: can't write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "scenwriter: can't rename %s to %s\n", temp.c_str(), out.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
