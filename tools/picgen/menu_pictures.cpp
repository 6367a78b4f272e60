/*
 * Draws picture 203, a 290 x 290 sheet of ten strips 23 rows tall and 28 rows apart. Rows 1, 4 and
 * 7 are translucent bands with gold headings. The other rows are rounded gradient buttons with a
 * dark outline, and each label has a shadow offset by one pixel. Each row's text is row_labels at
 * its index.
 */
#include "menu_pictures.h"

#include "canvas.h"

namespace {

// Row i is the piece (1 + 28i, 1) to (24 + 28i, 289): a button with its
// label, or a heading over the buttons that follow it.
const char* const row_labels[10] = {"Resume Game",  "Saving and Loading", "Save Game",          "Load Game",
                                    "Options",      "Game Settings",      "Keyboard Shortcuts", "Leaving",
                                    "Return to Title", "Quit Game"};

bool heading(int row) { return row == 1 || row == 4 || row == 7; }

void centred_text(cairo_t* cr, const char* text, double cx, double baseline)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Subtracting x_bearing centres the inked glyphs rather than the text's advance.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    cairo_show_text(cr, text);
}

} // namespace

bool write_menu_pictures(const std::string& core_folder)
{
    Canvas c(290, 290);
    cairo_t* cr = c.cr;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (int row = 0; row < 10; ++row) {
        // The last row, 9, starts at 253 and ends at 276, inside the 290-row sheet.
        const double top = 1 + 28 * row;
        if (heading(row)) {
            set_rgb(cr, 0.18, 0.12, 0.07, 0.55);
            cairo_rectangle(cr, 1, top, 288, 23);
            cairo_fill(cr);
            cairo_set_font_size(cr, 13);
            set_rgb(cr, 0.95, 0.85, 0.55);
            centred_text(cr, row_labels[row], 145, top + 16);
            continue;
        }
        rounded_rect(cr, 2, top + 0.5, 286, 22, 6);
        const double light[3] = {0.62, 0.46, 0.26};
        const double dark[3] = {0.36, 0.24, 0.12};
        fill_vertical_gradient(cr, top, top + 23, light, dark);
        // The path is laid again here for the outline stroke.
        rounded_rect(cr, 2, top + 0.5, 286, 22, 6);
        set_rgb(cr, 0.12, 0.08, 0.04);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_set_font_size(cr, 14);
        // The shadow is drawn one pixel right and down at 60% opacity before the light label.
        set_rgb(cr, 0.05, 0.03, 0.02, 0.6);
        centred_text(cr, row_labels[row], 146, top + 17);
        set_rgb(cr, 1.0, 0.95, 0.8);
        centred_text(cr, row_labels[row], 145, top + 16);
    }
    return c.write_png(core_folder + "/G203.png", false);
}
