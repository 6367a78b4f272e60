/*
 * Compiles each expression once into a list of steps and computes those steps on a stack of 16-bit
 * values. to_postfix turns the infix tokens into postfix with an operator stack. to_steps types
 * each term and tracks the stack depth to find the first term that cannot run. fold_operands then
 * merges a number or variable into the operator that uses it. expression_at caches the compiled
 * form on the expression's first token, owned by the prepared program's expressions list. compute
 * runs the steps, or quick_value for simple forms, and logs a stored conversion error each time
 * that form is computed.
 */
#include "script/expression.h"

#include <memory>

#include "script/builtins.h"
#include "script/keywords.h"
#include "script/script_program.h"

namespace {

// True for the four function token types; pop_before always moves these to the output ahead of the
// next ), comma or operator, since by then the function's arguments are complete.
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
    // push and pop assume room and an entry: every caller tests full() before a push and empty()
    // before a pop.
    void push(const T& item) { items[count++] = item; }
    T pop() { return items[--count]; }
};

using token_stack = fixed_stack<script_token>;

// A conversion that failed: the message and line to report.
struct conversion_error {
    const char* message = nullptr;
    int line = 0;
};

// Records the message and line and gives false, so a caller can report and return in one
// statement.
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
        // A ) or comma takes every waiting operator down to the nearest (, which stops the loop
        // because it is neither function nor operator; an incoming operator takes only tighter
        // ones. Example: 8 - 3 - 2 keeps the first - waiting, gives postfix 8 3 2 - - and computes
        // 8 - (3 - 2) = 7.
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
        // Running off either end of the tokens before a ; or closing token is an error; token_line
        // clamps the index, so the line reported is the nearest token's.
        if (i < 0 || i >= script.token_count)
            return failed_with(error, " Error: Unexpected end of file in line ", token_line(script, i));
        const script_token& t = script.tokens[i];
        // The ; ends the expression but stays unconsumed; stop points at it and callers check it
        // themselves.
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
                // A comma with nothing waiting belongs to an enclosing call, so the expression
                // ends there: in p(1 + 2, x) the comma moves + to the output, empties the stack
                // and stops the first argument.
                if (ops.empty())
                    break;
                continue;
            }
            if (t.type == token_close_paren) {
                // A ) with nothing waiting closes an enclosing call, as in loc = f(x); otherwise
                // pop_before stopped at the entry below, normally the matching (, and a function
                // under it waits for the next ), comma, operator or the end.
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
    // Everything still waiting goes to the output; a ( found here had no ) before the end.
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
    // The postfix form must hold fewer than expression_buffer_size terms, so compute's value
    // stack, never deeper than the term count, keeps within its array.
    if (out.full())
        return too_long(error, token_line(script, stop));
    return true;
}

// Rows outside the thirteen known operators map to other_operator, which still gets its own step.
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
        expression_step step{expression_op::number, expression_operand::stack, t.line, t.value};
        // needed is how many values the term pops; every term pushes one, so depth moves by 1 -
        // needed. Example: 1 2 3 * + gives depths 1, 2, 3, 2, 1 and ends with one value.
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
        // A token of any other type stops the steps here; compute runs the steps before it and
        // then logs this error.
        default:
            compiled.late_error = " Error: Bad term in expression in line ";
            compiled.late_error_line = t.line;
            compiled.run_count = compiled.steps.size();
            return;
        }
        // Too few values for this term: + 3 becomes postfix 3 +, and the + finds depth 1, so the 3
        // is pushed and then the error is logged.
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
    // Any count but one at the end is an error, e.g. 3 4; leaves two values and is reported after
    // both are pushed.
    if (depth != 1) {
        compiled.late_error = " Error: Bad expression in line ";
        compiled.late_error_line = postfix.count > 0 ? postfix.items[postfix.count - 1].line : 0;
    }
}

bool is_operator(expression_op op)
{
    // Treats every expression_op from add to other_operator, in declaration order, as an operator
    // whose right value can be folded.
    return op >= expression_op::add && op <= expression_op::other_operator;
}

