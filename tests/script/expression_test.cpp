#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_reader.h"
#include "script/expression.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/world_state.h"

using script_test::owned_script;

namespace {

// ok is the evaluator's return. stop starts at -1 until the evaluator sets it, and stop_token
// holds the stop token's type as a decimal string, left empty when stop lies outside the tokens.
struct evaluation {
    bool ok = false;
    int16_t value = 0;
    int32_t stop = -1;
    std::string stop_token;
    bool failed = false;
    std::string logged;
};

class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
    }

    // Evaluates `text` written on line 2 of a script whose line 1 declares
    // x = 7 (five tokens).
    evaluation evaluate(const std::string& text)
    {
        script_test::scratch_folder folder;
        folder.write("expr.txt", "int x = 7;\n" + text);
        owned_script s;
        evaluation e;
        if (!tokenize_script(*s, "expr.txt", script_kind_zone)) {
            // If tokenizing fails, the record comes back with ok false and the log line prefixed,
            // so the case fails with a readable reason instead of evaluating nothing.
            e.logged = "tokenize failed: " + test_log::last_line();
            return e;
        }
        e.ok = evaluate_expression(e.value, *s, 5, e.stop);
        // This bounds check keeps tokens[e.stop] from being read when stop was never set or lies
        // past the last token.
        if (e.ok && e.stop >= 0 && e.stop < s->token_count)
            e.stop_token = std::to_string(s->tokens[e.stop].type);
        e.failed = s->failed != 0;
        e.logged = test_log::last_line();
        return e;
    }
};

struct value_case {
    const char* text;
    int16_t value;
};

// n terms "1 + 1 + ... + 1": 2n - 1 postfix entries.
std::string sum_of_ones(int n)
{
    std::string s = "1";
    // Each pass adds one number and one operator; n = 50 gives 50 numbers and 49 operators, 99
    // postfix entries.
    for (int i = 1; i < n; ++i)
        s += " + 1";
    return s;
}

} // namespace

TEST_F(ExpressionTest, ValuesFollowPrecedenceRightGroupingAndSixteenBitArithmetic)
{
    // Equal-precedence operators group to the right, so 10 - 4 - 3 is 10 - 1 = 9. Results wrap to
    // 16 bits: 30000 + 30000 = 60000 - 65536 = -5536, and 300 * 300 = 90000 - 65536 = 24464.
    // Division truncates toward zero, so -7 / 2 is -3. Division by zero gives 0, and 010 reads as
    // octal 8.
    const value_case cases[] = {
        {"2 + 3 * 4;", 14},
        {"(2 + 3) * 4;", 20},
        {"10 - 4 - 3;", 9},          // 10 - (4 - 3)
        {"100 / 10 / 5;", 50},       // 100 / (10 / 5)
        {"2 * 3 % 4;", 6},           // 2 * (3 % 4)
        {"2 * 3 + 4;", 10},
        {"5 / 0;", 0},
        {"5 % 0;", 0},
        {"30000 + 30000;", -5536},
        {"-32768 - 1;", 32767},
        {"300 * 300;", 24464},
        {"-7 / 2;", -3},
        {"-7 % 3;", -1},
        {"7 % -3;", 1},
        {"1 < 2 < 3;", 0},           // 1 < (2 < 3)
        {"3 > 2 && 0 || 1;", 1},
        {"0 && 1 || 0;", 0},
        {"2 && 3;", 1},
        {"7 == 7;", 1},
        {"7 != 7;", 0},
        {"-1 >= -1;", 1},
        {"-2 <= -3;", 0},
        {"4 > -4;", 1},
        {"1 + 2 == 3;", 1},
        {"x * 2;", 14},
        {"010 + 0;", 8},
        {"get_ran(1, 5, 5);", 5},
        {"get_ran(2, 3, 3) * 2;", 12},
        {"1 + get_ran(1, 4, 4) * 10;", 41},
        {"get_sdf(get_ran(1, 101, 101), 0);", 1},  // flags [101][0] and [101][1] start at 1
        {"get_sdf(101, get_ran(1, 1, 1)) + 1;", 2},
        {"tick_difference(9990, 5);", 15},
        {"coins_amount() + 1;", 1},
        {"coins_amount + 1;", 1},
        {"trap_lev_to_xp_lev(5) - trap_lev_to_xp_lev(25);", -18},
        {"((((2))));", 2},
        {"true + me;", 0},
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(c.text);
        evaluation e = evaluate(c.text);
        // ASSERT stops at the first case that does not evaluate, with the logged line as the
        // reason.
        ASSERT_TRUE(e.ok) << e.logged;
        EXPECT_EQ(e.value, c.value);
        EXPECT_FALSE(e.failed);
    }
}

