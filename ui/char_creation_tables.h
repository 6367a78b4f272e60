// The character creation window's fixed tables: button rectangles (relative
// to the window), the skill cells' stats, prerequisites, maxima and icons.
#pragma once

#include <cstdint>

#include "ui/char_creation.h"
#include "ui/layout_rects.h"
#include "ui/portrait_cells.h"

namespace creation_tables {

inline constexpr rect class_buttons[creation_class_count] = {
    {78, 45, 166, 133}, {193, 45, 281, 133}, {308, 45, 396, 133}, {423, 45, 511, 133}};
inline constexpr rect class_panel{156, 171, 430, 355};
inline constexpr rect name_field{500, 300, 528, 550};
inline constexpr rect spec_buttons[3] = {{436, 84, 483, 131}, {436, 148, 483, 195}, {436, 211, 483, 258}};
inline constexpr rect up_button{501, 222, 521, 252};
inline constexpr rect down_button{501, 254, 521, 307};

// The class pictures: one per class, on the buttons, in the panel and on the
// character sheet.
inline constexpr int16_t first_class_picture = 250;

inline constexpr int skill_offset[creation_skill_cells] = {11, 12, 0, 3, 6, 1, 4, 7, 2, 5, 8, 9, 10};
// Cells that must be above a cell before it can rise (-1 none).
inline constexpr int skill_prereq[creation_skill_cells][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                                                               {2, 3},   {2, 4},   {3, 4},   {5, 6},   {6, -1},
                                                               {7, -1},  {8, 9},   {9, 10}};
inline constexpr int skill_maximum[creation_skill_cells] = {4, 4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
// Icon of each stat offset 0..12, by class.
inline constexpr const auto& skill_icons = portrait_cells::skill_icons;

} // namespace creation_tables

// Frees the class pictures the window drew (they load again when drawn).
void release_creation_pictures();
