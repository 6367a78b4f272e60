// The statement interpreter: runs the statements of one state of a zone,
// creature or object script (or the code of a dialogue node) straight from
// the token array. Control flow is found by scanning for matching brackets.
#pragma once

#include <cstdint>

#include "script/script_object.h"

// A run ends with the two "too many nodes" lines after this many dispatches
// (the 30,002nd dispatch is refused).
constexpr int script_dispatch_limit = 30000;

// A run is bounded in time too: one that has spent this long (waiting in
// `pause`, or working, as in path searches) ends with " Error: Script ran too
// long in line " and the line it would go on with, and the script is marked
// failed, like a run that hits the dispatch limit.
constexpr uint32_t script_run_budget_ms = 2000;

// Milliseconds left before the budget of the current run (and of every run
// it is nested in) is spent; UINT32_MAX outside any run. `pause` waits no
// longer than this.
uint32_t script_run_ms_left();

// Runs statements from token `first` until the state ends (break, a
// procedure that ends the run, or an error). Nothing happens when first is
// below 1 or the script is marked failed.
void run_script(script_object& script, int32_t first);

// True when the token at index is ";"; otherwise logs the missing-semicolon
// error and marks the script failed.
bool expect_semicolon(script_object& script, int32_t index);

// For "(" and "{": the later token that closes it; for ")" and "}": the
// earlier token that opens it; -1 for any other token or when none.
int32_t find_matching_bracket(const script_object& script, int32_t index);

// The ";" that ends the statement at index, or, once a "{" was met, the "}"
// that closes it; -1 when the tokens run out.
int32_t find_statement_end(const script_object& script, int32_t index);

// The `if`, `while` or `else` that owns the block ending at the "}" at
// index; -1 (error logged, script failed) when there is none.
int32_t find_block_owner(script_object& script, int32_t index);

// Freeing a script while it runs: when `script` is running (anywhere down the
// current chain of nested runs) its runs end at the next statement and it is
// freed and deleted when the outermost of them returns; the call gives true.
// Gives false when it is not running (the caller frees it at once).
bool free_script_after_run(script_object* script);