// A number or variable right before an operator is computed as part of the
// operator's step, and a lone operand or one operator over two of them
// without the value stack: every operator gives what the operator table
// gives, whichever way its values come.
TEST_F(ExpressionTest, EveryOperatorGivesTheTableValueWhereverItsValuesComeFrom)
{
    struct named_op {
        const char* text;
        int row;
    };
    // row is the operator's index in the table eval_binary_operator reads.
    const named_op ops[] = {
        {"+", op_add},       {"-", op_subtract},   {"*", op_multiply}, {"/", op_divide},
        {"%", op_remainder}, {"&&", op_and},       {"||", op_or},      {"==", op_equal},
        {"!=", op_not_equal}, {">", op_greater},   {"<", op_less},     {">=", op_greater_equal},
        {"<=", op_less_equal},
    };
    struct form {
        const char* left;
        const char* right;
        int16_t left_value;
        int16_t right_value;
    };
    // x is 7.
    const form forms[] = {
        {"x", "3", 7, 3},         {"3", "x", 3, 7},       {"x", "x", 7, 7},         {"-32768", "x", -32768, 7},
        {"x", "0", 7, 0},         {"x", "(x - 9)", 7, -2}, {"(x * 2)", "x", 14, 7}, {"(x - 7)", "(3 - x)", 0, -4},
        {"32767", "-1", 32767, -1},
    };
    for (const named_op& op : ops) {
        for (const form& f : forms) {
            const std::string text = std::string(f.left) + " " + op.text + " " + f.right;
            SCOPED_TRACE(text);
            // The expected value comes from the table itself, so this checks that both evaluation
            // paths agree with the table, not the arithmetic.
            const int16_t expected = eval_binary_operator(op.row, f.left_value, f.right_value);
            evaluation e = evaluate(text + ";");
            ASSERT_TRUE(e.ok) << e.logged;
            EXPECT_EQ(e.value, expected);
            // The same operator deeper in an expression, its left value on the stack.
            e = evaluate("0 + (" + text + ");");
            ASSERT_TRUE(e.ok) << e.logged;
            EXPECT_EQ(e.value, expected);
        }
    }
    // Expressions with no operator, bare or in parentheses, take the lone-operand path.
    for (const char* lone : {"x;", "(x);", "-5;"}) {
        SCOPED_TRACE(lone);
        evaluation e = evaluate(lone);
        ASSERT_TRUE(e.ok) << e.logged;
        EXPECT_EQ(e.value, lone[0] == '-' ? -5 : 7);
    }
}

TEST_F(ExpressionTest, StopsAtTheTokenThatEndsIt)
{
    struct stop_case {
        const char* text;
        int32_t stop;
        uint8_t type;
    };
    const stop_case cases[] = {
        {"1 + 2;", 8, token_semicolon},
        {"1 + 2, 3;", 8, token_comma},
        {"get_sdf(1, 2) + 3) ;", 13, token_close_paren},
        {"(1 + 2), 4;", 10, token_comma},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.text);
        evaluation e = evaluate(c.text);
        ASSERT_TRUE(e.ok) << e.logged;
        EXPECT_EQ(e.stop, c.stop);
        EXPECT_EQ(e.stop_token, std::to_string(c.type));
    }
}

