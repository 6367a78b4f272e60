// The demo's item pictures (the item sheet, template "Items") and the icon
// cells of interface picture 132 (skills, abilities, button faces), with the
// manifest that says which icons of the item sheet have a picture of their
// own: drawn for a demo item, or the author's.
#pragma once

#include <cairo.h>

#include <string>

#include "author_icons.h"

// Draws item icon `icon` in the cell (x, y, w, h); an icon no item uses gets
// a plain bundle.
void draw_item_picture(cairo_t* cr, double x, double y, double w, double h, int icon);

// Writes one line per icon of the item sheet that has a picture of its own,
// in icon order: "<icon>\tdrawn\t<item name>" for each item an icon was drawn
// for, "<icon>\tfile\t<file name>" for an author's picture (which takes the
// icon's place).
bool write_item_icon_manifest(const std::string& path, const AuthorIcons& own);

// Draws the icon cells of picture 132 used by the game: the skill icons of
// the four classes, the ability icons and the Cancel and OK faces.
void draw_portrait_sheet_cells(cairo_t* cr);
