// Reading a zone from the scenario data file and the cell tests that walls,
// movement and placement make over a whole map.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "world/scenario_file.h"
#include "world/zone_data.h"

namespace {

// The demo's zone 0 (the town) in play; false when the file is missing.
bool load_town()
{
    bench::init_world();
    bench::use_demo_data();
    return read_scenario_header() == scenario_read::ok && read_zone_block(0) == scenario_read::ok;
}

// One zone block read from the file, checked and copied into the zone in
// play.
void BM_read_zone_block(benchmark::State& state)
{
    if (!load_town()) {
        state.SkipWithError("KeScenData.dat could not be read");
        return;
    }
    const int zone = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (read_zone_block(zone) != scenario_read::ok) {
            state.SkipWithError("the zone block could not be read");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(zone_data)));
}
BENCHMARK(BM_read_zone_block)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every cell of the 128 x 128 map, one call each.
template <typename Test>
void cell_sweep(benchmark::State& state, Test test)
{
    if (!load_town()) {
        state.SkipWithError("KeScenData.dat could not be read");
        return;
    }
    for (auto _ : state)
        for (int x = 0; x < zone_cells; ++x)
            for (int y = 0; y < zone_cells; ++y)
                benchmark::DoNotOptimize(test(x, y));
    state.SetItemsProcessed(state.iterations() * zone_cells * zone_cells);
}

void BM_find_region_at(benchmark::State& state)
{
    cell_sweep(state, [](int x, int y) { return find_region_at(current_zone_data, x, y); });
}
BENCHMARK(BM_find_region_at);

void BM_point_blocked_or_outside(benchmark::State& state)
{
    cell_sweep(state, [](int x, int y) { return point_blocked_or_outside(x, y); });
}
BENCHMARK(BM_point_blocked_or_outside);

} // namespace
