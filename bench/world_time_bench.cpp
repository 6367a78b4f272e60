// One simulated minute of play in the busiest demo zone: every 5 ms frame
// runs the world's clocks (creature turns with their scripts, object
// schedules, the world, projectile, scroll and view ticks). The yardstick is
// the same minute with the zone's creatures and objects taken out, so the
// ratio shows what the zone's life costs over the clocks themselves. The
// minute runs on a simulated clock; a second run of it pays for a read of
// the system's clock at every read of the game's, as the game does, so that
// a cost in how often scripts or clocks read the time shows up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "bench_support.h"
#include "script/scenario_loader.h"
#include "world/characters.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/scenario_file.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

uint32_t bench_now = 0;

// The simulated time, after a read of the system's clock as the game makes.
uint32_t bench_now_after_real_read()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    benchmark::DoNotOptimize(ts);
    return bench_now;
}

int placements_in(int zone)
{
    if (read_zone_block(zone) != scenario_read::ok)
        return -1;
    int n = 0;
    for (const creature_placement& p : current_zone_data.creatures)
        n += p.creature_type >= 0 ? 1 : 0;
    for (const object_placement& p : current_zone_data.objects)
        n += p.object_type >= 0 ? 1 : 0;
    return n;
}

// The demo world with a main character, in the zone with the most creature
// and object placements; -1 when the data is missing.
int enter_busiest_zone(bool real_reads)
{
    bench::init_world();
    bench::use_demo_data();
    if (real_reads)
        set_clock_source(bench_now_after_real_read);
    else
        set_clock_source([] { return bench_now; });
    set_busy_wait_pass([] { ++bench_now; });
    bench_now = 1000;
    load_scen_data();
    if (scen_data_loaded != 1 || read_scenario_header() != scenario_read::ok)
        return -1;
    int busiest = -1, most = -1;
    for (int z = 0; z < scen_header.zones_in_use; ++z) {
        const int n = placements_in(z);
        if (n > most) {
            most = n;
            busiest = z;
        }
    }
    char_record& c = chars[0];
    c.type = 1;
    load_creature_from_type(true, c);
    c.party_state = party_state_in_party;
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    if (busiest < 0 || !enter_zone(busiest, 0, 0))
        return -1;
    return busiest;
}

void run_one_minute()
{
    const uint32_t start = bench_now;
    for (uint32_t t = start; t - start < 60000; t += 5) {
        bench_now = t;
        read_frame_clock();
        update_world_time();
    }
}

void minute_of(benchmark::State& state, bool empty_zone, bool real_reads = false)
{
    const int zone = enter_busiest_zone(real_reads);
    if (zone < 0) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    if (empty_zone) {
        for (int i = party_slot_count; i < char_count; ++i)
            reset_creature(chars[i]);
        for (zone_object& o : zone_objects)
            object_reset(o);
    }
    state.SetLabel("zone " + std::to_string(zone));
    for (auto _ : state) {
        reset_all_timers();
        run_one_minute();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 12000);  // frames
    set_clock_source(nullptr);
    set_busy_wait_pass(nullptr);
}

void BM_world_minute_busiest_zone(benchmark::State& state)
{
    minute_of(state, false);
}
BENCHMARK(BM_world_minute_busiest_zone)->Unit(benchmark::kMillisecond);

void BM_world_minute_busiest_zone_real_clock_reads(benchmark::State& state)
{
    minute_of(state, false, true);
}
BENCHMARK(BM_world_minute_busiest_zone_real_clock_reads)->Unit(benchmark::kMillisecond);

void BM_world_minute_empty_zone(benchmark::State& state)
{
    minute_of(state, true);
}
BENCHMARK(BM_world_minute_empty_zone)->Unit(benchmark::kMillisecond);

} // namespace
