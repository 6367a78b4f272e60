// Enters a zone whose creature placements, entry points and zone fields are
// any bytes (the rest of the block at its defaults), then runs the world for
// a few simulated seconds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "fuzz/fuzz_clock.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/rules_reset.h"
#include "world/scenario_file.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

// Kept at namespace scope from input to input; construct_zone_data resets it on every call before
// the input is copied in.
zone_data block;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        std::string f = std::filesystem::temp_directory_path().string() + "/kelmor_fuzz_zone_entry_" +
                        std::to_string(::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    reset_rules();
    fuzz::use_waiting_clock();
    set_data_folder(folder);
    forget_folder_listings();

    scenario_header header;
    reset_scenario_header(header);
    construct_zone_data(block);
    // The input overwrites the block from its creatures field onward, so every field before that
    // keeps its constructed default. A short input changes only its own length, for example a
    // 10-byte input changes the first 10 bytes from creatures on. A longer input is cut at the
    // block's end.
    constexpr size_t window = offsetof(zone_data, creatures);
    std::memcpy(reinterpret_cast<uint8_t*>(&block) + window, data, std::min(size, sizeof block - window));
    // Written as one default header followed by this one block, at the path scenario_file_path
    // gives.
    if (std::FILE* f = std::fopen(scenario_file_path().c_str(), "wb")) {
        std::fwrite(&header, sizeof header, 1, f);
        std::fwrite(&block, sizeof block, 1, f);
        std::fclose(f);
    }

    char_record& leader = chars[0];
    leader.type = 1;
    load_creature_from_type(true, leader);
    leader.party_state = party_state_in_party;
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    // The first byte picks the third argument, from 0 to 3; an empty input uses 0.
    if (enter_zone(0, 0, size > 0 ? data[0] % 4 : 0)) {
        reset_all_timers();
        // 1000 steps of 5 ms each move the waiting clock on by 5 seconds in all, and the frame
        // clock is read before each world-time update.
        for (int i = 0; i < 1000; ++i) {
            fuzz::waiting_clock_ms() += 5;
            read_frame_clock();
            update_world_time();
        }
    }
    set_clock_source(nullptr);
    set_busy_wait_pass(nullptr);
    return 0;
}
