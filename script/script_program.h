// What is prepared once per script object from its tokens, so that running
// it never scans the tokens again: the partner of every bracket, where the
// statement starting at each token ends, the first token of each state, and
// (on first use) the compiled form of each expression. The tokens never
// change after tokenizing; the prepared form lives beside them, is freed
// with them and is never saved (a script read back from a saved game is
// tokenized and prepared anew).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "script/compiled_expression.h"
#include "script/script_object.h"

// How the statement starting at a token runs, worked out on its first run
// from the tokens alone. A statement whose tokens are wrong anywhere the
// interpreter checks them stays `general` and runs the long way, which logs
// what is wrong.
enum class statement_plan : uint8_t {
    unplanned,
    general,
    assignment,   // num_var_values[slot] = expression; then `next`
    conditional,  // `if` or `while`: expression, then `next` when true, `otherwise` when false
    jump,         // straight on to `next` (a ";", an `else` skipped, a "}")
};

// What is prepared for one token.
struct prepared_token {
    int32_t partner;        // the bracket that closes or opens it, or -1
    int32_t statement_end;  // find_statement_end from there
    // For a "}": the `if`, `while` or `else` owning its block, or one of the
    // block_owner_* failures (find_block_owner).
    int32_t block_owner;
    // The expression starting there, null until it is first evaluated. Each
    // has a heap block of its own, held in `expressions`, so one in use stays
    // put while a nested run compiles others.
    const compiled_expression* expression;
    // The statement starting here (see statement_plan).
    statement_plan plan;
    // An assignment's or condition's expression calls a built-in (which may
    // take any time).
    bool calls_builtin;
    uint16_t slot;
    int32_t next;
    int32_t otherwise;
    const compiled_expression* condition;  // or the assigned value
};

struct script_program {
    std::vector<prepared_token> tokens;  // one per token
    std::vector<std::unique_ptr<compiled_expression>> expressions;
    int32_t body = -1;              // the first `body` block definer
    int32_t numberless_state = -1;  // the first `beginstate` without a number after "body ;"
    // State number and its first `beginstate` (before numberless_state), by
    // number.
    std::vector<std::pair<int16_t, int32_t>> states;

    // The first `beginstate` of state `number`, or -1.
    int32_t state_at(int16_t number) const;
};

// find_block_owner's failures, by the message they log.
constexpr int32_t block_owner_unmatched = -1;       // no "{" opens the block
constexpr int32_t block_owner_no_conditional = -2;  // "(" ... ")" "{" without `if` or `while`
constexpr int32_t block_owner_neither = -3;         // neither `else` nor ")" before the "{"

// Builds the prepared form of a tokenized script (replacing any old one).
void prepare_script(script_object& script);

// The prepared form, built first when the script has none.
script_program& build_prepared_program(const script_object& script);
inline script_program& prepared_program(const script_object& script)
{
    return script.program != nullptr ? *script.program : build_prepared_program(script);
}

// Frees the prepared form (free_script_contents calls this).
void free_script_program(script_object& script);
