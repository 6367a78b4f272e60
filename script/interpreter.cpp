/*
 * Runs a script's statements from a start token until a break, an error, the dispatch limit or the
 * time budget ends the run. A statement is planned on its first visit: assignments, if and while
 * conditions and pure jumps keep their compiled expression and targets in the prepared token.
 * Anything else goes through dispatch_general, which rereads and checks it on every visit. Runs
 * nest when a built-in runs another script; a chain of run_frame records ties them together, so
 * the time left is the smallest over every run and a script freed mid-run is deleted only when its
 * outermost run returns.
 */
#include "script/interpreter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "script/builtins.h"
#include "script/compiled_expression.h"
#include "script/expression.h"
#include "script/keywords.h"
#include "script/script_program.h"
#include "world/game_clock.h"
#include "world/message_log.h"

namespace {

// One run of run_script on the chain of nested runs (innermost first). A
// built-in may run other scripts, and those may free scripts whose runs are
// still under way further out; such a script is only marked here and freed
// when its outermost run returns.
struct run_frame {
    script_object* script;
    run_frame* outer;
    bool freed;        // the script was freed during this run: stop and free it at the end
    uint32_t started;  // clock time the run began
};

// Head of the chain of runs under way, innermost first; null when no script is running.
run_frame* innermost_run = nullptr;

bool running_further_out(const run_frame* frame, const script_object* script)
{
    for (const run_frame* f = frame; f != nullptr; f = f->outer)
        if (f->script == script)
            return true;
    return false;
}

class run_scope {
public:
    // Pushes this run's frame and notes the clock time that script_run_ms_left and the budget
    // check in run_script measure from.
    explicit run_scope(script_object& script) : frame_{&script, innermost_run, false, read_clock_ms()}
    {
        innermost_run = &frame_;
    }
    ~run_scope()
    {
        innermost_run = frame_.outer;
        // free_script_after_run marks every frame of the script, so each inner frame, seeing the
        // script still running further out, leaves it, and the outermost one frees and deletes it;
        // the script must therefore come from new.
        if (frame_.freed && !running_further_out(innermost_run, frame_.script)) {
            free_script_contents(*frame_.script);
            delete frame_.script;
        }
    }
    // Not copyable: innermost_run points at frame_, which a copy would leave pointing at the wrong
    // frame.
    run_scope(const run_scope&) = delete;
    run_scope& operator=(const run_scope&) = delete;

