#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

Canvas::Canvas(int w, int h) : width(w), height(h)
{
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
}

Canvas::~Canvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool Canvas::write_png(const std::string& path, bool key_black) const
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            if ((p >> 24) != 0xFF)
                continue;
            if (!key_black && (p & 0xFFFFFFu) == 0xFFFFFFu)
                row[x] = 0xFFFEFEFEu;
            else if (key_black && (p & 0xFFFFFFu) == 0)
                row[x] = 0xFF010101u;
        }
    }
    cairo_surface_mark_dirty(surface);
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
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top[0], top[1], top[2]);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom[0], bottom[1], bottom[2]);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
