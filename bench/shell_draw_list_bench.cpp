// Building and sorting the draw list in the demo's large zone, the Sunken
// Ruins (zone 4, set up by bench/ruins_scene.h): its objects, floor items and
// creatures in place, the party of 6 on the road, the whole map explored and
// the view on the party. The
// yardstick in the same binary is std::sort of as many plain keys as the
// list holds. A second case fills every free record of the zone (objects,
// floor items, effects) with things far outside the view: the build must
// cost about the same, since only what lies in view is listed and sorted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/ruins_scene.h"
#include "script/scenario_loader.h"
#include "view/draw_list.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

// Free records of every kind filled with things in the far corner of the
// map, well outside the view.
void fill_far_away()
{
    const int32_t far = 120 * 256;
    for (int i = 0; i < zone_object_count; ++i)
        if (zone_objects[i].type < 0)
            create_object(i, 0, 0, "", 0, far + (i % 8) * 64, far + (i / 8 % 8) * 64);
    for (item_instance& it : floor_items)
        if (it.type < 0) {
            it.type = 1;
            map_position_init(it.pos, far, far, 64, 64);
            it.pos.layer = 0;
        }
    for (effect_record& e : effects) {
        e.kind = 10;
        map_position_init(e.pos, far, far, 64, 64);
        e.pos.layer = 0;
        e.pos.screen_area = rect{0, 0, 40, 40};
    }
    for (sfx_record& s : sfx_records) {
        s.kind = 3;
        map_position_init(s.pos, far, far, 64, 64);
        s.pos.layer = 0;
        s.pos.screen_area = rect{0, 0, 40, 40};
    }
}

bool build_ruins(bool far_content)
{
    return bench::set_up_ruins(far_content ? fill_far_away : nullptr);
}

void run_build(benchmark::State& state, bool far_content)
{
    if (!build_ruins(far_content)) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    for (auto _ : state) {
        build_draw_list();
        benchmark::DoNotOptimize(draw_list_count);
    }
    state.counters["entries"] = draw_list_count;
    state.counters["swaps"] = draw_list_last_swaps;
    state.SetItemsProcessed(state.iterations() * draw_list_count);
}

void BM_build_draw_list(benchmark::State& state)
{
    run_build(state, false);
}
BENCHMARK(BM_build_draw_list)->Unit(benchmark::kMicrosecond);

void BM_build_draw_list_with_far_content(benchmark::State& state)
{
    run_build(state, true);
}
BENCHMARK(BM_build_draw_list_with_far_content)->Unit(benchmark::kMicrosecond);

// The sort alone, on the list the build made (restored before each pass).
void BM_sort_draw_list(benchmark::State& state)
{
    if (!build_ruins(false)) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    build_draw_list();
    const int n = draw_list_count;
    // The order of the tables before sorting: entries by id.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [](int a, int b) { return draw_list_id[a] < draw_list_id[b]; });
    std::vector<int32_t> ids(static_cast<size_t>(n)), kinds(ids), keys(ids);
    std::vector<world_rect> rects(static_cast<size_t>(n));
    std::vector<uint8_t> precise(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int e = order[static_cast<size_t>(i)];
        ids[static_cast<size_t>(i)] = draw_list_id[e];
        kinds[static_cast<size_t>(i)] = draw_list_kind[e];
        keys[static_cast<size_t>(i)] = draw_list_key[e];
        rects[static_cast<size_t>(i)] = draw_list_rect[e];
        precise[static_cast<size_t>(i)] = draw_list_precise[e];
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(ids.begin(), ids.end(), draw_list_id);
        std::copy(kinds.begin(), kinds.end(), draw_list_kind);
        std::copy(keys.begin(), keys.end(), draw_list_key);
        std::copy(rects.begin(), rects.end(), draw_list_rect);
        std::copy(precise.begin(), precise.end(), draw_list_precise);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sort_draw_list());
    }
    state.counters["entries"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_sort_draw_list)->Unit(benchmark::kMicrosecond);

// Yardstick: std::sort of as many plain 32-bit keys as the list holds.
void BM_yardstick_std_sort_keys(benchmark::State& state)
{
    if (!build_ruins(false)) {
        state.SkipWithError("the demo world could not be read");
        return;
    }
    build_draw_list();
    const int n = draw_list_count;
    std::vector<int32_t> source(draw_list_key, draw_list_key + n), keys(source);
    std::reverse(source.begin(), source.end());
    for (auto _ : state) {
        state.PauseTiming();
        keys = source;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["entries"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_yardstick_std_sort_keys)->Unit(benchmark::kMicrosecond);

} // namespace
