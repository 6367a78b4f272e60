// The lines that describe an item in the mouseover box: worth, weight and
// amount, flavour, what the viewer lacks to use it, armour, bonuses, its
// ability, its forge enhancement and its extra description.
#pragma once

#include "world/item_instance.h"

constexpr int item_description_max_lines = 31;
constexpr int item_description_line_size = 256;

struct item_description {
    int count = 0;
    char lines[item_description_max_lines][item_description_line_size] = {};
};

// Adds a line; an empty text adds nothing, and a line past the 31st is
// refused with the notice "Too many lines in mouseover text.".
void add_item_description_line(item_description& out, const char* text);

// Fills `out` (emptied first) with the lines for item as seen by character
// slot `viewer`.
void item_description_lines(item_instance& item, int viewer, item_description& out);