// Folds each number or variable pushed just before an operator into the
// operator's step as its right value: the same computation in fewer steps.
void fold_operands(compiled_expression& compiled)
{
    // Compacts in place: out never passes k, so each write lands on a step already read.
    std::vector<expression_step>& steps = compiled.steps;
    std::size_t out = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const expression_step& push = steps[k];
        const bool operand = push.op == expression_op::number || push.op == expression_op::variable;
        // In postfix the term just before an operator is its right value, so only that one folds:
        // x + 1 turns [variable x][number 1][add] into [variable x][add, right number 1].
        if (operand && k + 1 < steps.size() && is_operator(steps[k + 1].op)) {
            expression_step folded = steps[k + 1];
            folded.right = push.op == expression_op::number ? expression_operand::number : expression_operand::variable;
            folded.value = push.value;
            steps[out++] = folded;
            ++k;
        } else {
            steps[out++] = push;
        }
    }
    steps.resize(out);
    // run_count shrinks with the list; after a late error the steps already end at the failing
    // term, so every remaining step is one to run.
    compiled.run_count = out;
    const bool operand_first = out > 0 && (steps[0].op == expression_op::number || steps[0].op == expression_op::variable);
    // Simple means no late error and a lone operand, or an operand then one operator with a folded
    // right value, such as x or x + 1; compute and statement_value read these through quick_value
    // instead of the step loop.
    compiled.simple = compiled.late_error == nullptr && operand_first &&
                      (out == 1 || (out == 2 && steps[1].right != expression_operand::stack));
}

void compile_expression(const script_object& script, int32_t first, compiled_expression& compiled)
{
    token_stack postfix;
    conversion_error error;
    int32_t stop = first;
    // A conversion error is only stored here, stop left unset; it is logged and fails the script
    // each time this form is computed.
    if (!to_postfix(script, first, stop, postfix, error)) {
        compiled.error = error.message;
        compiled.error_line = error.line;
        return;
    }
    compiled.stop = stop;
    to_steps(postfix, compiled);
    fold_operands(compiled);
}

// The expression starting at token `first`, compiled on its first use.
const compiled_expression& expression_at(const script_object& script, int32_t first)
{
    script_program& program = prepared_program(script);
    // One compiled form per first token: the program owns it through expressions and the token
    // keeps a pointer, so later evaluations from that token reuse it; first must index a real
    // token.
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

// The right value of an operator's step.
template <expression_operand Right>
inline int16_t right_value(const script_object& script, const expression_step& step, int16_t*& next)
{
    if constexpr (Right == expression_operand::number)
        return static_cast<int16_t>(step.value);
    else if constexpr (Right == expression_operand::variable)
        return script.num_var_values[step.value];
    else
        return *--next;
}

// An operator on the value on top (its left) and its right value: the
// result, cut to 16 bits, takes the left one's place.
template <expression_operand Right, typename Operation>
inline void apply(const script_object& script, const expression_step& step, int16_t*& next, Operation operation)
{
    // The right value is read first, and a stacked one is popped, so next[-1] is then the left
    // value; stack [8, 3] with subtract leaves 5 where 8 was. A variable right value is always a
    // slot below script_num_var_count, since to_steps makes variable terms only for those.
    const int16_t right = right_value<Right>(script, step, next);
    next[-1] = static_cast<int16_t>(static_cast<uint16_t>(operation(next[-1], right)));
}

// One switch over operator and where its right value comes from.
constexpr int operand_kinds = 3;
// Gives each pair of operator and right-value kind its own case label, provided every
// expression_operand value is below operand_kinds; non-operator steps always carry the stack kind,
// the default argument.
constexpr int step_case(expression_op op, expression_operand right = expression_operand::stack)
{
    return static_cast<int>(op) * operand_kinds + static_cast<int>(right);
}

// Three cases per operator, one per place its right value comes from, so apply picks the source at
// compile time.
#define KELMOR_OPERATOR_CASES(name)                                                                            \
    case step_case(expression_op::name, expression_operand::stack):                                           \
        apply<expression_operand::stack>(script, *step, next, operate<expression_op::name>);                  \
        break;                                                                                                 \
    case step_case(expression_op::name, expression_operand::number):                                          \
        apply<expression_operand::number>(script, *step, next, operate<expression_op::name>);                 \
        break;                                                                                                 \
    case step_case(expression_op::name, expression_operand::variable):                                        \
        apply<expression_operand::variable>(script, *step, next, operate<expression_op::name>);               \
        break;

bool compute(script_object& script, const compiled_expression& compiled, int16_t& value)
{
    if (compiled.simple) {
        value = quick_value(script, compiled);
        return true;
    }
    if (compiled.error != nullptr)
        return fail(script, compiled.error, compiled.error_line);
    // The value stack belongs to this call's frame, so a built-in that evaluates another
    // expression uses its own; fewer than expression_buffer_size terms keep it within the array.
    int16_t values[expression_buffer_size];
    int16_t* next = values;  // one past the value on top of the stack
    const expression_step* step = compiled.steps.data();
    const expression_step* const end = step + compiled.run_count;
    // Only run_count steps run: with a late error, the terms before the failing one still run,
    // built-ins included, before the error is logged.
    for (; step != end; ++step) {
        switch (step_case(step->op, step->right)) {
        case step_case(expression_op::number):
            *next++ = static_cast<int16_t>(step->value);
            break;
        case step_case(expression_op::variable):
            *next++ = script.num_var_values[step->value];
            break;
        case step_case(expression_op::zero_arg_function):
            *next++ = eval_zero_arg_function(script, step->value, step->line);
            break;
        case step_case(expression_op::unary_function):
            // Functions take their arguments from the top of the stack in left-to-right order and
            // leave one value; a binary function pops two and its result replaces the first.
            next[-1] = eval_unary_function(script, step->value, next[-1], step->line);
            break;
        case step_case(expression_op::binary_function):
            next[-2] = eval_binary_function(script, step->value, next[-2], next[-1], step->line);
            --next;
            break;
        case step_case(expression_op::trinary_function):
            next[-3] = eval_trinary_function(script, step->value, next[-3], next[-2], next[-1], step->line);
            next -= 2;
            break;
        KELMOR_OPERATOR_CASES(add)
        KELMOR_OPERATOR_CASES(subtract)
        KELMOR_OPERATOR_CASES(multiply)
        KELMOR_OPERATOR_CASES(divide)
        KELMOR_OPERATOR_CASES(logical_and)
        KELMOR_OPERATOR_CASES(logical_or)
        KELMOR_OPERATOR_CASES(equal)
        KELMOR_OPERATOR_CASES(greater)
        KELMOR_OPERATOR_CASES(less)
        KELMOR_OPERATOR_CASES(greater_equal)
        KELMOR_OPERATOR_CASES(less_equal)
        KELMOR_OPERATOR_CASES(not_equal)
        KELMOR_OPERATOR_CASES(remainder)
        KELMOR_OPERATOR_CASES(other_operator)
        default:
            // A pair without a case is skipped.
            break;
        }
    }
    if (compiled.late_error != nullptr)
        return fail(script, compiled.late_error, compiled.late_error_line);
    // With no late error, the depth checks in to_steps leave exactly one value, at the bottom.
    value = values[0];
    return true;
}

#undef KELMOR_OPERATOR_CASES

} // namespace

