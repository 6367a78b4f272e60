// Text libraries: script files of numbered strings (skills, medals, dialog
// texts, statuses, documents, special items, codex, hints, story, quests).
// A library is read the first time one of its strings is asked for and kept
// until the script tables are freed.
#pragma once

#include <cstdint>

#include "script/script_object.h"

constexpr int text_library_count = 40;
constexpr int text_library_string_count = 620;
// get_text_string's out buffer holds at least this many bytes.
constexpr int text_string_buffer_size = 512;

// Library numbers.
constexpr int16_t text_lib_skills = 1;
constexpr int16_t text_lib_full_skills = 2;
constexpr int16_t text_lib_medals = 3;
constexpr int16_t text_lib_dialogs = 4;
constexpr int16_t text_lib_status = 5;
constexpr int16_t text_lib_documents = 6;
constexpr int16_t text_lib_special_items = 7;
constexpr int16_t text_lib_codex = 8;
constexpr int16_t text_lib_hints = 9;
constexpr int16_t text_lib_plot = 10;
constexpr int16_t text_lib_quests = 11;

// Each null or a heap block of 620 text pointers (null = no such string).
extern char** text_libraries[text_library_count];

// File name of a library, or null for a number without a file (0, 12..39).
const char* text_library_file_name(int library);

// Loads a library unless it is loaded already. A library that failed to
// load is not read again until free_all_text_libraries.
bool load_text_library(int library);

// Reads every library whose file lies in the scripts folder and is not read
// yet, so that a library's errors are reported when the world is set up
// (start of play, zone entry) rather than when a text is first asked for. A
// library without a file is left to be reported when asked for.
void read_present_text_libraries();

// Reads a tokenized library (kind 5, owner = library number) into its block.
bool parse_text_library(script_object& script);

// Frees the 620 strings and the block.
void free_text_library(char** block);

// Frees every library and forgets failed loads (the script tables are cleared).
void free_all_text_libraries();

// Copies string `number` of `library` into out (512 bytes or more), with
// every "_" turned into a double quote; an empty text when there is none.
void get_text_string(int number, int library, char* out);
