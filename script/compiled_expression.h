// The compiled form of one expression: what the evaluator computes from the
// tokens once (the postfix form, where the expression stops, and the error
// it meets, if any) so that every later evaluation only computes values.
#pragma once

#include <cstdint>
#include <vector>

// One postfix step.
enum class expression_op : uint8_t {
    number,           // push value
    variable,         // push numeric variable `value`
    zero_arg_function,
    unary_function,
    binary_function,
    trinary_function,
    add,
    subtract,
    multiply,
    divide,
    logical_and,
    logical_or,
    equal,
    greater,
    less,
    greater_equal,
    less_equal,
    not_equal,
    remainder,
    other_operator,   // an operator row without an operation: 0
};

struct expression_step {
    expression_op op;
    uint16_t line;   // source line of the token, for the built-ins' messages
    uint16_t value;  // number, variable slot or function row
};

struct compiled_expression {
    // A failed conversion: the message and line, logged on every evaluation.
    const char* error = nullptr;
    int error_line = 0;
    // Where the expression stopped (a ";", or a "," or ")" of the enclosing
    // call or statement).
    int32_t stop = 0;
    std::vector<expression_step> steps;
    // The steps run before `late_error` is met (all of them when there is
    // none): the computation reaches a term it cannot use, or does not end
    // with one value.
    std::size_t run_count = 0;
    const char* late_error = nullptr;
    int late_error_line = 0;
};
