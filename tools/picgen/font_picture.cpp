/*
 * Renders every font band's glyphs in white onto one canvas and records where each glyph lies. For
 * each band it shrinks the font until its ascent plus descent fits the band's glyph box. It then
 * draws each glyph on its line, advancing a pen per line, and stores the glyph's left and right
 * columns in a font_metric_table. The picture is saved with black keyed. The tables are then
 * written raw, in memory order, through a temporary file and a rename, so readers must share the
 * struct layout.
 */
#include "font_picture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "canvas.h"

bool write_font_picture(const std::string& png_path, const std::string& metrics_path)
{
    Canvas canvas(font_picture_width, font_picture_height);
    cairo_t* cr = canvas.cr;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    font_metric_table tables[font_count] = {};
    for (int font = 0; font < font_count; ++font) {
        const font_band& band = font_bands[font];
        font_metric_table& table = tables[font];
        // Bands of size 14 or 24 use the bold face; all others use the normal weight.
        const bool bold = band.size == 14 || band.size == 24;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // The glyph box holds ascent and descent.
        const int box = band.glyph_bottom - band.glyph_top;
        double pixel_size = box;
        cairo_font_extents_t fe;
        // Steps down by a quarter pixel from the box height. For example, with a 20-row box whose
        // extents add to 23 at size 20, it tries 19.75, 19.5 and so on until the sum is at most
        // 20.5. Below size 6 it stops even if the font still does not fit.
        for (;;) {
            cairo_set_font_size(cr, pixel_size);
            cairo_font_extents(cr, &fe);
            if (fe.ascent + fe.descent <= box + 0.5 || pixel_size < 6)
                break;
            pixel_size -= 0.25;
        }
        table.glyph_top = static_cast<uint16_t>(band.glyph_top);
        table.nominal_size = static_cast<uint16_t>(band.nominal);
        table.glyph_bottom = static_cast<uint16_t>(band.glyph_bottom);
        table.spacing = static_cast<uint16_t>(band.spacing);
        // One pen column per line, starting 2 in, so glyph_line must return 0, 1 or 2.
        int pen[3] = {2, 2, 2};
        for (int g = 0; g < font_glyph_count; ++g) {
            const int line = glyph_line(g);
            const char c = glyph_character(g);
            int width;
            if (c == 0) {
                // A glyph without a character is left blank with a third of the pixel size as its
                // width, for example 6 columns at size 18.
                width = static_cast<int>(std::lround(pixel_size / 3.0));
            } else {
                const char text[2] = {c, 0};
                cairo_text_extents_t te;
                cairo_text_extents(cr, text, &te);
                width = static_cast<int>(std::ceil(te.x_advance));
                // Rounding the baseline puts every glyph of a line on the same whole row.
                const double baseline = band.band_start + font_line_rows * line + band.glyph_top + fe.ascent;
                cairo_move_to(cr, pen[line], std::round(baseline));
                set_rgb(cr, 1, 1, 1);
                cairo_show_text(cr, text);
            }
            table.glyphs[g].left = static_cast<uint16_t>(pen[line]);
            table.glyphs[g].right = static_cast<uint16_t>(pen[line] + width);
            // Three empty columns separate neighbouring glyphs on a line.
            pen[line] += width + 3;
        }
    }
    if (!canvas.write_png(png_path, true))
        return false;
    const std::string temp = metrics_path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        // Writes font_count tables back to back, exactly as they lie in memory.
        f.write(reinterpret_cast<const char*>(tables), static_cast<std::streamsize>(sizeof tables));
        if (!f)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, metrics_path, ec);
    return !ec;
}
