#include "screen_pictures.h"

#include <cmath>

#include "canvas.h"

namespace {

constexpr int screen_width = 697;
constexpr int screen_height = 586;

bool save(const Canvas& canvas, const std::string& folder, int n)
{
    return canvas.write_png(folder + "/G" + std::to_string(n) + ".png", false);
}

// A framed dark slate backdrop the size of the full screens (the screens'
// texts are light). Flat colours on whole steps of 1/15: the game keeps four
// bits a channel of its pictures, where gradients would band.
void slate(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, screen_width, screen_height);
    set_rgb(cr, 2 / 15.0, 2 / 15.0, 2 / 15.0);
    cairo_fill(cr);
    rounded_rect(cr, 8, 30, screen_width - 16, screen_height - 38, 10);
    set_rgb(cr, 3 / 15.0, 3 / 15.0, 4 / 15.0);
    cairo_fill(cr);
    rounded_rect(cr, 8.5, 30.5, screen_width - 17, screen_height - 39, 10);
    set_rgb(cr, 12 / 15.0, 10 / 15.0, 4 / 15.0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// A recessed panel inside a backdrop.
void inset(cairo_t* cr, double x, double y, double w, double h)
{
    rounded_rect(cr, x, y, w, h, 6);
    set_rgb(cr, 1 / 15.0, 1 / 15.0, 2 / 15.0);
    cairo_fill_preserve(cr);
    set_rgb(cr, 8 / 15.0, 6 / 15.0, 3 / 15.0);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// 142: the conversation: the speaker's column on the left, the text column,
// and the record button at (166, 500).
bool picture_142(const std::string& folder)
{
    Canvas c(screen_width, screen_height);
    cairo_t* cr = c.cr;
    slate(cr);
    inset(cr, 16, 36, 180, 240);
    inset(cr, 204, 38, 470, 456);
    rounded_rect(cr, 166, 500, 40, 32, 5);
    set_rgb(cr, 8 / 15.0, 6 / 15.0, 3 / 15.0);
    cairo_fill_preserve(cr);
    set_rgb(cr, 12 / 15.0, 10 / 15.0, 4 / 15.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A quill on the record button.
    set_rgb(cr, 0.92, 0.90, 0.84);
    cairo_move_to(cr, 176, 526);
    cairo_curve_to(cr, 184, 512, 192, 506, 198, 504);
    cairo_curve_to(cr, 194, 512, 186, 520, 176, 526);
    cairo_fill(cr);
    return save(c, folder, 142);
}

// 143: the journal: the list page on the left, the text page on the right.
bool picture_143(const std::string& folder)
{
    Canvas c(screen_width, screen_height);
    cairo_t* cr = c.cr;
    slate(cr);
    inset(cr, 34, 70, 212, 492);
    inset(cr, 246, 70, 430, 452);
    // The spine between the pages.
    cairo_rectangle(cr, 240, 66, 8, 500);
    set_rgb(cr, 5 / 15.0, 4 / 15.0, 2 / 15.0);
    cairo_fill(cr);
    return save(c, folder, 143);
}

// 141: the medal sheet: one medal per row image at (1, 1 + 151 r), 108 x 150:
// bronze, silver and gold.
bool picture_141(const std::string& folder)
{
    Canvas c(110, 454);
    cairo_t* cr = c.cr;
    const double metals[3][3] = {{0.72, 0.45, 0.20}, {0.72, 0.74, 0.78}, {0.93, 0.76, 0.22}};
    const double ribbons[3][3] = {{0.55, 0.12, 0.12}, {0.12, 0.25, 0.55}, {0.15, 0.45, 0.18}};
    for (int r = 0; r < 3; ++r) {
        const double top = 1 + 151 * r;
        // The ribbon.
        cairo_move_to(cr, 30, top + 4);
        cairo_line_to(cr, 79, top + 4);
        cairo_line_to(cr, 66, top + 72);
        cairo_line_to(cr, 43, top + 72);
        cairo_close_path(cr);
        set_rgb(cr, ribbons[r][0], ribbons[r][1], ribbons[r][2]);
        cairo_fill(cr);
        // The disc, shaded.
        const double cx = 55, cy = top + 100, radius = 40;
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 12, cy - 14, 4, cx, cy, radius);
        cairo_pattern_add_color_stop_rgb(p, 0, std::fmin(1.0, metals[r][0] + 0.25), std::fmin(1.0, metals[r][1] + 0.2),
                                         std::fmin(1.0, metals[r][2] + 0.2));
        cairo_pattern_add_color_stop_rgb(p, 1, metals[r][0] * 0.6, metals[r][1] * 0.6, metals[r][2] * 0.6);
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A star in the middle.
        cairo_new_path(cr);
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double rr = k % 2 == 0 ? 22 : 9;
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        set_rgb(cr, metals[r][0] * 0.45, metals[r][1] * 0.45, metals[r][2] * 0.45);
        cairo_fill(cr);
    }
    return save(c, folder, 141);
}

// A portrait: head and shoulders over a coloured ground. Wide portraits are
// drawn large in the conversation window.
bool portrait(const std::string& folder, int n, int w, int h, const double ground[3], const double cloth[3],
              const double hair[3])
{
    Canvas c(w, h);
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, w, h);
    set_rgb(cr, ground[0], ground[1], ground[2]);
    cairo_fill(cr);
    const double cx = w / 2.0;
    // Shoulders.
    cairo_move_to(cr, cx - w * 0.42, h);
    cairo_curve_to(cr, cx - w * 0.40, h * 0.72, cx - w * 0.2, h * 0.66, cx, h * 0.66);
    cairo_curve_to(cr, cx + w * 0.2, h * 0.66, cx + w * 0.40, h * 0.72, cx + w * 0.42, h);
    cairo_close_path(cr);
    set_rgb(cr, cloth[0], cloth[1], cloth[2]);
    cairo_fill(cr);
    // Face and hair.
    const double face_r = std::fmin(w, h) * 0.22;
    cairo_arc(cr, cx, h * 0.42, face_r * 1.08, M_PI, 2 * M_PI);
    set_rgb(cr, hair[0], hair[1], hair[2]);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.45);
    cairo_scale(cr, 1.0, 1.2);
    cairo_arc(cr, 0, 0, face_r, 0, 2 * M_PI);
    cairo_restore(cr);
    set_rgb(cr, 0.86, 0.68, 0.52);
    cairo_fill(cr);
    set_rgb(cr, 0.15, 0.10, 0.08);
    cairo_arc(cr, cx - face_r * 0.4, h * 0.43, face_r * 0.1, 0, 2 * M_PI);
    cairo_arc(cr, cx + face_r * 0.4, h * 0.43, face_r * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    set_rgb(cr, 0.78, 0.62, 0.25);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    return save(c, folder, n);
}

} // namespace

bool write_screen_pictures(const std::string& core_folder)
{
    if (!picture_141(core_folder) || !picture_142(core_folder) || !picture_143(core_folder))
        return false;
    struct look {
        int n;
        bool wide;
        double ground[3], cloth[3], hair[3];
    };
    const look looks[] = {
        {400, false, {0.35, 0.30, 0.25}, {0.45, 0.30, 0.18}, {0.25, 0.18, 0.10}},
        {401, false, {0.30, 0.30, 0.38}, {0.25, 0.25, 0.55}, {0.55, 0.55, 0.55}},
        {402, false, {0.45, 0.28, 0.20}, {0.50, 0.20, 0.15}, {0.40, 0.20, 0.08}},
        {403, false, {0.28, 0.38, 0.30}, {0.30, 0.45, 0.25}, {0.70, 0.55, 0.25}},
        {404, false, {0.35, 0.32, 0.42}, {0.40, 0.30, 0.50}, {0.15, 0.10, 0.10}},
        {405, true, {0.22, 0.22, 0.28}, {0.30, 0.30, 0.32}, {0.20, 0.15, 0.12}},
        {406, false, {0.40, 0.38, 0.30}, {0.50, 0.45, 0.30}, {0.35, 0.25, 0.15}},
        {407, false, {0.30, 0.40, 0.45}, {0.20, 0.35, 0.45}, {0.80, 0.75, 0.65}},
        {408, false, {0.42, 0.30, 0.30}, {0.55, 0.25, 0.25}, {0.30, 0.15, 0.10}},
        {409, false, {0.30, 0.35, 0.25}, {0.35, 0.40, 0.20}, {0.45, 0.35, 0.20}},
        {410, true, {0.25, 0.20, 0.18}, {0.40, 0.28, 0.20}, {0.15, 0.12, 0.10}},
    };
    for (const look& l : looks)
        if (!portrait(core_folder, l.n, l.wide ? 170 : 90, l.wide ? 200 : 110, l.ground, l.cloth, l.hair))
            return false;
    return true;
}
