/*
 * Reads the three scenario data files in order. Each file is tokenized, then walked statement by
 * statement by scen_parser. The parser tracks the open block kind and definition number and hands
 * each field write to the setters in scenario_setters. Each block definer records where its
 * definition was written in definition_origins. The first error ends that file only, and what it
 * cost is appended to scen_data_problem. load_scen_data clears the shop definitions and calls
 * forget_scen_data before reading, so origins and problems describe only the files read since
 * then.
 */
#include "script/scenario_loader.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "script/keywords.h"
#include "script/scen_keywords.h"
#include "script/scenario_setters.h"
#include "script/tokenizer.h"
#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/message_log.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

// The index of a name here is what definition_origin.file stores, and what definition_reference
// turns back into a file name.
const char* const scen_data_files[3] = {"kefloorster.txt", "keitemschars.txt", "keobjsmisc.txt"};
// Nonzero makes load_scen_data return at once. It is reset only by forget_scen_data.
uint8_t scen_data_loaded;
definition_origin definition_origins[definition_origin_kinds][definition_origin_numbers];
// Holds each failed file's error and cost, joined with "|". It is appended to by
// note_unread_definitions and emptied by forget_scen_data.
char scen_data_problem[scen_data_problem_size];

namespace {

// The state before any block definer. While it holds, every field statement is rejected as
// "Unexpected".
constexpr int16_t no_block = -1;

// Highest definition number of a numbered block kind, -1 for the others.
int block_last_number(int16_t block)
{
    // Only the numbered block kinds give a number of 0 or more. Callers use -1 to reject a block
    // definer, an import out of range, or an origin lookup.
    switch (block) {
    case bd_begindefinecreature: return creature_type_count - 1;
    case bd_begindefinefloor: return floor_type_count - 1;
    case bd_begindefineterrain: return terrain_type_count - 1;
    case bd_begindefineitem: return item_type_count - 1;
    case bd_begindefineobject: return object_type_count - 1;
    case bd_begindefineability: return ability_type_count - 1;
    case bd_begindefinesfx: return sfx_type_count - 1;
    case bd_begindefinetemplate: return graphic_template_type_count - 1;
    case bd_begindefineprojectile: return projectile_type_count - 1;
    case bd_begindefineshop: return shop_count - 1;
    default: return -1;
    }
}

// Skips from == to and any index outside the table, so a bad number copies nothing rather than
// writing out of bounds. The record is copied byte for byte, names included.
template <typename T, int N>
void copy_record(T (&table)[N], int from, int to)
{
    if (from != to && from >= 0 && from < N && to >= 0 && to < N)
        std::memcpy(static_cast<void*>(&table[to]), &table[from], sizeof(T));
}

// Copies definition `from` over `to` in the table of a block kind; both are
// already checked against that table.
void copy_definition(int16_t block, int from, int to)
{
    // The scenario data block and any other row fall to the default and copy nothing.
    switch (block) {
    case bd_begindefinecreature: copy_record(creature_types, from, to); break;
    case bd_begindefinefloor: copy_record(floor_types, from, to); break;
    case bd_begindefineterrain: copy_record(terrain_types, from, to); break;
    case bd_begindefineitem: copy_record(item_types, from, to); break;
    case bd_begindefineobject: copy_record(object_types, from, to); break;
    case bd_begindefineability: copy_record(ability_types, from, to); break;
    case bd_begindefinesfx: copy_record(sfx_types, from, to); break;
    case bd_begindefinetemplate: copy_record(graphic_template_types, from, to); break;
    case bd_begindefineprojectile: copy_record(projectile_types, from, to); break;
    case bd_begindefineshop: copy_record(shop_definitions, from, to); break;
    default: break;
    }
}

// definition_origins keeps 600 numbers per kind. These checks ensure that every item, template and
// shop number fits in a row.
static_assert(item_type_count <= definition_origin_numbers);
static_assert(graphic_template_type_count <= definition_origin_numbers && shop_count <= definition_origin_numbers);

// The index of a file among scen_data_files, -1 for another name.
int16_t scen_file_index(const char* name)
{
    // The bound 3 matches the size of scen_data_files. A script with any other name gets -1, which
    // definition_reference shows as "a scenario data script".
    for (int f = 0; f < 3; ++f)
        if (std::strcmp(name, scen_data_files[f]) == 0)
            return static_cast<int16_t>(f);
    return -1;
}

// Holds the parse state of one file. A new parser is made per file, so last_number starts afresh
// for each of the three files.
struct scen_parser {
    script_object& script;
    int16_t block = no_block;
    // The definition being filled. It is set only by a numbered block definer and is unchanged by
    // the scenario data block.
    int number = 0;
    // Per block kind, the last definition number opened in this file, or -1 before one. It is
    // indexed by block definer rows, which block_last_number limits to bd_begindefineshop or
    // lower.
    int last_number[bd_begindefineshop + 1];
    int16_t file;
    // The line of the error that ended the parse, 0 while there is none.
    int failed_line = 0;

