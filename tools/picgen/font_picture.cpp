#include "font_picture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "canvas.h"

const FontBand font_bands[font_count] = {
    {12, 0, 4, 14, 18, 1}, {15, 96, 0, 14, 19, 1}, {14, 192, 3, 19, 21, 1}, {16, 288, 1, 14, 21, 1},
    {24, 384, 0, 24, 28, 1},
};

char glyph_character(int glyph)
{
    static const char punctuation[] = "!@#$%^&*()`~.-_+[{]}\\|;:'\",";
    if (glyph < 26)
        return static_cast<char>('A' + glyph);
    if (glyph < 52)
        return static_cast<char>('a' + glyph - 26);
    if (glyph < 62)
        return static_cast<char>('0' + glyph - 52);
    if (glyph < 89)
        return punctuation[glyph - 62];
    switch (glyph) {
    case 89: return '<';
    case 91: return '>';
    case 92: return '/';
    case 93: return '?';
    case 95: return '=';
    default: return 0;
    }
}

namespace {

int glyph_line(int glyph)
{
    return glyph < 26 ? 0 : (glyph < 59 ? 1 : 2);
}

void put_word(std::vector<uint8_t>& out, int value)
{
    const auto v = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

bool write_font_picture(const std::string& png_path, const std::string& metrics_path)
{
    Canvas canvas(font_picture_width, font_picture_height);
    cairo_t* cr = canvas.cr;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    std::vector<uint8_t> metrics;
    for (const FontBand& band : font_bands) {
        const bool bold = band.size == 14 || band.size == 24;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // The glyph box holds ascent and descent.
        const int box = band.glyph_bottom - band.glyph_top;
        double pixel_size = box;
        cairo_font_extents_t fe;
        for (;;) {
            cairo_set_font_size(cr, pixel_size);
            cairo_font_extents(cr, &fe);
            if (fe.ascent + fe.descent <= box + 0.5 || pixel_size < 6)
                break;
            pixel_size -= 0.25;
        }
        put_word(metrics, 0);
        put_word(metrics, 0);
        put_word(metrics, band.glyph_top);
        put_word(metrics, band.nominal);
        put_word(metrics, band.glyph_bottom);
        put_word(metrics, band.spacing);
        int pen[3] = {2, 2, 2};
        for (int g = 0; g < font_glyph_count; ++g) {
            const int line = glyph_line(g);
            const char c = glyph_character(g);
            int width;
            if (c == 0) {
                width = static_cast<int>(std::lround(pixel_size / 3.0));
            } else {
                const char text[2] = {c, 0};
                cairo_text_extents_t te;
                cairo_text_extents(cr, text, &te);
                width = static_cast<int>(std::ceil(te.x_advance));
                const double baseline = band.band_start + 32 * line + band.glyph_top + fe.ascent;
                cairo_move_to(cr, pen[line], std::round(baseline));
                set_rgb(cr, 1, 1, 1);
                cairo_show_text(cr, text);
            }
            const int left = pen[line];
            put_word(metrics, left);
            put_word(metrics, left + width);
            put_word(metrics, 0);
            put_word(metrics, 0);
            pen[line] += width + 3;
        }
        put_word(metrics, 0);
        put_word(metrics, 0);
    }
    if (!canvas.write_png(png_path, true))
        return false;
    const std::string temp = metrics_path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(metrics.data()), static_cast<std::streamsize>(metrics.size()));
        if (!f)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, metrics_path, ec);
    return !ec;
}
