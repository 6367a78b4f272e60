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
#include <unordered_map>
#include <vector>

#include "script/compiled_expression.h"
#include "script/script_object.h"

struct script_program {
    std::vector<int32_t> partner;        // per token: the bracket that closes or opens it, or -1
    std::vector<int32_t> statement_end;  // per token: find_statement_end from there
    // Per token: 1 + the index in `expressions` of the expression starting
    // there; 0 until it is first evaluated.
    std::vector<uint32_t> expression_at;
    // Each compiled expression has a heap block of its own, so one in use
    // stays put while a nested run compiles others.
    std::vector<std::unique_ptr<compiled_expression>> expressions;
    int32_t body = -1;              // the first `body` block definer
    int32_t numberless_state = -1;  // the first `beginstate` without a number after "body ;"
    std::unordered_map<int16_t, int32_t> states;  // state number: its first `beginstate`, before numberless_state
};

// Builds the prepared form of a tokenized script (replacing any old one).
void prepare_script(script_object& script);

// The prepared form, built first when the script has none.
script_program& prepared_program(const script_object& script);

// Frees the prepared form (free_script_contents calls this).
void free_script_program(script_object& script);
