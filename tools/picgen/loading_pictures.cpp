/*
 * Draws four landscapes of layered hills and one progress bar sheet. Each landscape is a 1400-wide
 * scene written as two 700 x 1000 PNG halves, numbered n and n + 1. add_progress_bar reads
 * "G132.png" back, copies it to the top of a 660-row canvas and draws an empty bar and a full bar
 * beneath it, so that file must already exist. write_loading_pictures stops at the first write
 * that fails.
 */
#include "loading_pictures.h"

#include <cmath>

#include "canvas.h"

namespace {

constexpr int half_width = 700;
constexpr int picture_height = 1000;
constexpr int sheet_height = 660;

// One landscape 1400 x 1000 in a style per picture, cut into two halves.
bool write_landscape(const std::string& folder, int n, int style)
{
    static const double skies[4][2][3] = {
        {{0.10, 0.14, 0.30}, {0.70, 0.45, 0.30}},  // dusk over hills
        {{0.30, 0.45, 0.65}, {0.80, 0.80, 0.70}},  // morning
        {{0.05, 0.05, 0.12}, {0.25, 0.20, 0.35}},  // night
        {{0.20, 0.10, 0.08}, {0.85, 0.50, 0.20}},  // fire-lit ruins
    };
    for (int half = 0; half < 2; ++half) {
        Canvas c(half_width, picture_height);
        cairo_t* cr = c.cr;
        // Shifting by -700 for the second half lets both halves draw the same 1400-wide scene, so
        // half 1 shows columns 700..1399.
        cairo_translate(cr, -half * half_width, 0);
        cairo_rectangle(cr, 0, 0, 2 * half_width, picture_height);
        fill_vertical_gradient(cr, 0, 650, skies[style][0], skies[style][1]);
        // It is built anew in each half with the same seed, 170 + style, so both halves start the
        // noise from the same seed.
        Speckle s(static_cast<uint32_t>(170 + style));
        for (int layer = 0; layer < 4; ++layer) {
            cairo_move_to(cr, 0, picture_height);
            // The ridge height is 520 + 110·layer plus a sine of amplitude 60 plus 25·noise; for
            // example layer 0 at x = 0 with style 0 gives 520 plus the noise. Later layers sit
            // lower and are painted over the earlier ones.
            for (int x = 0; x <= 2 * half_width; x += 20)
                cairo_line_to(cr, x,
                              520 + layer * 110 + 60 * std::sin(x / (140.0 + 40 * layer) + layer + style) +
                                  25 * s.next());
            cairo_line_to(cr, 2 * half_width, picture_height);
            cairo_close_path(cr);
            // k runs 0.25, 0.43, 0.61, 0.79, so each later, nearer layer is lighter; red also
            // gains 0.05 per style.
            const double k = 0.25 + 0.18 * layer;
            set_rgb(cr, 0.10 * k + 0.05 * style, 0.18 * k, 0.12 * k);
            cairo_fill(cr);
        }
        if (!c.write_png(folder + "/G" + std::to_string(n + half) + ".png", false))
            return false;
    }
    return true;
}

// Picture 132 again, taller, with the two bars below what it held.
bool add_progress_bar(const std::string& folder)
{
    const std::string path = folder + "/G132.png";
    cairo_surface_t* old = cairo_image_surface_create_from_png(path.c_str());
    // A failed load still returns a surface, which must be destroyed.
    if (cairo_surface_status(old) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(old);
        return false;
    }
    const int width = cairo_image_surface_get_width(old);
    Canvas c(width, sheet_height);
    cairo_t* cr = c.cr;
    cairo_set_source_surface(cr, old, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(old);
    for (int full = 0; full < 2; ++full) {
        // The bars are 34 rows tall: the empty one at 588 and the full one at 623, one row apart.
        const double top = full ? 623 : 588;
        rounded_rect(cr, 1, top, 336, 34, 8);
        if (full) {
            const double a[3] = {0.95, 0.80, 0.35}, b[3] = {0.65, 0.40, 0.10};
            fill_vertical_gradient(cr, top, top + 34, a, b);
        } else {
            const double a[3] = {0.10, 0.08, 0.06}, b[3] = {0.22, 0.18, 0.14};
            fill_vertical_gradient(cr, top, top + 34, a, b);
        }
        // The outline sits half a pixel inside the filled shape.
        rounded_rect(cr, 1.5, top + 0.5, 335, 33, 8);
        set_rgb(cr, 0.55, 0.45, 0.25);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return c.write_png(path, false);
}

} // namespace

bool write_loading_pictures(const std::string& core_folder)
{
    // Index k gives picture 170 + 2k with style k; the halves fill 170..177.
    for (int k = 0; k < 4; ++k)
        if (!write_landscape(core_folder, 170 + 2 * k, k))
            return false;
    return add_progress_bar(core_folder);
}
