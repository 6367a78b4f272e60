/*
 * Checks text libraries: library numbers 0 to 39, each a block of text_library_string_count string
 * pointers filled by parse_text_library from a tokenized begintextlibrary script. get_text_string
 * loads a library on first use, copies an entry with underscores turned into double quotes, and
 * gives an empty string for anything unset, missing or out of range. A parse error is logged and
 * leaves the slot empty, and a library that failed is not read again until free_all_text_libraries
 * clears the tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_reader.h"
#include "script/text_library.h"
#include "script/tokenizer.h"
#include "tests/support/scripted_world.h"

using script_test::owned_script;

namespace {

// This is the highest number the range check accepts, since 40 is refused below; parse_fixture
// writes its block straight into this slot.
constexpr int test_library = 39;

class TextLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the libraries first also forgets failures remembered by an earlier test, which
        // would otherwise stop a library from being read.
        free_all_text_libraries();
        reset_message_log();
        script_test::use_fixtures();
    }
    void TearDown() override { free_all_text_libraries(); }

    // Parses a fixture into library 39's block, as load_text_library would.
    bool parse_fixture(const char* file, uint16_t kind = script_kind_text_library)
    {
        // The value-initialized block starts with every entry null, which is how an unset entry
        // shows.
        text_libraries[test_library] = new char*[text_library_string_count]();
        owned_script s;
        s->owner = test_library;
        tokenize_script(*s, file, kind);
        bool ok = parse_text_library(*s);
        if (!ok) {
            // A refused parse must also mark the script as failed, not just return false.
            EXPECT_EQ(s->failed, 1);
        }
        return ok;
    }

    std::string text(int number, int library)
    {
        char out[text_string_buffer_size];
        get_text_string(number, library, out);
        return out;
    }
};

} // namespace

TEST_F(TextLibraryTest, EntriesAreReadAndUnderscoresBecomeQuotes)
{
    ASSERT_TRUE(parse_fixture("tl_good.txt"));
    char** block = text_libraries[test_library];
    EXPECT_STREQ(block[0], "Zero");
    // The block stores the raw text with its underscores; only get_text_string turns them into
    // quotes, as the request for entry 1 shows.
    EXPECT_STREQ(block[1], "The _Old_ Road");
    EXPECT_STREQ(block[2], "Two after an empty one");  // the empty entry left 2 unset
    // Index 619 is the last entry; a request for 620 is refused below.
    EXPECT_STREQ(block[619], "Last");
    EXPECT_EQ(block[3], nullptr);
    EXPECT_EQ(text(1, test_library), "The \"Old\" Road");
    // An unset entry gives an empty string and logs nothing.
    EXPECT_EQ(text(3, test_library), "");
    EXPECT_EQ(test_log::last_line(), "");
}

TEST_F(TextLibraryTest, EveryParseErrorIsLoggedAndTheLibraryRefused)
{
    struct error_case {
        const char* file;
        uint16_t kind;
        const char* logged;
    };
    const error_case cases[] = {
        {"tl_good.txt", script_kind_zone, "tl_good.txt Error: Tried to process invalid text library script."},
        {"tok_empty.txt", script_kind_text_library,
         "tok_empty.txt Error: Tried to process invalid text library script."},
        {"tl_bad_header.txt", script_kind_text_library, "tl_bad_header.txt Error: Text library script bad header."},
        {"tl_eof.txt", script_kind_text_library, "tl_eof.txt Text library error: Unexpected EOF in line 3."},
        {"tl_range.txt", script_kind_text_library, "tl_range.txt Text library error: String # out of range in line 3."},
        {"tl_negative.txt", script_kind_text_library,
         "tl_negative.txt Text library error: String # out of range in line 2."},
        {"tl_no_eq.txt", script_kind_text_library, "tl_no_eq.txt Text library error: Missing '=' in line 3."},
        {"tl_no_string.txt", script_kind_text_library, "tl_no_string.txt Text library error: Missing string in line 2."},
        {"tl_no_semi.txt", script_kind_text_library, "tl_no_semi.txt Text library error: Missing semicolon in line 2."},
        {"tl_dup.txt", script_kind_text_library, "tl_dup.txt Text library error: Duplicate string in line 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        free_all_text_libraries();
        reset_message_log();
        EXPECT_FALSE(parse_fixture(c.file, c.kind));
        EXPECT_EQ(test_log::last_line(), c.logged);
        // Lines containing " Error:" (wrong kind, empty file, bad header) are logged as warnings,
        // while the line-numbered text library errors are normal lines.
        EXPECT_EQ(log_line_kinds[(log_next_line + log_line_count - 1) % log_line_count],
                  std::string(c.logged).find(" Error:") != std::string::npos ? log_kind_warning : log_kind_normal);
    }
}

TEST_F(TextLibraryTest, LibrariesLoadOnFirstUseAndABrokenOneIsReadOnce)
{
    script_test::scratch_folder folder;
    folder.write("TextSkills.txt", "begintextlibrary;\n4 = \"Swords\";\n");
    folder.write("textstatus.txt", "begintextlibrary;\n1 = \"a\";\n1 = \"b\";\n");

    EXPECT_EQ(text_libraries[text_lib_skills], nullptr);
    EXPECT_EQ(text(4, text_lib_skills), "Swords");
    EXPECT_NE(text_libraries[text_lib_skills], nullptr);
    EXPECT_EQ(text(5, text_lib_skills), "");

    // A duplicate unloads the library; asking again does not re-read it.
    uint16_t before = log_next_line;
    EXPECT_EQ(text(1, text_lib_status), "");
    EXPECT_EQ(test_log::last_line(), "textstatus.txt Text library error: Duplicate string in line 3.");
    EXPECT_EQ(text_libraries[text_lib_status], nullptr);
    EXPECT_EQ(text(1, text_lib_status), "");
    // The log moved by exactly one line, so the second request for the failed library neither read
    // the file nor logged again; the modulo follows the log's wraparound.
    EXPECT_EQ(log_next_line, (before + 1) % log_line_count);

    // A library whose file is missing, and numbers without a file.
    for (int library : {8, 0, 12, 39})
        EXPECT_EQ(text(0, library), "") << library;
    // Across the four library numbers only one line was added, for the one library whose file is
    // missing.
    EXPECT_EQ(log_next_line, (before + 2) % log_line_count);  // the missing file, once
    EXPECT_EQ(test_log::last_line(), "textcodex.txt Failed to load script text.");

    // After the tables are cleared a fixed file is read again.
    folder.write("textstatus.txt", "begintextlibrary;\n1 = \"Fixed\";\n");
    // The fixed file is not read yet, because the earlier failure is remembered until
    // free_all_text_libraries.
    EXPECT_EQ(text(1, text_lib_status), "");
    free_all_text_libraries();
    EXPECT_EQ(text(1, text_lib_status), "Fixed");
}

TEST_F(TextLibraryTest, SettingUpTheWorldReadsEveryLibraryThatHasAFileAndSaysWhatIsWrong)
{
    script_test::scratch_folder folder;
    folder.write("TextSkills.txt", "begintextlibrary;\n4 = \"Swords\";\n");
    folder.write("textquests.txt", "begintextlibrary;\n1 = \"a\";\n\n1 = \"b\";\n");
    read_present_text_libraries();
    EXPECT_NE(text_libraries[text_lib_skills], nullptr);
    EXPECT_EQ(text_libraries[text_lib_quests], nullptr);
    // The duplicate is said now, before any text is asked for; libraries
    // without a file are left for when they are asked for.
    EXPECT_EQ(test_log::lines(), std::vector<std::string>{"textquests.txt Text library error: Duplicate string in line 4."});
    // Once said, it is not said again until the tables are cleared.
    read_present_text_libraries();
    // The remembered failure means neither the second call nor the request reads or logs anything
    // more.
    EXPECT_EQ(text(1, text_lib_quests), "");
    EXPECT_EQ(test_log::lines().size(), 1u);
}

TEST_F(TextLibraryTest, OutOfRangeRequestsAreRefused)
{
    struct range_case {
        int number, library;
        const char* logged;
        int16_t kind;
    };
    // String numbers 0 to 619 and libraries 0 to 39 are accepted; a bad string number is logged as
    // a normal line, and a bad library number as a warning.
    const range_case cases[] = {
        {620, 1, "Error: Text string out of range.", log_kind_normal},
        {-1, 1, "Error: Text string out of range.", log_kind_normal},
        {0, 40, "Error: Tried to load text library out of range.", log_kind_warning},
        {0, -1, "Error: Tried to load text library out of range.", log_kind_warning},
    };
    for (const auto& c : cases) {
        reset_message_log();
        EXPECT_EQ(text(c.number, c.library), "");
        EXPECT_EQ(test_log::last_line(), c.logged);
        EXPECT_EQ(log_line_kinds[(log_next_line + log_line_count - 1) % log_line_count], c.kind);
    }
    EXPECT_FALSE(load_text_library(40));
}

TEST_F(TextLibraryTest, TheDemoLibrariesAllLoad)
{
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_SOURCE_DIR) + "/data");
    // All eleven demo libraries must load, and each must have at least one entry set.
    for (int library = 1; library <= 11; ++library) {
        SCOPED_TRACE(text_library_file_name(library));
        EXPECT_TRUE(load_text_library(library));
        int present = 0;
        for (int i = 0; i < text_library_string_count; ++i)
            present += text_libraries[library][i] != nullptr ? 1 : 0;
        EXPECT_GT(present, 0);
    }
    // The texts the interface asks for by number: the four difficulties'
    // hints on the difficulty choice.
    for (int d = 0; d < 4; ++d)
        EXPECT_NE(text_libraries[text_lib_hints][70 + d], nullptr) << "difficulty " << d;
    // None of the loads or lookups above logged anything.
    EXPECT_EQ(test_log::last_line(), "");
}
