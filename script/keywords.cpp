/*
 * Holds the fixed keyword tables of the script language as sparse row arrays built at compile
 * time, and answers lookups in two ways. find_keyword scans one table row by row, while the find_*
 * functions use one shared hash index that is built on first use from all fourteen tables. The
 * index stores each word once, together with its row in every table. A caller can therefore hash a
 * word once and test every table from the same entry. The index also reads the tables defined
 * elsewhere when it is built.
 */
#include "script/keywords.h"

#include <cstring>
#include <vector>

#include "script/keyword_rows.h"

namespace {

// Row numbers are written out so that they match the bd_ constants in keywords.h.
// make_keyword_rows<40> leaves any row that is not listed as null.
constexpr keyword_row block_definer_list[] = {
    {0, "beginscenscript"}, {1, "begindefinecreature"}, {2, "begindefinefloor"}, {3, "begindefineterrain"},
    {4, "begindefineitem"}, {5, "begindefineobject"}, {6, "begindefineability"}, {7, "begindefinesfx"},
    {8, "begindefinetemplate"}, {9, "begindefinescendata"}, {10, "begindefineprojectile"}, {11, "variables"},
    {12, "body"}, {13, "begindefineshop"}, {14, "begincreaturescript"}, {15, "beginzonescript"}, {16, "beginstate"},
    {17, "beginobjectscript"}, {18, "break"}, {19, "begintextlibrary"}, {20, "begintalkscript"},
    {21, "begintalknode"}, {22, "personality"}, {23, "state"}, {24, "nextstate"}, {25, "condition"},
    {26, "text1"}, {27, "text2"}, {28, "text3"}, {29, "text4"}, {30, "text5"}, {31, "text6"}, {32, "text7"},
    {33, "text8"}, {34, "text9"}, {35, "text10"}, {36, "code"}, {37, "action"}, {38, "question"}, {39, "tag"},
};
constexpr auto block_definer_rows = make_keyword_rows<40>(block_definer_list);

constexpr keyword_row var_type_list[] = {{0, "short"}, {1, "int"}, {2, "string"}, {3, "location"}};
// Rows 4 to 9 stay null, so count_used_rows gives 4 for this table, and keyword_at gives "" for
// those rows.
constexpr auto var_type_rows = make_keyword_rows<10>(var_type_list);

struct named_constant {
    const char* word;
    int16_t value;
};
// A constant's table row is its position in this list, and its value is read by that row from
// named_constant_values. Adding or moving a word needs the same change there. For example, "me" is
// the sixth entry, so it is row 5, and named_constant_values[5] is -1.
constexpr named_constant named_constant_list[] = {
    {"init_state", 0}, {"dead_state", 1}, {"start_state", 2}, {"true", 1}, {"false", 0},
    {"me", -1}, {"exit_state", 1}, {"use_state", 100}, {"door_open_message", 100}, {"talking_state", 110},
    {"dep_on_sdf", 1}, {"set_sdf", 2}, {"shop", 3}, {"set_to_1", 4}, {"pay", 5},
    {"end_talk", 6}, {"intro", 7}, {"unlock_state", 101}, {"door_close_state", 102}, {"tools_used_state", 103},
    {"base_speed", 24}, {"mechanics", 21}, {"leadership", 20}, {"base_trap_xp", 20}, {"base_range", 6},
    {"quest_xp", 100}, {"target_range", 7},
};
// This counts the 27 listed constants. Rows 27 to 29 of the 30-row table stay null.
constexpr std::size_t named_constant_listed = sizeof(named_constant_list) / sizeof(named_constant_list[0]);

// Rows come from list position rather than from a written row number, because here the second
// field is the constant's value, not its row.
constexpr std::array<const char*, 30> make_named_constant_rows()
{
    std::array<const char*, 30> rows{};
    for (std::size_t i = 0; i < named_constant_listed; ++i)
        rows[i] = named_constant_list[i].word;
    return rows;
}
constexpr auto named_constant_rows = make_named_constant_rows();

constexpr keyword_row operator_list[] = {
    {0, "+"}, {1, "-"}, {2, "*"}, {3, "/"}, {4, "&&"}, {5, "||"}, {6, "=="},
    {7, ">"}, {8, "<"}, {9, ">="}, {10, "<="}, {11, "!="}, {12, "%"},
};
constexpr auto operator_rows = make_keyword_rows<20>(operator_list);

constexpr keyword_row location_function_list[] = {{0, "character_loc"}, {1, "my_loc"}};
constexpr auto location_function_rows = make_keyword_rows<30>(location_function_list);

constexpr keyword_row flow_keyword_list[] = {{0, "if"}, {1, "while"}, {2, "else"}};
constexpr auto flow_keyword_rows = make_keyword_rows<10>(flow_keyword_list);

} // namespace