TEST_F(ExpressionTest, ErrorsAreLoggedWithTheLineAndMarkTheScriptFailed)
{
    struct error_case {
        std::string text;
        const char* logged;
    };
    // 120 nested parentheses around a single number are refused with the same TOO LONG message as
    // the long sum.
    const error_case cases[] = {
        {";", "expr.txt Error: Empty expression in line 2."},
        {"(1 + 2;", "expr.txt Error: Unmatched left parenthesis in line 2."},
        {"1 +", "expr.txt Error: Unexpected end of file in line 2."},
        {"1 2;", "expr.txt Error: Bad expression in line 2."},
        {"x-1;", "expr.txt Error: Bad expression in line 2."},  // the variable, then the number -1
        {"1 +;", "expr.txt Error: Bad expression in line 2."},
        {"1 + \"text\";", "expr.txt Error: Bad term in expression in line 2."},
        {"\"text\" + 1;", "expr.txt Error: Bad expression in line 2."},
        {"1 +\n{ 2;", "expr.txt Error: Bad term in expression in line 3."},
        {sum_of_ones(50) + " + trap_lev_to_xp_lev(0);", "expr.txt Major Error: Expression TOO LONG in line 2."},
        {std::string(120, '(') + "1" + std::string(120, ')') + ";",
         "expr.txt Major Error: Expression TOO LONG in line 2."},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.text);
        evaluation e = evaluate(c.text);
        // Every one of these errors makes the evaluator return false and marks the script failed.
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.failed);
        EXPECT_EQ(e.logged, c.logged);
    }
}

TEST_F(ExpressionTest, NinetyNinePostfixTermsAreAcceptedAndAHundredAreNot)
{
    evaluation longest = evaluate(sum_of_ones(50) + ";");  // 50 numbers, 49 operators
    ASSERT_TRUE(longest.ok) << longest.logged;
    EXPECT_EQ(longest.value, 50);

    // One number replaced by a call: 50 numbers, one function, 49 operators.
    evaluation too_long = evaluate(sum_of_ones(49) + " + trap_lev_to_xp_lev(0);");
    EXPECT_FALSE(too_long.ok);
    EXPECT_EQ(too_long.logged, "expr.txt Major Error: Expression TOO LONG in line 2.");
}

TEST_F(ExpressionTest, BuiltInErrorsMarkTheScriptButTheEvaluationCompletes)
{
    evaluation e = evaluate("get_sdf(110, 0) + 5;");
    ASSERT_TRUE(e.ok);
    // 4 = -1 + 5: the bad flag read yields -1, the evaluation still returns true, and only the
    // failed mark and the log show the error.
    EXPECT_EQ(e.value, 4);
    EXPECT_TRUE(e.failed);
    EXPECT_EQ(e.logged, "expr.txt Error: Bad SDF in line 2.");
}

TEST(ExpressionOperatorTest, EveryRowOfTheOperatorTable)
{
    struct op_case {
        int row;
        int16_t left, right, result;
    };
    // -32768 * -1 and -32768 / -1 wrap back to -32768, and -32768 % -1 gives 0. Rows 13 and -1 lie
    // outside the table and give 0.
    const op_case cases[] = {
        {op_add, 32767, 1, -32768},  {op_subtract, -32768, 1, 32767}, {op_multiply, -32768, -1, -32768},
        {op_divide, -32768, -1, -32768}, {op_divide, 9, 0, 0},        {op_divide, -9, 2, -4},
        {op_and, 5, 0, 0},           {op_and, -1, 2, 1},              {op_or, 0, 0, 0},
        {op_or, 0, -3, 1},           {op_equal, 4, 4, 1},             {op_greater, -1, -2, 1},
        {op_less, -1, -2, 0},        {op_greater_equal, 3, 3, 1},     {op_less_equal, 4, 3, 0},
        {op_not_equal, 4, 3, 1},     {op_remainder, -7, 3, -1},       {op_remainder, -32768, -1, 0},
        {op_remainder, 7, 0, 0},     {13, 5, 5, 0},                   {-1, 5, 5, 0},
    };
    for (const op_case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(eval_binary_operator(c.row, c.left, c.right), c.result);
    }
}
