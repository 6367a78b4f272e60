/*
 * Checks the script tokenizer and the file and text helpers it uses. tokenize_script loads a
 * script file by name, cleans the text, sizes the token array from a token bound and reads tokens
 * and variable declarations into a script_object. Errors go to the game log and also to standard
 * error as one prefixed line, and a failure leaves the record with no tokens. The ScriptText tests
 * check the cleaning, the bound and the file lookup each on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/log_reader.h"
#include "script/script_files.h"
#include "script/tokenizer.h"
#include "tests/support/scripted_world.h"

using script_test::owned_script;

namespace {

// "type:value@line" for each token, joined by blanks.
std::string describe_tokens(const script_object& s)
{
    std::string out;
    for (int i = 0; i < s.token_count; ++i) {
        const script_token& t = s.tokens[i];
        if (!out.empty())
            out += ' ';
        // The value prints as an unsigned 16-bit number, so -20 shows as 65516 and -1 as 65535.
        out += std::to_string(t.type) + ":" + std::to_string(t.value) + "@" + std::to_string(t.line);
    }
    return out;
}

struct error_case {
    const char* file;
    uint16_t kind;
    const char* logged;
    // When succeeds is false, tokenize_script must return false and leave no tokens.
    bool succeeds;
};

} // namespace

TEST(TokenizerTest, EveryErrorIsLoggedWithTheFileNameAndLine)
{
    script_test::use_fixtures();
    const error_case cases[] = {
        {"tok_long_word.txt", 4, "tok_long_word.txt script failure: Token longer than max length in line 3.", false},
        {"tok_bad_ident.txt", 4, "tok_bad_ident.txt script failure: Invalid identifier frobnicate in line 4.", false},
        {"tok_long_var.txt", 4, "tok_long_var.txt script failure: Variable name too long in line 3.", false},
        {"tok_many_vars.txt", 4, "tok_many_vars.txt script failure: Too many variables defined in line 5.", false},
        {"tok_long_op.txt", 4, "tok_long_op.txt script failure: Overlong operator in line 4.", false},
        {"tok_bad_op.txt", 4, "tok_bad_op.txt script failure: Invalid operator  in line 6.", false},
        {"tok_unending.txt", 4, "tok_unending.txt script failure: Overlong or unending string in line 4.", false},
        {"tok_comment_str.txt", 4,
         "tok_comment_str.txt script failure: Overlong or unending string in line 2.", false},
        {"tok_bad_symbol.txt", 4, "tok_bad_symbol.txt script failure: Invalid symbol in line 4.", false},
        {"tok_overflow.txt", 4, "tok_overflow.txt internal error: Token stack overflow in", false},
        {"tok_scen_proc.txt", 0,
         "tok_scen_proc.txt script failure: Invalid identifier print_num in line 3.", false},
        {"tok_zone_field.txt", 4, "tok_zone_field.txt script failure: Invalid identifier cr_name in line 3.", false},
        {"nosuch.txt", 4, "nosuch.txt Failed to load script text.", false},
        {"../outside.txt", 4, "../outside.txt Failed to load script text.", false},
        {"TOK_LINES.TXT", 4, "", true},
        {"abcdefghijklmnop.txt", 4, "Script name empty or too long.", false},
        {"", 4, "Script name empty or too long.", false},
        {"tok_bad_init.txt", 4, "tok_bad_init.txt internal error: Bad initialization in", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        reset_message_log();
        owned_script s;
        ::testing::internal::CaptureStderr();
        // Standard error is captured around the single call, so only this call's output is
        // compared.
        EXPECT_EQ(tokenize_script(*s, c.file, c.kind), c.succeeds);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(test_log::last_line(), c.logged);
        // Each error also reaches the world's author on standard error, whole
        // and in one line.
        const std::string logged = c.logged;
        if (logged.empty())
            EXPECT_EQ(said, "");
        else
            EXPECT_EQ(said.rfind("Kelmor: script error: " + logged, 0), 0u) << said;
        // One newline means the message arrives as a single line, and a success writes nothing.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), logged.empty() ? 0 : 1) << said;
        EXPECT_EQ(s->failed, c.succeeds ? 0 : 1);
        if (!c.succeeds) {
            // A failed tokenize frees whatever tokens it had made, leaving the record empty.
            EXPECT_EQ(s->tokens, nullptr);
            EXPECT_EQ(s->token_count, 0);
        }
    }
}

TEST(TokenizerTest, CleansTheTextAndReadsDeclarationsNumbersAndLiterals)
{
    script_test::use_fixtures();
    owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "tok_basics.txt", script_kind_zone));
    EXPECT_STREQ(s->name, "tok_basics.txt");
    EXPECT_EQ(s->kind, script_kind_zone);
    // Each token carries the line it came from. The location's -20 shows as 17:65516, and the
    // declaration lines give the initial values checked below.
    EXPECT_EQ(describe_tokens(*s),
              "1:15@1 41:0@1 "
              "1:11@2 41:0@2 "
              "48:1@3 22:0@3 40:0@3 17:8@3 20:0@3 22:1@3 40:0@3 17:0@3 41:0@3 "
              "48:3@4 23:0@4 40:0@4 17:10@4 17:65516@4 41:0@4 "
              "48:2@5 24:0@5 40:0@5 41:0@5 "
              "1:12@6 41:0@6 "
              "1:16@7 17:2@7 41:0@7 "
              "30:2@9 18:0@9 47:0@9 19:0@9 41:0@9 "
              "22:0@10 40:0@10 22:0@10 17:65535@10 41:0@10 "
              "22:0@11 40:0@11 22:0@11 32:1@11 17:1@11 41:0@11");
    EXPECT_STREQ(s->num_var_names[0], "count");
    EXPECT_EQ(s->num_var_values[0], 8);  // 010 is octal
    EXPECT_EQ(s->num_var_values[1], 0);  // 08 stops at the 8
    EXPECT_STREQ(s->loc_var_names[0], "spot");
    EXPECT_EQ(s->loc_var_values[0].x, 10);
    EXPECT_EQ(s->loc_var_values[0].y, -20);
    ASSERT_NE(s->str_var_values[0], nullptr);
    EXPECT_STREQ(s->str_var_values[0], "Hello There");
    ASSERT_NE(s->string_literals[0], nullptr);
    EXPECT_STREQ(s->string_literals[0], "Keep CAPS");
    // Only one literal was in the text, so slot 1 stays null.
    EXPECT_EQ(s->string_literals[1], nullptr);
    // The token array was sized from the bound, so its capacity is at least the count actually
    // read.
    EXPECT_GE(s->token_capacity, s->token_count);
}

TEST(TokenizerTest, NamedConstantsAreInitialValuesLikeNumbers)
{
    script_test::scratch_folder folder;
    folder.write("consts.txt",
                 "beginzonescript;variables;int a = true, b = me;location l = 3 target_range, m = use_state 4;"
                 "string s = shop;");
    reset_message_log();
    owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "consts.txt", script_kind_zone));
    // Named constants give number and location initial values just as literal numbers do; the
    // values checked here are the ones the constants read as.
    EXPECT_EQ(s->num_var_values[0], 1);
    EXPECT_EQ(s->num_var_values[1], -1);
    EXPECT_EQ(s->loc_var_values[0].x, 3);
    EXPECT_EQ(s->loc_var_values[0].y, 7);
    EXPECT_EQ(s->loc_var_values[1].x, 100);
    EXPECT_EQ(s->loc_var_values[1].y, 4);
    // A constant given to a string variable is refused with "Bad initialization", yet tokenizing
    // still succeeds and the string stays null.
    EXPECT_EQ(s->str_var_values[0], nullptr);
    EXPECT_EQ(test_log::last_line(), "consts.txt internal error: Bad initialization in");
}

TEST(TokenizerTest, NumbersThatDoNotReadAsWrittenAreSaidOnStandardErrorAndReadAllTheSame)
{
    struct number_case {
        const char* text;
        int16_t value;
        const char* said;  // what standard error says, "" nothing
    };
    // Traced: values wrap in 16 bits, so 40000 - 65536 = -25536 and -32769 + 65536 = 32767. A
    // leading 0 means octal, and reading stops at the first 8 or 9, so 0109 reads as 010, which is
    // 8.
    const number_case cases[] = {
        {"32767", 32767, ""},
        {"-32768", -32768, ""},
        {"010", 8, ""},
        {"0", 0, ""},
        {"40000", -25536,
         "Kelmor: script warning: num.txt line 2: the number 40000 lies outside -32768 to 32767: it reads as "
         "-25536.\n"},
        {"-32769", 32767,
         "Kelmor: script warning: num.txt line 2: the number -32769 lies outside -32768 to 32767: it reads as "
         "32767.\n"},
        {"99999999999", static_cast<int16_t>(99999999999 % 65536),
         "Kelmor: script warning: num.txt line 2: the number 99999999999 lies outside -32768 to 32767: it reads "
         "as -6145.\n"},
        {"089", 0,
         "Kelmor: script warning: num.txt line 2: the number 089 begins with 0, so it is read in octal, which has "
         "no digit 8 or 9: it reads as 0.\n"},
        {"0109", 8,
         "Kelmor: script warning: num.txt line 2: the number 0109 begins with 0, so it is read in octal, which "
         "has no digit 8 or 9: it reads as 8.\n"},
    };
    for (const number_case& c : cases) {
        SCOPED_TRACE(c.text);
        script_test::scratch_folder folder;
        folder.write("num.txt", std::string("beginzonescript;variables;\nint a = ") + c.text + ";");
        reset_message_log();
        owned_script s;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(tokenize_script(*s, "num.txt", script_kind_zone));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(s->num_var_values[0], c.value);
        // These warnings go only to standard error, and the game's log stays empty.
        EXPECT_EQ(test_log::last_line(), "") << "the game's own log is left alone";
    }
}

TEST(TokenizerTest, CrLfIsOneLineEndAsAreLoneCrAndLf)
{
    script_test::use_fixtures();
    owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "tok_lines.txt", script_kind_zone));
    // The token line numbers rise by one at every line end, whichever form the line end takes.
    EXPECT_EQ(describe_tokens(*s), "17:1@1 41:0@1 17:2@2 41:0@2 17:3@3 41:0@3 17:4@4 41:0@4 17:6@6 41:0@6");
}

TEST(TokenizerTest, LimitsAreAcceptedAtTheirEdgeAndRefusedOnePast)
{
    auto names = [](const char* prefix, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += (i ? "," : "") + std::string(prefix) + std::to_string(i);
        return out;
    };
    auto literals = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "\"s\";";
        return out;
    };
    struct limit_case {
        std::string text;
        bool succeeds;
        const char* logged_part;
    };
    // A 29-letter word passes the length check and fails only as an unknown identifier, while 30
    // letters fails the length check. The other limits are 18-letter variable names, 510-character
    // strings, 20 numbers, 10 locations, 20 strings and 1900 literals; an empty file succeeds.
    const std::string w29(29, 'q'), w30(30, 'q');
    const limit_case cases[] = {
        {"beginzonescript;" + w29 + ";", false, "Invalid identifier"},
        {"beginzonescript;" + w30 + ";", false, "Token longer than max length"},
        {"beginzonescript;variables;int " + std::string(18, 'v') + ";", true, ""},
        {"beginzonescript;variables;int " + std::string(19, 'v') + ";", false, "Variable name too long"},
        {"beginzonescript;\"" + std::string(510, 'x') + "\";", true, ""},
        {"beginzonescript;\"" + std::string(511, 'x') + "\";", false, "Overlong or unending string"},
        {"beginzonescript;variables;int " + names("n", 20) + ";", true, ""},
        {"beginzonescript;variables;location " + names("l", 10) + ";string " + names("s", 20) + ";", true, ""},
        {"beginzonescript;variables;location " + names("l", 11) + ";", false, "Too many variables"},
        {"beginzonescript;variables;string " + names("s", 21) + ";", false, "Too many variables"},
        {"beginzonescript;" + literals(1900), true, ""},
        {"beginzonescript;" + literals(1901), false, "Too many strings"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        script_test::scratch_folder folder;
        folder.write("limit.txt", c.text);
        reset_message_log();
        owned_script s;
        EXPECT_EQ(tokenize_script(*s, "limit.txt", script_kind_zone), c.succeeds);
        if (c.succeeds)
            EXPECT_EQ(test_log::last_line(), "");
        else
            EXPECT_NE(test_log::last_line().find(c.logged_part), std::string::npos) << test_log::last_line();
    }
}

TEST(TokenizerTest, WordsAreLookedUpInTheirKindsTables)
{
    struct word_case {
        const char* text;
        uint16_t kind;
        const char* tokens;
    };
    const word_case cases[] = {
        // scenario fields only in scenario data
        {"cr_name cr_statistic cr_size import", 0, "46:0@1 45:0@1 44:15@1 44:88@1"},
        // named constants become numbers
        {"me talking_state target_range", 4, "17:65535@1 17:110@1 17:7@1"},
        // functions, procedures, flow, location functions
        {"get_ran char_ok get_sdf coins_amount if else while my_loc print_str", 4,
         "12:0@1 10:0@1 11:0@1 13:6@1 2:0@1 2:2@1 2:1@1 13:1@1 30:2@1"},
        // a three-argument function is known in scenario data too; operators
        {"get_ran >= && = %", 0, "12:0@1 32:9@1 32:4@1 40:0@1 32:12@1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        script_test::scratch_folder folder;
        folder.write("words.txt", c.text);
        owned_script s;
        ASSERT_TRUE(tokenize_script(*s, "words.txt", c.kind));
        EXPECT_EQ(describe_tokens(*s), c.tokens);
    }
}

TEST(TokenizerTest, ReadingASavedScriptKeepsNumbersAndGivesStringsTheirDeclaredValue)
{
    script_test::use_fixtures();
    owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "tok_basics.txt", script_kind_zone));
    // The values are changed after tokenizing so that the round trip shows which of them survive.
    s->num_var_values[0] = 99;
    s->loc_var_values[0] = {5, 6};
    s->owner = 3;
    static uint8_t image[script_image_size];
    write_script_image(*s, image);

    owned_script back;
    ASSERT_TRUE(read_script_image(image, sizeof(image), *back));
    EXPECT_EQ(back->tokens, nullptr);
    // Tokenizing again reads the file but keeps owner and the saved number and location values,
    // while the string gets its declared value back because the image holds no string pointers.
    ASSERT_TRUE(tokenize_script(*back, back->name, back->kind));
    EXPECT_EQ(back->owner, 3);
    EXPECT_EQ(back->num_var_values[0], 99);
    EXPECT_EQ(back->loc_var_values[0].x, 5);
    EXPECT_EQ(back->loc_var_values[0].y, 6);
    ASSERT_NE(back->str_var_values[0], nullptr);
    EXPECT_STREQ(back->str_var_values[0], "Hello There");
    EXPECT_EQ(describe_tokens(*back), describe_tokens(*s));
}

TEST(ScriptTextTest, CleanUpStripsCommentsAndLowersOutsideQuotes)
{
    struct clean_case {
        std::string in, out;
    };
    // Comments become blanks of the same length, so offsets and line ends stay put, and letters
    // outside quotes are lowered. A // inside quotes still starts a comment and takes the closing
    // quote with it.
    const clean_case cases[] = {
        {"a = 1; // Note\nB", "a = 1;        \nb"},
        {"\"Keep Me\" DROP", "\"Keep Me\" drop"},
        {"\"x // y\"\r\nZ", "\"x      \r\nZ"},  // the closing quote went with the comment
        {"\xC9T\xE9", "\xC9t\xE9"},  // only ASCII letters change
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        preprocess_script_text(text.data(), static_cast<int32_t>(text.size()));
        EXPECT_EQ(text, c.out);
    }
}

TEST(ScriptTextTest, TokenBoundCountsClassChanges)
{
    struct bound_case {
        std::string text;
        uint32_t bound;
    };
    // Traced from the cases: empty text gives 0, and other text gives 20 plus one per run. "x =
    // 5;" gives 24 (x, =, 5, ;), each line end counts once, a quoted string counts once, and each
    // non-ASCII byte counts on its own.
    const bound_case cases[] = {
        {"", 0},
        {"   \r\r \t", 20},
        {"abc", 21},
        {"a1", 22},
        {"x = 5;", 24},
        {"\"a b.c, d\"", 21},
        {"\n\n", 22},
        {"\xC3\xA9", 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(estimate_token_count(c.text.data(), static_cast<int32_t>(c.text.size())), c.bound) << c.text;
}

TEST(ScriptTextTest, CleaningAndCountingInOnePassGivesTheBoundOfTheCleanedText)
{
    // Comments inside quotes (their blanks count as words there), quotes
    // inside comments, capitals on both sides, CR LF, a comment at the very
    // end, a lone slash at the end.
    const std::string texts[] = {
        "a = 1; // Note\nB",
        "\"x // y\"\r\nZ = \"A b\";",
        "// \"quoted\" comment\nIF (X) { Y = 2; }",
        "\"open // and \"\nstill \"Open\"",
        "word// to the end",
        "x = 4 /",
        "\"a b.c, d\" ,.\"E F\"",
        "",
    };
    for (const std::string& in : texts) {
        std::string separate = in;
        preprocess_script_text(separate.data(), static_cast<int32_t>(separate.size()));
        const uint32_t bound = estimate_token_count(separate.data(), static_cast<int32_t>(separate.size()));
        std::string together = in;
        // The one-pass version must give both the same bound and the same cleaned text as cleaning
        // and then counting.
        EXPECT_EQ(preprocess_and_count(together.data(), static_cast<int32_t>(together.size())), bound) << in;
        EXPECT_EQ(together, separate) << in;
    }
}

TEST(ScriptTextTest, FilesAreFoundIgnoringCaseAndNeverOutsideTheScriptsFolder)
{
    script_test::use_fixtures();
    struct file_case {
        const char* name;
        bool found;
        int32_t length;
    };
    // An empty file is found but gives null text and length 0. Names with a folder part or .. are
    // refused even when the file exists.
    const file_case cases[] = {
        {"tok_lines.txt", true, 16},
        {"Tok_Lines.TXT", true, 16},
        {"tok_empty.txt", true, 0},
        {"../outside.txt", false, 0},
        {"..", false, 0},
        {"Scripts/tok_lines.txt", false, 0},
        {"missing.txt", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char* text = nullptr;
        int32_t length = -1;
        EXPECT_EQ(load_script_text(c.name, &text, &length), c.found);
        EXPECT_EQ(length, c.length);
        if (c.length > 0) {
            ASSERT_NE(text, nullptr);
            // Loaded text has a NUL just past its length.
            EXPECT_EQ(text[length], 0);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        // free_script_text is called in every case, including when nothing was loaded.
        free_script_text(&text, &length);
    }
}