    explicit scen_parser(script_object& s) : script(s), file(scen_file_index(s.name))
    {
        for (int& n : last_number)
            n = -1;
    }

    // Clamps the token index so an error about a token past the end reports the last token's line.
    // For example, i = 10 with 8 tokens gives the line of token 7. With no tokens the result is 0.
    int line_at(int32_t i) const
    {
        if (script.token_count < 1)
            return 0;
        if (i >= script.token_count)
            i = script.token_count - 1;
        return script.tokens[i < 0 ? 0 : i].line;
    }

    // Returns false so each handler can end with `return error(...)`, and the line it records
    // becomes the parse's failed_line.
    bool error(const char* message, int32_t i) { return error_at_line(message, line_at(i)); }
    bool error_at_line(const char* message, int line)
    {
        log_script_error(script, message, line);
        failed_line = line;
        return false;
    }

    bool is(int32_t i, uint8_t type) const { return token_is(script, i, type); }
    // Narrows the token's value to 16 bits, the width that definition numbers and field values are
    // read in.
    int16_t value_at(int32_t i) const { return static_cast<int16_t>(script.tokens[i].value); }

    bool block_definer(int32_t& i);
    bool value_field(int32_t& i);
    bool array_field(int32_t& i);
    bool string_field(int32_t& i, bool& stop);
    bool run();
};

bool scen_parser::block_definer(int32_t& i)
{
    // The token's value is the block definer's keyword row, compared against the bd_ codes.
    int16_t row = static_cast<int16_t>(script.tokens[i].value);
    if (row == bd_beginscenscript)
        return error("Scenario script error: Extra beginscenscript in line ", i);
    // The scenario data block opens without a number. Value, string and import statements inside
    // it are then rejected as out of place.
    if (row == bd_begindefinescendata) {
        block = row;
        ++i;
        return true;
    }
    int last = block_last_number(row);
    if (last < 0)
        return error("Scenario script error: Improper block definer in line ", i);
    if (!is(i + 1, token_number))
        return error("Scenario script error: Missing number in line ", i + 1);
    // The number is narrowed to 16 bits before the range check against 0..last.
    int n = value_at(i + 1);
    if (n < 0 || n > last)
        return error("Scenario script error: Value out of range in line ", i + 1);
    // Each definition starts as a copy of the previous one of its kind;
    // templates and shops start from what they hold.
    if (row != bd_begindefinetemplate && row != bd_begindefineshop && last_number[row] >= 0) {
        copy_definition(row, last_number[row], n);
        if (row == bd_begindefineability)
            for (auto& node : ability_types[n].ab_nodes)
                ability_node_init(node);
    }
    last_number[row] = n;
    block = row;
    number = n;
    // A later definer of the same number overwrites this, so the origin is always that of the last
    // block that opened it.
    definition_origins[row][n] = definition_origin{file, 0, line_at(i)};
    // Consumes the definer and its number. run then requires the next token to be a semicolon.
    i += 2;
    return true;
}

bool scen_parser::value_field(int32_t& i)
{
    if (block == no_block)
        return error("Scenario script error: Unexpected variable definer in line ", i);
    auto code = static_cast<int16_t>(script.tokens[i].value);
    if (!is(i + 1, token_assign))
        return error("Scenario script error: Missing = in line ", i + 1);
    if (!is(i + 2, token_number))
        return error("Scenario script error: Missing value in line ", i + 2);
    int16_t value = value_at(i + 2);
    // "import = 3" inside creature 7 copies creature 3 over 7 whole, replacing any fields already
    // set in this block. Only fields written after it survive. Importing the definition into
    // itself copies nothing.
    if (code == sf_import) {
        if (block == bd_begindefinescendata)
            return error("Scenario script error: Out of place import command in line ", i);
        if (value < 0 || value > block_last_number(block))
            return error("Scenario script error: Value out of range in line ", i + 2);
        copy_definition(block, value, number);
    } else {
        if (block == bd_begindefinescendata)
            return error("Scenario script error: Out of place variable definer in line ", i);
        // The setter fails when the code is not a value field of this block kind. This includes a
        // floor code in a creature block and any value field in a shop block, whose table has no
        // values.
        if (!set_definition_value(block, value, code, number))
            return error("Scenario script error: Assignment error in line ", i);
    }
    // Consumes the code, the = and the value.
    i += 3;
    return true;
}

bool scen_parser::array_field(int32_t& i)
{
    if (block == no_block)
        return error("Scenario script error: Unexpected array definer in line ", i);
    auto code = static_cast<int16_t>(script.tokens[i].value);
    if (!is(i + 1, token_number))
        return error("Scenario script error: Missing array member in line ", i + 1);
    if (!is(i + 2, token_assign))
        return error("Scenario script error: Missing = in line ", i + 2);
    if (!is(i + 3, token_number))
        return error("Scenario script error: Missing value in line ", i + 3);
    int element = value_at(i + 1);
    int16_t value = value_at(i + 3);
    // Creature, item and ability blocks accept any of their array codes, and the setter rejects
    // the rest. Templates accept only tmp_num_icons and shops only shop_item. Every other block
    // refuses arrays. Element ranges are checked by the setter.
    switch (block) {
    case bd_begindefinecreature:
    case bd_begindefineitem:
    case bd_begindefineability: break;
    case bd_begindefinetemplate:
        if (code != af_tmp_num_icons)
            return error("Scenario script error: Out of place array definer in line ", i);
        break;
    case bd_begindefineshop:
        if (code != af_shop_item)
            return error("Scenario script error: Out of place array definer in line ", i);
        if (!shop_definition_entry_ok(value))
            return error("Scenario script error: Value out of range in line ", i + 3);
        break;
    default: return error("Scenario script error: Out of place array definer in line ", i);
    }
    if (!set_definition_element(block, value, code, number, element))
        return error("Scenario script error: Array assignment error in line ", i);
    // Consumes the code, the element, the = and the value.
    i += 4;
    return true;
}

bool scen_parser::string_field(int32_t& i, bool& stop)
{
    if (block == no_block)
        return error("Scenario script error: Unexpected string definer in line ", i);
    auto code = static_cast<int16_t>(script.tokens[i].value);
    if (!is(i + 1, token_assign))
        return error("Scenario script error: Missing = in line ", i + 1);
    if (!is(i + 2, token_string_literal))
        return error("Scenario script error: Missing string in line ", i + 2);
    // The token's value is the index of its text in the script's string literals. An index past
    // script_literal_count is treated like a missing literal.
    uint16_t slot = script.tokens[i + 2].value;
    const char* text = slot < script_literal_count ? script.string_literals[slot] : nullptr;
    // A missing literal is reported as an internal error, not a script error. It still ends the
    // parse with the literal's line as failed_line.
    if (text == nullptr) {
        add_string_to_log("Internal string error 1", 0);
        failed_line = line_at(i + 2);
        stop = true;
        return false;
    }
    // The literal is checked before the block, so a missing literal is reported even in a block
    // that takes no strings.
    if (block == bd_begindefinescendata || block == bd_begindefineshop)
        return error("Scenario script error: Out of place string in line ", i);
    if (!set_definition_text(block, text, code, number))
        return error("Scenario script error: String assignment error in line ", i);
    i += 3;
    return true;
}

bool scen_parser::run()
{
    // Starts after the header "beginscenscript ;", which parse_scen_file has already checked.
    int32_t i = 2;
    while (i < script.token_count && script.tokens[i].type != token_end) {
        uint8_t type = script.tokens[i].type;
        bool ok = true;
        bool stop = false;
        switch (type) {
        // Stray semicolons between statements are skipped.
        case token_semicolon: ++i; continue;
        case token_block_definer: ok = block_definer(i); break;
        case token_scen_value_field: ok = value_field(i); break;
        case token_scen_array_field: ok = array_field(i); break;
        case token_scen_string_field: ok = string_field(i, stop); break;
        default: return error("Scenario script error: Improper command in line ", i);
        }
        if (!ok)
            return false;
        // Each handler leaves i on the token after its statement, and that token must be the
        // statement's semicolon.
        if (!is(i, token_semicolon))
            return error_at_line("Scenario script error: Missing semicolon in line ", missing_semicolon_line(script, i));
        ++i;
    }
    return true;
}

// Parses one file; on an error, `failed_line` is its line (0 when the file
// could not be parsed at all).
bool parse_scen_file(script_object& script, int& failed_line)
{
    // Errors in kind, tokens or header leave failed_line at 0, so the whole file counts as unread.
    failed_line = 0;
    if (script.kind != script_kind_scen_data || script.tokens == nullptr || script.token_count < 1) {
        log_script_error(script, "Error: Tried to parse invalid scenario data file.", -1);
        return false;
    }
    if (!token_is_value(script, 0, token_block_definer, bd_beginscenscript) || !token_is(script, 1, token_semicolon)) {
        log_script_error(script, "Error: Scenario data file bad header.", -1);
        return false;
    }
    scen_parser parser(script);
    const bool ok = parser.run();
    failed_line = parser.failed_line;
    return ok;
}

// Says what a file's error cost, and keeps it for the notice with the error
// itself (`error`, the error's whole line).
void note_unread_definitions(const char* file, int failed_line, const std::string& error)
{
    // The message is written into this 160-character buffer before being logged and kept.
    char cost[160];
    if (failed_line > 0)
        KELMOR_FORMAT(cost, "%s: its definitions from line %d on were not read.", file, failed_line);
    else
        KELMOR_FORMAT(cost, "%s: none of its definitions were read.", file);
    // Logged as a warning, in addition to the error itself.
    report_script_error(cost, "", "", "", -1, "", log_kind_warning);
    // Example: a kept "A" plus error "E" and cost "C" becomes "A|E|C". An empty error adds only
    // the cost.
    std::string kept = scen_data_problem;
    if (!kept.empty())
        kept += "|";
    if (!error.empty())
        kept += error + "|";
    kept += cost;
    kelmor::copy_string(scen_data_problem, kept);
}

} // namespace

