// The world-building guide (docs/world-authoring.md) holds what the demo
// holds: a "demo <file>" block is that file whole, a "demo-lines <file>"
// block holds lines of that file, and the "quest-example" block does what
// its last line says when run. The definition fields reference
// (docs/definition-fields.md) lists the keywords of script/scen_keywords.h
// for creatures, items, objects and abilities, in order, each with its
// meaning, and each plain default is the one a fresh record has; with
// KELMOR_WRITE_DOCS=1 this test rewrites the reference's keyword columns
// from that list, keeping what was written for each keyword.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "script/scen_keywords.h"
#include "script/script_instances.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/definitions.h"
#include "world/world_state.h"

namespace {

std::string authoring_source_file(const std::string& path)
{
    std::ifstream in(std::string(KELMOR_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct authoring_block {
    std::string info;  // the words after the opening ```
    std::string text;  // its lines, each ended by a newline
};

std::vector<authoring_block> authoring_blocks_of(const std::string& doc)
{
    std::vector<authoring_block> out;
    std::istringstream in(doc);
    std::string line;
    authoring_block* open = nullptr;
    while (std::getline(in, line)) {
        if (open == nullptr && line.rfind("```", 0) == 0 && line.size() > 3) {
            out.push_back(authoring_block{line.substr(3), ""});
            open = &out.back();
        } else if (open != nullptr && line == "```") {
            open = nullptr;
        } else if (open != nullptr) {
            open->text += line + "\n";
        }
    }
    return out;
}

TEST(WorldAuthoringDoc, EveryExampleIsTheDemosOwnText)
{
    const std::vector<authoring_block> blocks = authoring_blocks_of(authoring_source_file("docs/world-authoring.md"));
    int whole = 0, lines = 0;
    for (const authoring_block& b : blocks) {
        SCOPED_TRACE(b.info);
        if (b.info.rfind("demo ", 0) == 0) {
            ++whole;
            EXPECT_EQ(b.text, authoring_source_file(b.info.substr(5))) << "the block is the file, whole";
        } else if (b.info.rfind("demo-lines ", 0) == 0) {
            ++lines;
            const std::string file = authoring_source_file(b.info.substr(11));
            ASSERT_FALSE(file.empty());
            std::istringstream in(b.text);
            std::string line;
            while (std::getline(in, line))
                EXPECT_NE(file.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(whole, 4) << "the door, the chest, the lock and the sealing lever";
    EXPECT_GE(lines, 4);
}

TEST(WorldAuthoringDoc, TheQuestExampleGivesFinishesAndRewardsOnce)
{
    std::string example;
    for (const authoring_block& b : authoring_blocks_of(authoring_source_file("docs/world-authoring.md")))
        if (b.info == "quest-example")
            example = b.text;
    ASSERT_NE(example.find("// quest 7 is 3, coins + 50"), std::string::npos);
    reset_world_for_test();
    reset_message_log();
    script_test::scratch_folder folder;
    folder.write("quest.txt", "beginzonescript;\nbody;\nbeginstate 0;\n" + example +
                                  "break;\nbeginstate 2;\n" + example + "break;\n");
    const int coins = world.coins;
    create_zone_ai("quest");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_FALSE(zone_script->failed) << test_log::last_line();
    EXPECT_EQ(world.quest_status[7], 3);
    EXPECT_EQ(world.coins, coins + 50);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"A new quest has been added to your list.",
                                                           "  (To see your quest list, press the Journal button.)",
                                                           "A quest has been completed.",
                                                           "You gain 50 coins."}));
    // Run again: nothing more.
    ASSERT_TRUE(run_zone_script_state(2));
    EXPECT_EQ(world.coins, coins + 50);
    EXPECT_EQ(test_log::lines().size(), 4u);
    free_all_scripts();
}

// The keywords of creatures, items and objects in the list's order, with
// their kind.
std::vector<std::pair<std::string, std::string>> authoring_listed_fields()
{
    std::vector<std::pair<std::string, std::string>> all;
#define KELMOR_DOC_VALUE(name, row) all.emplace_back(#name, "value");
#define KELMOR_DOC_ARRAY(name, row) all.emplace_back(#name, "array");
#define KELMOR_DOC_STRING(name, row) all.emplace_back(#name, "string");
    KELMOR_CREATURE_VALUE_FIELDS(KELMOR_DOC_VALUE)
    KELMOR_OBJECT_VALUE_FIELDS(KELMOR_DOC_VALUE)
    KELMOR_ABILITY_VALUE_FIELDS(KELMOR_DOC_VALUE)
    KELMOR_ITEM_VALUE_FIELDS(KELMOR_DOC_VALUE)
    KELMOR_OTHER_VALUE_FIELDS(KELMOR_DOC_VALUE)
    KELMOR_ARRAY_FIELDS(KELMOR_DOC_ARRAY)
    KELMOR_STRING_FIELDS(KELMOR_DOC_STRING)
#undef KELMOR_DOC_VALUE
#undef KELMOR_DOC_ARRAY
#undef KELMOR_DOC_STRING
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string prefix : {"cr_", "it_", "ob_", "ab_"})
        for (const auto& f : all)
            if (f.first.rfind(prefix, 0) == 0)
                out.push_back(f);
    return out;
}

struct authoring_field_row {
    std::string name, kind, fallback, meaning;
};

// One field's value written as the reference writes a plain default: a
// number, a quoted text, or for an array the number all its elements hold
// ("" when they differ).
template <typename T>
std::string written_default(const T& v)
{
    if constexpr (std::is_array_v<T>) {
        using element = std::remove_cv_t<std::remove_extent_t<T>>;
        if constexpr (std::is_same_v<element, char>) {
            return "\"" + std::string(v, strnlen(v, sizeof v)) + "\"";
        } else {
            for (const auto& e : v)
                if (written_default(e) != written_default(v[0]))
                    return "";
            return written_default(v[0]);
        }
    } else {
        return std::to_string(static_cast<long long>(v));
    }
}

// The defaults of the keywords that name a member of the record, as its
// constructor leaves them.
template <typename Record>
void note_defaults(const Record& r, std::map<std::string, std::string>& out)
{
#define KELMOR_DOC_DEFAULT(name, row)             \
    if constexpr (requires { r.name; })           \
        out[#name] = written_default(r.name);
    KELMOR_VALUE_FIELDS(KELMOR_DOC_DEFAULT)
    KELMOR_ARRAY_FIELDS(KELMOR_DOC_DEFAULT)
    KELMOR_STRING_FIELDS(KELMOR_DOC_DEFAULT)
#undef KELMOR_DOC_DEFAULT
}

// The same over a row of records (ability slots, ability nodes): a field
// whose elements differ has no one default.
template <typename Record, std::size_t N>
void note_row_defaults(const Record (&row)[N], std::map<std::string, std::string>& out)
{
    std::map<std::string, std::string> first;
    note_defaults(row[0], first);
    for (const Record& r : row) {
        std::map<std::string, std::string> each;
        note_defaults(r, each);
        for (auto& [name, value] : first)
            if (each[name] != value)
                value.clear();
    }
    out.insert(first.begin(), first.end());
}

// Every keyword's default as a fresh record of its kind has it.
std::map<std::string, std::string> constructed_defaults()
{
    static creature_type creature;
    static item_type item;
    static object_type object;
    static ability_type ability;
    creature_type_init(creature);
    item_type_init(item);
    object_type_init(object);
    ability_type_init(ability);
    std::map<std::string, std::string> out;
    note_defaults(creature, out);
    note_row_defaults(creature.cr_abilities, out);
    note_defaults(item, out);
    note_defaults(object, out);
    note_defaults(ability, out);
    note_row_defaults(ability.ab_nodes, out);
    return out;
}

// A default written as one number or one quoted text.
bool plain_default(const std::string& cell)
{
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        return cell.find('"', 1) == cell.size() - 1;
    std::size_t used = 0;
    try {
        (void)std::stoll(cell, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == cell.size();
}

TEST(WorldAuthoringDoc, TheFieldReferenceFollowsTheOneListOfKeywords)
{
    const std::string path = "docs/definition-fields.md";
    const std::string doc = authoring_source_file(path);
    ASSERT_FALSE(doc.empty());
    std::vector<authoring_field_row> rows;
    std::istringstream in(doc);
    std::string line, head;
    bool in_tables = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0)
            in_tables = true;
        if (!in_tables)
            head += line + "\n";
        if (line.rfind("| `", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::size_t at = 1;
        while (at < line.size()) {
            const std::size_t end = line.find(" |", at);
            if (end == std::string::npos)
                break;
            std::string cell = line.substr(at, end - at);
            cell.erase(0, cell.find_first_not_of(' '));
            cells.push_back(cell);
            at = end + 2;
        }
        ASSERT_EQ(cells.size(), 4u) << line;
        rows.push_back(authoring_field_row{cells[0].substr(1, cells[0].size() - 2), cells[1], cells[2], cells[3]});
    }

    const auto listed = authoring_listed_fields();
    if (std::getenv("KELMOR_WRITE_DOCS") != nullptr) {
        std::map<std::string, authoring_field_row> kept;
        for (const authoring_field_row& r : rows)
            kept[r.name] = r;
        std::string out = head;
        const char* titles[4] = {"## Creatures (`begindefinecreature N;`, N 0..255)",
                                 "## Items (`begindefineitem N;`, N 0..599)",
                                 "## Objects (`begindefineobject N;`, N 0..299)",
                                 "## Abilities (`begindefineability N;`, N 0..255)"};
        const char* prefixes[4] = {"cr_", "it_", "ob_", "ab_"};
        for (int t = 0; t < 4; ++t) {
            out += std::string(titles[t]) + "\n\n| keyword | kind | default | meaning |\n|---|---|---|---|\n";
            for (const auto& [name, kind] : listed)
                if (name.rfind(prefixes[t], 0) == 0) {
                    const authoring_field_row& k = kept[name];
                    out += "| `" + name + "` | " + kind + " | " + (k.fallback.empty() ? "0" : k.fallback) + " | " +
                           k.meaning + " |\n";
                }
            out += "\n";
        }
        std::ofstream(std::string(KELMOR_SOURCE_DIR) + "/" + path, std::ios::binary) << out;
        GTEST_SKIP() << path << " written anew";
    }

    ASSERT_EQ(rows.size(), listed.size()) << "every keyword once (KELMOR_WRITE_DOCS=1 rewrites the list)";
    const std::map<std::string, std::string> defaults = constructed_defaults();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(listed[i].first);
        EXPECT_EQ(rows[i].name, listed[i].first) << "in the list's order";
        EXPECT_EQ(rows[i].kind, listed[i].second);
        EXPECT_FALSE(rows[i].meaning.empty()) << "each keyword says what it means";
        const auto d = defaults.find(rows[i].name);
        if (plain_default(rows[i].fallback) && d != defaults.end()) {
            EXPECT_EQ(rows[i].fallback, d->second) << "the default of a fresh record";
        }
    }
}

} // namespace
