// The script language's hot paths: tokenizing a script file, reading the
// scenario data scripts into the definition tables, evaluating an
// expression and running a loop through the interpreter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench_support.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/tokenizer.h"
#include "world/message_log.h"

namespace {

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

// A long expression of mixed operators and parentheses over one variable:
// infix to postfix and the postfix computation.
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
        for (auto _ : state) {
            int16_t value = 0;
            int32_t stop = -1;
            if (!evaluate_expression(value, *script, 5, stop)) {
                state.SkipWithError("the expression could not be evaluated");
                break;
            }
            benchmark::DoNotOptimize(value);
        }
    }
    free_script_contents(*script);
    delete script;
}
BENCHMARK(BM_evaluate_expression);

// A zone script state that loops 1000 times with a branch and arithmetic on
// every pass; one full run of the state per iteration.
void BM_run_loop_state(benchmark::State& state)
{
    bench::init_world();
    bench::use_bench_data();
    clear_script_instances();
    create_zone_ai("bench_loop");
    if (zone_script == nullptr || zone_script->failed) {
        state.SkipWithError("bench_loop.txt could not be loaded");
        free_all_scripts();
        return;
    }
    for (auto _ : state) {
        if (!run_zone_script_state(3) || zone_script->failed) {
            state.SkipWithError("the loop state did not run to its end");
            break;
        }
        benchmark::DoNotOptimize(zone_script->num_var_values[0]);
    }
    uint8_t type = 0;
    int16_t slot = -1;
    if (!state.error_occurred() &&
        (!find_variable(*zone_script, "i", 1, &type, &slot) || zone_script->num_var_values[slot] != 1000))
        state.SkipWithError("the loop did not count to 1000");
    state.SetItemsProcessed(state.iterations() * 1000);
    free_all_scripts();
}
BENCHMARK(BM_run_loop_state)->Unit(benchmark::kMicrosecond);

} // namespace