// The failed line is dropped, and nothing is added to scen_data_problem here.
bool parse_scen_data(script_object& script)
{
    int failed_line = 0;
    return parse_scen_file(script, failed_line);
}

const definition_origin* find_definition_origin(int16_t block, int number)
{
    // A lookup succeeds only for a numbered block kind and a number within 0..block_last_number,
    // so bad inputs give null instead of reading outside the table.
    if (!kelmor::in_range<int>(block, 0, definition_origin_kinds - 1) || block_last_number(block) < 0 ||
        !kelmor::in_range(number, 0, block_last_number(block)))
        return nullptr;
    const definition_origin& o = definition_origins[block][number];
    return o.line > 0 ? &o : nullptr;
}

std::string definition_reference(int16_t block, int number)
{
    // The kinds a world's author meets in these messages are named with
    // their names; others by their number alone.
    const char* kind = "definition";
    std::string name;
    // Sets the kind's word and copies the record's name. strnlen stops at the field's size, so a
    // name that fills its field without a terminator is still read safely.
    auto take = [&](const char* k, const auto& table, auto field) {
        kind = k;
        if (kelmor::in_range(number, 0, static_cast<int>(std::size(table)) - 1)) {
            const auto& text = table[number].*field;
            name.assign(text, strnlen(text, sizeof text));
        }
    };
    switch (block) {
    case bd_begindefinecreature: take("creature type", creature_types, &creature_type::cr_name); break;
    case bd_begindefineitem: take("item type", item_types, &item_type::it_name); break;
    case bd_begindefineobject: take("object type", object_types, &object_type::ob_name); break;
    default: break;
    }
    // Other block kinds keep the word "definition" and get no name.
    std::string text = std::string(kind) + " " + std::to_string(number);
    const definition_origin* o = find_definition_origin(block, number);
    if (o == nullptr)
        return text + ", which no scenario data script defines";
    // A file index outside 0..2, such as -1, is named generically.
    const char* file = kelmor::in_range<int>(o->file, 0, 2) ? scen_data_files[o->file] : "a scenario data script";
    return text + " (" + (name.empty() ? "" : name + ", ") + file + " line " + std::to_string(o->line) + ")";
}

