// The scenario data scripts: three files of definition blocks that fill the
// definition tables (creatures, floors, terrains, items, objects, abilities,
// special effects, graphic templates, projectiles) and the shops' stock
// definitions once per run.
#pragma once

#include <cstdint>
#include <string>

#include "script/keywords.h"
#include "script/script_object.h"

// The files, read in this order.
extern const char* const scen_data_files[3];

// Set once the three files were read (whatever errors they held).
extern uint8_t scen_data_loaded;

// Where a definition was written: the file (its index in scen_data_files,
// -1 for a file of another name) and the line of its block definer; line 0
// when no file read defines it.
struct definition_origin {
    int16_t file;
    int16_t spare;
    int32_t line;
};
// One row per block definer (bd_begindefinecreature ... bd_begindefineshop),
// as many entries as the largest table (items) has.
constexpr int definition_origin_kinds = bd_begindefineshop + 1;
constexpr int definition_origin_numbers = 600;
extern definition_origin definition_origins[definition_origin_kinds][definition_origin_numbers];

// The origin of definition `number` of a block kind, or null when no file
// read since the last reset defines it.
const definition_origin* find_definition_origin(int16_t block, int number);

// A definition named for the world's author: "creature type 3 (Grey Wolf,
// keitemschars.txt line 40)", or "creature type 3, which no scenario data
// script defines".
std::string definition_reference(int16_t block, int number);

// Why definitions are missing after the files were read: for each file
// whose error stopped it, its error line and what was therefore not read,
// lines apart with "|"; "" when every file was read whole. What the game
// shows the world's author once play begins; emptied once shown.
constexpr int scen_data_problem_size = 1024;
extern char scen_data_problem[scen_data_problem_size];

// Forgets what was read: the loaded flag, the origins and the problem (the
// world's reset; the definition tables are rebuilt by their own reset).
void forget_scen_data();

// Reads the three files unless that was done already; the shop definitions
// are cleared first, so only these files define shops. A file whose error
// stops it is said once more with what it cost ("keitemschars.txt: its
// definitions from line 261 on were not read."), and kept for the notice
// in scen_data_problem.
void load_scen_data();

// Writes a tokenized scenario data script (kind 0) into the definition
// tables. The first error is logged and ends the parse (false); what was
// written before it stays.
bool parse_scen_data(script_object& script);
