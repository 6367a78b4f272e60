// The script language's hot paths: tokenizing a script file, loading the
// demo world's scripts, evaluating an expression and running states through
// the interpreter. The yardsticks sit beside them in the same binary: the
// same programs in Lua 5.4 (plain, and with every stored value wrapped to
// 16 bits as our scripts do), and plain reads of the demo world's files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lua_yardstick.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/keywords.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/text_library.h"
#include "script/tokenizer.h"
#include "world/message_log.h"
#include "world/world_state.h"

namespace {

// ---------------------------------------------------------------------------
// The Lua versions of the benchmark scripts. w() is written out inline where
// a value is stored: ((v + 32768) & 65535) - 32768.

const char* const lua_chunk = R"lua(
function loop()
  local i, evens, total = 0, 0, 0
  while i < 1000 do
    if i % 2 == 0 then evens = evens + 1 else total = total + i * 3 - 1 end
    i = i + 1
  end
  return total
end

function loop16()
  local i, evens, total = 0, 0, 0
  while i < 1000 do
    if i % 2 == 0 then
      evens = ((evens + 1 + 32768) & 65535) - 32768
    else
      total = ((total + i * 3 - 1 + 32768) & 65535) - 32768
    end
    i = ((i + 1 + 32768) & 65535) - 32768
  end
  return total
end

function heavy16()
  local total, hits, i = 0, 0, 0
  while i < 40 do
    local j = 0
    while j < 25 do
      if (i + j) % 3 == 0 and j > 4 then
        set_flag(1, j % 10, i)
        hits = ((hits + 1 + 32768) & 65535) - 32768
      elseif get_flag(1, j % 10) > 20 then
        total = ((total + get_flag(1, j % 10) * 2 + 32768) & 65535) - 32768
      else
        total = ((total - j + 32768) & 65535) - 32768
      end
      j = ((j + 1 + 32768) & 65535) - 32768
    end
    i = ((i + 1 + 32768) & 65535) - 32768
  end
  return total
end

-- Our + and - group from the right: the sum is written grouped the same way.
-- Evaluated 1000 times in one call, each value wrapped as stored, so the
-- call into Lua is not what is measured.
function expr16(x)
  local v = 0
  for i = 1, 1000 do
    v = (x * 3 + 12) // 5 - ((x % 4) * (2 + x) + (((x + 1) * (x - 1) - 9) // 3 + (x * (x * 2) - ((14 // x + 3) * (x - 2) + ((x >= 5 and 1 or 0) * 100 - (((x + 2) * 3 - (x - 3) * 2) + ((x * 5 - 11) % 7 + (((x == 7 and x < 10) and 1 or 0) * 40 - (x // 2 + (3 * (x + (x * (x + 1)))))))))))))
    v = ((v + 32768) & 65535) - 32768
  end
  return v
end
)lua";

int lua_get_flag(lua_State* L)
{
    lua_pushinteger(L, get_sdf(static_cast<int>(luaL_checkinteger(L, 1)), static_cast<int>(luaL_checkinteger(L, 2))));
    return 1;
}

int lua_set_flag(lua_State* L)
{
    set_flag(static_cast<int>(luaL_checkinteger(L, 1)), static_cast<int>(luaL_checkinteger(L, 2)),
             static_cast<int>(luaL_checkinteger(L, 3)));
    return 0;
}

// The Lua programs, with the flag calls reaching the game's flags.
struct lua_scripts : bench::lua_program {
    lua_scripts() : bench::lua_program(lua_chunk)
    {
        define("get_flag", lua_get_flag);
        define("set_flag", lua_set_flag);
    }
};

int16_t wrapped(lua_Integer v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}

// Runs the Lua function `name` once per iteration; `check` is the value the
// same program gives in our script language.
void run_lua(benchmark::State& state, const char* name, lua_Integer arg, int16_t check, int64_t items)
{
    bench::init_world();
    lua_scripts lua;
    if (!lua.ok()) {
        state.SkipWithError(lua.error().c_str());
        return;
    }
    if (wrapped(lua.call(name, arg)) != check) {
        state.SkipWithError(lua.ok() ? "Lua gives another value than the script" : lua.error().c_str());
        return;
    }
    bench::init_world();
    for (auto _ : state)
        benchmark::DoNotOptimize(lua.call(name, arg));
    state.SetItemsProcessed(state.iterations() * items);
}

// ---------------------------------------------------------------------------
// Zone scripts run state by state.

int16_t zone_variable(const char* name)
{
    uint8_t type = 0;
    int16_t slot = -1;
    if (zone_script == nullptr || !find_variable(*zone_script, name, static_cast<int>(std::strlen(name)), &type, &slot))
        return -1;
    return zone_script->num_var_values[slot];
}

