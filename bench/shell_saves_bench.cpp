// One save and one load of a full slot (every table at its full size, the
// demo town's zone and dialogue scripts), next to the yardsticks: writing
// the same bytes to the same files with plain fwrite and fsync, and reading
// them back whole.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.h"
#include "script/script_instances.h"
#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "world/world_state.h"

namespace {

namespace fs = std::filesystem;

constexpr int bench_slot = 3;
constexpr const char* file_names[] = {"header", "data", "items", "journal"};

// A save root of its own with the demo town in play.
void set_up_world()
{
    static const std::string root = [] {
        std::string r = fs::temp_directory_path().string() + "/kelmor_bench_saves_" + std::to_string(::getpid());
        fs::create_directories(r);
        return r;
    }();
    bench::init_world();
    reset_saved_games();
    bench::use_demo_data();
    std::snprintf(save_root, sizeof save_root, "%s", root.c_str());
    save_root_ok = 1;
    create_save_folders();
    world.current_zone_index = 0;
    create_zone_ai("town");
    load_zone_dialogue("town");
    fill_save_header();
}

int64_t slot_bytes(const slot_images& images)
{
    return static_cast<int64_t>(images.header.size() + images.data.size() + images.items.size() +
                                images.journal.size() + images.junk.size());
}

void BM_save_game(benchmark::State& state)
{
    set_up_world();
    for (auto _ : state)
        benchmark::DoNotOptimize(save_game(bench_slot, "Bench"));
    state.SetBytesProcessed(state.iterations() * slot_bytes(make_slot_images()));
    free_all_scripts();
}
BENCHMARK(BM_save_game)->Unit(benchmark::kMillisecond);

// Yardstick: the same bytes written to the same files, flushed to the disk.
void BM_write_same_bytes(benchmark::State& state)
{
    set_up_world();
    const slot_images images = make_slot_images();
    const std::vector<uint8_t>* parts[] = {&images.header, &images.data, &images.items, &images.journal};
    for (auto _ : state)
        for (int f = 0; f < 4; ++f) {
            std::FILE* file = std::fopen(save_file_path(bench_slot + 1, file_names[f]).c_str(), "wb");
            std::fwrite(parts[f]->data(), 1, parts[f]->size(), file);
            std::fflush(file);
            ::fsync(::fileno(file));
            std::fclose(file);
        }
    state.SetBytesProcessed(state.iterations() * slot_bytes(images));
    free_all_scripts();
}
BENCHMARK(BM_write_same_bytes)->Unit(benchmark::kMillisecond);

void BM_load_game(benchmark::State& state)
{
    set_up_world();
    save_game(bench_slot, "Bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(load_game(bench_slot));
    state.SetBytesProcessed(state.iterations() * slot_bytes(make_slot_images()));
    free_all_scripts();
}
BENCHMARK(BM_load_game)->Unit(benchmark::kMillisecond);

// Yardstick: the same files read whole into memory.
void BM_read_same_bytes(benchmark::State& state)
{
    set_up_world();
    save_game(bench_slot, "Bench");
    int64_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const char* name : file_names) {
            std::FILE* file = std::fopen(save_file_path(bench_slot, name).c_str(), "rb");
            std::vector<uint8_t> bytes(fs::file_size(save_file_path(bench_slot, name)));
            total += static_cast<int64_t>(std::fread(bytes.data(), 1, bytes.size(), file));
            std::fclose(file);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * total);
    free_all_scripts();
}
BENCHMARK(BM_read_same_bytes)->Unit(benchmark::kMillisecond);

} // namespace
