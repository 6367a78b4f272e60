// Shared set-up of the benchmarks: the world tables in their start-up state
// and the data folder pointed at the built demo world or at the benchmarks'
// own scripts. Everything here runs outside the timed loops.
#pragma once

#include <string>

#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/rules_reset.h"

namespace bench {

// The rules as at program start (tables, trigonometry, the random generator
// seeded with 1), so every run sees the same numbers.
inline void init_world()
{
    reset_rules();
}

// "Kelmor Files" beside the built game: the demo scripts and KeScenData.dat.
inline void use_demo_data()
{
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
}

// bench/data: scripts written for the benchmarks.
inline void use_bench_data()
{
    forget_folder_listings();
    set_data_folder(KELMOR_BENCH_DATA_DIR);
}

} // namespace bench