int token_line(const script_object& script, int32_t index)
{
    if (script.tokens == nullptr || script.token_count <= 0)
        return 0;
    // Clamping lets a caller report a line for an index just past the end, such as where an
    // expression ran out of tokens.
    if (index < 0)
        index = 0;
    if (index >= script.token_count)
        index = script.token_count - 1;
    return script.tokens[index].line;
}

int operator_precedence(int row)
{
    // Multiplication, division and remainder bind tightest, then + and -, comparisons, equality,
    // and, or; e.g. 1 + 2 * 3 > 6 groups as (1 + (2 * 3)) > 6.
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
    // Worked in int so the result is exact before wrapping: 30000 + 30000 = 60000 becomes -5536,
    // and -32768 / -1 = 32768 becomes -32768.
    const int a = left;
    const int b = right;
    int r = 0;
    switch (row) {
    case op_add: r = a + b; break;
    case op_subtract: r = a - b; break;
    case op_multiply: r = a * b; break;
    // C++ division truncates toward zero: -7 / 2 gives -3 and -7 % 2 gives -1.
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

const compiled_expression& compiled_expression_at(const script_object& script, int32_t first)
{
    return expression_at(script, first);
}

bool compute_expression(int16_t& value, script_object& script, const compiled_expression& compiled)
{
    return compute(script, compiled, value);
}

bool evaluate_expression(int16_t& value, script_object& script, int32_t first, int32_t& stop)
{
    compiled_expression outside;
    const compiled_expression* compiled = &outside;
    // An index outside the tokens cannot use the cache, which needs a real token, so it is
    // compiled into a local form whose conversion fails with the end-of-file error at the nearest
    // token's line.
    if (first >= 0 && first < script.token_count && script.tokens != nullptr)
        compiled = &expression_at(script, first);
    else
        compile_expression(script, first, outside);
    if (!compute(script, *compiled, value))
        return false;
    // stop is written only on success.
    stop = compiled->stop;
    return true;
}
