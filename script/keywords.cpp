#include "script/keywords.h"

#include <cstring>

#include "script/keyword_rows.h"

namespace {

constexpr keyword_row block_definer_list[] = {
    {0, "beginscenscript"}, {1, "begindefinecreature"}, {2, "begindefinefloor"}, {3, "begindefineterrain"},
    {4, "begindefineitem"}, {5, "begindefineobject"}, {6, "begindefineability"}, {7, "begindefinesfx"},
    {8, "begindefinetemplate"}, {9, "begindefinescendata"}, {10, "begindefineprojectile"}, {11, "variables"},
    {12, "body"}, {14, "begincreaturescript"}, {15, "beginzonescript"}, {16, "beginstate"},
    {17, "beginobjectscript"}, {18, "break"}, {19, "begintextlibrary"}, {20, "begintalkscript"},
    {21, "begintalknode"}, {22, "personality"}, {23, "state"}, {24, "nextstate"}, {25, "condition"},
    {26, "text1"}, {27, "text2"}, {28, "text3"}, {29, "text4"}, {30, "text5"}, {31, "text6"}, {32, "text7"},
    {33, "text8"}, {34, "text9"}, {35, "text10"}, {36, "code"}, {37, "action"}, {38, "question"}, {39, "tag"},
};
constexpr auto block_definer_rows = make_keyword_rows<40>(block_definer_list);

constexpr keyword_row var_type_list[] = {{0, "short"}, {1, "int"}, {2, "string"}, {3, "location"}};
constexpr auto var_type_rows = make_keyword_rows<10>(var_type_list);

struct named_constant {
    const char* word;
    int16_t value;
};
constexpr named_constant named_constant_list[] = {
    {"init_state", 0}, {"dead_state", 1}, {"start_state", 2}, {"true", 1}, {"false", 0},
    {"me", -1}, {"exit_state", 1}, {"use_state", 100}, {"door_open_message", 100}, {"talking_state", 110},
    {"dep_on_sdf", 1}, {"set_sdf", 2}, {"shop", 3}, {"set_to_1", 4}, {"pay", 5},
    {"end_talk", 6}, {"intro", 7}, {"unlock_state", 101}, {"door_close_state", 102}, {"tools_used_state", 103},
    {"base_speed", 24}, {"mechanics", 21}, {"leadership", 20}, {"base_trap_xp", 20}, {"base_range", 6},
    {"quest_xp", 100}, {"target_range", 7},
};
constexpr std::size_t named_constant_listed = sizeof(named_constant_list) / sizeof(named_constant_list[0]);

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

const int16_t named_constant_values[30] = {
    0, 1, 2, 1, 0, -1, 1, 100, 100, 110, 1, 2, 3, 4, 5, 6, 7, 101, 102, 103, 24, 21, 20, 20, 6, 100, 7,
};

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

int count_used_rows(const keyword_table& table)
{
    int n = 0;
    for (int row = 0; row < table.row_count; ++row)
        n += table.rows[row] != nullptr ? 1 : 0;
    return n;
}

int16_t find_block_definer(const char* w, int n) { return find_keyword(block_definer_table, w, n); }
int16_t find_scen_value_field(const char* w, int n) { return find_keyword(scen_value_field_table, w, n); }
int16_t find_scen_array_field(const char* w, int n) { return find_keyword(scen_array_field_table, w, n); }
int16_t find_scen_string_field(const char* w, int n) { return find_keyword(scen_string_field_table, w, n); }
int16_t find_var_type(const char* w, int n) { return find_keyword(var_type_table, w, n); }
int16_t find_named_constant(const char* w, int n) { return find_keyword(named_constant_table, w, n); }
int16_t find_operator(const char* w, int n) { return find_keyword(operator_table, w, n); }
int16_t find_zero_arg_function(const char* w, int n) { return find_keyword(zero_arg_function_table, w, n); }
int16_t find_unary_function(const char* w, int n) { return find_keyword(unary_function_table, w, n); }
int16_t find_procedure(const char* w, int n) { return find_keyword(procedure_table, w, n); }
int16_t find_flow_keyword(const char* w, int n) { return find_keyword(flow_keyword_table, w, n); }
int16_t find_binary_function(const char* w, int n) { return find_keyword(binary_function_table, w, n); }
int16_t find_trinary_function(const char* w, int n) { return find_keyword(trinary_function_table, w, n); }
int16_t find_location_function(const char* w, int n) { return find_keyword(location_function_table, w, n); }

bool is_operator_char(char c)
{
    return std::strchr("-/*=|&><!%", c) != nullptr && c != 0;
}
