/*
 * Checks the file-name guards. is_safe_file_name refuses an empty name, any slash or backslash,
 * any ".." anywhere and an embedded NUL. find_file_in_folder matches a name regardless of case,
 * but only among files directly in the given folder. The lookup test builds a scratch folder under
 * the system temp directory, removes it afterwards, and calls forget_folder_listings after both
 * setup and cleanup.
 */
#include "world/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(FileNames, UnsafeNamesAreRefused)
{
    struct { const char* name; bool safe; } cases[] = {
        {"mobbasic.txt", true}, {"Town Zone.txt", true}, {"", false}, {"../x.txt", false},
        {"a/b.txt", false}, {"a\\b.txt", false}, {"..", false}, {"x..y", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(is_safe_file_name(c.name), c.safe) << c.name;
    // The explicit length of 4 keeps the NUL inside the view.
    EXPECT_FALSE(is_safe_file_name(std::string_view("ab\0c", 4)));
}

TEST(FileNames, LookupIgnoresCaseAndStaysInFolder)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "kelmor_file_names_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "MobBasic.TXT") << "x";
    std::ofstream(dir / "sub" / "inner.txt") << "x";
    forget_folder_listings();

    auto found = find_file_in_folder(dir.string(), "mobbasic.txt");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (dir / "MobBasic.TXT").string());
    EXPECT_FALSE(find_file_in_folder(dir.string(), "missing.txt").has_value());
    EXPECT_FALSE(find_file_in_folder(dir.string(), "sub/inner.txt").has_value());
    EXPECT_FALSE(find_file_in_folder((dir / "sub").string(), "../MobBasic.TXT").has_value());
    fs::remove_all(dir);
    forget_folder_listings();
}

} // namespace
