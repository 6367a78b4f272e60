// The stuff-done flags of the demo's scripts: every script keeps its own, so
// that one script's progress never switches another's on or off. Each group
// a script writes has its owners listed here, and each flag of the engine's
// that a script writes names its one writer. A flag written by more than one
// script must be listed here as meant to be shared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

using flag = std::pair<int, int>;

// Flags that several scripts write on purpose, and why.
const std::map<flag, const char*> shared_flags = {};

// The scripts that keep each group of flags.
const std::map<int, std::set<std::string>> group_owners = {
    {10, {"town.txt"}},
    {11, {"wilds.txt"}},
    {14, {"seal.txt"}},                     // (14, 20): the ruins' lever is down (the closing slides read it)
    {20, {"chest.txt", "lockdoor.txt"}},    // the objects' scripts, a flag each
    {31, {"ruins.txt"}},
    {32, {"towndlg.txt"}},                  // Mira's errand
    {33, {"lakewolf.txt"}},
    {34, {"towndlg.txt"}},                  // the offers of company
    {35, {"chief.txt"}},                    // (35, 0): the ruins' chief has fallen
    {36, {"companion.txt"}},                // (36, 0..2): a companion fell in the town
};

// Flags the engine reads (group 0, groups 100..109 and a few others): each
// has one writer, named here.
const std::map<flag, std::string> engine_flags = {
    {{5, 18}, "towndlg.txt"},   // the medal "Smith's Friend"
    {{100, 0}, "town.txt"},     // the party has set out
    {{100, 15}, "seal.txt"},    // the campaign is finished
    {{100, 17}, "seal.txt"},    // how: 4, the way down sealed
};

// The text of a script without its comments.
std::string without_comments(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            if (!quoted && line.compare(i, 2, "//") == 0) {
                line.resize(i);
                break;
            }
        }
        out << line << '\n';
    }
    return out.str();
}

// Which scripts write each flag (sf, set_flag, inc_flag).
std::map<flag, std::set<std::string>> flag_writers(const fs::path& folder)
{
    const std::regex write(R"(\b(sf|set_flag|inc_flag)\s*\(\s*(\d+)\s*,\s*(\d+)\s*,)");
    std::map<flag, std::set<std::string>> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        const std::string text = without_comments(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), write), end; m != end; ++m)
            out[{std::stoi((*m)[2]), std::stoi((*m)[3])}].insert(entry.path().filename().string());
    }
    return out;
}

TEST(DemoFlags, TheWritersAreFoundInEveryFormAndNotInComments)
{
    const fs::path folder = fs::temp_directory_path() / "kelmor_demo_flags_test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt") << "sf(3, 4, 1);\n  if (gf(3, 5) == 0) set_flag( 3 , 6 , 2);\n"
                                       "// sf(3, 7, 1);\nprint_str(\"// not a comment\"); inc_flag(3, 8, 1);\n";
    std::ofstream(folder / "b.txt") << "sf(3, 4, 2);\n";
    std::ofstream(folder / "notes.md") << "sf(3, 9, 1);\n";
    const auto writers = flag_writers(folder);
    fs::remove_all(folder);
    std::map<flag, std::set<std::string>> expected = {
        {{3, 4}, {"a.txt", "b.txt"}}, {{3, 6}, {"a.txt"}}, {{3, 8}, {"a.txt"}}};
    EXPECT_EQ(writers, expected);
}

TEST(DemoFlags, EveryScriptWritesOnlyItsOwnFlags)
{
    const auto writers = flag_writers(fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts");
    ASSERT_FALSE(writers.empty()) << "the demo's scripts were not found";
    for (const auto& [f, scripts] : writers) {
        if (scripts.size() < 2 || shared_flags.count(f) != 0)
            continue;
        std::string names;
        for (const std::string& s : scripts)
            names += " " + s;
        ADD_FAILURE() << "flag (" << f.first << ", " << f.second << ") is written by" << names;
    }
}

TEST(DemoFlags, EachFlagIsWrittenByTheScriptThatOwnsIt)
{
    const auto writers = flag_writers(fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts");
    ASSERT_FALSE(writers.empty()) << "the demo's scripts were not found";
    for (const auto& [f, scripts] : writers) {
        SCOPED_TRACE("flag (" + std::to_string(f.first) + ", " + std::to_string(f.second) + ")");
        if (const auto engine = engine_flags.find(f); engine != engine_flags.end()) {
            EXPECT_EQ(scripts, std::set<std::string>{engine->second});
            continue;
        }
        const auto owners = group_owners.find(f.first);
        ASSERT_NE(owners, group_owners.end()) << "a group with no owner listed";
        for (const std::string& s : scripts)
            EXPECT_EQ(owners->second.count(s), 1u) << s << " writes a flag of another script's group";
    }
    // Every flag of the table is still written where it says.
    for (const auto& [f, script] : engine_flags) {
        const auto found = writers.find(f);
        ASSERT_NE(found, writers.end()) << "(" << f.first << ", " << f.second << ") is written by no script";
        EXPECT_EQ(found->second.count(script), 1u);
    }
}

} // namespace
