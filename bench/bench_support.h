// Shared set-up of the benchmarks: the world tables in their start-up state
// and the data folder pointed at the built demo world or at the benchmarks'
// own scripts. Everything here runs outside the timed loops.
#pragma once

#include <string>

#include "shell/file_paths.h"
#include "world/file_names.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/world_tables.h"

namespace bench {

// The tables as at program start, the trigonometry filled and the random
// generator seeded, so every run sees the same numbers.
inline void init_world()
{
    construct_world_tables();
    init_trig_tables();
    game_srand(1);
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
