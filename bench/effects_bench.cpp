// The busiest frame of effects the tables allow: all 500 special effects
// stepping on the world tick and all 200 projectiles taking their two 16 ms
// steps toward their targets. The yardstick walks the same 700 records and
// moves each by a constant, so the ratio shows what the rules of flight and
// animation cost over touching the records at all.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/projectiles.h"
#include "world/sfx_records.h"
#include "world/zone_data.h"

namespace {

constexpr int sfx_type_used = 3;
constexpr int projectile_type_used = 5;

void define_types()
{
    bench::init_world();
    current_zone_data.layers[0].bounds = world_rect{0, 0, 63, 63};
    frames_per_second = 60;
    graphic_template_type& g = graphic_template_types[22];
    g.tmp_icon_width = g.tmp_icon_height = 32;
    g.tmp_num_icons[0] = 8;
    sfx_type& s = sfx_types[sfx_type_used];
    s.sfx_graphic_template = 22;
    s.sfx_graphic_sheet = 0;
    s.sfx_ms_per_step = 32;
    projectile_type& p = projectile_types[projectile_type_used];
    p.proj_graphic_template = 22;
    p.proj_graphic_sheet = 0;
    p.proj_speed = 40;
    p.proj_flight_type = 1;
}

// Every free record refilled: effects across the map, missiles from the
// west edge toward points in the east.
void refill(int round)
{
    for (int i = 0; i < sfx_record_count; ++i)
        if (sfx_records[i].kind < 0)
            create_sfx(-1, sfx_type_used, i, 0, nullptr, 0, i % 3 == 0 ? 2 : 0, 256 + (i % 50) * 256,
                       256 + (i / 50) * 1024);
    for (int i = 0; i < projectile_count; ++i)
        if (projectiles[i].type < 0)
            launch_projectile(-1, 0, projectile_type_used, i, -1, 0, 12000 + (round % 7) * 64,
                              256 + (i % 60) * 256);
}

void BM_EffectsFrame(benchmark::State& state)
{
    define_types();
    now_ms = 1000;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        refill(++round);
        state.ResumeTiming();
        now_ms += 32;
        for (sfx_record& r : sfx_records)
            animate_sfx(r);
        for (int step = 0; step < 2; ++step)
            for (int i = 0; i < projectile_count; ++i)
                if (projectiles[i].type >= 0)
                    move_projectile(i);
        benchmark::DoNotOptimize(sfx_records[0].step);
    }
    state.SetItemsProcessed(state.iterations() * (sfx_record_count + projectile_count));
}
BENCHMARK(BM_EffectsFrame);

void BM_Yardstick_TouchSameRecords(benchmark::State& state)
{
    define_types();
    refill(1);
    for (auto _ : state) {
        for (sfx_record& r : sfx_records)
            r.step = static_cast<int16_t>(r.step + 1);
        for (int step = 0; step < 2; ++step)
            for (projectile_record& p : projectiles) {
                p.pos.x += p.pos.offset_x;
                p.pos.y += p.pos.offset_y;
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (sfx_record_count + projectile_count));
}
BENCHMARK(BM_Yardstick_TouchSameRecords);

} // namespace
