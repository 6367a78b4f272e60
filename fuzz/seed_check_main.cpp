// Runs a script fuzz target's entry point over its seeds, as a fuzz run
// starts, and fails when its scripts do not run whole: a fuzz target whose
// clock stopped every script run after its first statements would search
// nothing but first statements, and would still look busy.
//
//     kelmor_fuzz_seeds_<name> <file or folder>...
//
// Fails when the entry point ran its scripts on another clock than the fuzz
// targets' waiting clock (a script's pause would then sleep, and a fuzz run
// would spend its time waiting), when a seed's script run was stopped by the
// script time limit ("Script ran too long" on standard error: with the fuzz
// targets' clock no run takes time unless it waits), or when a seed named
// "whole_run..." did not reach its last statement, which sets stuff-done flag
// (99, 79) to 1 after a loop of thousands of statements. Built with the
// tests, against the target's own source, so each target's entry point is
// what is checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/fuzz_clock.h"
#include "world/game_clock.h"
#include "world/world_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

constexpr int whole_run_flag_group = 99;
constexpr int whole_run_flag_index = 79;

std::vector<uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the entry point wrote to standard error while it ran the input.
std::string run_catching_stderr(const std::vector<uint8_t>& bytes, const fs::path& scratch)
{
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    std::FILE* out = std::fopen(scratch.c_str(), "w+");
    if (saved < 0 || out == nullptr) {
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        return "";
    }
    ::dup2(::fileno(out), STDERR_FILENO);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(out);
    const std::vector<uint8_t> said = read_bytes(scratch);
    return std::string(said.begin(), said.end());
}

// Whether the clock the entry point left installed is the waiting clock:
// the game's clock follows it wherever it is set.
bool on_waiting_clock()
{
    const uint32_t kept = fuzz::waiting_clock_ms();
    bool follows = true;
    for (const uint32_t probe : {123456789u, 3000000000u}) {
        fuzz::waiting_clock_ms() = probe;
        follows = follows && read_clock_ms() == probe;
    }
    fuzz::waiting_clock_ms() = kept;
    return follows;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& e : fs::directory_iterator(argv[i], ec))
                if (e.is_regular_file())
                    seeds.push_back(e.path());
        } else if (fs::is_regular_file(argv[i], ec)) {
            seeds.push_back(argv[i]);
        } else {
            std::fprintf(stderr, "no seed file or folder \"%s\"\n", argv[i]);
            return 2;
        }
    }
    const fs::path scratch = fs::temp_directory_path() / ("kelmor_seed_check_" + std::to_string(::getpid()));
    int stopped = 0, whole_runs = 0, failures = 0;
    for (const fs::path& seed : seeds) {
        const std::string said = run_catching_stderr(read_bytes(seed), scratch);
        if (!on_waiting_clock()) {
            ++failures;
            std::printf("FAIL %s: the scripts ran on the real clock, not the fuzz targets' waiting clock\n",
                        seed.c_str());
        }
        if (said.find("Script ran too long") != std::string::npos) {
            ++stopped;
            ++failures;
            std::printf("FAIL %s: a script run was stopped by the time limit:\n%s", seed.c_str(), said.c_str());
        }
        if (seed.filename().string().rfind("whole_run", 0) == 0) {
            ++whole_runs;
            if (get_sdf(whole_run_flag_group, whole_run_flag_index) != 1) {
                ++failures;
                std::printf("FAIL %s: the script did not reach its last statement\n", seed.c_str());
            }
        }
    }
    std::error_code ec;
    fs::remove(scratch, ec);
    if (whole_runs == 0) {
        std::printf("FAIL: no \"whole_run\" seed among the %zu seeds\n", seeds.size());
        ++failures;
    }
    std::printf("%zu seeds run, %d stopped by the script time limit, %d whole-run seeds\n", seeds.size(), stopped,
                whole_runs);
    return failures == 0 ? 0 : 1;
}
