// A readable zone description (data/zones/*.txt), parsed by the scenario data
// file writer and turned into the file image.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "zone_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    scenario_build build;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The image holds a block for every zone up to the highest described:
    // only small images are made, so one input stays quick.
    if (parse_zone_text(text, "fuzz.txt", build, error) && !build.zones.empty() && build.zones.rbegin()->first < 4)
        scenario_file_image(build);
    return 0;
}
