// Placing floor items in the large demo zone (the Sunken Ruins): 600 items
// dropped around a few dozen points, so most placements walk the spiral
// past occupied spots. The yardstick in the same binary is the plain
// placement: one scan of the floor table for every spot tried.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "world/blockers.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/game_random.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

constexpr int ruins_zone = 4;
constexpr int items_placed = 600;

struct drop {
    int16_t type;
    int32_t x, y;
    bool scatter;
};

// 600 drops around 20 points of the zone (loot piling up where foes fell),
// the same every run.
std::vector<drop> make_drops()
{
    std::vector<drop> drops;
    game_srand(7);
    for (int i = 0; i < items_placed; ++i) {
        const int point = i % 20;
        const int16_t types[] = {0, 410, 433, 80, 160, 46};
        drops.push_back({types[i % 6], 2048 + 1400 * (point % 5) + 64 * (game_rand() % 3),
                         2048 + 6000 * (point / 5) + 64 * (game_rand() % 3), i % 4 == 0});
    }
    return drops;
}

bool load_ruins()
{
    bench::init_world();
    bench::use_demo_data();
    return read_scenario_header() == scenario_read::ok && read_zone_block(ruins_zone) == scenario_read::ok;
}

// The plain placement, with the same rules: the first free slot, the first
// cheap junk when full, and for each spot a scan of the whole table.
bool plain_place(const item_instance& source, int layer, bool scatter, int32_t x, int32_t y)
{
    item_instance item = source;
    if (!item_exists(item) || layer < 0 || layer > 1)
        return false;
    x &= ~63;
    y &= ~63;
    const world_rect& b = current_zone_data.layers[world.current_layer].bounds;
    auto inside = [&](int32_t px, int32_t py) {
        return px >= b.left * 256 && px < (b.right + 1) * 256 && py >= b.top * 256 && py < (b.bottom + 1) * 256 &&
               px >= 0 && py >= 0 && px < 32768 && py < 32768;
    };
    if (!inside(x, y))
        return false;
    int slot = -1;
    for (int i = 0; i < floor_item_count && slot < 0; ++i)
        if (!item_exists(floor_items[i]))
            slot = i;
    int junk = -1;
    if (slot < 0) {
        for (int i = 0; i < floor_item_count && junk < 0; ++i)
            if (floor_items[i].type >= 402 && floor_items[i].type <= 490 && item_value(floor_items[i]) < 20)
                junk = i;
        if (junk < 0)
            return false;
        slot = junk;
    }
    for (int k = scatter ? 1 : 0; k < floor_spiral_steps; ++k) {
        const int32_t sx = x + floor_spiral[k].dx * 64, sy = y + floor_spiral[k].dy * 64;
        if (!inside(sx, sy))
            continue;
        if (!(item.flags & item_flag_hidden)) {
            const int at = floor_item_at(sx, sy);
            if (k != floor_spiral_steps - 1 && at >= 0 && at != junk)
                continue;
            if (!rect_is_clear(nullptr, 0, world_rect{sy, sx, sy + 64, sx + 64}))
                continue;
        }
        item_instance& placed = floor_items[slot];
        placed = item;
        std::memset(&placed.pos, 0, sizeof placed.pos);
        map_position_init(placed.pos, sx, sy, 64, 64);
        placed.pos.layer = static_cast<uint16_t>(layer);
        refine_floor_item_picture(placed);
        if (scatter)
            set_item_sparkle(placed, 31 - game_rand() % 5);
        return true;
    }
    return false;
}

template <typename Place>
void place_all(const std::vector<drop>& drops, Place place)
{
    construct_floor_items();
    game_srand(1);
    for (const drop& d : drops) {
        item_instance item;
        init_item_instance(item);
        item.type = d.type;
        item.amount = item_types[d.type].it_charges;
        place(item, 0, d.scatter, d.x, d.y);
    }
}

template <typename Place>
void BM_place(benchmark::State& state, Place place)
{
    if (!load_ruins()) {
        state.SkipWithError("KeScenData.dat could not be read");
        return;
    }
    const std::vector<drop> drops = make_drops();
    // Both placements must leave the same table.
    place_all(drops, plain_place);
    std::vector<item_instance> expected(floor_items, floor_items + floor_item_count);
    place_all(drops, place);
    if (std::memcmp(expected.data(), floor_items, sizeof floor_items) != 0) {
        state.SkipWithError("the placements differ from the plain placement");
        return;
    }
    for (auto _ : state) {
        place_all(drops, place);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * items_placed);
}

void BM_place_600_floor_items(benchmark::State& state)
{
    BM_place(state, place_floor_item);
}
BENCHMARK(BM_place_600_floor_items)->Unit(benchmark::kMicrosecond);

void BM_place_600_floor_items_yardstick_plain(benchmark::State& state)
{
    BM_place(state, plain_place);
}
BENCHMARK(BM_place_600_floor_items_yardstick_plain)->Unit(benchmark::kMicrosecond);

} // namespace
