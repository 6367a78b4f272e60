// The built-in functions and procedures of the script language. Each is a
// row of its keyword table; the row (the token's value) selects its body in
// the body tables below. Every named row has a body.
//
// Every body is given the running script (whose owner `me` stands for and
// whose kind limits some rows) and the token's line for its messages. A
// built-in that reports an error marks the script failed.
#pragma once

#include <array>
#include <cstdint>

#include "script/script_object.h"
#include "world/characters.h"

// The arguments of one procedure call. The interpreter fills a record of its
// own for each call and the procedure works on a copy, so a procedure that
// runs another script in the middle of its work keeps its own arguments.
constexpr int procedure_arg_count = 5;
constexpr uint16_t proc_arg_number = 0;
constexpr uint16_t proc_arg_location = 1;
constexpr uint16_t proc_arg_literal = 2;
constexpr uint16_t proc_arg_string_var = 3;
constexpr uint16_t proc_arg_none = 0xFFFF;

struct procedure_args {
    uint16_t kinds[procedure_arg_count];   // proc_arg_*
    uint16_t values[procedure_arg_count];  // the number, the literal slot or the string-variable slot
    script_location locs[procedure_arg_count];
};

// All five arguments not given.
void clear_procedure_args(procedure_args& args);

// The character argument `me`; and 1000 + g names creature group g.
constexpr int16_t builtin_me = -1;
constexpr int builtin_group_base = 1000;

// Rows of the body tables.
constexpr int zero_arg_function_rows = 40;
constexpr int unary_function_rows = 60;
constexpr int binary_function_rows = 30;
constexpr int trinary_function_rows = 30;
constexpr int procedure_rows = 159;

using zero_arg_body = int16_t (*)(script_object& script, int line);
using unary_body = int16_t (*)(script_object& script, int16_t a, int line);
using binary_body = int16_t (*)(script_object& script, int16_t a, int16_t b, int line);
using trinary_body = int16_t (*)(script_object& script, int16_t a, int16_t b, int16_t c, int line);
// A procedure; true when the run of the script ends here.
using procedure_body = bool (*)(script_object& script, const procedure_args& args, int line);
// The step of a character procedure, run for each character its first
// argument names (`me`, a slot, or each member of a group).
using character_step_body = void (*)(script_object& script, char_record& c, const procedure_args& args, int line);

extern std::array<zero_arg_body, zero_arg_function_rows> zero_arg_functions;
extern std::array<unary_body, unary_function_rows> unary_functions;
extern std::array<binary_body, binary_function_rows> binary_functions;
extern std::array<trinary_body, trinary_function_rows> trinary_functions;
extern std::array<procedure_body, procedure_rows> procedures;
extern std::array<character_step_body, procedure_rows> character_procedures;

// The dispatchers: the row's own checks (script kinds, unnamed rows), then
// its body.
int16_t eval_zero_arg_function(script_object& script, int row, int line);
int16_t eval_unary_function(script_object& script, int row, int16_t a, int line);
int16_t eval_binary_function(script_object& script, int row, int16_t a, int16_t b, int line);
int16_t eval_trinary_function(script_object& script, int row, int16_t a, int16_t b, int16_t c, int line);

// A location function (0 character_loc, 1 my_loc) of one argument; a bad
// case logs the location-function error, marks the script failed and gives
// {-1, -1}.
script_location eval_location_function(script_object& script, int row, int16_t a, int line);

// The arguments procedure row `row` takes, in order: 'N' a number, 'L' a
// location, 'S' a string ("" for a row outside the table).
const char* procedure_arg_letters(int row);

// Checks the arguments against the procedure's signature, then runs it.
// True when the run of the script ends here.
bool run_script_procedure(script_object& script, int row, int line, const procedure_args& args);
