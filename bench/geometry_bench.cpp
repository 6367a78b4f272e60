// The distance, direction and dice helpers that movement, combat and the
// scripts call many times a turn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "world/game_random.h"
#include "world/geometry.h"

namespace {

struct point_pair {
    int32_t x1, y1, x2, y2;
};

// 1024 pairs of points whose deltas reach up to `spread` world units either
// way; the same pairs on every run.
std::vector<point_pair> make_pairs(int32_t spread)
{
    bench::init_world();
    std::vector<point_pair> pairs(1024);
    for (point_pair& p : pairs) {
        p.x1 = game_rand() % 32768;
        p.y1 = game_rand() % 32768;
        p.x2 = p.x1 + game_rand() % (2 * spread + 1) - spread;
        p.y2 = p.y1 + game_rand() % (2 * spread + 1) - spread;
    }
    return pairs;
}

// One call of `measure` per pair.
template <auto measure>
void pair_sweep(benchmark::State& state)
{
    const std::vector<point_pair> pairs = make_pairs(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        for (const point_pair& p : pairs)
            benchmark::DoNotOptimize(measure(p.x1, p.y1, p.x2, p.y2));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}

// Deltas below 128 use the table alone; wider ones are scaled down first.
void BM_fast_dist(benchmark::State& state) { pair_sweep<fast_dist>(state); }
BENCHMARK(BM_fast_dist)->Arg(100)->Arg(4000);

void BM_dist(benchmark::State& state) { pair_sweep<dist>(state); }
BENCHMARK(BM_dist)->Arg(100)->Arg(4000);

void BM_direction_to(benchmark::State& state) { pair_sweep<direction_to>(state); }
BENCHMARK(BM_direction_to)->Arg(100)->Arg(4000);

// Arguments: the number of dice and the highest face (lowest 1).
void BM_get_ran(benchmark::State& state)
{
    bench::init_world();
    const int16_t n = static_cast<int16_t>(state.range(0));
    const int16_t high = static_cast<int16_t>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(get_ran(n, 1, high));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_get_ran)->Args({1, 100})->Args({3, 6})->Args({20, 10});

} // namespace
