#include "script/expression.h"

#include <memory>

#include "script/builtins.h"
#include "script/keywords.h"
#include "script/script_program.h"

namespace {

bool is_function(uint8_t type)
{
    return type == token_unary_function || type == token_binary_function || type == token_trinary_function ||
           type == token_zero_arg_function;
}

// A fixed stack of tokens or values living in one evaluation's frame.
template <typename T>
struct fixed_stack {
    T items[expression_buffer_size];
    int count = 0;

    bool full() const { return count >= expression_buffer_size; }
    bool empty() const { return count == 0; }
    T& top() { return items[count - 1]; }
    void push(const T& item) { items[count++] = item; }
    T pop() { return items[--count]; }
};

using token_stack = fixed_stack<script_token>;

// A conversion that failed: the message and line to report.
struct conversion_error {
    const char* message = nullptr;
    int line = 0;
};

bool failed_with(conversion_error& error, const char* message, int line)
{
    error.message = message;
    error.line = line;
    return false;
}

bool too_long(conversion_error& error, int line)
{
    return failed_with(error, " Major Error: Expression TOO LONG in line ", line);
}

// Moves operators and functions from the operator stack to the output before
// `token` (a ")", "," or operator) goes on. Operators of equal precedence stay,
// so they group from the right.
bool pop_before(conversion_error& error, const script_token& token, token_stack& ops, token_stack& out)
{
    while (!ops.empty()) {
        const script_token& top = ops.top();
        bool take = false;
        if (is_function(top.type))
            take = true;
        else if (top.type == token_operator)
            take = token.type != token_operator ||
                   operator_precedence(top.value) > operator_precedence(token.value);
        if (!take)
            return true;
        if (out.full())
            return too_long(error, token.line);
        out.push(ops.pop());
    }
    return true;
}

// Infix to postfix. Stops at the ";", "," or ")" that ends the expression.
bool to_postfix(const script_object& script, int32_t first, int32_t& stop, token_stack& out,
                conversion_error& error)
{
    token_stack ops;
    int32_t i = first;
    for (;; ++i) {
        if (i < 0 || i >= script.token_count)
            return failed_with(error, " Error: Unexpected end of file in line ", token_line(script, i));
        const script_token& t = script.tokens[i];
        if (t.type == token_semicolon)
            break;
        if (t.type == token_number || t.type == token_num_var) {
            if (out.full())
                return too_long(error, t.line);
            out.push(t);
            continue;
        }
        if (t.type == token_close_paren || t.type == token_comma || t.type == token_operator) {
            if (!pop_before(error, t, ops, out))
                return false;
            if (t.type == token_comma) {
                if (ops.empty())
                    break;
                continue;
            }
            if (t.type == token_close_paren) {
                if (ops.empty())
                    break;
                ops.pop();  // its "("
                continue;
            }
        }
        // Operators, functions, "(" and anything else wait on the stack; a
        // stray entry is refused when the postfix form is computed.
        if (ops.full())
            return too_long(error, t.line);
        ops.push(t);
    }
    stop = i;
    while (!ops.empty()) {
        script_token t = ops.pop();
        if (t.type == token_open_paren)
            return failed_with(error, " Error: Unmatched left parenthesis in line ", t.line);
        if (out.full())
            return too_long(error, t.line);
        out.push(t);
    }
    if (out.empty())
        return failed_with(error, " Error: Empty expression in line ", token_line(script, stop));
    if (out.full())
        return too_long(error, token_line(script, stop));
    return true;
}

expression_op operator_op(uint16_t row)
{
    switch (row) {
    case op_add: return expression_op::add;
    case op_subtract: return expression_op::subtract;
    case op_multiply: return expression_op::multiply;
    case op_divide: return expression_op::divide;
    case op_and: return expression_op::logical_and;
    case op_or: return expression_op::logical_or;
    case op_equal: return expression_op::equal;
    case op_greater: return expression_op::greater;
    case op_less: return expression_op::less;
    case op_greater_equal: return expression_op::greater_equal;
    case op_less_equal: return expression_op::less_equal;
    case op_not_equal: return expression_op::not_equal;
    case op_remainder: return expression_op::remainder;
    default: return expression_op::other_operator;
    }
}

// The steps of a postfix form. The depth of the value stack before each step
// is known without computing, so the first term the computation cannot use
// (and whether it ends with one value) is known here: the computation runs
// the steps before it and then reports it, as a step-by-step computation
// would, built-ins called on the way included.
void to_steps(const token_stack& postfix, compiled_expression& compiled)
{
    compiled.steps.reserve(static_cast<std::size_t>(postfix.count));
    int depth = 0;
    for (int k = 0; k < postfix.count; ++k) {
        const script_token& t = postfix.items[k];
        expression_step step{expression_op::number, t.line, t.value};
        int needed = 0;
        switch (t.type) {
        case token_number:
            break;
        case token_num_var:
            // A slot outside the variables reads as 0.
            if (t.value < script_num_var_count)
                step.op = expression_op::variable;
            else
                step.value = 0;
            break;
        case token_zero_arg_function:
            step.op = expression_op::zero_arg_function;
            break;
        case token_unary_function:
            step.op = expression_op::unary_function;
            needed = 1;
            break;
        case token_binary_function:
            step.op = expression_op::binary_function;
            needed = 2;
            break;
        case token_operator:
            step.op = operator_op(t.value);
            needed = 2;
            break;
        case token_trinary_function:
            step.op = expression_op::trinary_function;
            needed = 3;
            break;
        default:
            compiled.late_error = " Error: Bad term in expression in line ";
            compiled.late_error_line = t.line;
            compiled.run_count = compiled.steps.size();
            return;
        }
        if (depth < needed) {
            compiled.late_error = " Error: Bad expression in line ";
            compiled.late_error_line = t.line;
            compiled.run_count = compiled.steps.size();
            return;
        }
        depth += 1 - needed;
        compiled.steps.push_back(step);
    }
    compiled.run_count = compiled.steps.size();
    if (depth != 1) {
        compiled.late_error = " Error: Bad expression in line ";
        compiled.late_error_line = postfix.count > 0 ? postfix.items[postfix.count - 1].line : 0;
    }
}

void compile_expression(const script_object& script, int32_t first, compiled_expression& compiled)
{
    token_stack postfix;
    conversion_error error;
    int32_t stop = first;
    if (!to_postfix(script, first, stop, postfix, error)) {
        compiled.error = error.message;
        compiled.error_line = error.line;
        return;
    }
    compiled.stop = stop;
    to_steps(postfix, compiled);
}

// The expression starting at token `first`, compiled on its first use.
const compiled_expression& expression_at(const script_object& script, int32_t first)
{
    script_program& program = prepared_program(script);
    const compiled_expression*& at = program.tokens[static_cast<std::size_t>(first)].expression;
    if (at == nullptr) {
        auto compiled = std::make_unique<compiled_expression>();
        compile_expression(script, first, *compiled);
        at = compiled.get();
        program.expressions.push_back(std::move(compiled));
    }
    return *at;
}

bool fail(script_object& script, const char* message, int line)
{
    log_script_error(script, message, line);
    script.failed = 1;
    return false;
}

// An operator on the two values on top (left below right): the result, cut
// to 16 bits, takes their place.
template <typename Operation>
inline void apply(int16_t*& next, Operation operation)
{
    next[-2] = static_cast<int16_t>(static_cast<uint16_t>(operation(next[-2], next[-1])));
    --next;
}

bool compute(script_object& script, const compiled_expression& compiled, int16_t& value, int32_t& stop)
{
    if (compiled.error != nullptr)
        return fail(script, compiled.error, compiled.error_line);
    int16_t values[expression_buffer_size];
    int16_t* next = values;  // one past the value on top of the stack
    const expression_step* step = compiled.steps.data();
    const expression_step* const end = step + compiled.run_count;
    for (; step != end; ++step) {
        switch (step->op) {
        case expression_op::number:
            *next++ = static_cast<int16_t>(step->value);
            break;
        case expression_op::variable:
            *next++ = script.num_var_values[step->value];
            break;
        case expression_op::zero_arg_function:
            *next++ = eval_zero_arg_function(script, step->value, step->line);
            break;
        case expression_op::unary_function:
            next[-1] = eval_unary_function(script, step->value, next[-1], step->line);
            break;
        case expression_op::binary_function:
            next[-2] = eval_binary_function(script, step->value, next[-2], next[-1], step->line);
            --next;
            break;
        case expression_op::trinary_function:
            next[-3] = eval_trinary_function(script, step->value, next[-3], next[-2], next[-1], step->line);
            next -= 2;
            break;
        case expression_op::add: apply(next, [](int a, int b) { return a + b; }); break;
        case expression_op::subtract: apply(next, [](int a, int b) { return a - b; }); break;
        case expression_op::multiply: apply(next, [](int a, int b) { return a * b; }); break;
        case expression_op::divide: apply(next, [](int a, int b) { return b == 0 ? 0 : a / b; }); break;
        case expression_op::logical_and: apply(next, [](int a, int b) { return a != 0 && b != 0; }); break;
        case expression_op::logical_or: apply(next, [](int a, int b) { return a != 0 || b != 0; }); break;
        case expression_op::equal: apply(next, [](int a, int b) { return a == b; }); break;
        case expression_op::greater: apply(next, [](int a, int b) { return a > b; }); break;
        case expression_op::less: apply(next, [](int a, int b) { return a < b; }); break;
        case expression_op::greater_equal: apply(next, [](int a, int b) { return a >= b; }); break;
        case expression_op::less_equal: apply(next, [](int a, int b) { return a <= b; }); break;
        case expression_op::not_equal: apply(next, [](int a, int b) { return a != b; }); break;
        case expression_op::remainder: apply(next, [](int a, int b) { return b == 0 ? 0 : a % b; }); break;
        case expression_op::other_operator: next[-2] = 0; --next; break;
        }
    }
    if (compiled.late_error != nullptr)
        return fail(script, compiled.late_error, compiled.late_error_line);
    value = values[0];
    stop = compiled.stop;
    return true;
}

} // namespace

