// The pictures of the demo's special effects: the sheets of the template
// named "Effects", one effect to a sheet, its icons the effect's frames in
// order. A cell's bottom edge stands on the ground under the thing the
// effect plays on, so a figure's body fills the lower half of the cell.
#pragma once

#include <cairo.h>

constexpr const char* effects_template_name = "Effects";

// The sheets of the effects template.
enum effect_sheet : int {
    effect_sheet_burst = 0,    // a fiery burst
    effect_sheet_strike = 1,   // the flash of a blow landing
    effect_sheet_blood = 2,    // blood splashed on the ground as a creature falls
    effect_sheet_shimmer = 3,  // motes of light rising in a ring
    effect_sheet_puff = 4,     // a cloud of venom
};

// Frame `icon` of `icons` of the sheet in the cell at (x, y), w x h pixels;
// a sheet past the list draws the burst.
void effect_icon(cairo_t* cr, double x, double y, double w, double h, int sheet, int icon, int icons);
