// What the rules ask the presentation to do: sounds, floating texts,
// particles, hints, screens and the view. The rules never call the shell, the
// view or the interface directly; they call through this table, whose
// entries do nothing until the shell installs the real ones at start-up.
// Tests install recorders to check what the rules asked for.
// The entries are written once, in world/presentation_entries.h.
#pragma once

#include <cstdint>
#include <vector>

#include "world/call_table.h"
#include "world/rect.h"

struct presentation_calls {
#define PRESENTATION_ENTRY(name, type) call_entry<type> name;
#include "world/presentation_entries.h"
#undef PRESENTATION_ENTRY
};

// The table in use.
extern presentation_calls presentation;

// A table whose every entry does nothing (and answers false, 0 or an empty
// rectangle).
presentation_calls silent_presentation();

// The names of the entries of a table that are still silent, in the list's
// order (none once the shell has installed its own).
std::vector<const char*> silent_presentation_entries(const presentation_calls& calls);

// Puts the do-nothing table back.
void reset_presentation();
