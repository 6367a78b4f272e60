// The stuff-done flags of the demo's scripts: every script keeps its own, so
// that one script's progress never switches another's on or off. Each group
// a script writes has its owners listed here, and each flag of the engine's
// that a script writes names its writers; the engine's own flags are written
// only where the engine's rules read them. A flag written by more than one
// script must be listed here as meant to be shared, and every write names
// its flag plainly (a number for its group and its index).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/demo_flag_writes.h"

namespace {

namespace fs = std::filesystem;

using demo_flags::flag;
using demo_flags::flag_writers;
using demo_flags::flag_writes;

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
// has its writers named here.
const std::map<flag, std::set<std::string>> engine_flags = {
    {{5, 18}, {"towndlg.txt"}},                  // the medal "Smith's Friend"
    {{5, 20}, {"chief.txt"}},                    // the medal "Road Warden"
    {{14, 18}, {"lakewolf.txt"}},                // the medal "Wolf Warden"
    {{100, 0}, {"town.txt"}},                    // the party has set out
    {{100, 1}, {"oldlight.txt", "towndlg.txt"}}, // (100, 1..4): the four companions, each asked
    {{100, 2}, {"oldlight.txt", "towndlg.txt"}}, //   along (3), and still with the party when it
    {{100, 3}, {"oldlight.txt", "towndlg.txt"}}, //   carries the old light out (5); the medal "Good
    {{100, 4}, {"oldlight.txt", "towndlg.txt"}}, //   Company" and the closing slides read them
    {{100, 15}, {"seal.txt", "oldlight.txt"}},   // the campaign is finished: 1 sealed, 2 the light taken
    {{100, 17}, {"seal.txt"}},                   // how: 4, the way down sealed
    {{101, 2}, {"towndlg.txt"}},                 // codex entry 2, taught by Mira
    {{103, 8}, {"lockdoor.txt"}},                // the medal "Careful Hands" (run_hardcode 1)
    {{103, 9}, {"chief.txt"}},                   // the medal "Hard Road" (run_hardcode 2)
};

TEST(DemoFlags, TheWritersAreFoundInEveryFormAndNotInComments)
{
    const fs::path folder = fs::temp_directory_path() / "kelmor_demo_flags_test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt") << "sf(3, 4, 1);\n  if (gf(3, 5) == 0) set_flag( 3 , 6 , 2);\n"
                                       "// sf(3, 7, 1);\nprint_str(\"// not a comment\"); inc_flag(3, 8, 1);\n"
                                       "teach_codex(7); run_hardcode(2); run_hardcode(5);\n";
    std::ofstream(folder / "b.txt") << "sf(3, 4, 2);\nmission_completed();\n";
    std::ofstream(folder / "c.txt") << "sf(g, 0, 2);\nset_flag(30 + 2, 0, 2);\ninc_flag(gf(1, 2), 3, 1);\n"
                                       "sf(4, i, 1);\nteach_codex(n);\n";
    std::ofstream(folder / "ddlg.txt") << "begintalknode;\n  action = set_sdf 6 7 1;\n  action = set_to_1 6 8;\n"
                                          "  action = dep_on_sdf 6 9 0;\n";
    std::ofstream(folder / "notes.md") << "sf(3, 9, 1);\n";
    const flag_writes found = flag_writers(folder);
    fs::remove_all(folder);
    std::map<flag, std::set<std::string>> expected = {
        {{3, 4}, {"a.txt", "b.txt"}}, {{3, 6}, {"a.txt"}},    {{3, 8}, {"a.txt"}},    {{101, 7}, {"a.txt"}},
        {{103, 9}, {"a.txt"}},        {{100, 6}, {"b.txt"}},  {{100, 7}, {"b.txt"}},  {{100, 8}, {"b.txt"}},
        {{100, 9}, {"b.txt"}},        {{6, 7}, {"ddlg.txt"}}, {{6, 8}, {"ddlg.txt"}},
    };
    EXPECT_EQ(found.writers, expected);
    // What each write stores.
    EXPECT_TRUE(found.stores({3, 4}, 1) && found.stores({3, 4}, 2));
    EXPECT_TRUE(found.stores({3, 8}, demo_flags::raised)) << "inc_flag raises";
    EXPECT_TRUE(found.stores({101, 7}, 1)) << "an entry taught is known";
    EXPECT_TRUE(found.stores({6, 7}, 1) && found.stores({6, 8}, 1)) << "the dialogue actions";
    EXPECT_FALSE(found.stores({3, 6}, 1));
    std::vector<std::string> unnamed = found.unnamed;
    std::sort(unnamed.begin(), unnamed.end());
    EXPECT_EQ(unnamed, (std::vector<std::string>{"c.txt: inc_flag(gf(1, 2), 3)", "c.txt: set_flag(30 + 2, 0)",
                                                 "c.txt: sf(4, i)", "c.txt: sf(g, 0)", "c.txt: teach_codex(n)"}));
}

// A reader of the scripts can tell which flag each write changes.
TEST(DemoFlags, EveryWriteNamesItsFlag)
{
    const flag_writes found = flag_writers(demo_flags::demo_scripts_folder());
    ASSERT_FALSE(found.writers.empty()) << "the demo's scripts were not found";
    for (const std::string& w : found.unnamed)
        ADD_FAILURE() << w << ": a flag written by a group or index that is not a number";
}

TEST(DemoFlags, EveryScriptWritesOnlyItsOwnFlags)
{
    const auto writers = flag_writers(demo_flags::demo_scripts_folder()).writers;
    ASSERT_FALSE(writers.empty()) << "the demo's scripts were not found";
    for (const auto& [f, scripts] : writers) {
        if (scripts.size() < 2 || shared_flags.count(f) != 0 || engine_flags.count(f) != 0)
            continue;
        std::string names;
        for (const std::string& s : scripts)
            names += " " + s;
        ADD_FAILURE() << "flag (" << f.first << ", " << f.second << ") is written by" << names;
    }
}

TEST(DemoFlags, EachFlagIsWrittenByTheScriptThatOwnsIt)
{
    const auto writers = flag_writers(demo_flags::demo_scripts_folder()).writers;
    ASSERT_FALSE(writers.empty()) << "the demo's scripts were not found";
    for (const auto& [f, scripts] : writers) {
        SCOPED_TRACE("flag (" + std::to_string(f.first) + ", " + std::to_string(f.second) + ")");
        if (const auto engine = engine_flags.find(f); engine != engine_flags.end()) {
            EXPECT_EQ(scripts, engine->second);
            continue;
        }
        const auto owners = group_owners.find(f.first);
        ASSERT_NE(owners, group_owners.end()) << "a group with no owner listed";
        for (const std::string& s : scripts)
            EXPECT_EQ(owners->second.count(s), 1u) << s << " writes a flag of another script's group";
    }
    // Every flag of the table is still written where it says.
    for (const auto& [f, scripts] : engine_flags) {
        const auto found = writers.find(f);
        ASSERT_NE(found, writers.end()) << "(" << f.first << ", " << f.second << ") is written by no script";
        EXPECT_EQ(found->second, scripts);
    }
}

} // namespace
