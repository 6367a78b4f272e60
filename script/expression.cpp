#include "script/expression.h"

#include "script/builtins.h"
#include "script/keywords.h"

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
using value_stack = fixed_stack<int16_t>;

bool fail(script_object& script, const char* message, int line)
{
    log_script_error(script, message, line);
    script.failed = 1;
    return false;
}

bool too_long(script_object& script, int line)
{
    return fail(script, " Major Error: Expression TOO LONG in line ", line);
}

// Moves operators and functions from the operator stack to the output before
// `token` (a ")", "," or operator) goes on. Operators of equal precedence stay,
// so they group from the right.
bool pop_before(script_object& script, const script_token& token, token_stack& ops, token_stack& out)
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
            return too_long(script, token.line);
        out.push(ops.pop());
    }
    return true;
}

// Infix to postfix. Stops at the ";", "," or ")" that ends the expression.
bool to_postfix(script_object& script, int32_t first, int32_t& stop, token_stack& out)
{
    token_stack ops;
    int32_t i = first;
    for (;; ++i) {
        if (i < 0 || i >= script.token_count)
            return fail(script, " Error: Unexpected end of file in line ", token_line(script, i));
        const script_token& t = script.tokens[i];
        if (t.type == token_semicolon)
            break;
        if (t.type == token_number || t.type == token_num_var) {
            if (out.full())
                return too_long(script, t.line);
            out.push(t);
            continue;
        }
        if (t.type == token_close_paren || t.type == token_comma || t.type == token_operator) {
            if (!pop_before(script, t, ops, out))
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
            return too_long(script, t.line);
        ops.push(t);
    }
    stop = i;
    while (!ops.empty()) {
        script_token t = ops.pop();
        if (t.type == token_open_paren)
            return fail(script, " Error: Unmatched left parenthesis in line ", t.line);
        if (out.full())
            return too_long(script, t.line);
        out.push(t);
    }
    if (out.empty())
        return fail(script, " Error: Empty expression in line ", token_line(script, stop));
    if (out.full())
        return too_long(script, token_line(script, stop));
    return true;
}

bool compute_postfix(script_object& script, const token_stack& postfix, int16_t& value)
{
    value_stack values;
    for (int k = 0; k < postfix.count; ++k) {
        const script_token& t = postfix.items[k];
        const int line = t.line;
        int needed = 0;
        switch (t.type) {
        case token_number:
        case token_num_var:
        case token_zero_arg_function:
            needed = 0;
            break;
        case token_unary_function:
            needed = 1;
            break;
        case token_binary_function:
        case token_operator:
            needed = 2;
            break;
        case token_trinary_function:
            needed = 3;
            break;
        default:
            return fail(script, " Error: Bad term in expression in line ", line);
        }
        if (values.count < needed)
            return fail(script, " Error: Bad expression in line ", line);
        int16_t result = 0;
        switch (t.type) {
        case token_number:
            result = static_cast<int16_t>(t.value);
            break;
        case token_num_var:
            result = t.value < script_num_var_count ? script.num_var_values[t.value] : 0;
            break;
        case token_zero_arg_function:
            result = eval_zero_arg_function(script, t.value, line);
            break;
        case token_unary_function: {
            int16_t a = values.pop();
            result = eval_unary_function(script, t.value, a, line);
            break;
        }
        case token_binary_function: {
            int16_t b = values.pop();
            int16_t a = values.pop();
            result = eval_binary_function(script, t.value, a, b, line);
            break;
        }
        case token_trinary_function: {
            int16_t c = values.pop();
            int16_t b = values.pop();
            int16_t a = values.pop();
            result = eval_trinary_function(script, t.value, a, b, c, line);
            break;
        }
        default: {  // operator
            int16_t right = values.pop();
            int16_t left = values.pop();
            result = eval_binary_operator(t.value, left, right);
            break;
        }
        }
        values.push(result);
    }
    if (values.count != 1)
        return fail(script, " Error: Bad expression in line ",
                    postfix.count > 0 ? postfix.items[postfix.count - 1].line : 0);
    value = values.top();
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
    token_stack postfix;
    int32_t end = first;
    if (!to_postfix(script, first, end, postfix))
        return false;
    int16_t result = 0;
    if (!compute_postfix(script, postfix, result))
        return false;
    value = result;
    stop = end;
    return true;
}
