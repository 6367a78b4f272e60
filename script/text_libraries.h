// Text libraries: numbered strings 0..619 of the game's longer texts.
#pragma once

#include <cstdint>

constexpr int text_string_buffer_size = 512;

// Copies string `number` of library `library` into out (at least 512
// bytes), loading the library on first use; an empty text when missing.
void get_text_string(int number, int library, char* out);
