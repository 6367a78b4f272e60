// The party members the player has selected.
#pragma once

#include <cstdint>

constexpr int selection_size = 20;

// Selected characters in order, -1 empty.
extern int16_t selection_list[selection_size];

// Every entry -1.
void clear_selection_list();

// Drops entries that no longer name a selectable character and closes the
// gaps.
void compact_selection();
