// The expression evaluator: turns the infix tokens of an expression into
// postfix with an operator stack, then computes the postfix form on a stack
// of 16-bit values, calling the built-in functions and the operators.
//
// Every evaluation keeps its buffers on its own stack frame, so a built-in
// that runs another script (a creature created in the middle of an
// expression runs its state 0) never disturbs the evaluation around it.
#pragma once

#include <cstdint>

#include "script/script_object.h"

// The postfix form, the operator stack and the value stack hold at most this
// many entries; an expression of 100 postfix terms or more is refused.
constexpr int expression_buffer_size = 100;

// Evaluates the expression starting at token `first`. On success sets value
// and the index of the token where the expression stopped (a ";", or a ","
// or ")" that belongs to an enclosing call or statement) and gives true. On
// failure logs the error, marks the script failed and gives false.
bool evaluate_expression(int16_t& value, script_object& script, int32_t first, int32_t& stop);

struct compiled_expression;

// The compiled form of the expression starting at token `first` (which must
// be one of the script's tokens), compiled on its first use and kept with the
// script's prepared form.
const compiled_expression& compiled_expression_at(const script_object& script, int32_t first);

// Computes a compiled expression as evaluate_expression does, for a caller
// that keeps the compiled form (and so knows where it stops).
bool compute_expression(int16_t& value, script_object& script, const compiled_expression& compiled);

// One binary operator by its row (0..12): signed 16-bit arithmetic that
// wraps, 0 for a division or remainder by 0, comparisons and logic give 0
// or 1; rows above 12 give 0.
int16_t eval_binary_operator(int row, int16_t left, int16_t right);

// Precedence of an operator row; a larger number binds tighter.
int operator_precedence(int row);

// The source line of token `index`, or of the last token when the index lies
// past the end (0 when there are no tokens).
int token_line(const script_object& script, int32_t index);
