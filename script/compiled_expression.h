// The compiled form of one expression: what the evaluator computes from the
// tokens once (the postfix form, where the expression stops, and the error
// it meets, if any) so that every later evaluation only computes values.
#pragma once

#include <cstdint>
#include <vector>

#include "script/script_object.h"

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

// Where an operator's right value comes from: the value stack, or the
// number or variable pushed just before it, folded into the operator's step
// (`value` then holds the number or the variable slot).
enum class expression_operand : uint8_t {
    stack,
    number,
    variable,
};

struct expression_step {
    expression_op op;
    expression_operand right;  // operators only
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
    // The steps are one number or variable, alone or with one operator whose
    // right value is folded in, and nothing fails: quick_value computes it.
    bool simple = false;
};

// An operator on its left and right values (before they are cut to 16
// bits): signed arithmetic, 0 for a division or remainder by 0, comparisons
// and logic 0 or 1.
template <expression_op Op>
constexpr int operate(int a, int b)
{
    if constexpr (Op == expression_op::add)
        return a + b;
    else if constexpr (Op == expression_op::subtract)
        return a - b;
    else if constexpr (Op == expression_op::multiply)
        return a * b;
    else if constexpr (Op == expression_op::divide)
        return b == 0 ? 0 : a / b;
    else if constexpr (Op == expression_op::logical_and)
        return a != 0 && b != 0;
    else if constexpr (Op == expression_op::logical_or)
        return a != 0 || b != 0;
    else if constexpr (Op == expression_op::equal)
        return a == b;
    else if constexpr (Op == expression_op::greater)
        return a > b;
    else if constexpr (Op == expression_op::less)
        return a < b;
    else if constexpr (Op == expression_op::greater_equal)
        return a >= b;
    else if constexpr (Op == expression_op::less_equal)
        return a <= b;
    else if constexpr (Op == expression_op::not_equal)
        return a != b;
    else if constexpr (Op == expression_op::remainder)
        return b == 0 ? 0 : a % b;
    else
        return 0;
}

// The value of a number or variable step, or of an operator's folded right
// value.
inline int16_t operand_value(const script_object& script, bool variable, uint16_t value)
{
    return variable ? script.num_var_values[value] : static_cast<int16_t>(value);
}

// The value of a `simple` expression, without the value stack.
inline int16_t quick_value(const script_object& script, const compiled_expression& compiled)
{
    const expression_step* steps = compiled.steps.data();
    const int left = operand_value(script, steps[0].op == expression_op::variable, steps[0].value);
    if (compiled.run_count == 1)
        return static_cast<int16_t>(left);
    const int right = operand_value(script, steps[1].right == expression_operand::variable, steps[1].value);
    int result = 0;
    switch (steps[1].op) {
    case expression_op::add: result = operate<expression_op::add>(left, right); break;
    case expression_op::subtract: result = operate<expression_op::subtract>(left, right); break;
    case expression_op::multiply: result = operate<expression_op::multiply>(left, right); break;
    case expression_op::divide: result = operate<expression_op::divide>(left, right); break;
    case expression_op::logical_and: result = operate<expression_op::logical_and>(left, right); break;
    case expression_op::logical_or: result = operate<expression_op::logical_or>(left, right); break;
    case expression_op::equal: result = operate<expression_op::equal>(left, right); break;
    case expression_op::greater: result = operate<expression_op::greater>(left, right); break;
    case expression_op::less: result = operate<expression_op::less>(left, right); break;
    case expression_op::greater_equal: result = operate<expression_op::greater_equal>(left, right); break;
    case expression_op::less_equal: result = operate<expression_op::less_equal>(left, right); break;
    case expression_op::not_equal: result = operate<expression_op::not_equal>(left, right); break;
    case expression_op::remainder: result = operate<expression_op::remainder>(left, right); break;
    default: break;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(result));
}
