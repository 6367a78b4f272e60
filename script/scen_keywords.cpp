/*
 * Builds the three keyword tables for the scenario data field keywords from the same X-lists that
 * define the sf_, af_ and strf_ codes. Each keyword's text is therefore paired with the row number
 * of its code, and the three tables are exported with fixed row counts.
 */
#include "script/keywords.h"
#include "script/keyword_rows.h"
#include "script/scen_keywords.h"

namespace {

// #name turns each list entry into its text, so X(cr_base_health, 5) becomes the row {5,
// "cr_base_health"}.
#define KELMOR_KEYWORD_ROW(name, row) {row, #name},

constexpr keyword_row value_field_list[] = {KELMOR_VALUE_FIELDS(KELMOR_KEYWORD_ROW)};
constexpr auto value_field_rows = make_keyword_rows<250>(value_field_list);

constexpr keyword_row array_field_list[] = {KELMOR_ARRAY_FIELDS(KELMOR_KEYWORD_ROW)};
constexpr auto array_field_rows = make_keyword_rows<40>(array_field_list);

constexpr keyword_row string_field_list[] = {KELMOR_STRING_FIELDS(KELMOR_KEYWORD_ROW)};
constexpr auto string_field_rows = make_keyword_rows<20>(string_field_list);

#undef KELMOR_KEYWORD_ROW

} // namespace

// These counts must equal the sizes given to make_keyword_rows above. The highest rows listed
// (247, 36 and 10) fit inside 250, 40 and 20.
const keyword_table scen_value_field_table{value_field_rows.data(), 250};
const keyword_table scen_array_field_table{array_field_rows.data(), 40};
const keyword_table scen_string_field_table{string_field_rows.data(), 20};
