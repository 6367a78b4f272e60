// Turns a script file into the 6-byte tokens of its script_object, declares
// the script's variables with their initial values and stores its string
// literals. Parsers and the interpreter walk the token array by index.
#pragma once

#include <cstdint>

#include "script/script_object.h"

// Longest string literal kept (511 or more characters is an error).
constexpr int script_literal_max_length = 510;

// Tokenizes "Scripts/<file_name>" (the name with its ending) as a script of
// `kind` 0..5. On failure the error is logged, the record has no tokens and
// is marked failed.
bool tokenize_script(script_object& script, const char* file_name, uint16_t kind);

// Looks a word up among the script's numeric, then location, then string
// variables. On a hit sets the token type (22, 23 or 24) and the slot.
bool find_variable(const script_object& script, const char* word, int length, uint8_t* type, int16_t* slot);