    bool script_freed() const { return frame_.freed; }
    uint32_t started() const { return frame_.started; }

private:
    run_frame frame_;
};

bool fail(script_object& script, const char* message, int line, int16_t kind = log_kind_normal)
{
    log_script_error(script, message, line, kind);
    script.failed = 1;
    return false;
}

bool is_flow(const script_object& script, int32_t index, int16_t row)
{
    return token_is_value(script, index, token_flow, static_cast<uint16_t>(row));
}

// What a statement handler tells the dispatch loop.
struct step {
    bool go_on;    // false: the run ends here
    int32_t next;  // where the next dispatch starts
    // The statement may have called a built-in (which may take any time).
    bool called_builtin = true;
};

// Keeps the default called_builtin of true, which run_script never reads, as it returns first.
constexpr step end_run{false, 0};

// An error: logged, the script failed, the run ended.
step stop_with(script_object& script, const char* message, int line)
{
    fail(script, message, line);
    return end_run;
}

// called_builtin stays true, so every statement handled by dispatch_general leads to a clock read.
step go_to(int32_t next)
{
    return step{true, next};
}

step run_break(script_object& script, int32_t i)
{
    // Only a break definer ends a state properly; any other block definer here means the state ran
    // into the next one. A missing ; after break is logged and fails the script, but the run ends
    // either way.
    if (script.tokens[i].value != bd_break)
        return stop_with(script, " Error: State not ended properly in line ", script.tokens[i].line);
    expect_semicolon(script, i + 1);
    return end_run;
}

// Where an `if` or `while` whose condition ends at `close` goes on when the
// condition holds and when it does not, or what is wrong with its tokens.
struct branch {
    int32_t when_true;
    int32_t when_false;
    const char* error;  // null when the tokens are right
    int error_line;
};

branch branch_targets(const script_object& script, int32_t close, bool loop)
{
    if (!token_is(script, close, token_close_paren))
        return {0, 0, " Error: Missing ) in line ", token_line(script, close)};
    // A while needs a braced body so that its } can jump back; an if may govern a single
    // statement.
    const bool block = token_is(script, close + 1, token_open_brace);
    if (loop && !block)
        return {0, 0, " Error: While loop without left bracket in line ", token_line(script, close)};
    int32_t block_end = -1;
    if (block) {
        block_end = find_matching_bracket(script, close + 1);
        if (block_end < 0)
            return {0, 0, " Error: Unmatched left bracket in line ", token_line(script, close + 1)};
    }
    // The true path starts just inside the { or at the single statement.
    branch b{block ? close + 2 : close + 1, 0, nullptr, 0};
    if (loop) {
        // A false while condition goes on past its }.
        b.when_false = block_end + 1;
        return b;
    }
    int32_t after = block_end;
    if (!block) {
        after = find_statement_end(script, close + 1);
        // With no statement end, a false condition goes to the end of the tokens, where dispatch
        // stops the run with an improper-command error.
        if (after < 0) {
            b.when_false = script.token_count;
            return b;
        }
    }
    ++after;
    // A false if with an else enters the else body, past its { if any: if (x) a; else { b; } goes
    // to b. When the then-part runs, it reaches the else token, and skip_else jumps over the
    // else-part.
    if (is_flow(script, after, flow_else))
        b.when_false = token_is(script, after + 1, token_open_brace) ? after + 2 : after + 1;
    else
        b.when_false = after;
    return b;
}

// `if` and `while`: the condition, then where to go for either value.
step run_conditional(script_object& script, int32_t i, bool loop)
{
    if (!token_is(script, i + 1, token_open_paren))
        return stop_with(script, " Error: Missing ( in line ", script.tokens[i].line);
    int16_t value = 0;
    int32_t close = 0;
    // The condition starts after the (; its stop must be the ), which branch_targets checks.
    if (!evaluate_expression(value, script, i + 2, close))
        return end_run;
    const branch b = branch_targets(script, close, loop);
    if (b.error != nullptr)
        return stop_with(script, b.error, b.error_line);
    return go_to(value != 0 ? b.when_true : b.when_false);
}

// An `else` reached after its then-part ran: skip the else-part.
step skip_else(const script_object& script, int32_t i)
{
    int32_t end = find_statement_end(script, i + 1);
    return go_to(end < 0 ? script.token_count : end + 1);
}

step run_close_brace(script_object& script, int32_t i)
{
    // A } closing a while body jumps back to the while, so its condition is tested again; any
    // other } goes on after itself. An owner below zero has already been logged by
    // find_block_owner and ends the run.
    int32_t owner = find_block_owner(script, i);
    if (owner < 0)
        return end_run;
    if (is_flow(script, owner, flow_while))
        return go_to(owner);
    return go_to(i + 1);
}

step run_function_statement(script_object& script, int32_t i)
{
    // A function called for its effect: the expression starts at the function token itself and its
    // value is dropped.
    int16_t value = 0;
    int32_t stop = 0;
    if (!evaluate_expression(value, script, i, stop) || !expect_semicolon(script, stop))
        return end_run;
    return go_to(stop + 1);
}

step run_numeric_assignment(script_object& script, int32_t i)
{
    if (!token_is(script, i + 1, token_assign))
        return stop_with(script, " Error: Missing = in line ", script.tokens[i].line);
    const uint16_t slot = script.tokens[i].value;
    int16_t value = 0;
    int32_t stop = 0;
    // The expression runs even for a slot out of range; its value is then dropped.
    if (!evaluate_expression(value, script, i + 2, stop))
        return end_run;
    if (slot < script_num_var_count)
        script.num_var_values[slot] = value;
    if (!expect_semicolon(script, stop))
        return end_run;
    return go_to(stop + 1);
}

step run_location_assignment(script_object& script, int32_t i)
{
    const int line = script.tokens[i].line;
    if (!token_is(script, i + 1, token_assign))
        return stop_with(script, " Error: Missing = in line ", line);
    // Only the form loc = f(expr); is accepted: f must be a zero-argument function token followed
    // by (. The expression inside stops at the ) with nothing waiting, so the ; must be at stop +
    // 1.
    if (!token_is(script, i + 2, token_zero_arg_function))
        return stop_with(script, " Error: Wrong function type in line ", token_line(script, i + 2));
    if (!token_is(script, i + 3, token_open_paren))
        return stop_with(script, " Error: Missing left parenthesis in line ", token_line(script, i + 3));
    int16_t value = 0;
    int32_t stop = 0;
    if (!evaluate_expression(value, script, i + 4, stop))
        return end_run;
    const uint16_t slot = script.tokens[i].value;
    const script_location loc = eval_location_function(script, script.tokens[i + 2].value, value, line);
    if (slot < script_loc_var_count)
        script.loc_var_values[slot] = loc;
    // eval_location_function may fail the script, so failed is checked before the ;.
    if (script.failed || !expect_semicolon(script, stop + 1))
        return end_run;
    return go_to(stop + 2);
}

step run_procedure_call(script_object& script, int32_t i)
{
    const int line = script.tokens[i].line;
    if (!token_is(script, i + 1, token_open_paren))
        return stop_with(script, " Error: Missing ( in line ", line);
    procedure_args args;
    clear_procedure_args(args);
    int given = 0;
    int32_t j = i + 2;
    // Arguments are read up to the ), and commas between them are optional. String variables,
    // literals and location variables take one token each, the location's value copied in;
    // anything else is a numeric expression that stops at the comma or ) after it.
    while (!token_is(script, j, token_close_paren)) {
        if (j >= script.token_count)
        return stop_with(script, " Error: Missing ) in line ", token_line(script, j));
        if (given >= procedure_arg_count)
        return stop_with(script, " Error: Wrong number/type of procedure parameters in line ", token_line(script, j));
        const script_token& t = script.tokens[j];
        if (t.type == token_str_var) {
            args.kinds[given] = proc_arg_string_var;
            args.values[given] = t.value;
            ++j;
        } else if (t.type == token_string_literal) {
            args.kinds[given] = proc_arg_literal;
            args.values[given] = t.value;
            ++j;
        } else if (t.type == token_loc_var) {
            args.kinds[given] = proc_arg_location;
            args.values[given] = 0;
            // A location slot out of range leaves the argument as clear_procedure_args set it.
            if (t.value < script_loc_var_count)
                args.locs[given] = script.loc_var_values[t.value];
            ++j;
        } else {
            int16_t value = 0;
            int32_t stop = 0;
            if (!evaluate_expression(value, script, j, stop))
                return end_run;
            args.kinds[given] = proc_arg_number;
            args.values[given] = static_cast<uint16_t>(value);
            j = stop;
        }
        ++given;
        if (token_is(script, j, token_comma))
            ++j;
    }
    // A true result ends the run, but only after the ; is checked.
    const bool ends_run = run_script_procedure(script, script.tokens[i].value, line, args);
    if (script.failed || !expect_semicolon(script, j + 1) || ends_run)
        return end_run;
    return go_to(j + 2);
}

// A statement run the long way, every check on the way.
step dispatch_general(script_object& script, int32_t i)
{
    const script_token& t = script.tokens[i];
    switch (t.type) {
    case token_block_definer:
        return run_break(script, i);
    case token_flow:
        if (t.value == flow_if)
            return run_conditional(script, i, false);
        if (t.value == flow_while)
            return run_conditional(script, i, true);
        // Any other flow token is an else reached from its then-part.
        return skip_else(script, i);
    case token_close_brace:
        return run_close_brace(script, i);
    case token_unary_function:
    case token_binary_function:
    case token_trinary_function:
    case token_zero_arg_function:
        return run_function_statement(script, i);
    case token_num_var:
        return run_numeric_assignment(script, i);
    case token_loc_var:
        return run_location_assignment(script, i);
    case token_procedure:
        return run_procedure_call(script, i);
    case token_semicolon:
        return go_to(i + 1);
    case token_str_var:
        // A string variable makes no statement: said at its own line.
        fail(script, " Error: Missing semicolon in line ", token_line(script, i), log_kind_warning);
        return end_run;
    default:
        return stop_with(script, " Error: Improper command in line ", t.line);
    }
}


// The value of a statement's expression; false when it failed (logged).
inline bool statement_value(script_object& script, const compiled_expression& expression, int16_t& value)
{
    // The same shortcut as compute: a simple form is read by quick_value without the step loop.
    if (expression.simple) {
        value = quick_value(script, expression);
        return true;
    }
    return compute_expression(value, script, expression);
}

bool calls_a_builtin(const compiled_expression& expression)
{
    // Any function step means the statement may take any time, so run_script reads the clock after
    // it.
    return std::any_of(expression.steps.begin(), expression.steps.end(), [](const expression_step& e) {
        return e.op == expression_op::zero_arg_function || e.op == expression_op::unary_function ||
               e.op == expression_op::binary_function || e.op == expression_op::trinary_function;
    });
}

// Works out how the statement at token `i` runs (see statement_plan).
void plan_statement(script_object& script, int32_t i)
{
    statement_plan plan = statement_plan::general;
    uint16_t slot = 0;
    int32_t next = 0;
    int32_t otherwise = 0;
    const compiled_expression* expression = nullptr;
    const script_token& t = script.tokens[i];
    // compiled_expression_at needs a real token index, so a statement this close to the end stays
    // general.
    const bool expression_follows = i + 2 < script.token_count;
    switch (t.type) {
    case token_num_var:
        if (token_is(script, i + 1, token_assign) && t.value < script_num_var_count && expression_follows) {
            expression = &compiled_expression_at(script, i + 2);
            // Only an expression with no conversion error that ends at ; becomes a planned
            // assignment; a late error is still reported when it is computed. Anything else stays
            // general, and dispatch_general reports its errors on each visit.
            if (expression->error == nullptr && token_is(script, expression->stop, token_semicolon)) {
                plan = statement_plan::assignment;
                slot = t.value;
                next = expression->stop + 1;
            }
        }
        break;
    case token_flow:
        if (t.value != flow_if && t.value != flow_while) {
            // An else becomes a jump past its else-part.
            plan = statement_plan::jump;
            next = skip_else(script, i).next;
        } else if (token_is(script, i + 1, token_open_paren) && expression_follows) {
            expression = &compiled_expression_at(script, i + 2);
            if (expression->error == nullptr) {
                // Both targets are worked out once and stored; wrong tokens leave the statement
                // general.
                const branch b = branch_targets(script, expression->stop, t.value == flow_while);
                if (b.error == nullptr) {
                    plan = statement_plan::conditional;
                    next = b.when_true;
                    otherwise = b.when_false;
                }
            }
        }
        break;
    case token_close_brace:
        // Only a } with an owner becomes a jump, so run_close_brace cannot fail here; unmatched
        // braces stay general and are reported each time they are reached.
        if (prepared_program(script).tokens[static_cast<std::size_t>(i)].block_owner >= 0) {
            plan = statement_plan::jump;
            next = run_close_brace(script, i).next;
        }
        break;
    case token_semicolon:
        plan = statement_plan::jump;
        next = i + 1;
        break;
    default:
        break;
    }
    prepared_token& planned = prepared_program(script).tokens[static_cast<std::size_t>(i)];
    planned.plan = plan;
    // Set whenever an expression was compiled, even for a statement left general; dispatch reads
    // it only for planned statements.
    planned.calls_builtin = expression != nullptr && calls_a_builtin(*expression);
    planned.slot = slot;
    planned.next = next;
    planned.otherwise = otherwise;
    planned.condition = expression;
}

step dispatch(script_object& script, int32_t i)
{
    if (i < 0 || i >= script.token_count)
        return stop_with(script, " Error: Improper command in line ", token_line(script, i));
    const prepared_token* planned = &prepared_program(script).tokens[static_cast<std::size_t>(i)];
    // A token is planned on its first visit; the entry is looked up again afterwards rather than
    // kept from before planning.
    if (planned->plan == statement_plan::unplanned) {
        plan_statement(script, i);
        planned = &prepared_program(script).tokens[static_cast<std::size_t>(i)];
    }
    // What is read from the plan is read before the expression runs: a
    // built-in it calls may prepare the script anew.
    switch (planned->plan) {
    case statement_plan::assignment: {
        const uint16_t slot = planned->slot;
        const int32_t next = planned->next;
        const bool calls = planned->calls_builtin;
        int16_t value = 0;
        if (!statement_value(script, *planned->condition, value))
            return end_run;
        // The slot was checked against script_num_var_count when the statement was planned.
        script.num_var_values[slot] = value;
        return step{true, next, calls};
    }
    case statement_plan::conditional: {
        const int32_t next = planned->next;
        const int32_t otherwise = planned->otherwise;
        const bool calls = planned->calls_builtin;
        int16_t value = 0;
        if (!statement_value(script, *planned->condition, value))
            return end_run;
        return step{true, value != 0 ? next : otherwise, calls};
    }
    case statement_plan::jump:
        // A jump calls nothing, so it never forces a clock read.
        return step{true, planned->next, false};
    default:
        break;
    }
    return dispatch_general(script, i);
}

} // namespace

