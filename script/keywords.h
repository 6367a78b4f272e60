// The fixed keyword tables of the script language. A word's token value is
// its row in the table that knew it; rows without a word are empty (null).
// Lookup is linear from row 0 and matches whole words only.
#pragma once

#include <cstdint>

// Words are at most this many characters (rows are 30 characters with the NUL).
constexpr int keyword_max_length = 29;

struct keyword_table {
    const char* const* rows;  // row_count entries, null = empty row
    int16_t row_count;
};

// Row of `word` (length characters, need not end in a NUL) or -1, by a scan
// of the rows; the find_* lookups below give the same rows by hash.
int16_t find_keyword(const keyword_table& table, const char* word, int length);
// The word of a row; "" for an empty row or a row outside the table.
const char* keyword_at(const keyword_table& table, int row);
// Number of rows that hold a word.
int count_used_rows(const keyword_table& table);

extern const keyword_table block_definer_table;        // 40 rows
extern const keyword_table scen_value_field_table;     // 250 rows
extern const keyword_table scen_array_field_table;     // 40 rows
extern const keyword_table scen_string_field_table;    // 20 rows
extern const keyword_table var_type_table;             // 10 rows
extern const keyword_table named_constant_table;       // 30 rows
extern const keyword_table operator_table;             // 20 rows
extern const keyword_table zero_arg_function_table;    // 40 rows
extern const keyword_table unary_function_table;       // 60 rows
extern const keyword_table binary_function_table;      // 30 rows
extern const keyword_table trinary_function_table;     // 30 rows
extern const keyword_table location_function_table;    // 30 rows
extern const keyword_table procedure_table;            // 160 rows
extern const keyword_table flow_keyword_table;         // 10 rows

// Values of the named constants, by row (30 entries).
extern const int16_t named_constant_values[30];

int16_t find_block_definer(const char* word, int length);
int16_t find_scen_value_field(const char* word, int length);
int16_t find_scen_array_field(const char* word, int length);
int16_t find_scen_string_field(const char* word, int length);
int16_t find_var_type(const char* word, int length);
int16_t find_named_constant(const char* word, int length);
int16_t find_operator(const char* word, int length);
int16_t find_zero_arg_function(const char* word, int length);
int16_t find_unary_function(const char* word, int length);
int16_t find_procedure(const char* word, int length);
int16_t find_flow_keyword(const char* word, int length);
int16_t find_binary_function(const char* word, int length);
int16_t find_trinary_function(const char* word, int length);
int16_t find_location_function(const char* word, int length);

// The tables in the order the tokenizer asks them.
enum class keyword_table_id : uint8_t {
    block_definer,
    scen_value_field,
    scen_array_field,
    scen_string_field,
    var_type,
    named_constant,
    op,
    zero_arg_function,
    unary_function,
    binary_function,
    trinary_function,
    location_function,
    procedure,
    flow_keyword,
};
constexpr int keyword_table_id_count = 14;

// One word of the tables: its row in each table, -1 where the table does not
// hold it (the first row wins when a table holds it twice).
struct keyword_word {
    int16_t rows[keyword_table_id_count];
    int16_t row(keyword_table_id table) const { return rows[static_cast<int>(table)]; }
};

// Every table at once, found by hash: the word's rows, or null when no table
// holds it. The second form takes the word's word_hash, computed already.
const keyword_word* find_keyword_word(const char* word, int length);
const keyword_word* find_keyword_word(const char* word, int length, uint32_t hash);

// The hash of words: FNV-1a, built up one byte at a time.
constexpr uint32_t word_hash_start = 2166136261u;
constexpr uint32_t word_hash_step(uint32_t hash, unsigned char c)
{
    return (hash ^ c) * 16777619u;
}
inline uint32_t word_hash(const char* word, int length)
{
    uint32_t h = word_hash_start;
    for (int i = 0; i < length; ++i)
        h = word_hash_step(h, static_cast<unsigned char>(word[i]));
    return h;
}

// "-", "/", "*", "=", "|", "&", ">", "<", "!", "%" ("+" is handled beside them).
bool is_operator_char(char c);

// Block-definer rows.
constexpr int16_t bd_beginscenscript = 0;
constexpr int16_t bd_begindefinecreature = 1;
constexpr int16_t bd_begindefinefloor = 2;
constexpr int16_t bd_begindefineterrain = 3;
constexpr int16_t bd_begindefineitem = 4;
constexpr int16_t bd_begindefineobject = 5;
constexpr int16_t bd_begindefineability = 6;
constexpr int16_t bd_begindefinesfx = 7;
constexpr int16_t bd_begindefinetemplate = 8;
constexpr int16_t bd_begindefinescendata = 9;
constexpr int16_t bd_begindefineprojectile = 10;
constexpr int16_t bd_variables = 11;
constexpr int16_t bd_body = 12;
constexpr int16_t bd_begindefineshop = 13;
constexpr int16_t bd_begincreaturescript = 14;
constexpr int16_t bd_beginzonescript = 15;
constexpr int16_t bd_beginstate = 16;
constexpr int16_t bd_beginobjectscript = 17;
constexpr int16_t bd_break = 18;
constexpr int16_t bd_begintextlibrary = 19;
constexpr int16_t bd_begintalkscript = 20;
constexpr int16_t bd_begintalknode = 21;
constexpr int16_t bd_personality = 22;
constexpr int16_t bd_state = 23;
constexpr int16_t bd_nextstate = 24;
constexpr int16_t bd_condition = 25;
constexpr int16_t bd_text1 = 26;  // text1 .. text10 are rows 26 .. 35
constexpr int16_t bd_text10 = 35;
constexpr int16_t bd_code = 36;
constexpr int16_t bd_action = 37;
constexpr int16_t bd_question = 38;
constexpr int16_t bd_tag = 39;

// Flow-keyword rows.
constexpr int16_t flow_if = 0;
constexpr int16_t flow_while = 1;
constexpr int16_t flow_else = 2;

// Variable-type rows.
constexpr int16_t var_type_short = 0;
constexpr int16_t var_type_int = 1;
constexpr int16_t var_type_string = 2;
constexpr int16_t var_type_location = 3;

// Operator rows.
constexpr int16_t op_add = 0;
constexpr int16_t op_subtract = 1;
constexpr int16_t op_multiply = 2;
constexpr int16_t op_divide = 3;
constexpr int16_t op_and = 4;
constexpr int16_t op_or = 5;
constexpr int16_t op_equal = 6;
constexpr int16_t op_greater = 7;
constexpr int16_t op_less = 8;
constexpr int16_t op_greater_equal = 9;
constexpr int16_t op_less_equal = 10;
constexpr int16_t op_not_equal = 11;
constexpr int16_t op_remainder = 12;

// Location-function rows.
constexpr int16_t loc_fn_character_loc = 0;
constexpr int16_t loc_fn_my_loc = 1;

// The scenario field codes are listed in script/scen_keywords.h.
