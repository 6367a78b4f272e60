#include "effect_icons.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace {

struct Frame {
    double x, y, w, h;
    double t;  // how far the effect has run: 1 / icons for the first frame, 1 for the last
};

// A soft round glow of the colour, fading to nothing at its rim.
void glow(cairo_t* cr, double cx, double cy, double r, const double c[3], double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c[0], c[1], c[2], alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The strength of an effect that holds until `from` of its run and then
// fades by `depth` at its end.
double late_fade(double t, double from, double depth)
{
    return t < from ? 1.0 : 1.0 - (t - from) / (1.0 - from) * depth;
}

// Starts drawing in the plane of the ground about (cx, cy), where a circle
// lies as a flat ellipse; cairo_restore ends it.
void flat_on_ground(cairo_t* cr, double cx, double cy)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.5);
}

void burst(cairo_t* cr, const Frame& f)
{
    const double cx = f.x + f.w / 2, cy = f.y + f.h / 2;
    const double r = f.w / 2 * (0.3 + 0.65 * f.t);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 1 - 0.6 * f.t);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.55, 0.15, 0.8 - 0.5 * f.t);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.1, 0.0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Thin white-gold rays that flash out from where the blow lands, at the
// height of a body, and are gone at once.
void strike(cairo_t* cr, const Frame& f)
{
    const double cx = f.x + f.w / 2, cy = f.y + f.h * 0.62;
    const double fade = 1.0 - 0.8 * f.t * f.t;
    const double flash[3] = {1.0, 0.97, 0.8};
    glow(cr, cx, cy, 6 + 10 * f.t, flash, 0.85 * fade);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4 + M_PI / 8;
        const double reach = (k % 2 == 0 ? 22.0 : 14.0) * (0.45 + 0.55 * f.t);
        const double from = reach * 0.35;
        set_rgb(cr, 1.0, 0.86, 0.45, 0.9 * fade);
        cairo_set_line_width(cr, k % 2 == 0 ? 2.2 : 1.5);
        cairo_move_to(cr, cx + from * std::cos(a), cy + from * std::sin(a) * 0.8);
        cairo_line_to(cr, cx + reach * std::cos(a), cy + reach * std::sin(a) * 0.8);
        cairo_stroke(cr);
    }
}

// Dark red drops thrown out over the ground, lying flat in the view, and a
// small pool under them; the last frames fade.
void blood(cairo_t* cr, const Frame& f)
{
    const double cx = f.x + f.w / 2, cy = f.y + f.h - 14;
    const double fade = late_fade(f.t, 0.7, 0.85);
    flat_on_ground(cr, cx, cy);
    set_rgb(cr, 0.45, 0.03, 0.04, 0.75 * fade);
    cairo_arc(cr, 0, 0, 6 + 10 * std::min(f.t * 1.5, 1.0), 0, 2 * M_PI);
    cairo_fill(cr);
    Speckle s(7);
    for (int k = 0; k < 14; ++k) {
        const double a = s.next() * 2 * M_PI, speed = 0.5 + 0.5 * s.next(), size = 1.8 + 2.4 * s.next();
        const double d = 30 * speed * std::min(f.t * 1.3, 1.0);
        set_rgb(cr, 0.62, 0.05, 0.06, 0.9 * fade);
        cairo_arc(cr, d * std::cos(a), d * std::sin(a), size, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Pale motes rising from a ring of light on the ground.
void shimmer(cairo_t* cr, const Frame& f)
{
    const double cx = f.x + f.w / 2, ground = f.y + f.h - 12;
    const double fade = late_fade(f.t, 0.6, 0.8);
    flat_on_ground(cr, cx, ground);
    set_rgb(cr, 0.7, 0.75, 1.0, 0.7 * fade);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 0, 0, 12 + 16 * f.t, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_restore(cr);
    const double mote[3] = {0.8, 0.75, 1.0};
    Speckle s(11);
    for (int k = 0; k < 10; ++k) {
        const double dx = (s.next() - 0.5) * 40, rise = 10 + 50 * s.next();
        const double y = ground - rise * (0.3 + 0.7 * f.t);
        glow(cr, cx + dx, y, 3.5, mote, 0.95 * fade);
    }
}

// A green cloud of venom swelling about a body and thinning out.
void puff(cairo_t* cr, const Frame& f)
{
    const double cx = f.x + f.w / 2, cy = f.y + f.h * 0.6;
    const double fade = 1.0 - 0.75 * f.t;
    const double venom[3] = {0.45, 0.8, 0.2};
    Speckle s(5);
    for (int k = 0; k < 6; ++k) {
        const double a = s.next() * 2 * M_PI, d = 6 + 14 * f.t * s.next();
        glow(cr, cx + d * std::cos(a), cy + d * std::sin(a) * 0.7, 10 + 10 * f.t, venom, 0.6 * fade);
    }
}

} // namespace

void effect_icon(cairo_t* cr, double x, double y, double w, double h, int sheet, int icon, int icons)
{
    const Frame f{x, y, w, h, (icon + 1.0) / std::max(icons, 1)};
    switch (sheet) {
    case effect_sheet_strike: strike(cr, f); break;
    case effect_sheet_blood: blood(cr, f); break;
    case effect_sheet_shimmer: shimmer(cr, f); break;
    case effect_sheet_puff: puff(cr, f); break;
    default: burst(cr, f); break;
    }
}
