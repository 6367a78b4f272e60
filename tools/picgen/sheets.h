// The animation sheets of the demo world's graphic templates: picture
// 10 x (template + 100) + sheet, frames in cells of (icon width + 1) x
// (icon height + 1) starting at (1, 1).
//
// Creature sheets have one row per facing (0..7) and one column per frame.
// Other sheets lay their icons out ten to a row.
#pragma once

#include <string>

#include "author_icons.h"
#include "templates.h"

constexpr int sheet_icons_per_row = 10;

// The name of the template whose sheets are the item icons.
constexpr const char* item_template_name = "Items";

// Writes every sheet the demo needs into the "Graphics A" / "Graphics B"
// folders, the item sheet (template "Items") with the author's own item
// pictures in place of the drawn ones; false on failure.
bool write_sheets(const DemoTemplates& demo, const std::string& folder_a, const std::string& folder_b,
                  const AuthorIcons& item_icons);