// Loads the zone script `name` from the data folder in use; false (and the
// benchmark skipped) when it can't be read cleanly.
bool load_zone(benchmark::State& state, const char* name)
{
    clear_script_instances();
    reset_message_log();
    create_zone_ai(name);
    if (zone_script == nullptr || zone_script->failed || log_next_line != 0) {
        state.SkipWithError("the zone script could not be loaded");
        free_all_scripts();
        return false;
    }
    return true;
}

// Runs state 3 of the zone script once per iteration.
void run_state_three(benchmark::State& state)
{
    for (auto _ : state) {
        if (!run_zone_script_state(3) || zone_script->failed) {
            state.SkipWithError("the state did not run to its end");
            break;
        }
        benchmark::DoNotOptimize(zone_script->num_var_values[0]);
    }
}

// Our value of a program, for the Lua yardstick to check against.
int16_t script_result(const char* zone, const char* variable)
{
    bench::init_world();
    bench::use_bench_data();
    clear_script_instances();
    create_zone_ai(zone);
    int16_t value = -1;
    if (zone_script != nullptr && run_zone_script_state(3) && !zone_script->failed)
        value = zone_variable(variable);
    free_all_scripts();
    return value;
}

// Reading, cleaning and tokenizing one demo script (file reading included),
// then freeing it.
void BM_tokenize_script(benchmark::State& state, const char* file_name, uint16_t kind)
{
    bench::init_world();
    bench::use_demo_data();
    script_object* script = new script_object;
    for (auto _ : state) {
        init_script(*script);
        if (!tokenize_script(*script, file_name, kind)) {
            state.SkipWithError("the script could not be tokenized");
            break;
        }
        benchmark::DoNotOptimize(script->token_count);
        free_script_contents(*script);
    }
    delete script;
}
BENCHMARK_CAPTURE(BM_tokenize_script, keitemschars, "keitemschars.txt", script_kind_scen_data);
BENCHMARK_CAPTURE(BM_tokenize_script, town, "town.txt", script_kind_zone);
BENCHMARK_CAPTURE(BM_tokenize_script, towndlg, "towndlg.txt", script_kind_dialogue);

// Tokenizing a script of n distinct string literals: the cost per literal
// stays the same whatever n is.
void BM_tokenize_literals(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    bench::init_world();
    bench::generated_scripts folder("literals");
    std::string text = "begintextlibrary;\n";
    for (int k = 0; k < n; ++k)
        text += std::to_string(k) + " = \"text number " + std::to_string(k) + "\";\n";
    folder.write("literals.txt", text);
    script_object* script = new script_object;
    for (auto _ : state) {
        init_script(*script);
        if (!tokenize_script(*script, "literals.txt", script_kind_text_library)) {
            state.SkipWithError("the script could not be tokenized");
            break;
        }
        free_script_contents(*script);
    }
    delete script;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_tokenize_literals)->Arg(100)->Arg(1800)->Unit(benchmark::kMicrosecond);

// All three scenario data scripts into the definition tables.
void BM_load_scen_data(benchmark::State& state)
{
    bench::init_world();
    bench::use_demo_data();
    // One untimed read first: the demo's data must load without a logged error.
    reset_message_log();
    scen_data_loaded = 0;
    load_scen_data();
    if (log_next_line != 0) {
        state.SkipWithError("reading the scenario data scripts logged an error");
        return;
    }
    for (auto _ : state) {
        scen_data_loaded = 0;
        load_scen_data();
        benchmark::DoNotOptimize(scen_data_loaded);
    }
}
BENCHMARK(BM_load_scen_data)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The whole demo world's scripts: the scenario data, every text library and
// every zone, dialogue, creature and object script, read as the game reads
// them; beside it, plain reads of the same files.

struct demo_script {
    std::string file;
    uint16_t kind;
};

// The zone, dialogue, creature and object scripts of the demo, by their
// first word.
std::vector<demo_script> demo_run_scripts()
{
    std::vector<demo_script> out;
    const std::filesystem::path folder = std::filesystem::path(KELMOR_GAME_DIR) / "Kelmor Files" / "Scripts";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The header is the first "begin...script" word.
        const std::pair<const char*, uint16_t> headers[] = {{"begincreaturescript", script_kind_creature},
                                                            {"beginobjectscript", script_kind_object},
                                                            {"beginzonescript", script_kind_zone},
                                                            {"begintalkscript", script_kind_dialogue}};
        uint16_t kind = script_kind_none;
        std::size_t first = std::string::npos;
        for (const auto& [word, k] : headers) {
            const std::size_t at = text.find(word);
            if (at < first) {
                first = at;
                kind = k;
            }
        }
        if (kind != script_kind_none)
            out.push_back({entry.path().filename().string(), kind});
    }
    std::sort(out.begin(), out.end(), [](const demo_script& a, const demo_script& b) { return a.file < b.file; });
    return out;
}

