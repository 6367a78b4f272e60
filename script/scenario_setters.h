// Writing one scenario-data field into a definition record. Each definition
// table has one descriptor of its fields (value, string and array fields,
// by their codes: the keyword's row, see script/scen_keywords.h); the block
// (the begindefine keyword, script/keywords.h) picks the table. Each setter
// takes the value (or text), the field code and the definition number (and
// the element), and gives false when the block fills no table, the code is
// not one of its record's fields, or a number or element lies outside its
// table (a shop entry also when init_shop_stocks could not stock its value);
// nothing is written then.
#pragma once

#include <cstdint>

bool set_definition_value(int16_t block, int16_t value, int16_t code, int number);
bool set_definition_text(int16_t block, const char* text, int16_t code, int number);
bool set_definition_element(int16_t block, int16_t value, int16_t code, int number, int element);