int token_line(const script_object& script, int32_t index)
{
    if (script.tokens == nullptr || script.token_count <= 0)
        return 0;
    if (index < 0)
        index = 0;
    if (index >= script.token_count)
        index = script.token_count - 1;
    return script.tokens[index].line;
}

int operator_precedence(int row)
{
    switch (row) {
    case op_multiply:
    case op_divide:
    case op_remainder:
        return 13;
    case op_add:
    case op_subtract:
        return 12;
    case op_greater:
    case op_less:
    case op_greater_equal:
    case op_less_equal:
        return 10;
    case op_equal:
    case op_not_equal:
        return 9;
    case op_and:
        return 5;
    case op_or:
        return 4;
    default:
        return 0;
    }
}

int16_t eval_binary_operator(int row, int16_t left, int16_t right)
{
    const int a = left;
    const int b = right;
    int r = 0;
    switch (row) {
    case op_add: r = a + b; break;
    case op_subtract: r = a - b; break;
    case op_multiply: r = a * b; break;
    case op_divide: r = b == 0 ? 0 : a / b; break;
    case op_and: r = (a != 0 && b != 0) ? 1 : 0; break;
    case op_or: r = (a != 0 || b != 0) ? 1 : 0; break;
    case op_equal: r = a == b; break;
    case op_greater: r = a > b; break;
    case op_less: r = a < b; break;
    case op_greater_equal: r = a >= b; break;
    case op_less_equal: r = a <= b; break;
    case op_not_equal: r = a != b; break;
    case op_remainder: r = b == 0 ? 0 : a % b; break;
    default: r = 0; break;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(r));
}

bool evaluate_expression(int16_t& value, script_object& script, int32_t first, int32_t& stop)
{
    if (first >= 0 && first < script.token_count && script.tokens != nullptr)
        return compute(script, expression_at(script, first), value, stop);
    compiled_expression outside;
    compile_expression(script, first, outside);
    return compute(script, outside, value, stop);
}
