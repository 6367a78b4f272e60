/*
 * Tests the script interpreter on zone scripts: flow control, error reporting with file and line,
 * the dispatch limit, the time budget of a run, bracket and statement-end lookups, and the
 * saved-image round trip. Scripts are either named files loaded by create_zone_ai, which runs
 * state 0, or texts written to a scratch folder first; run_zone_script_state then runs a chosen
 * state. Results are read back through the variable helper, which looks a name up in the loaded
 * zone script, and through the message log. Several tests replace the clock source, the busy-wait
 * pass or a built-in's body with scoped guards, so that time moves in steps the test sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/log_reader.h"
#include "script/builtins.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "script/script_instances.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/world_state.h"

using script_test::place_char;

namespace {

// Returns the named number variable of the zone script, or -9999 when there is no script, the name
// is unknown, or it is not a number variable. A failed lookup therefore shows as a mismatch rather
// than a crash.
int16_t variable(const char* name)
{
    uint8_t type = 0;
    int16_t slot = -1;
    if (zone_script == nullptr || !find_variable(*zone_script, name, static_cast<int>(std::strlen(name)), &type, &slot) ||
        type != token_num_var)
        return -9999;
    // slot is the variable's index into num_var_values, as find_variable reported it.
    return zone_script->num_var_values[slot];
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        script_test::use_fixtures();
    }
    void TearDown() override { free_all_scripts(); }
};

} // namespace

TEST_F(InterpreterTest, IfElseFormsAndLoopsWithNestedBlocks)
{
    create_zone_ai("flow_control");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_FALSE(zone_script->failed) << test_log::last_line();
    EXPECT_EQ(variable("a"), 1);  // true condition: the then-statement, the else block skipped
    EXPECT_EQ(variable("b"), 2);
    EXPECT_EQ(variable("c"), 2);
    EXPECT_EQ(variable("d"), 1);
    EXPECT_EQ(variable("n"), 10);
    EXPECT_EQ(variable("evens"), 5);
    // State 0 of flow_control ends by setting zone_script_state to 2.
    EXPECT_EQ(world.zone_script_state, 2);

    ASSERT_TRUE(run_zone_script_state(4));  // else if chains
    EXPECT_EQ(variable("a"), 20);
    EXPECT_FALSE(zone_script->failed);
}

TEST_F(InterpreterTest, BreakInsideALoopEndsTheWholeState)
{
    create_zone_ai("flow_control");
    ASSERT_TRUE(run_zone_script_state(3));
    // The break stops the loop with n at 5, and the statement setting after is never reached.
    EXPECT_EQ(variable("n"), 5);
    EXPECT_EQ(variable("after"), 0);
    EXPECT_FALSE(zone_script->failed);
    EXPECT_EQ(world.zone_script_state, 2);
}

TEST_F(InterpreterTest, ProcedureArgumentsTakeExpressionsAndLocations)
{
    create_zone_ai("flow_control");
    ASSERT_TRUE(run_zone_script_state(5));
    EXPECT_FALSE(zone_script->failed) << test_log::last_line();
    EXPECT_EQ(test_log::last_line(1), "Debug location: 3 4");
    EXPECT_EQ(test_log::last_line(), "Debug Nums: 3 2 -4 0");
}

TEST_F(InterpreterTest, AnEndlessLoopStopsAtTheDispatchLimit)
{
    create_zone_ai("flow_control");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(run_zone_script_state(6));
    // Both lines reach the terminal too, each with the file and line.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Kelmor: script error: flow_control.txt Error: Too many nodes used in line 51.\n"
              "Kelmor: script error: flow_control.txt Your script is doing too much, hot-shot! In line 51.\n");
    EXPECT_TRUE(zone_script->failed);
    EXPECT_EQ(test_log::last_line(1), "flow_control.txt Error: Too many nodes used in line 51.");
    EXPECT_EQ(test_log::last_line(), "flow_control.txt Your script is doing too much, hot-shot! In line 51.");
    // The log is a ring: (next + count - 1) % count steps back one slot with wraparound to find
    // the last line, which is kept as a warning.
    EXPECT_EQ(log_line_kinds[(log_next_line + log_line_count - 1) % log_line_count], log_kind_warning);
    // 30,001 dispatches: the assignment, "n = 0", is one; each pass is
    // while, the assignment and "}".
    EXPECT_EQ(variable("n"), 10000);

    // A failed script never runs again.
    const uint16_t lines_before = log_next_line;
    EXPECT_FALSE(run_zone_script_state(3));
    EXPECT_EQ(variable("n"), 10000);
    EXPECT_EQ(log_next_line, lines_before);
}

TEST_F(InterpreterTest, EndlessLoopsOfEveryShapeStopAtTheSameDispatch)
{
    // Where each loop stands when the 30,002nd dispatch is refused: the
    // counters and the line of the statement that was next. Every statement,
    // every "}", every else met in the normal flow and every empty statement
    // is one dispatch.
    struct limit_case {
        int16_t state;
        int16_t n, m, k;
        int line;
    };
    const limit_case cases[] = {
        {3, 4736, -1579, 0, 22},  // passes of 7, 6 and 6 dispatches
        {4, 6000, 5999, 0, 29},   // passes of 5 dispatches
        {5, 1579, 3, 0, 49},
        {6, 4000, 0, 2000, 61},
    };
    // One character is placed for every case; each case then frees and reloads the script, so no
    // failed mark or counter carries over.
    script_test::place_char(0, "", 5000, 5000);
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.state);
        free_all_scripts();
        reset_message_log();
        create_zone_ai("dispatch_limit");
        ASSERT_NE(zone_script, nullptr);
        ASSERT_FALSE(zone_script->failed) << test_log::last_line();
        // The run returns true even though it stopped at the limit: the state was found and
        // started, and the failure shows only in the failed mark.
        ASSERT_TRUE(run_zone_script_state(c.state));
        EXPECT_TRUE(zone_script->failed);
        EXPECT_EQ(variable("n"), c.n);
        EXPECT_EQ(variable("m"), c.m);
        EXPECT_EQ(variable("k"), c.k);
        EXPECT_EQ(test_log::last_line(1),
                  "dispatch_limit.txt Error: Too many nodes used in line " + std::to_string(c.line) + ".");
        EXPECT_EQ(test_log::last_line(), "dispatch_limit.txt Your script is doing too much, hot-shot! In line " +
                                             std::to_string(c.line) + ".");
    }
}

TEST_F(InterpreterTest, AMissingSemicolonAfterAProcedureIsReportedAfterItRan)
{
    create_zone_ai("flow_control");
    // Only the first of the two states numbered 7 runs; the procedure prints before its missing
    // semicolon is reported.
    ASSERT_TRUE(run_zone_script_state(7));  // the first of two states numbered 7 runs
    EXPECT_EQ(test_log::last_line(1), "Debug Value: 7");
    EXPECT_EQ(test_log::last_line(), "flow_control.txt Error: Missing semicolon in line 57.");
    EXPECT_EQ(variable("after"), 0);
    EXPECT_TRUE(zone_script->failed);
}

namespace {

struct statement_case {
    const char* statement;  // written on line 8
    const char* logged;     // the last log line afterwards
    bool fails;
};

// A zone script whose state 0 runs the statement on line 8.
std::string zone_script_with(const std::string& statement)
{
    return "beginzonescript;\n"
           "variables;\n"
           "int a;\n"
           "string s = \"hi\";\n"
           "location l;\n"
           "body;\n"
           "beginstate 0;\n" +
           statement +
           "\n"
           "a = 99;\n"
           "break;\n";
}

} // namespace

TEST_F(InterpreterTest, StatementErrorsNameTheFileAndLineAndFailTheScript)
{
    const statement_case cases[] = {
        {"a 1;", "stmt.txt Error: Missing = in line 8.", true},
        {"if 1) a = 1;", "stmt.txt Error: Missing ( in line 8.", true},
        {"if (1; a = 1;", "stmt.txt Error: Missing ) in line 8.", true},
        {"while (0) a = 1;", "stmt.txt Error: While loop without left bracket in line 8.", true},
        {"if (1) { a = 1;", "stmt.txt Error: Unmatched left bracket in line 8.", true},
        {"a = 1; }", "stmt.txt Error: Unmatched right bracket in line 8.", true},
        {"5;", "stmt.txt Error: Improper command in line 8.", true},
        {"{ a = 1; }", "stmt.txt Error: Improper command in line 8.", true},
        {"beginstate 3;", "stmt.txt Error: State not ended properly in line 8.", true},
        {"s;", "stmt.txt Error: Missing semicolon in line 8.", true},
        // A missing ";" is said at the line of the statement that lacks it.
        {"print_num(1)", "stmt.txt Error: Missing semicolon in line 8.", true},
        {"if (a == 0) print_num(1)", "stmt.txt Error: Missing semicolon in line 8.", true},
        {"a = 1 break;", "stmt.txt Error: Bad term in expression in line 8.", true},
        {"l = get_ran(1, 1, 1);", "stmt.txt Error: Wrong function type in line 8.", true},
        {"l = my_loc 1;", "stmt.txt Error: Missing left parenthesis in line 8.", true},
        {"l = my_loc();", "stmt.txt Error: Empty expression in line 8.", true},
        {"l = my_loc(0);", "stmt.txt Error: Location-returning function error in line 8.", true},
        {"set_flag(1, 2);", "stmt.txt Error: Wrong number/type of procedure parameters in line 8.", true},
        {"print_str(5);", "stmt.txt Error: Wrong number/type of procedure parameters in line 8.", true},
        {"print_num(s);", "stmt.txt Error: Wrong number/type of procedure parameters in line 8.", true},
        {"print_nums(1, 2, 3, 4, 5, 6);", "stmt.txt Error: Wrong number/type of procedure parameters in line 8.",
         true},
        {"print_num(1", "stmt.txt Error: Bad term in expression in line 9.", true},
        {"sf(110, 0, 1);", "stmt.txt Error: Bad SDF parameters in line 8.", true},
        {"add_string(1);", "stmt.txt Error: Dialogue-only procedure in line 8.", true},
        {"shift_graphic(1);", "stmt.txt Error: Procedure call error in line 8.", true},
        {"a = my_number();", "stmt.txt Error: Creature/object-only function in line 8.", true},
        {"a = get_target();", "stmt.txt Error: Creature-only function in line 8.", true},
        {"a = get_memory_cell(1);", "stmt.txt Error: Creature/object-only function in line 8.", true},
        {"a = get_stat(0, 100);", "stmt.txt Error: Function call error (binary) in line 8.", true},
        {"a = middle_num(1, 2, 3);", "stmt.txt Error: Function call error (trinary) in line 8.", true},
        {"a = get_level(230);", "stmt.txt Error: Function call error (unary) in line 8.", true},
        {"a = get_terrain(2, 1, 1);", "stmt.txt Error: Function call error (trinary) in line 8.", true},
        {"set_attitude(me, 10);", "stmt.txt Error: Procedure call error in line 8.", true},
        {"set_state(1);", "stmt.txt Error: Can't use set_state with value below 2. In line 8.", false},
        {"end();", "", false},
    };
    for (const statement_case& c : cases) {
        SCOPED_TRACE(c.statement);
        reset_world_for_test();
        reset_message_log();
        script_test::scratch_folder folder;
        folder.write("stmt.txt", zone_script_with(c.statement));
        create_zone_ai("stmt");
        ASSERT_NE(zone_script, nullptr);
        // A positive token count shows the file was read, so any log line comes from running it.
        ASSERT_GT(zone_script->token_count, 0) << test_log::last_line();
        EXPECT_EQ(test_log::last_line(), c.logged);
        EXPECT_EQ(zone_script->failed != 0, c.fails);
        // The run ended at the error (or the end): the next statement never ran,
        // except after the refused set_state, which lets the run go on.
        EXPECT_EQ(variable("a") == 99, std::string(c.statement) == "set_state(1);");
        free_all_scripts();
    }
}

TEST_F(InterpreterTest, ErrorLinesAreCutTo79Characters)
{
    script_test::scratch_folder folder;
    std::string text = "beginzonescript;\nbody;\nbeginstate 0;\n" + std::string(200, '\n') + "set_flag(1, 2);\nbreak;\n";
    folder.write("abcdefghijklmno.txt", text);
    create_zone_ai("abcdefghijklmno");
    ASSERT_NE(zone_script, nullptr);
    // "abcdefghijklmno.txt Error: Wrong number/type of procedure parameters in line 204."
    EXPECT_EQ(test_log::last_line(), "abcdefghijklmno.txt Error: Wrong number/type of procedure parameters in line 20");
    EXPECT_TRUE(zone_script->failed);
}

TEST_F(InterpreterTest, FindStatementEndAndBrackets)
{
    script_test::scratch_folder folder;
    // tokens: 0 if 1 ( 2 a 3 ) 4 { 5 ( 6 ) 7 ; 8 } 9 a 10 ;
    folder.write("brackets.txt", "int a; if (a) { () ; } a;");
    script_test::owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "brackets.txt", script_kind_zone));
    const int32_t base = 3;  // after "int a ;"
    // Parentheses and braces each match in both directions. The variable at base + 2 is not a
    // bracket, so it gives -1.
    EXPECT_EQ(find_matching_bracket(*s, base + 1), base + 3);
    EXPECT_EQ(find_matching_bracket(*s, base + 3), base + 1);
    EXPECT_EQ(find_matching_bracket(*s, base + 4), base + 8);
    EXPECT_EQ(find_matching_bracket(*s, base + 8), base + 4);
    EXPECT_EQ(find_matching_bracket(*s, base + 2), -1);
    // From a "{", the statement ends at its matching "}" and the ";" inside is skipped. From the
    // second a, it ends at the ";".
    EXPECT_EQ(find_statement_end(*s, base + 4), base + 8);
    EXPECT_EQ(find_statement_end(*s, base + 9), base + 10);
    // The closing brace belongs to the if at base + 0.
    EXPECT_EQ(find_block_owner(*s, base + 8), base + 0);
}

namespace {

// The bracket rules written out as plain scans, to hold the interpreter's
// prepared answers against.
int32_t scanned_match(const script_object& s, int32_t index)
{
    if (index < 0 || index >= s.token_count)
        return -1;
    const uint8_t t = s.tokens[index].type;
    const bool paren = t == token_open_paren || t == token_close_paren;
    if (!paren && t != token_open_brace && t != token_close_brace)
        return -1;
    const uint8_t open = paren ? token_open_paren : token_open_brace;
    const uint8_t close = paren ? token_close_paren : token_close_brace;
    const int step = t == open ? 1 : -1;
    int depth = 0;
    for (int32_t k = index + step; k >= 0 && k < s.token_count; k += step) {
        if (s.tokens[k].type == t)
            ++depth;
        else if (s.tokens[k].type == (t == open ? close : open) && depth-- == 0)
            return k;
    }
    return -1;
}

// Scans forward from index, with a negative index starting at 0. A ";" ends the statement until a
// "{" is met; after that only the "}" that brings depth back to 0 ends it. For "if (a) { () ; }"
// from the if, this gives the "}".
int32_t scanned_statement_end(const script_object& s, int32_t index)
{
    int depth = 0;
    bool braced = false;
    for (int32_t k = index < 0 ? 0 : index; k < s.token_count; ++k) {
        const uint8_t t = s.tokens[k].type;
        if (t == token_semicolon && !braced)
            return k;
        if (t == token_open_brace) {
            braced = true;
            ++depth;
        } else if (t == token_close_brace && braced && --depth == 0) {
            return k;
        }
    }
    return -1;
}

} // namespace

TEST_F(InterpreterTest, PreparedBracketsAndStatementEndsAgreeWithPlainScans)
{
    // Random runs of brackets, semicolons and flow words, balanced or not.
    const char* pieces[] = {"(", ")", "{", "}", ";", "if", "while", "else", "a", "1", "+"};
    // The fixed seed 7 produces the same texts on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    script_test::scratch_folder folder;
    for (int round = 0; round < 40; ++round) {
        std::string text = "int a;";
        // Lengths grow from 5 pieces to 5 + 39 * 3 = 122 over the 40 rounds.
        const int length = 5 + round * 3;
        for (int k = 0; k < length; ++k)
            text += std::string(" ") + pieces[random() % (sizeof pieces / sizeof pieces[0])];
        SCOPED_TRACE(text);
        const std::string file = "shapes" + std::to_string(round) + ".txt";
        folder.write(file, text);
        script_test::owned_script s;
        ASSERT_TRUE(tokenize_script(*s, file.c_str(), script_kind_zone));
        // Indices -1 and token_count are included so the out-of-range answers are compared too.
        for (int32_t i = -1; i <= s->token_count; ++i) {
            EXPECT_EQ(find_matching_bracket(*s, i), scanned_match(*s, i)) << i;
            EXPECT_EQ(find_statement_end(*s, i), scanned_statement_end(*s, i)) << i;
        }
        for (int32_t i = 0; i < s->token_count; ++i) {
            if (!token_is(*s, i, token_close_brace))
                continue;
            // The owner: the "{" matched, then `else`, or ")" after `if` or `while`.
            const int32_t open = scanned_match(*s, i);
            int32_t owner = -1;
            if (open >= 0 && token_is_value(*s, open - 1, token_flow, flow_else))
                owner = open - 1;
            else if (open >= 0 && token_is(*s, open - 1, token_close_paren)) {
                const int32_t paren = scanned_match(*s, open - 1);
                if (token_is_value(*s, paren - 1, token_flow, flow_if) ||
                    token_is_value(*s, paren - 1, token_flow, flow_while))
                    owner = paren - 1;
            }
            reset_message_log();
            // failed is cleared before each call because find_block_owner marks the script failed
            // when a block has no owner, as the next check expects.
            s->failed = 0;
            EXPECT_EQ(find_block_owner(*s, i), owner) << i;
            EXPECT_EQ(s->failed != 0, owner < 0) << i;
        }
    }
}

TEST_F(InterpreterTest, ErrorsFoundAfterABuiltInRanComeAfterItsOwnMessage)
{
    // The bad term is only met once get_level has run and reported its own
    // error; every evaluation reports both again, in that order.
    script_test::scratch_folder folder;
    // Tokens int, a, ;, a and = take indices 0 to 4, so evaluation starts at get_level, index 5.
    folder.write("late.txt", "int a; a = get_level(230) + 1 break;");
    script_test::owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "late.txt", script_kind_zone));
    // Two passes on the same script check that a second evaluation reports the same two lines in
    // the same order.
    for (int pass = 0; pass < 2; ++pass) {
        reset_message_log();
        s->failed = 0;
        int16_t value = 0;
        int32_t stop = -1;
        EXPECT_FALSE(evaluate_expression(value, *s, 5, stop));
        EXPECT_EQ(test_log::lines(),
                  (std::vector<std::string>{"late.txt Error: Function call error (unary) in line 1.",
                                            "late.txt Error: Bad term in expression in line 1."}));
        EXPECT_TRUE(s->failed);
    }
}

TEST_F(InterpreterTest, AScriptReadBackFromASavedGameIsPreparedAgain)
{
    create_zone_ai("dispatch_limit");
    ASSERT_NE(zone_script, nullptr);
    // Two images are written before and after a run, then compared byte for byte.
    static uint8_t before[script_image_size];
    static uint8_t after[script_image_size];
    write_script_image(*zone_script, before);
    // Running prepares and compiles; none of it goes into the image.
    ASSERT_TRUE(run_zone_script_state(0));
    write_script_image(*zone_script, after);
    EXPECT_EQ(std::memcmp(before, after, script_image_size), 0);

    free_all_scripts();
    zone_script = new script_object;
    init_script(*zone_script);
    // The image holds no prepared data, so reload_script must prepare the script again before
    // state 4 can run.
    ASSERT_TRUE(read_script_image(before, sizeof before, *zone_script));
    ASSERT_TRUE(reload_script(*zone_script));
    ASSERT_TRUE(run_zone_script_state(4));
    // Same counts and line as state 4 in the dispatch-limit test, so the reloaded script runs just
    // as the freshly loaded one did.
    EXPECT_EQ(variable("n"), 6000);
    EXPECT_EQ(variable("m"), 5999);
    EXPECT_EQ(test_log::last_line(1), "dispatch_limit.txt Error: Too many nodes used in line 29.");
}

namespace {

// Fake millisecond clock, read and advanced by the lambdas installed as clock source, busy-wait
// pass and slow built-ins.
uint32_t budget_clock_ms = 0;

} // namespace

TEST_F(InterpreterTest, ARunEndsOnceItHasSpentItsTimeWaitingOrWorking)
{
    // (statements of state 0, clock step on each read, step on each pass of
    // a busy wait): a loop of short waits, one long wait, and a loop whose
    // statements are slow (each read of the clock finds time gone).
    struct budget_case {
        const char* statements;
        uint32_t per_read, per_pass;
    };
    const budget_case cases[] = {
        {"while (1) {\npause(1);\n}\n", 0, 1},
        {"pause(30000);\nn = 1;\n", 0, 1},
        {"while (1) {\nn = n + 1;\n}\n", 1, 0},
    };
    for (const budget_case& c : cases) {
        SCOPED_TRACE(c.statements);
        free_all_scripts();
        reset_message_log();
        // Static locals can be used by the captureless lambdas below without capturing them.
        static uint32_t per_read, per_pass;
        per_read = c.per_read;
        per_pass = c.per_pass;
        budget_clock_ms = 1000;
        // Every clock read adds per_read and every busy-wait pass adds per_pass; with per_read 1,
        // each read finds a millisecond gone.
        scoped_clock_source clock([] { return budget_clock_ms += per_read; });
        scoped_busy_wait_pass wait([] { budget_clock_ms += per_pass; });
        script_test::scratch_folder folder;
        folder.write("slow.txt", std::string("beginzonescript;\nvariables;\nint n = 0;\nbody;\nbeginstate 0;\n") +
                                     c.statements + "break;\n");
        create_zone_ai("slow");
        ASSERT_NE(zone_script, nullptr);
        EXPECT_TRUE(zone_script->failed);
        const std::string last = test_log::last_line();
        EXPECT_EQ(last.rfind("slow.txt Error: Script ran too long in line ", 0), 0u) << last;
        // The run stops within 50 ms past the start time plus script_run_budget_ms.
        EXPECT_LT(budget_clock_ms - 1000, script_run_budget_ms + 50) << "ended once the budget was spent";
        // n stays under 3000, far short of the 10000 an endless loop reaches at the dispatch
        // limit.
        EXPECT_LT(variable("n"), 3000) << "well before the dispatch limit";
    }
}

TEST_F(InterpreterTest, ARunawayLoopOfQuickStatementsEndsWithinAFewMillisecondsOfItsBudget)
{
    // The clock is read less often while statements are quick; still, a loop
    // whose every pass takes a quarter or a whole millisecond (the clock
    // follows its count) ends within 3 ms of the budget, not at the dispatch
    // limit.
    static int passes_per_ms;
    for (int per_ms : {1, 4}) {
        SCOPED_TRACE(per_ms);
        passes_per_ms = per_ms;
        free_all_scripts();
        reset_message_log();
        // The clock is derived from n: 1000 plus n / passes_per_ms, so with 4 passes per
        // millisecond, 40 passes read as 10 ms gone.
        scoped_clock_source clock([] {
            const int16_t n = variable("n");
            budget_clock_ms = 1000u + static_cast<uint32_t>(n > 0 ? n / passes_per_ms : 0);
            return budget_clock_ms;
        });
        script_test::scratch_folder folder;
        folder.write("runaway.txt", "beginzonescript;\nvariables;\nint n = 0;\nbody;\nbeginstate 0;\n"
                                    "while (1) {\nn = n + 1;\n}\nbreak;\n");
        create_zone_ai("runaway");
        ASSERT_NE(zone_script, nullptr);
        EXPECT_TRUE(zone_script->failed);
        const std::string last = test_log::last_line();
        EXPECT_EQ(last.rfind("runaway.txt Error: Script ran too long in line ", 0), 0u) << last;
        // With per_ms 4 the budget allows script_run_budget_ms * 4 passes, and the run may go at
        // most 3 ms, 12 passes, further.
        const int budget_passes = static_cast<int>(script_run_budget_ms) * per_ms;
        EXPECT_GE(variable("n"), budget_passes);
        EXPECT_LE(variable("n"), budget_passes + 3 * per_ms) << "ended within 3 ms of the budget";
    }
}

namespace {

// Built-ins that take time: each call moves the test clock on by the cost
// the case gives that call.
uint32_t (*builtin_cost)(std::size_t call) = nullptr;
// Counts calls across a case so the cost function can make later calls slower than earlier ones.
std::size_t builtin_calls = 0;

int16_t slow_function(script_object&, int)
{
    // Stands in for current_zone; it moves the clock on by this call's cost and returns 1, so
    // "current_zone() > 0" stays true.
    budget_clock_ms += builtin_cost(builtin_calls++);
    return 1;
}

bool slow_procedure(script_object&, const procedure_args&, int)
{
    // Stands in for print_num and charges the clock the same way.
    budget_clock_ms += builtin_cost(builtin_calls++);
    return false;
}

// A built-in's body swapped for another while the guard lives.
template <typename Body>
class swapped_body {
public:
    // Saves the slot's body and installs the new one; the destructor puts the saved one back.
    // Copying is deleted, so the restore happens once.
    swapped_body(Body& slot, Body body) : slot_(slot), saved_(slot) { slot = body; }
    ~swapped_body() { slot_ = saved_; }
    swapped_body(const swapped_body&) = delete;
    swapped_body& operator=(const swapped_body&) = delete;

private:
    Body& slot_;
    Body saved_;
};

} // namespace

TEST_F(InterpreterTest, SlowBuiltInsAfterQuickStatementsStillEndTheRunAtItsBudget)
{
    // Quick statements make the interpreter read the clock seldom; built-ins
    // that then take time (each call of current_zone or print_num moves the
    // clock on by its cost) must not run on long past the budget: the run
    // ends within one call's time of it.
    struct slow_case {
        const char* name;
        const char* statements;
        uint32_t (*cost)(std::size_t call);
        uint32_t longest;
    };
    // Runs 3000 quick passes first so the interpreter is reading the clock seldom when the slow
    // statements begin.
    const std::string quick = "while (n < 3000) {\nn = n + 1;\n}\n";
    const slow_case cases[] = {
        {"slow functions in assignments", "while (1) {\nm = current_zone();\n}\n", [](std::size_t) { return 20u; },
         20},
        {"slow procedures", "while (1) {\nprint_num(m);\n}\n", [](std::size_t) { return 30u; }, 30},
        {"a slow function in a loop's condition", "while (current_zone() > 0) {\nm = m + 1;\n}\n",
         [](std::size_t) { return 40u; }, 40},
        {"quick calls that turn slow, of varying cost",
         "while (1) {\nm = m + 1;\nif (m % 4 == 0) {\nk = current_zone();\n}\nprint_num(k);\n}\n",
         [](std::size_t call) { return call < 400 ? 0u : call % 3 == 0 ? 120u : 10u; }, 120},
    };
    // The lookups take each name's length: 12 for current_zone, 9 for print_num.
    const int zone_row = find_zero_arg_function("current_zone", 12);
    const int print_row = find_procedure("print_num", 9);
    ASSERT_GE(zone_row, 0);
    ASSERT_GE(print_row, 0);
    // Both guards last for the whole test, so every case runs with the slow bodies, and the
    // originals return at the end.
    swapped_body<zero_arg_body> zone(zero_arg_functions[static_cast<std::size_t>(zone_row)], slow_function);
    swapped_body<procedure_body> print(procedures[static_cast<std::size_t>(print_row)], slow_procedure);
    for (const slow_case& c : cases) {
        SCOPED_TRACE(c.name);
        free_all_scripts();
        reset_message_log();
        builtin_cost = c.cost;
        builtin_calls = 0;
        budget_clock_ms = 1000;
        // This clock never advances on its own; only the slow built-ins move it.
        scoped_clock_source clock([] { return budget_clock_ms; });
        script_test::scratch_folder folder;
        folder.write("slowcalls.txt",
                     "beginzonescript;\nvariables;\nint n = 0, m = 0, k = 0;\nbody;\nbeginstate 0;\n" + quick +
                         c.statements + "break;\n");
        create_zone_ai("slowcalls");
        ASSERT_NE(zone_script, nullptr);
        EXPECT_TRUE(zone_script->failed);
        const std::string last = test_log::last_line();
        EXPECT_EQ(last.rfind("slowcalls.txt Error: Script ran too long in line ", 0), 0u) << last;
        // n reaching 3000 shows the quick loop finished before any time was spent.
        EXPECT_EQ(variable("n"), 3000);
        EXPECT_GE(budget_clock_ms - 1000, script_run_budget_ms);
        // The clock ends past the budget but by less than the dearest single call. In the last
        // case, the first 400 calls cost 0, after which every third costs 120 and the rest cost
        // 10.
        EXPECT_LT(budget_clock_ms - 1000, script_run_budget_ms + c.longest) << "ended within one call's time";
    }
}

TEST_F(InterpreterTest, StatementsRunAgainTakeWhicheverBranchTheirValuesGive)
{
    // How a statement runs is worked out once; each later pass of a loop must
    // still take the branch its values give: if with and without braces, an
    // else-if chain, a nested loop, and a statement after a bare if.
    script_test::scratch_folder folder;
    folder.write("branches.txt", "beginzonescript;\nvariables;\nint i = 0, j = 0, a = 0, b = 0, c = 0, d = 0, e = 0;\n"
                                 "body;\nbeginstate 0;\n"
                                 "while (i < 30) {\n"
                                 "  if (i % 3 == 0) {\n    a = a + 1;\n  } else if (i % 3 == 1) {\n    b = b + i;\n"
                                 "  } else {\n    c = c - 1;\n  }\n"
                                 "  if (i > 20) d = d + 1;\n"
                                 "  e = e + 1;\n"
                                 "  j = 0;\n  while (j < i % 4) {\n    j = j + 1;\n    e = e + 100;\n  }\n"
                                 "  i = i + 1;\n"
                                 "}\nbreak;\n");
    create_zone_ai("branches");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_FALSE(zone_script->failed) << test_log::last_line();
    // i % 3 == 1 for 1, 4, ..., 28: 10 values summing to 145.
    EXPECT_EQ(variable("a"), 10);
    EXPECT_EQ(variable("b"), 145);
    // i % 3 == 0 and i % 3 == 2 each hold for 10 of the 30 values, giving a and c.
    EXPECT_EQ(variable("c"), -10);
    // i > 20 holds for 21 through 29, nine passes.
    EXPECT_EQ(variable("d"), 9);
    // 30 passes, and i % 4 inner passes each: 7 * (0 + 1 + 2 + 3) + 0 + 1 = 43.
    EXPECT_EQ(variable("e"), 30 + 4300);
}