void forget_scen_data()
{
    // The definition tables are left as they are. Only the loader's own records are cleared.
    scen_data_loaded = 0;
    std::memset(definition_origins, 0, sizeof definition_origins);
    std::memset(scen_data_problem, 0, sizeof scen_data_problem);
}

void load_scen_data()
{
    if (scen_data_loaded != 0)
        return;
    // Shops are defined only by the files read now.
    clear_shop_definitions();
    forget_scen_data();
    for (const char* file : scen_data_files) {
        // On failure this returns without setting scen_data_loaded. Files already read keep their
        // writes, and a later call reads all three again.
        auto* script = new (std::nothrow) script_object;
        if (script == nullptr) {
            add_string_to_log("Major Error 1: Couldn't initialize scen data.", 0);
            return;
        }
        init_script(*script);
        // Cleared so that read_error holds only this file's tokenizer message.
        last_script_error[0] = 0;
        const bool read = tokenize_script(*script, file, script_kind_scen_data);
        // A file that does not tokenize has no tokens: its error is the
        // tokenizer's, and nothing of it is read.
        const std::string read_error = last_script_error;
        int failed_line = 0;
        const bool parsed = parse_scen_file(*script, failed_line);
        // A file that did not tokenize is reported with failed_line 0, so its note says none of
        // its definitions were read, along with the tokenizer's error.
        if (!read || !parsed)
            note_unread_definitions(file, read ? failed_line : 0, read ? std::string(last_script_error) : read_error);
        // The tokens are freed per file. Only the definition tables and the loader's records
        // outlive the parse.
        free_script_contents(*script);
        delete script;
    }
    // Set even when files failed, so errors are not re-read on the next call.
    scen_data_loaded = 1;
}