const keyword_table block_definer_table{block_definer_rows.data(), 40};
const keyword_table var_type_table{var_type_rows.data(), 10};
const keyword_table named_constant_table{named_constant_rows.data(), 30};
const keyword_table operator_table{operator_rows.data(), 20};
const keyword_table location_function_table{location_function_rows.data(), 30};
const keyword_table flow_keyword_table{flow_keyword_rows.data(), 10};

// The 27 values follow the rows of named_constant_list. The last three entries are
// zero-initialized and match the three empty rows.
const int16_t named_constant_values[30] = {
    0, 1, 2, 1, 0, -1, 1, 100, 100, 110, 1, 2, 3, 4, 5, 6, 7, 101, 102, 103, 24, 21, 20, 20, 6, 100, 7,
};

// Only length bytes of word are read, so it need not end in a NUL. The strlen check stops a prefix
// such as "in" from matching "int". Empty words and words longer than keyword_max_length give -1
// before any scan. When a table holds a word twice, the first row wins.
int16_t find_keyword(const keyword_table& table, const char* word, int length)
{
    if (word == nullptr || length < 1 || length > keyword_max_length)
        return -1;
    for (int16_t row = 0; row < table.row_count; ++row) {
        const char* w = table.rows[row];
        if (w != nullptr && std::strlen(w) == static_cast<std::size_t>(length) &&
            std::memcmp(w, word, static_cast<std::size_t>(length)) == 0)
            return row;
    }
    return -1;
}

const char* keyword_at(const keyword_table& table, int row)
{
    if (row < 0 || row >= table.row_count || table.rows[row] == nullptr)
        return "";
    return table.rows[row];
}

// An example is var_type_table, which has 10 rows and 4 words, so this gives 4.
int count_used_rows(const keyword_table& table)
{
    int n = 0;
    for (int row = 0; row < table.row_count; ++row)
        n += table.rows[row] != nullptr ? 1 : 0;
    return n;
}

namespace {

// Every word of the fourteen tables in one open-addressing hash table.
class keyword_index {
public:
    // A word found in several tables shares one entry, and each table fills its own slot in that
    // entry's rows. The r < 0 test keeps the first row when a table repeats a word, which is what
    // find_keyword gives as well.
    keyword_index()
    {
        const keyword_table* tables[keyword_table_id_count] = {
            &block_definer_table, &scen_value_field_table, &scen_array_field_table, &scen_string_field_table,
            &var_type_table, &named_constant_table, &operator_table, &zero_arg_function_table,
            &unary_function_table, &binary_function_table, &trinary_function_table, &location_function_table,
            &procedure_table, &flow_keyword_table,
        };
        // -1 marks an empty slot. Both find and entry end their probe there.
        for (auto& s : slots_)
            s = -1;
        for (int t = 0; t < keyword_table_id_count; ++t)
            for (int16_t row = 0; row < tables[t]->row_count; ++row) {
                const char* w = tables[t]->rows[row];
                if (w == nullptr)
                    continue;
                const auto length = static_cast<int>(std::strlen(w));
                // find_keyword_word rejects such lengths before hashing, so storing these words
                // would only take up slots.
                if (length < 1 || length > keyword_max_length)
                    continue;  // never matched by a lookup
                int16_t& r = entry(w, length).rows[t];
                if (r < 0)
                    r = row;
            }
    }

    // This uses linear probing from hash & mask, wrapping at the end of slots_. The loop always
    // ends, because there are fewer entries than slots, so an empty slot exists. hash must be
    // word_hash of exactly these bytes, otherwise the probe starts in the wrong place and misses.
    const keyword_word* find(const char* word, int length, uint32_t hash) const
    {
        for (uint32_t at = hash & mask;; at = (at + 1) & mask) {
            const int16_t e = slots_[at];
            if (e < 0)
                return nullptr;
            const stored& s = entries_[static_cast<std::size_t>(e)];
            if (s.length == length && std::memcmp(s.word, word, static_cast<std::size_t>(length)) == 0)
                return &s.rows;
        }
    }

private:
    // A power of two lets mask stand in for a modulo. For example, a hash of 0x12345 & 2047 starts
    // the probe at slot 837.
    static constexpr uint32_t slot_count = 2048;  // well above the 600-odd words
    static constexpr uint32_t mask = slot_count - 1;

