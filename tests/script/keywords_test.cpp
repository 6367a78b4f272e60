/*
 * Checks the keyword tables the script reader looks words up in, through the shared table lookups
 * and through each table's own find function. Each table must have its expected number of rows and
 * of filled rows. Every filled row must hold a word of at most 29 characters that its lookup finds
 * again at that same row. Set words must sit at set rows, a lookup must match only whole words
 * with the same case, and each named constant's row must index its value in named_constant_values.
 * A last test sorts characters into operator characters and others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/keywords.h"
#include "script/scen_keywords.h"

namespace {

// One table under test: rows is the expected row_count and used the expected count_used_rows
// result, so scenario value fields with 250 and 171 leave 79 empty rows.
struct table_case {
    const char* name;
    const keyword_table* table;
    int rows;
    int used;
};

const table_case tables[] = {
    {"block definers", &block_definer_table, 40, 40},
    {"scenario value fields", &scen_value_field_table, 250, 171},
    {"scenario array fields", &scen_array_field_table, 40, 30},
    {"scenario string fields", &scen_string_field_table, 20, 11},
    {"variable types", &var_type_table, 10, 4},
    {"named constants", &named_constant_table, 30, 27},
    {"operators", &operator_table, 20, 13},
    {"zero-argument functions", &zero_arg_function_table, 40, 25},
    {"one-argument functions", &unary_function_table, 60, 48},
    {"two-argument functions", &binary_function_table, 30, 13},
    {"three-argument functions", &trinary_function_table, 30, 15},
    {"location functions", &location_function_table, 30, 2},
    {"procedures", &procedure_table, 160, 159},
    {"flow keywords", &flow_keyword_table, 10, 3},
};

} // namespace

TEST(KeywordTablesTest, EveryTableHasItsRowsAndEveryWordFindsItsOwnRow)
{
    for (const auto& t : tables) {
        // All tables run in one test, so the trace puts the table's name on any failure.
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.table->row_count, t.rows);
        EXPECT_EQ(count_used_rows(*t.table), t.used);
        for (int row = 0; row < t.table->row_count; ++row) {
            const char* w = keyword_at(*t.table, row);
            // A row whose first character is 0 holds no word and is skipped, so only the used rows
            // are looked up.
            if (w[0] == 0)
                continue;
            // A word can be at most 29 bytes, without its terminator.
            EXPECT_LE(std::strlen(w), 29u);
            // Unique words: lookup gives back the same row.
            EXPECT_EQ(find_keyword(*t.table, w, static_cast<int>(std::strlen(w))), row) << w;
        }
    }
}

TEST(KeywordTablesTest, RowsSitWhereScriptsExpectThem)
{
    // find is one table's lookup, taking the word and its length; row is the row it must give, or
    // -1 where the word must not be found.
    struct row_case {
        int16_t (*find)(const char*, int);
        const char* word;
        int16_t row;
    };
    // The last three cases give -1: "iff" is longer than the flow keyword it starts with, "print"
    // is only the start of "print_num", and "Body" differs from the block definer "body" only in
    // case.
    const row_case cases[] = {
        {find_block_definer, "beginscenscript", 0},      {find_block_definer, "begindefineprojectile", 10},
        {find_block_definer, "body", 12},                 {find_block_definer, "begindefineshop", 13},
        {find_block_definer, "begincreaturescript", 14},
        {find_block_definer, "break", 18},                {find_block_definer, "begintextlibrary", 19},
        {find_block_definer, "text1", 26},                {find_block_definer, "text10", 35},
        {find_block_definer, "tag", 39},                  {find_var_type, "location", 3},
        {find_scen_value_field, "cr_graphic_template", 0}, {find_scen_value_field, "cr_scaling", 24},
        {find_scen_value_field, "cr_summonable", 200},    {find_scen_value_field, "fl_editor_icon", 73},
        {find_scen_value_field, "fl_is_set", 78},         {find_scen_value_field, "tr_light_radius", 77},
        {find_scen_value_field, "import", 88},            {find_scen_value_field, "ob_in_space_offset_y", 102},
        {find_scen_value_field, "ob_start_health", 104},  {find_scen_value_field, "ob_glow_offset", 117},
        {find_scen_value_field, "ab_attack_type", 129},   {find_scen_value_field, "sfx_particle_movement", 155},
        {find_scen_value_field, "proj_impact_sound", 174}, {find_scen_value_field, "tmp_invertible_lr", 184},
        {find_scen_value_field, "it_graphic_template", 225}, {find_scen_value_field, "it_sorceress", 247},
        {find_scen_array_field, "cr_resistances", 6},     {find_scen_array_field, "cr_abil_start_level", 10},
        {find_scen_array_field, "cr_start_item_chance", 12}, {find_scen_array_field, "it_stats_addition", 16},
        {find_scen_array_field, "tmp_num_icons", 20},     {find_scen_array_field, "ab_node_sound", 35},
        {find_scen_array_field, "shop_item", 36},
        {find_scen_string_field, "cr_default_script", 1}, {find_scen_string_field, "proj_name", 10},
        {find_operator, "+", 0},                          {find_operator, "||", 5},
        {find_operator, "!=", 11},                        {find_operator, "%", 12},
        {find_zero_arg_function, "current_unlock_strength", 1}, {find_zero_arg_function, "my_loc_y", 15},
        {find_zero_arg_function, "target_ok", 20},        {find_zero_arg_function, "get_friend_target", 27},
        {find_zero_arg_function, "on_which_layer", 32},   {find_unary_function, "run_hardcode", 34},
        {find_unary_function, "friends_nearby", 40},      {find_unary_function, "get_summon_level", 49},
        {find_unary_function, "random_group_member", 59}, {find_binary_function, "get_stat", 11},
        {find_binary_function, "char_can_see_char", 22},  {find_trinary_function, "middle_num", 1},
        {find_trinary_function, "last_num", 2},           {find_trinary_function, "dist_to_zone_loc", 29},
        {find_location_function, "my_loc", 1},            {find_procedure, "print_num", 0},
        {find_procedure, "set_state", 10},                {find_procedure, "set_top_string", 158},
        {find_flow_keyword, "else", 2},
        // whole words only
        {find_flow_keyword, "iff", -1},                   {find_procedure, "print", -1},
        {find_block_definer, "Body", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.find(c.word, static_cast<int>(std::strlen(c.word))), c.row) << c.word;
    // The setters' field codes are checked against set numbers as well, next to the rows above.
    EXPECT_EQ(sf_cr_size, 15);
    EXPECT_EQ(af_ab_node_type, 22);
    EXPECT_EQ(strf_tmp_name, 9);
    // A word need not end where the lookup stops reading.
    EXPECT_EQ(find_flow_keyword("ifx", 2), 0);
}

TEST(KeywordTablesTest, NamedConstantsHaveTheirValues)
{
    // Entries are listed in row order, and each entry's row also indexes its value: "use_state" is
    // the eighth entry, so it must be found at row 7, and named_constant_values[7] must be 100.
    // Values may repeat, as "true", "dead_state" and "exit_state" all give 1.
    const std::pair<const char*, int16_t> constants[] = {
        {"init_state", 0}, {"dead_state", 1}, {"start_state", 2}, {"true", 1}, {"false", 0},
        {"me", -1}, {"exit_state", 1}, {"use_state", 100}, {"door_open_message", 100},
        {"talking_state", 110}, {"dep_on_sdf", 1}, {"set_sdf", 2}, {"shop", 3}, {"set_to_1", 4},
        {"pay", 5}, {"end_talk", 6}, {"intro", 7}, {"unlock_state", 101}, {"door_close_state", 102},
        {"tools_used_state", 103}, {"base_speed", 24}, {"mechanics", 21}, {"leadership", 20},
        {"base_trap_xp", 20}, {"base_range", 6}, {"quest_xp", 100}, {"target_range", 7},
    };
    // Counts along with the entries, so it holds the current entry's expected row.
    int16_t row = 0;
    for (const auto& [word, value] : constants) {
        EXPECT_EQ(find_named_constant(word, static_cast<int>(std::strlen(word))), row) << word;
        EXPECT_EQ(named_constant_values[row], value) << word;
        ++row;
    }
}

TEST(KeywordTablesTest, OperatorCharacters)
{
    // Each of these characters must count as an operator character.
    for (char c : std::string("-/*=|&><!%"))
        EXPECT_TRUE(is_operator_char(c)) << c;
    // The length 13 is given so the string keeps its final '\0', which must also be refused. '+'
    // is refused too, even though "+" is an operator word at row 0. Values print as numbers
    // because some of these characters cannot be printed.
    for (char c : std::string("+(),;{}\"_a0 \0", 13))
        EXPECT_FALSE(is_operator_char(c)) << static_cast<int>(c);
}
