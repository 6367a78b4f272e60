// The party's view and the blocker rebuild after a step, on a 128 x 128
// zone built here: a ruined forest of trees, broken walls, 60 creatures and
// 200 blocking objects. Each has a yardstick in the same binary: the view
// with every sight line tested against every blocker of the map (no block
// lists), and a rebuild of the whole map.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

constexpr int terrain_wall = 1;
constexpr int terrain_tree = 2;

void set_block(terrain_type& t, int32_t top, int32_t left, int32_t bottom, int32_t right, int blockage)
{
    t.tr_block_rect1_top = top;
    t.tr_block_rect1_left = left;
    t.tr_block_rect1_bottom = bottom;
    t.tr_block_rect1_right = right;
    t.tr_blockage_type1 = static_cast<int16_t>(blockage);
}

void put_char(int slot, int32_t x, int32_t y, int16_t attitude)
{
    char_record& c = chars[slot];
    c.type = 1;
    c.health = 10;
    c.party_state = slot < party_slot_count ? party_state_in_party : 0;
    c.attitude = attitude;
    c.pos.layer = 0;
    map_position_init(c.pos, x, y, 64, 64);
}

// The forest: every cell of the layer used, rebuilt whole, the party of 6
// near the middle.
void build_forest()
{
    bench::init_world();
    set_block(terrain_types[terrain_wall], 0, 0, 256, 256, blockage_both);
    set_block(terrain_types[terrain_tree], 64, 64, 192, 192, blockage_both);
    layer_map& m = current_zone_data.layers[0];
    m.bounds = world_rect{1, 1, 126, 126};
    game_srand(20);
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y)
            if (x == 0 || y == 0 || x == zone_cells - 1 || y == zone_cells - 1 || game_rand() % 100 < 14)
                m.terrain[x][y] = terrain_tree;
    // Broken walls: long runs with gaps.
    for (int w = 0; w < 40; ++w) {
        const int x = game_rand() % 120 + 4, y = game_rand() % 120 + 4;
        const bool across = game_rand() % 2 == 0;
        for (int i = 0; i < 20; ++i) {
            const int cx = across ? x + i : x, cy = across ? y : y + i;
            if (cx < zone_cells && cy < zone_cells && game_rand() % 6 != 0)
                m.terrain[cx][cy] = terrain_wall;
        }
    }
    for (int i = 0; i < 200; ++i) {
        object_types[5].ob_blockage_type = blockage_move;
        zone_object& o = zone_objects[i];
        o.type = 5;
        o.blockage = 1;
        o.pos.layer = 0;
        map_position_init(o.pos, (game_rand() % 124 + 2) * 256, (game_rand() % 124 + 2) * 256, 128, 128);
    }
    for (int s = 8; s < 68; ++s)
        put_char(s, (game_rand() % 124 + 2) * 256 + 96, (game_rand() % 124 + 2) * 256 + 96, 12);
    // The party in the open middle of the map.
    for (int y = 58; y < 70; ++y)
        for (int x = 58; x < 70; ++x)
            m.terrain[x][y] = 0;
    for (int s = 0; s < 6; ++s)
        put_char(s, (60 + 2 * (s % 3)) * 256 + 96, (62 + 2 * (s / 3)) * 256 + 96, 0);
    build_creature_groups();
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
}

void BM_compute_party_view(benchmark::State& state)
{
    build_forest();
    int32_t step = 512;
    for (auto _ : state) {
        // Alternate two spots of the party so every pass recomputes real
        // changes.
        step = -step;
        for (int s = 0; s < 6; ++s)
            map_position_move(chars[s].pos, 0, step);
        benchmark::DoNotOptimize(compute_party_view());
    }
    state.SetItemsProcessed(state.iterations() * 6 * 25 * 25);
}
BENCHMARK(BM_compute_party_view)->Unit(benchmark::kMicrosecond);

// Yardstick: the same 6 x 25 x 25 cells, each sight line tested against
// every sight blocker of the map.
void BM_party_view_every_blocker(benchmark::State& state)
{
    build_forest();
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
    build_forest();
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
    build_forest();
    for (auto _ : state)
        rebuild_blockers(whole_map_rect);
}
BENCHMARK(BM_rebuild_whole_map)->Unit(benchmark::kMillisecond);

void BM_light_whole_map(benchmark::State& state)
{
    build_forest();
    current_zone_data.layers[0].darkness = 1;
    for (int i = 0; i < 40; ++i)
        zone_objects[i].light_level = 3;
    for (auto _ : state)
        compute_light_map(world_rect{0, 0, 127, 127});
}
BENCHMARK(BM_light_whole_map)->Unit(benchmark::kMicrosecond);

} // namespace