    struct stored {
        const char* word;
        int length;
        keyword_word rows;
    };

    // This finds the word's entry, or appends one with every row set to -1 and records its index
    // in the empty slot where the probe stopped. The word pointer is kept, not the characters. The
    // returned reference points into entries_ and is valid only until the next push_back, so the
    // constructor writes through it at once.
    keyword_word& entry(const char* word, int length)
    {
        uint32_t at = word_hash(word, length) & mask;
        for (;; at = (at + 1) & mask) {
            const int16_t e = slots_[at];
            if (e < 0)
                break;
            stored& s = entries_[static_cast<std::size_t>(e)];
            if (s.length == length && std::memcmp(s.word, word, static_cast<std::size_t>(length)) == 0)
                return s.rows;
        }
        stored s{word, length, {}};
        for (auto& r : s.rows.rows)
            r = -1;
        slots_[at] = static_cast<int16_t>(entries_.size());
        entries_.push_back(s);
        return entries_.back().rows;
    }

    int16_t slots_[slot_count];
    std::vector<stored> entries_;
};

// The index is built on the first call, with C++ making that initialization run once even across
// threads. Every later call shares it.
const keyword_index& the_keyword_index()
{
    static const keyword_index index;
    return index;
}

// This gives -1 both when no table holds the word and when the entry has no row for this table.
int16_t row_in(keyword_table_id table, const char* word, int length)
{
    const keyword_word* w = find_keyword_word(word, length);
    return w != nullptr ? w->row(table) : -1;
}

} // namespace

const keyword_word* find_keyword_word(const char* word, int length)
{
    if (word == nullptr || length < 1 || length > keyword_max_length)
        return nullptr;
    return the_keyword_index().find(word, length, word_hash(word, length));
}

// This form lets a caller that built the hash with word_hash_step while reading characters skip
// hashing again. The hash must equal word_hash(word, length).
const keyword_word* find_keyword_word(const char* word, int length, uint32_t hash)
{
    if (word == nullptr || length < 1 || length > keyword_max_length)
        return nullptr;
    return the_keyword_index().find(word, length, hash);
}

// Each wrapper reads its own table's slot from the shared entry. It gives the same row as
// find_keyword on that table.
int16_t find_block_definer(const char* w, int n) { return row_in(keyword_table_id::block_definer, w, n); }
int16_t find_scen_value_field(const char* w, int n) { return row_in(keyword_table_id::scen_value_field, w, n); }
int16_t find_scen_array_field(const char* w, int n) { return row_in(keyword_table_id::scen_array_field, w, n); }
int16_t find_scen_string_field(const char* w, int n) { return row_in(keyword_table_id::scen_string_field, w, n); }
int16_t find_var_type(const char* w, int n) { return row_in(keyword_table_id::var_type, w, n); }
int16_t find_named_constant(const char* w, int n) { return row_in(keyword_table_id::named_constant, w, n); }
int16_t find_operator(const char* w, int n) { return row_in(keyword_table_id::op, w, n); }
int16_t find_zero_arg_function(const char* w, int n) { return row_in(keyword_table_id::zero_arg_function, w, n); }
int16_t find_unary_function(const char* w, int n) { return row_in(keyword_table_id::unary_function, w, n); }
int16_t find_procedure(const char* w, int n) { return row_in(keyword_table_id::procedure, w, n); }
int16_t find_flow_keyword(const char* w, int n) { return row_in(keyword_table_id::flow_keyword, w, n); }
int16_t find_binary_function(const char* w, int n) { return row_in(keyword_table_id::binary_function, w, n); }
int16_t find_trinary_function(const char* w, int n) { return row_in(keyword_table_id::trinary_function, w, n); }
int16_t find_location_function(const char* w, int n) { return row_in(keyword_table_id::location_function, w, n); }

// Only a single character is tested. Whole operator words such as ">=" are matched by
// find_operator.
bool is_operator_char(char c)
{
    switch (c) {
    case '-': case '/': case '*': case '=': case '|': case '&': case '>': case '<': case '!': case '%':
        return true;
    default:
        return false;
    }
}
