// The party's view and the blocker rebuild after a step, in the demo's
// large zone, the Sunken Ruins (zone 4): a 128 x 128 ruined forest with its
// 200 objects, 400 floor items and some 60 creatures in place, the party of
// 6 on the road. Each has a yardstick in the same binary: the view with
// every sight line tested against every blocker of the map (no block
// lists), and a rebuild of the whole map.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ruins_world.h"
#include "script/scenario_loader.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

void BM_compute_party_view(benchmark::State& state)
{
    if (!bench::set_up_ruins_world()) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    int32_t step = 512;
    for (auto _ : state) {
        // Alternate two spots of the party along the road so every pass
        // recomputes real changes.
        step = -step;
        for (int s = 0; s < 6; ++s)
            map_position_move(chars[s].pos, step, 0);
        benchmark::DoNotOptimize(compute_party_view());
    }
    state.SetItemsProcessed(state.iterations() * 6 * 25 * 25);
}
BENCHMARK(BM_compute_party_view)->Unit(benchmark::kMicrosecond);

// Yardstick: the same 6 x 25 x 25 cells, each sight line tested against
// every sight blocker of the map.
void BM_party_view_every_blocker(benchmark::State& state)
{
    if (!bench::set_up_ruins_world()) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    std::vector<world_rect> all;
    for (const blocker_list& list : sight_blockers)
        for (const world_rect& r : list.rects)
            if (r.right != -1 || r.left != -1)
                all.push_back(r);
    auto clear = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        for (const world_rect& r : all)
            if (segment_hits_rect(x1, y1, x2, y2, r))
                return false;
        return true;
    };
    for (auto _ : state) {
        int seen = 0;
        for (int s = 0; s < 6; ++s) {
            const world_rect& v = chars[s].pos.world_area;
            const int32_t vx = (v.left + v.right) / 2, vy = (v.top + v.bottom) / 2;
            for (int dx = -12; dx <= 12; ++dx)
                for (int dy = -12; dy <= 12; ++dy) {
                    const int32_t x = (vx / 256 + dx) * 256, y = (vy / 256 + dy) * 256;
                    if (clear(vx, vy, x + 128, y + 128) || clear(vx, vy, x - 1, y - 1) ||
                        clear(vx, vy, x - 1, y + 256) || clear(vx, vy, x + 256, y + 256) ||
                        clear(vx, vy, x + 256, y - 1))
                        ++seen;
                }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * 6 * 25 * 25);
}
BENCHMARK(BM_party_view_every_blocker)->Unit(benchmark::kMicrosecond);

// One creature steps 32 units; its old and new rectangles are rebuilt.
void BM_rebuild_after_step(benchmark::State& state)
{
    if (!bench::set_up_ruins_world()) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    char_record& walker = chars[20];
    int32_t step = 32;
    for (auto _ : state) {
        const world_rect before = walker.pos.world_area;
        step = -step;
        map_position_move(walker.pos, step, 0);
        add_dirty_rect(before);
        add_dirty_rect(walker.pos.world_area);
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }
}
BENCHMARK(BM_rebuild_after_step)->Unit(benchmark::kMicrosecond);

// Yardstick: the whole map rebuilt, as at zone entry.
void BM_rebuild_whole_map(benchmark::State& state)
{
    if (!bench::set_up_ruins_world()) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    for (auto _ : state)
        rebuild_blockers(whole_map_rect);
}
BENCHMARK(BM_rebuild_whole_map)->Unit(benchmark::kMillisecond);

void BM_light_whole_map(benchmark::State& state)
{
    if (!bench::set_up_ruins_world()) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    // The ruins are dark; their braziers and campfires light them.
    for (auto _ : state)
        compute_light_map(world_rect{0, 0, 127, 127});
}
BENCHMARK(BM_light_whole_map)->Unit(benchmark::kMicrosecond);

} // namespace
