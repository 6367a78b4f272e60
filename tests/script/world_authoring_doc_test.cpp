// The world-building guide (docs/world-authoring.md) holds what the demo
// holds: a "demo <file>" block is that file whole, a "demo-lines <file>"
// block holds lines of that file, the "quest-example" block does what its
// last line says when run, and its lists of pictures are made from the
// demo's definitions. The definition fields reference
// (docs/definition-fields.md) lists the keywords of script/scen_keywords.h
// for creatures, items, objects and abilities, in order, each with its
// meaning, and each plain default is the one a fresh record has. With
// KELMOR_WRITE_DOCS=1 these tests rewrite what is made: the reference's
// keyword columns from that list (keeping what was written for each keyword)
// and the guide's picture lists.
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
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/definitions.h"
#include "world/world_state.h"

namespace {

std::string authoring_source_file(const std::string& path)
{
    // Reads the file under KELMOR_SOURCE_DIR whole and in binary mode, so line endings stay byte
    // for byte as written; a file that cannot be opened yields an empty string, which callers that
    // need the file reject with ASSERT_FALSE(empty()).
    std::ifstream in(std::string(KELMOR_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct authoring_block {
    std::string info;  // the words after the opening ```
    std::string text;  // its lines, each ended by a newline
};

// Only a fence with words after the backticks opens a block, and only an exact "```" line closes
// it; a bare-fence block and everything in it are skipped, and a block left open runs to the end
// of the document.
std::vector<authoring_block> authoring_blocks_of(const std::string& doc)
{
    std::vector<authoring_block> out;
    std::istringstream in(doc);
    std::string line;
    authoring_block* open = nullptr;
    while (std::getline(in, line)) {
        if (open == nullptr && line.rfind("```", 0) == 0 && line.size() > 3) {
            out.push_back(authoring_block{line.substr(3), ""});
            // open points into out; it stays valid because nothing is pushed onto out until this
            // block has closed.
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
        // substr(5) drops "demo " and leaves a path relative to the source folder; for example
        // "demo a/b.txt" is compared with a/b.txt.
        if (b.info.rfind("demo ", 0) == 0) {
            ++whole;
            // The comparison includes the final newline, since every block line was stored with
            // one.
            EXPECT_EQ(b.text, authoring_source_file(b.info.substr(5))) << "the block is the file, whole";
        } else if (b.info.rfind("demo-lines ", 0) == 0) {
            ++lines;
            // 11 is the length of "demo-lines ".
            const std::string file = authoring_source_file(b.info.substr(11));
            ASSERT_FALSE(file.empty());
            std::istringstream in(b.text);
            std::string line;
            // Each line must appear as a whole line somewhere in the file, in any order; the match
            // needs a newline on both sides, so a file's very first line is not found this way.
            while (std::getline(in, line))
                EXPECT_NE(file.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
    // The count of whole-file blocks is exact, while excerpt blocks need only be at least four.
    EXPECT_EQ(whole, 4) << "the door, the chest, the lock and the sealing lever";
    EXPECT_GE(lines, 4);
}

TEST(WorldAuthoringDoc, TheQuestExampleGivesFinishesAndRewardsOnce)
{
    std::string example;
    for (const authoring_block& b : authoring_blocks_of(authoring_source_file("docs/world-authoring.md")))
        if (b.info == "quest-example")
            example = b.text;
    // The example must state its own effect, and the checks below test exactly that effect: quest
    // 7 at 3 and 50 coins more.
    ASSERT_NE(example.find("// quest 7 is 3, coins + 50"), std::string::npos);
    reset_world_for_test();
    reset_message_log();
    script_test::scratch_folder folder;
    // The same example text goes into state 0 and state 2; the checks right after create_zone_ai
    // expect the state 0 copy to have run by then, and state 2 is used later to run it a second
    // time.
    folder.write("quest.txt", "beginzonescript;\nbody;\nbeginstate 0;\n" + example +
                                  "break;\nbeginstate 2;\n" + example + "break;\n");
    // Coins are read before the script runs, so the reward is checked as a difference and not as
    // an absolute amount.
    const int coins = world.coins;
    create_zone_ai("quest");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_FALSE(zone_script->failed) << test_log::last_line();
    EXPECT_EQ(world.quest_status[7], 3);
    EXPECT_EQ(world.coins, coins + 50);
    // The log must hold these four lines exactly, in order, with nothing else.
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"A new quest has been added to your list.",
                                                           "  (To see your quest list, press the Journal button.)",
                                                           "A quest has been completed.",
                                                           "You gain 50 coins."}));
    // Run again: nothing more.
    ASSERT_TRUE(run_zone_script_state(2));
    // A second run adds no coins and no log lines, so the quest gives its reward once.
    EXPECT_EQ(world.coins, coins + 50);
    EXPECT_EQ(test_log::lines().size(), 4u);
    free_all_scripts();
}

// The keywords of creatures, items and objects in the list's order, with
// their kind.
std::vector<std::pair<std::string, std::string>> authoring_listed_fields()
{
    // Each field list macro calls the callback once per keyword with its name and row; #name turns
    // the keyword into text, and the callback chosen gives the kind.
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
    // Keywords are regrouped by prefix in the order cr_, it_, ob_, ab_. Within a prefix, value
    // fields keep their list order, followed by array fields, then string fields. Keywords with
    // any other prefix are dropped.
    for (const std::string prefix : {"cr_", "it_", "ob_", "ab_"})
        for (const auto& f : all)
            if (f.first.rfind(prefix, 0) == 0)
                out.push_back(f);
    return out;
}

struct authoring_field_row {
    // name has its backticks removed; fallback is the text of the default column.
    std::string name, kind, fallback, meaning;
};

// One field's value written as the reference writes a plain default: a
// number, a quoted text, or for an array the number all its elements hold
// ("" when they differ).
template <typename T>
std::string written_default(const T& v)
{
    // For example, int[3] {5,5,5} gives "5" and {5,0,5} gives ""; nested arrays recurse element by
    // element; a scalar, including an enum or bool, is written through long long, so true becomes
    // "1".
    if constexpr (std::is_array_v<T>) {
        using element = std::remove_cv_t<std::remove_extent_t<T>>;
        if constexpr (std::is_same_v<element, char>) {
            // strnlen stops at sizeof, so text that fills the whole field without a terminating
            // NUL is still read only within the field.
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
// The requires test keeps only the keywords that are members of Record, so the one full list can
// be run over every record type; out[...] = overwrites an earlier entry with the same name.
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
    // Starts from slot 0's defaults and clears each value any slot differs on; for example, slot
    // levels 1, 0, 0 leave that keyword at "", which plain_default rejects, so it is never
    // compared.
    std::map<std::string, std::string> first;
    note_defaults(row[0], first);
    for (const Record& r : row) {
        std::map<std::string, std::string> each;
        note_defaults(r, each);
        for (auto& [name, value] : first)
            if (each[name] != value)
                value.clear();
    }
    // insert does not replace keys already noted from an earlier record.
    out.insert(first.begin(), first.end());
}

// Every keyword's default as a fresh record of its kind has it.
std::map<std::string, std::string> constructed_defaults()
{
    // The records live in static storage and go through their init function on each call; the
    // defaults read are whatever those init functions leave.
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
    // A quoted cell passes only when its sole inner quotes are at the two ends, so "\"a\"b\""
    // fails.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        return cell.find('"', 1) == cell.size() - 1;
    std::size_t used = 0;
    // The whole cell must be an integer: "-1" passes, "12 px" stops at 2 and fails, and "" or text
    // makes stoll throw, which counts as not plain.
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
        // Everything before the first "## " heading is kept as head; once a heading is seen, no
        // later line is added to it.
        if (line.rfind("## ", 0) == 0)
            in_tables = true;
        if (!in_tables)
            head += line + "\n";
        // Only table rows that begin with a backticked keyword count, so header and separator rows
        // are skipped.
        if (line.rfind("| `", 0) != 0)
            continue;
        std::vector<std::string> cells;
        // Cells start after the leading '|' and end at " |". For example, "| `cr_x` | value | 0 |
        // hp |" splits into "`cr_x`", "value", "0" and "hp", with leading spaces trimmed. A
        // meaning that holds " |" adds a cell, which the count check rejects.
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
        // Strips the surrounding backticks from the keyword cell.
        rows.push_back(authoring_field_row{cells[0].substr(1, cells[0].size() - 2), cells[1], cells[2], cells[3]});
    }

    const auto listed = authoring_listed_fields();
    // In write mode, the text after head is rebuilt from the keyword list alone. Rows are matched
    // by name to keep their default and meaning. Keywords no longer listed disappear, and text
    // between tables is not carried over.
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
                    // operator[] gives a new keyword an empty row, so it is written with default
                    // "0" and an empty meaning, which the meaning check rejects on the next normal
                    // run.
                    const authoring_field_row& k = kept[name];
                    out += "| `" + name + "` | " + kind + " | " + (k.fallback.empty() ? "0" : k.fallback) + " | " +
                           k.meaning + " |\n";
                }
            out += "\n";
        }
        std::ofstream(std::string(KELMOR_SOURCE_DIR) + "/" + path, std::ios::binary) << out;
        // Skipping stops the test from checking the rows it parsed before the rewrite.
        GTEST_SKIP() << path << " written anew";
    }

    // The counts must match before rows can be paired by index with the list.
    ASSERT_EQ(rows.size(), listed.size()) << "every keyword once (KELMOR_WRITE_DOCS=1 rewrites the list)";
    const std::map<std::string, std::string> defaults = constructed_defaults();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(listed[i].first);
        EXPECT_EQ(rows[i].name, listed[i].first) << "in the list's order";
        EXPECT_EQ(rows[i].kind, listed[i].second);
        EXPECT_FALSE(rows[i].meaning.empty()) << "each keyword says what it means";
        const auto d = defaults.find(rows[i].name);
        // Only a default written as one number or one quoted text, for a keyword that a fresh
        // record has as a member, is compared; any other wording in that column is left as
        // written.
        if (plain_default(rows[i].fallback) && d != defaults.end()) {
            EXPECT_EQ(rows[i].fallback, d->second) << "the default of a fresh record";
        }
    }
}

// The lists of pictures in the guide, made from the definitions the demo's
// scenario data scripts give, as the game loads them: the creature
// templates with what draws them, and the icons of the object and item
// sheets with the types that show them.
template <std::size_t N>
std::string field_string(const char (&field)[N])
{
    // The text goes through c_str(), so the result ends at the first NUL in what text_of returns.
    return kelmor::text_of(field).c_str();
}

template <std::size_t N>
std::string name_with_number(const char (&name)[N], int number)
{
    return field_string(name) + " (" + std::to_string(number) + ")";
}

template <std::size_t N>
bool defined(const char (&name)[N])
{
    const std::string s = field_string(name);
    // A field counts as defined only when it is neither empty nor "Unused".
    return !s.empty() && s != "Unused";
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string frame_of(const graphic_template_type& t)
{
    return std::to_string(t.tmp_icon_width) + " × " + std::to_string(t.tmp_icon_height);
}

// Rows of an icon table, runs of icons that read the same joined into one
// row ("27..37").
std::string icon_rows(const std::vector<std::string>& shown)
{
    // Only neighbouring equal entries merge: {"a","a","b"} gives rows "0..1 | a" and "2 | b", and
    // an entry equal to an earlier, non-neighbouring run starts a new row.
    std::string out = "| icon | shown by |\n|---|---|\n";
    for (std::size_t i = 0; i < shown.size();) {
        std::size_t j = i;
        while (j + 1 < shown.size() && shown[j + 1] == shown[i])
            ++j;
        out += "| " + std::to_string(i) + (j > i ? ".." + std::to_string(j) : "") + " | " + shown[i] + " |\n";
        i = j + 1;
    }
    return out;
}

// The icon list of one template's sheet 0: `fill` names, through the `add`
// it is given, the definitions that show each icon; an icon nobody shows
// reads `none`.
template <typename Fill>
std::string icon_list(int number, const std::string& title, const char* none, Fill fill)
{
    // An unknown template number gives an empty string, so it adds nothing to the guide.
    const graphic_template_type* t = graphic_template_type_at(number);
    if (t == nullptr)
        return "";
    // The icon count comes from the template's sheet 0; a negative count is treated as zero icons.
    std::vector<std::string> shown(static_cast<std::size_t>(std::max<int>(t->tmp_num_icons[0], 0)));
    const auto add = [&](int icon, const std::string& what) {
        // An icon outside the sheet is dropped without any message, and several definitions on one
        // icon are joined with commas in the order they are added.
        if (icon >= 0 && icon < static_cast<int>(shown.size())) {
            std::string& line = shown[static_cast<std::size_t>(icon)];
            line += (line.empty() ? "" : ", ") + what;
        }
    };
    fill(add);
    for (std::string& line : shown)
        if (line.empty())
            line = none;
    return "\n" + title + " of template " + std::to_string(number) + " (" + field_string(t->tmp_name) + ", " +
           frame_of(*t) + ", " + std::to_string(shown.size()) + " icons):\n\n" + icon_rows(shown);
}

std::string demo_picture_lists()
{
    std::string out;

    // Creature templates: every template a creature type names, with the
    // armed figures that follow it (named as it with "1H", "2H" or "Bow").
    std::map<int, std::vector<std::string>> drawn_for;
    // drawn_for is a std::map, so templates print in ascending number order, each with its
    // creatures in type order.
    for (int c = 0; c < creature_type_count; ++c) {
        const creature_type& t = creature_types[c];
        if (!defined(t.cr_name))
            continue;
        drawn_for[t.cr_graphic_template].push_back(name_with_number(t.cr_name, c));
        // A separate missile template is listed only when one is set and it differs from the main
        // template.
        if (t.cr_alt_missile_template >= 0 && t.cr_alt_missile_template != t.cr_graphic_template)
            drawn_for[t.cr_alt_missile_template].push_back(name_with_number(t.cr_name, c) + " exploring and shooting");
    }
    out += "Creature templates (`cr_graphic_template`), with the armed figures a\n"
           "party member of the template is drawn with in combat:\n\n"
           "| template | name | frame | armed figures | drawn for |\n|---|---|---|---|---|\n";
    for (const auto& [number, creatures] : drawn_for) {
        const graphic_template_type* t = graphic_template_type_at(number);
        if (t == nullptr)
            continue;
        const std::string name = field_string(t->tmp_name);
        std::vector<std::string> armed;
        const char* suffixes[3] = {"1H", "2H", "Bow"};
        // For example, template 10 named "Guard" lists 11 and 13 when they are named "Guard1H" and
        // "GuardBow", and skips 12 when its name differs.
        for (int k = 0; k < 3; ++k) {
            const graphic_template_type* a = graphic_template_type_at(number + 1 + k);
            if (a != nullptr && name + suffixes[k] == field_string(a->tmp_name))
                armed.push_back(std::to_string(number + 1 + k) + " " + name + suffixes[k]);
        }
        out += "| " + std::to_string(number) + " | " + name + " | " + frame_of(*t) + " | " +
               (armed.empty() ? "" : joined(armed)) + " | " + joined(creatures) + " |\n";
    }

    // Object and item icons, by the template and sheet 0 they draw from.
    std::set<int> object_templates, item_templates;
    // The sets remove duplicates and sort template numbers. They are collected regardless of
    // sheet, while the fill functions below keep only sheet 0, so a template used only on other
    // sheets lists every icon as "none".
    for (const object_type& o : object_types)
        if (defined(o.ob_name))
            object_templates.insert(o.ob_graphic_template);
    for (const item_type& it : item_types)
        if (defined(it.it_name))
            item_templates.insert(it.it_graphic_template);
    for (int number : object_templates)
        out += icon_list(number, "Object icons (`ob_base_icon_num`, `ob_which_icon_destroyed`)", "no object type",
                         [&](const auto& add) {
                             for (int i = 0; i < object_type_count; ++i) {
                                 const object_type& o = object_types[i];
                                 if (!defined(o.ob_name) || o.ob_graphic_template != number || o.ob_graphic_sheet != 0)
                                     continue;
                                 const std::string who = name_with_number(o.ob_name, i);
                                 // When the base icon is also the destroyed icon, the type appears
                                 // once on that icon instead of twice.
                                 if (o.ob_base_icon_num == o.ob_which_icon_destroyed) {
                                     add(o.ob_base_icon_num, who + ", also destroyed");
                                 } else {
                                     add(o.ob_base_icon_num, who);
                                     add(o.ob_which_icon_destroyed, who + " destroyed");
                                 }
                             }
                         });
    for (int number : item_templates)
        out += icon_list(number, "Item icons (`it_which_icon_inven`, `it_which_icon_ground`)", "no item",
                         [&](const auto& add) {
                             for (int i = 0; i < item_type_count; ++i) {
                                 const item_type& it = item_types[i];
                                 if (!defined(it.it_name) || it.it_graphic_template != number || it.it_graphic_sheet != 0)
                                     continue;
                                 const std::string what = name_with_number(it.it_name, i);
                                 add(it.it_which_icon_inven, what);
                                 // The ground icon is listed only when it differs from the
                                 // inventory icon.
                                 if (it.it_which_icon_ground != it.it_which_icon_inven)
                                     add(it.it_which_icon_ground, what + " on the floor");
                             }
                         });
    return out;
}

TEST(WorldAuthoringDoc, ThePictureListsAreMadeFromTheDemosData)
{
    const std::string path = "docs/world-authoring.md";
    const std::string doc = authoring_source_file(path);
    const std::string begin = "<!-- The lists below are made from the demo's data";
    const std::string end = "<!-- End of the lists made from the demo's data. -->\n";
    const std::size_t from = doc.find(begin);
    ASSERT_NE(from, std::string::npos) << path << " marks where its picture lists begin";
    // The generated text starts right after the "-->" line that closes the opening marker;
    // everything up to the end marker is what is compared or rewritten.
    const std::size_t body = doc.find("-->\n", from) + 4;
    const std::size_t to = doc.find(end, body);
    ASSERT_NE(to, std::string::npos) << path << " marks where its picture lists end";

    reset_world_for_test();
    ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    // The extra newlines leave a blank line between the lists and each marker.
    const std::string made = "\n" + demo_picture_lists() + "\n";
    if (std::getenv("KELMOR_WRITE_DOCS") != nullptr) {
        // The rewrite keeps the document before the lists and from the end marker onward
        // unchanged.
        std::ofstream(std::string(KELMOR_SOURCE_DIR) + "/" + path, std::ios::binary)
            << doc.substr(0, body) + made + doc.substr(to);
        // Reset here because GTEST_SKIP leaves the test at once, so the reset at the end would not
        // run.
        reset_world_for_test();
        GTEST_SKIP() << path << " written anew";
    }
    EXPECT_EQ(doc.substr(body, to - body), made) << "the lists as the demo's data gives them (KELMOR_WRITE_DOCS=1 "
                                                     "rewrites them)";
    reset_world_for_test();
}

} // namespace
