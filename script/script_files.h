// Reading script files from the scripts folder, the clean-up that runs
// before tokenizing, and the upper bound that sizes the token array.
#pragma once

#include <cstdint>

// Reads "<data folder>/Scripts/<file_name>" whole. The name is looked up
// without regard to case and refused when it could leave the scripts folder.
// On success *text is a new[] buffer of length + 25 bytes with a NUL after
// the text, or null for an empty file (length 0). Fails when the file can't
// be found, opened or read whole; *out_of_memory (when given) then tells
// whether the buffer could not be had.
bool load_script_text(const char* file_name, char** text, int32_t* length, bool* out_of_memory = nullptr);

// Frees a buffer from load_script_text (null is fine) and nulls it.
void free_script_text(char** text, int32_t* length);

// In place: "//" blanks everything up to the next CR or LF (not knowing about
// string literals), then letters outside double quotes become lower case.
void preprocess_script_text(char* text, int32_t length);

// Upper bound on the number of tokens in a cleaned text (0 for no text).
uint32_t estimate_token_count(const char* text, int32_t length);

// Both at once: cleans the text in place and gives the bound of the cleaned
// text.
uint32_t preprocess_and_count(char* text, int32_t length);
