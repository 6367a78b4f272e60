// What the rules ask of the game around them that is not presentation: the
// autosave, the end of the program when the scenario data file is bad, the
// start of the frame loop's play and the writing of the settings file. Like
// the presentation table, its entries do nothing until the shell installs its
// own at start-up. The entries are written once, in
// world/game_flow_entries.h.
#pragma once

#include <vector>

#include "world/call_table.h"

struct game_flow_calls {
#define GAME_FLOW_ENTRY(name, type) call_entry<type> name;
#include "world/game_flow_entries.h"
#undef GAME_FLOW_ENTRY
};

// The table in use.
extern game_flow_calls game_flow;

// A table whose every entry does nothing.
game_flow_calls silent_game_flow();

// The names of the entries of a table that are still silent.
std::vector<const char*> silent_game_flow_entries(const game_flow_calls& calls);

// Puts the do-nothing table back.
void reset_game_flow();
