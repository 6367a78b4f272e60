// One loaded script of any kind: its name and kind, the token array the
// tokenizer builds from its file, its own variables and its string literals.
//
// The record holds heap blocks (tokens, literals, string-variable texts) and
// owns them. Saved games store it as an 8,836-byte image written field by
// field with zeros where the pointers are (see docs/file-formats.md).
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/rect.h"

// Script kinds.
constexpr uint16_t script_kind_scen_data = 0;
constexpr uint16_t script_kind_dialogue = 1;
constexpr uint16_t script_kind_creature = 2;
constexpr uint16_t script_kind_object = 3;
constexpr uint16_t script_kind_zone = 4;
constexpr uint16_t script_kind_text_library = 5;
constexpr uint16_t script_kind_none = 0xFFFF;

// Token types.
constexpr uint8_t token_end = 0;                // past the last token (tokens are zeroed)
constexpr uint8_t token_block_definer = 1;      // value: block-definer row
constexpr uint8_t token_flow = 2;               // value: 0 if, 1 while, 2 else
constexpr uint8_t token_unary_function = 10;    // value: one-argument function row
constexpr uint8_t token_binary_function = 11;   // value: two-argument function row
constexpr uint8_t token_trinary_function = 12;  // value: three-argument function row
constexpr uint8_t token_zero_arg_function = 13; // value: zero-argument or location function row
constexpr uint8_t token_number = 17;            // value: the number (named constants too)
constexpr uint8_t token_open_paren = 18;
constexpr uint8_t token_close_paren = 19;
constexpr uint8_t token_comma = 20;
constexpr uint8_t token_num_var = 22;           // value: numeric variable slot 0..19
constexpr uint8_t token_loc_var = 23;           // value: location variable slot 0..9
constexpr uint8_t token_str_var = 24;           // value: string variable slot 0..19
constexpr uint8_t token_procedure = 30;         // value: procedure row
constexpr uint8_t token_operator = 32;          // value: operator row
constexpr uint8_t token_assign = 40;            // a lone "="
constexpr uint8_t token_semicolon = 41;
constexpr uint8_t token_open_brace = 42;
constexpr uint8_t token_close_brace = 43;
constexpr uint8_t token_scen_value_field = 44;  // value: field code
constexpr uint8_t token_scen_array_field = 45;  // value: field code
constexpr uint8_t token_scen_string_field = 46; // value: field code
constexpr uint8_t token_string_literal = 47;    // value: literal slot
constexpr uint8_t token_var_type = 48;          // value: variable-type row

// One token; in memory only.
struct script_token {
    uint8_t type;
    uint8_t spare;
    uint16_t line;  // source line, the first line is 1
    uint16_t value;
};
static_assert(sizeof(script_token) == 6);

constexpr int script_name_size = 20;
constexpr int script_var_name_size = 20;
constexpr int script_num_var_count = 20;
constexpr int script_loc_var_count = 10;
constexpr int script_str_var_count = 20;
constexpr int script_literal_count = 1900;

// What is prepared from the tokens to run them (script/script_program.h).
struct script_program;

// A location variable: a map cell.
using script_location = world_point;

struct script_object {
    char name[script_name_size];  // file name with its ending
    uint16_t kind;                // script_kind_*
    script_token* tokens;         // null when none
    int32_t token_capacity;       // entries allocated
    int32_t token_count;          // entries filled (not part of the saved image)
    script_program* program;      // prepared from the tokens, null until then (not saved)
    uint8_t failed;               // 1 once an error was reported: never run again
    int16_t owner;                // character slot, object index, zone, library; dialogue -1
    char num_var_names[script_num_var_count][script_var_name_size];  // "" = free slot
    int16_t num_var_values[script_num_var_count];
    char loc_var_names[script_loc_var_count][script_var_name_size];
    script_location loc_var_values[script_loc_var_count];
    char str_var_names[script_str_var_count][script_var_name_size];
    char* str_var_values[script_str_var_count];    // heap texts, null when unset
    char* string_literals[script_literal_count];   // heap texts, null when free
};

// The record saved in place of an empty script slot; built at start-up.
extern script_object blank_script;

// Constructor: empty name, kind none, owner 0, no tokens, not failed, every
// variable empty and 0, every text pointer null. Frees nothing.
void init_script(script_object& script);

// Frees the literals, the token array with what was prepared from it and the
// string-variable texts (their names are emptied too) and clears failed.
// Numeric and location variables, the name and the kind are left as they are.
void free_script_contents(script_object& script);

// Heap copy of a text (new[]); null when the allocation fails.
char* copy_text_to_heap(const char* text, std::size_t length);

// True when the index lies inside the filled tokens and the token there has
// the type (and the value).
inline bool token_is(const script_object& script, int32_t index, uint8_t type)
{
    return script.tokens != nullptr && index >= 0 && index < script.token_count && script.tokens[index].type == type;
}

inline bool token_is_value(const script_object& script, int32_t index, uint8_t type, uint16_t value)
{
    return token_is(script, index, type) && script.tokens[index].value == value;
}

// The whole line of the last script error reported (uncut), "" before any.
constexpr int last_script_error_size = 256;
extern char last_script_error[last_script_error_size];

// Logs one script error line of kind `kind` made of the pieces (as
// add_formatted_to_log_kind does, cut to 79 characters), and writes the
// whole line to standard error too, so a world's author sees it at once.
void report_script_error(const char* s1, const char* s2, const char* s3, const char* s4, int number, const char* s5,
                         int16_t kind = 0);

// Logs one script error line of kind `kind`: the script's file name, a blank
// (unless the message begins with one) and the message, then the line number
// and "." when line is 0 or more; cut to 79 characters in the log, whole on
// standard error.
void log_script_error(const script_object& script, const char* message, int line, int16_t kind = 0);

// Logs a message that is a sentence of its own ("Error: Can't use set_state
// with value below 2.") after the script's file name, then " In line ", the
// line and "."; leading blanks of the sentence are dropped. Whole on
// standard error as well.
void log_script_sentence(const script_object& script, const char* sentence, int line, int16_t kind = 0);

// The line to name when the token at `index` should have been the ";" ending
// a statement: the line of the statement's last token, the one before it.
int missing_semicolon_line(const script_object& script, int32_t index);

// Saved-game image of a script_object.
constexpr std::size_t script_image_size = 8836;

// Writes the record's image: every field at its offset, zeros in the padding
// and in every pointer slot.
void write_script_image(const script_object& script, uint8_t (&image)[script_image_size]);

// Reads an image into `script`. The image is checked first (kind 0..5 or
// none; the name and every variable name end inside their fields); a damaged
// image is refused and `script` is left untouched. On success every pointer
// of `script` is null (its former heap blocks are not freed: pass a record
// whose contents were freed) and the token count is 0; the caller re-reads
// the script's file.
bool read_script_image(const uint8_t* image, std::size_t size, script_object& script);
