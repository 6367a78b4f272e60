// A cairo picture being drawn, and the few helpers every picture shares.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;

    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Writes the picture as PNG through a temporary name and a rename. Opaque
    // pixels of the transparent colour are nudged off it first, so that only
    // the picture's own transparent background is see-through when the game
    // keys that colour out (white, or black when key_black).
    bool write_png(const std::string& path, bool key_black) const;
};

// Small deterministic generator for texture speckle (not the game's).
struct Speckle {
    uint32_t state;
    explicit Speckle(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state % 100000u) / 100000.0;
    }
};

void set_rgb(cairo_t* cr, double r, double g, double b, double a = 1.0);
// A vertical gradient between two colours over [y0, y1].
void fill_vertical_gradient(cairo_t* cr, double y0, double y1, const double top[3], const double bottom[3]);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A soft-edged ellipse: the colour at its centre fading out to its rim.
void soft_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double r, double g, double b, double a);

// The robes of the four classes (Blademaster, Shadowwalker, Shaman,
// Sorceress), which the class portraits and the characters' pictures share.
extern const double class_robes[4][3];
// A figure's marks of its class, drawn the same wherever the class is shown:
// a blade upright at column `blade_x`, a hood over the head (centred at
// head_x, head_y, radius head_r), a staff upright at column `staff_x`, or a
// glowing orb at (orb_x, orb_y); the blade and the staff run from `top` down
// to `bottom`.
struct class_mark_place {
    double head_x, head_y, head_r;
    double blade_x, staff_x, orb_x, orb_y;
    double top, bottom;
};
void draw_class_mark(cairo_t* cr, int cls, const class_mark_place& at);