// Every file the world load reads.
std::vector<std::string> demo_world_files()
{
    std::vector<std::string> files;
    for (const char* f : scen_data_files)
        files.push_back(f);
    for (int lib = 0; lib < text_library_count; ++lib)
        if (const char* f = text_library_file_name(lib))
            files.push_back(f);
    for (const demo_script& s : demo_run_scripts())
        files.push_back(s.file);
    return files;
}

bool load_demo_world(const std::vector<demo_script>& scripts, script_object& scratch)
{
    scen_data_loaded = 0;
    load_scen_data();
    free_all_text_libraries();
    bool ok = true;
    for (int lib = 0; lib < text_library_count; ++lib)
        if (text_library_file_name(lib) != nullptr)
            ok = load_text_library(lib) && ok;
    for (const demo_script& s : scripts) {
        init_script(scratch);
        ok = tokenize_script(scratch, s.file.c_str(), s.kind) && ok;
        free_script_contents(scratch);
    }
    return ok;
}

void BM_load_demo_world(benchmark::State& state)
{
    bench::init_world();
    bench::use_demo_data();
    const std::vector<demo_script> scripts = demo_run_scripts();
    script_object* scratch = new script_object;
    reset_message_log();
    if (scripts.size() < 4 || !load_demo_world(scripts, *scratch) || log_next_line != 0)
        state.SkipWithError(("the demo world did not load cleanly: " + std::string(log_lines[0])).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(load_demo_world(scripts, *scratch));
    free_all_text_libraries();
    delete scratch;
    state.SetLabel(std::to_string(demo_world_files().size()) + " files");
}
BENCHMARK(BM_load_demo_world)->Unit(benchmark::kMicrosecond);

// Yardstick: opening and reading each of the same files whole.
void BM_read_demo_files(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::path(KELMOR_GAME_DIR) / "Kelmor Files" / "Scripts";
    std::vector<std::string> paths;
    for (const std::string& f : demo_world_files())
        paths.push_back((folder / f).string());
    std::vector<char> buffer;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& p : paths) {
            std::FILE* f = std::fopen(p.c_str(), "rb");
            if (f == nullptr) {
                state.SkipWithError("a demo file could not be opened");
                break;
            }
            std::fseek(f, 0, SEEK_END);
            const long size = std::ftell(f);
            std::fseek(f, 0, SEEK_SET);
            buffer.resize(static_cast<std::size_t>(size) + 1);
            total += std::fread(buffer.data(), 1, static_cast<std::size_t>(size), f);
            std::fclose(f);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(std::to_string(paths.size()) + " files");
}
BENCHMARK(BM_read_demo_files)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A long expression of mixed operators and parentheses over one variable,
// evaluated 1000 times per iteration (the Lua yardstick likewise, inside one
// call).

constexpr int expression_runs = 1000;

void BM_evaluate_expression(benchmark::State& state)
{
    bench::init_world();
    bench::use_bench_data();
    script_object* script = new script_object;
    init_script(*script);
    if (!tokenize_script(*script, "bench_expr.txt", script_kind_zone)) {
        state.SkipWithError("bench_expr.txt could not be tokenized");
    } else {
        // Tokens 0..4 are "int x = 7 ;": the expression starts after them.
        bool ok = true;
        for (auto _ : state) {
            for (int run = 0; run < expression_runs; ++run) {
                int16_t value = 0;
                int32_t stop = -1;
                ok = evaluate_expression(value, *script, 5, stop) && ok;
                benchmark::DoNotOptimize(value);
            }
        }
        if (!ok)
            state.SkipWithError("the expression could not be evaluated");
        state.SetItemsProcessed(state.iterations() * expression_runs);
    }
    free_script_contents(*script);
    delete script;
}
BENCHMARK(BM_evaluate_expression)->Unit(benchmark::kMicrosecond);

int16_t expression_value()
{
    bench::init_world();
    bench::use_bench_data();
    script_object* script = new script_object;
    init_script(*script);
    int16_t value = -1;
    int32_t stop = -1;
    if (!tokenize_script(*script, "bench_expr.txt", script_kind_zone) || !evaluate_expression(value, *script, 5, stop))
        value = -1;
    free_script_contents(*script);
    delete script;
    return value;
}

void BM_lua_expression_wrapped(benchmark::State& state)
{
    run_lua(state, "expr16", 7, expression_value(), expression_runs);
}
BENCHMARK(BM_lua_expression_wrapped)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A zone script state that loops 1000 times with a branch and arithmetic on
// every pass; one full run of the state per iteration.

void BM_run_loop_state(benchmark::State& state)
{
    bench::init_world();
    bench::use_bench_data();
    if (!load_zone(state, "bench_loop"))
        return;
    run_state_three(state);
    if (!state.error_occurred() && zone_variable("i") != 1000)
        state.SkipWithError("the loop did not count to 1000");
    state.SetItemsProcessed(state.iterations() * 1000);
    free_all_scripts();
}
BENCHMARK(BM_run_loop_state)->Unit(benchmark::kMicrosecond);

void BM_lua_loop(benchmark::State& state)
{
    run_lua(state, "loop", 0, script_result("bench_loop", "total"), 1000);
}
BENCHMARK(BM_lua_loop)->Unit(benchmark::kMicrosecond);

void BM_lua_loop_wrapped(benchmark::State& state)
{
    run_lua(state, "loop16", 0, script_result("bench_loop", "total"), 1000);
}
BENCHMARK(BM_lua_loop_wrapped)->Unit(benchmark::kMicrosecond);

// Nested loops with conditions and flag calls: 1000 inner passes.
void BM_run_heavy_state(benchmark::State& state)
{
    bench::init_world();
    bench::use_bench_data();
    if (!load_zone(state, "bench_heavy"))
        return;
    run_state_three(state);
    state.SetItemsProcessed(state.iterations() * 1000);
    free_all_scripts();
}
BENCHMARK(BM_run_heavy_state)->Unit(benchmark::kMicrosecond);

void BM_lua_heavy_wrapped(benchmark::State& state)
{
    run_lua(state, "heavy16", 0, script_result("bench_heavy", "total"), 1000);
}
BENCHMARK(BM_lua_heavy_wrapped)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A loop of 1000 passes around a block it never enters, of 10 or 80
// statements: the cost of a pass does not grow with the skipped block.

std::string skipped_block_script(int statements)
{
    std::string text = "beginzonescript;\nvariables;\nint i = 0, m = 0;\nbody;\nbeginstate 0;\n  break;\n"
                       "beginstate 3;\n  i = 0;\n  while (i < 1000) {\n    if (i < 0) {\n";
    for (int k = 0; k < statements; ++k)
        text += "      m = m + " + std::to_string(k) + ";\n";
    text += "    }\n    i = i + 1;\n  }\n  break;\n";
    return text;
}

void BM_skipped_block(benchmark::State& state)
{
    bench::init_world();
    bench::generated_scripts folder("skip");
    folder.write("bench_skip.txt", skipped_block_script(static_cast<int>(state.range(0))));
    if (!load_zone(state, "bench_skip"))
        return;
    run_state_three(state);
    state.SetItemsProcessed(state.iterations() * 1000);
    free_all_scripts();
}
BENCHMARK(BM_skipped_block)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_lua_skipped_block(benchmark::State& state)
{
    const auto statements = static_cast<int>(state.range(0));
    std::string chunk = "function skip()\n  local i, m = 0, 0\n  while i < 1000 do\n    if i < 0 then\n";
    for (int k = 0; k < statements; ++k)
        chunk += "      m = ((m + " + std::to_string(k) + " + 32768) & 65535) - 32768\n";
    chunk += "    end\n    i = ((i + 1 + 32768) & 65535) - 32768\n  end\n  return i\nend\n";
    bench::lua_program lua(chunk.c_str());
    if (!lua.ok() || lua.call("skip") != 1000) {
        state.SkipWithError(lua.error().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(lua.call("skip"));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_lua_skipped_block)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A run that reaches the dispatch limit in a script of about 8, 80 or 800 KB:
// an endless loop around one large block it never enters. The time of a run
// is bounded by the limit, not by the size of the file.

std::string endless_loop_script(std::size_t kilobytes)
{
    std::string text = "beginzonescript;\nvariables;\nint m = 0;\nbody;\nbeginstate 0;\n  break;\n"
                       "beginstate 3;\n  while (1) {\n    if (0) {\n";
    while (text.size() < kilobytes * 1024) {
        text += "     ";
        for (int k = 0; k < 8; ++k)
            text += " m = m + " + std::to_string(k) + ";";
        text += "\n";
    }
    text += "    }\n  }\n  break;\n";
    return text;
}

void BM_dispatch_limit(benchmark::State& state)
{
    bench::init_world();
    bench::generated_scripts folder("limit");
    folder.write("bench_limit.txt", endless_loop_script(static_cast<std::size_t>(state.range(0))));
    if (!load_zone(state, "bench_limit"))
        return;
    for (auto _ : state) {
        zone_script->failed = 0;
        run_zone_script_state(3);
        if (!zone_script->failed) {
            state.SkipWithError("the run did not reach the dispatch limit");
            break;
        }
    }
    state.SetLabel(std::to_string(zone_script->token_count) + " tokens");
    free_all_scripts();
}
BENCHMARK(BM_dispatch_limit)->Arg(8)->Arg(80)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace
