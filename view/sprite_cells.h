// Frames of the sheets in the sheet library: which picture and which cell of
// it a template's sheet and icon number name.
#pragma once

#include <cstdint>

#include "world/rect.h"

class KGraphic;

struct sprite_cell {
    KGraphic* picture;
    rect source;  // the frame, (icon width) x (icon height)
};

// Frame `icon` of a template's sheet: cells of (icon width + 1) x (icon
// height + 1) pixels from (1, 1), as many to a row as the picture holds.
// False when the template is out of range, the sheet can't be had or the
// icon is negative.
bool find_sprite_cell(int graphic_template, int sheet, int icon, sprite_cell& out);

// The cell in column `column` and row `row` of a template's sheet.
bool find_sprite_cell_at(int graphic_template, int sheet, int column, int row, sprite_cell& out);

// Whether a frame (its top-left corner and size in pixels) lies wholly
// inside its picture: a frame past the end of its sheet would draw nothing.
bool frame_inside_picture(KGraphic* picture, int left, int top, int width, int height);

// An item type's icon (`which`: "Inventory icon", "Ground icon") that lies
// past the end of its sheet, said to the world's author once per item type
// and icon kind.
void say_item_icon_past_sheet(int type, const char* which, int icon);