bool expect_semicolon(script_object& script, int32_t index)
{
    if (token_is(script, index, token_semicolon))
        return true;
    // A missing ; is logged as a warning yet still fails the script.
    return fail(script, " Error: Missing semicolon in line ", missing_semicolon_line(script, index), log_kind_warning);
}

int32_t find_matching_bracket(const script_object& script, int32_t index)
{
    if (index < 0 || index >= script.token_count || script.tokens == nullptr)
        return -1;
    // The partner comes from the prepared program; an index outside the tokens gives -1.
    return prepared_program(script).tokens[static_cast<std::size_t>(index)].partner;
}

int32_t find_statement_end(const script_object& script, int32_t index)
{
    // A negative index starts from the first token; past the end gives -1.
    if (index < 0)
        index = 0;
    if (index >= script.token_count || script.tokens == nullptr)
        return -1;
    return prepared_program(script).tokens[static_cast<std::size_t>(index)].statement_end;
}

int32_t find_block_owner(script_object& script, int32_t index)
{
    // Meant for a } only; anything else is an internal error. Negative owner codes tell why a }
    // has no owner, and each is logged and fails the script.
    if (!token_is(script, index, token_close_brace)) {
        fail(script, " Error: Internal error 1 in line ", token_line(script, index), log_kind_warning);
        return -1;
    }
    const int32_t owner = prepared_program(script).tokens[static_cast<std::size_t>(index)].block_owner;
    if (owner >= 0)
        return owner;
    const int line = script.tokens[index].line;
    if (owner == block_owner_unmatched)
        fail(script, " Error: Unmatched right bracket in line ", line, log_kind_warning);
    else if (owner == block_owner_no_conditional)
        fail(script, " Error: Right bracket without matching conditional in line ", line, log_kind_warning);
    else
        fail(script, " Error: Internal error 2 in line ", line, log_kind_warning);
    return -1;
}

