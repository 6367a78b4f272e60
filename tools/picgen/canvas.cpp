/*
 * Provides the drawing surface every generated picture uses, plus shared path and fill helpers. A
 * Canvas owns a cairo ARGB32 image surface and its context for its lifetime, so callers draw
 * through `cr` and then call write_png. write_png adjusts opaque pixels of the key colour and
 * saves through a temporary file and a rename. The helpers build or fill the current path of a
 * context, and draw_class_mark draws the class marks that portraits share.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

Canvas::Canvas(int w, int h) : width(w), height(h)
{
    // A new image surface starts fully transparent, which is the see-through background that
    // write_png leaves untouched.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
}

Canvas::~Canvas()
{
    // The context holds the surface, so it is destroyed first.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool Canvas::write_png(const std::string& path, bool key_black) const
{
    // Pending drawing must reach memory before the raw pixels are read here; mark_dirty afterwards
    // tells cairo the bytes were changed behind its back.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are `stride` bytes apart, which can exceed width * 4, and each pixel is one
        // native-endian word with alpha in the top byte.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // Only fully opaque pixels are touched; the all-zero transparent background therefore
            // survives the black key, and premultiplied half-transparent white can never equal
            // 0xFFFFFF anyway.
            if ((p >> 24) != 0xFF)
                continue;
            // For example, opaque white 0xFFFFFFFF becomes 0xFFFEFEFE when white is keyed, and
            // opaque black 0xFF000000 becomes 0xFF010101 when black is keyed.
            if (!key_black && (p & 0xFFFFFFu) == 0xFFFFFFu)
                row[x] = 0xFFFEFEFEu;
            else if (key_black && (p & 0xFFFFFFu) == 0)
                row[x] = 0xFF010101u;
        }
    }
    cairo_surface_mark_dirty(surface);
    // The PNG is written beside the target and renamed over it, so the target path only ever
    // receives a complete file; the temporary is removed if writing fails.
    const std::string temp = path + ".tmp";
    if (cairo_surface_write_to_png(surface, temp.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

void set_rgb(cairo_t* cr, double r, double g, double b, double a)
{
    cairo_set_source_rgba(cr, r, g, b, a);
}

void fill_vertical_gradient(cairo_t* cr, double y0, double y1, const double top[3], const double bottom[3])
{
    // Fills the caller's current path and consumes it; outside [y0, y1] the gradient's default
    // padding repeats the end colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top[0], top[1], top[2]);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom[0], bottom[1], bottom[2]);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Only adds a closed sub-path, which the caller fills or strokes; new_sub_path keeps it from
    // joining any earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void soft_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double r, double g, double b, double a)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling the unit circle by (rx, ry) turns the round radial gradient into an elliptical one;
    // restore undoes the transform and the source.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

const double class_robes[4][3] = {{0.55, 0.12, 0.10}, {0.15, 0.18, 0.22}, {0.18, 0.40, 0.20}, {0.30, 0.18, 0.50}};

void draw_class_mark(cairo_t* cr, int cls, const class_mark_place& at)
{
    static const double gold[3] = {0.86, 0.70, 0.36};
    cairo_save(cr);
    set_rgb(cr, gold[0], gold[1], gold[2]);
    cairo_set_line_width(cr, 6);
    switch (cls) {
    case 0:
        cairo_move_to(cr, at.blade_x, at.bottom);
        cairo_line_to(cr, at.blade_x, at.top + 30);
        cairo_stroke(cr);
        break;
    case 1:
        cairo_arc(cr, at.head_x, at.head_y - 6, at.head_r + 8, M_PI, 2 * M_PI);
        // The hood is a half disc above the head, filled dark, so the gold set above is replaced
        // for this case only.
        set_rgb(cr, 0.1, 0.1, 0.12);
        cairo_fill(cr);
        break;
    case 2:
        cairo_move_to(cr, at.staff_x, at.bottom + 10);
        cairo_line_to(cr, at.staff_x, at.top);
        cairo_stroke(cr);
        break;
    default:
        // Any class other than 0, 1 or 2 gets the orb.
        soft_ellipse(cr, at.orb_x, at.orb_y, 26, 26, 0.6, 0.7, 1, 1);
        break;
    }
    cairo_restore(cr);
}
