// The scenario data scripts: three files of definition blocks that fill the
// definition tables (creatures, floors, terrains, items, objects, abilities,
// special effects, graphic templates, projectiles) and the shops' stock
// definitions once per run.
#pragma once

#include <cstdint>

#include "script/script_object.h"

// The files, read in this order.
extern const char* const scen_data_files[3];

// Set once the three files were read (whatever errors they held).
extern uint8_t scen_data_loaded;

// Reads the three files unless that was done already; the shop definitions
// are cleared first, so only these files define shops.
void load_scen_data();

// Writes a tokenized scenario data script (kind 0) into the definition
// tables. The first error is logged and ends the parse (false); what was
// written before it stays.
bool parse_scen_data(script_object& script);
