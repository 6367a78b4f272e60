// scenwriter: builds the scenario data file from readable zone descriptions.
//
//     scenwriter [--scripts <folder>] <output file> <zone text>...
//
// Each zone text describes one zone (see docs/file-formats.md). A zone is
// refused where the party or a thing could never stand, where a waypoint
// links to one not given, and (with --scripts, the world's "Scripts" folder)
// where it names a script with no file there, a type the scenario data
// scripts do not define or an area trigger whose state the zone's script does
// not have. The file is written to a temporary name and renamed into place,
// so a failed run never leaves a half-written file behind.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "world/rules_reset.h"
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
    // The game's tables at their start: the checks read the definitions
    // into them and build the blockers of each zone.
    reset_rules();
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
            // One line for each fault.
            std::istringstream lines(error);
            for (std::string line; std::getline(lines, line);)
                std::fprintf(stderr, "scenwriter: %s\n", line.c_str());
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