uint32_t script_run_ms_left()
{
    // Gives the smallest budget left over every run on the chain, since an inner run also has to
    // stop within its outer runs' budgets. With an outer run 70 ms in and an inner run 10 ms in,
    // the result is the budget minus 70. With no run under way it gives UINT32_MAX. The unsigned
    // subtraction stays right across a clock wrap.
    uint32_t left = UINT32_MAX;
    const uint32_t now = read_clock_ms();
    for (const run_frame* f = innermost_run; f != nullptr; f = f->outer) {
        const uint32_t spent = now - f->started;
        left = std::min(left, spent >= script_run_budget_ms ? 0u : script_run_budget_ms - spent);
    }
    return left;
}

bool free_script_after_run(script_object* script)
{
    // Marks every frame of the script, not just the innermost, so the run_scope that unwinds last
    // frees it; true tells the caller the script is still running and must not be freed now.
    bool running = false;
    for (run_frame* f = innermost_run; f != nullptr; f = f->outer)
        if (f->script == script) {
            f->freed = true;
            running = true;
        }
    return running;
}

void run_script(script_object& script, int32_t first)
{
    // A start index below 1, a failed script or a script without tokens runs nothing.
    if (first < 1 || script.failed || script.tokens == nullptr)
        return;
    run_scope scope(script);
    int dispatches = 0;
    // The clock is read after every statement that called a built-in
    // (which may take any time), and after the others while each read finds
    // time gone, ever more seldom, up to every `budget_check_most`
    // statements, while it does not: statements without calls pay for a read
    // a few times a millisecond, and a run still ends within about a
    // millisecond of its budget, or one built-in's time.
    constexpr int budget_check_most = 256;
    int check_stride = 1;
    int until_check = 1;
    uint32_t last_read = scope.started();
    int32_t i = first;
    for (;;) {
        // The post-increment lets script_dispatch_limit + 1 statements run before the run fails.
        if (dispatches++ > script_dispatch_limit) {
            log_script_error(script, " Error: Too many nodes used in line ", token_line(script, i), log_kind_warning);
            log_script_sentence(script, "Your script is doing too much, hot-shot!", token_line(script, i),
                                log_kind_warning);
            script.failed = 1;
            return;
        }
        const step s = dispatch(script, i);
        // A freed script is not touched again; run_scope deletes it when this frame unwinds,
        // unless an outer run still holds it.
        if (!s.go_on || script.failed || scope.script_freed())
            return;
        i = s.next;
        // The clock is read when the countdown reaches 0 or when the statement may have called a
        // built-in.
        if (--until_check > 0 && !s.called_builtin)
            continue;
        const uint32_t now = read_clock_ms();
        // The stride doubles while readings repeat and drops to 1 once the clock moves: 1, 2, 4
        // and so on, up to 256 statements between reads.
        check_stride = now != last_read ? 1 : std::min(check_stride * 2, budget_check_most);
        until_check = check_stride;
        last_read = now;
        // The unsigned difference measures elapsed time correctly across a clock wrap.
        if (now - scope.started() >= script_run_budget_ms) {
            log_script_error(script, " Error: Script ran too long in line ", token_line(script, i), log_kind_warning);
            script.failed = 1;
            return;
        }
    }
}
