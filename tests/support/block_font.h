// A font for drawing tests whose glyphs are solid blocks: glyph g of every
// band at columns 10 g .. 10 g + 4 of the font picture, rows 2 .. 11 of its
// line, one pixel apart when drawn. Character i of a line drawn with the pen
// at (x, y) covers columns x + 6 i .. x + 6 i + 4 and rows y .. y + 9.
#pragma once

#include "ui/font_metrics.h"
#include "ui/text_drawing.h"
#include "view/graphics_files.h"

#include "tests/support/picture_fixtures.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace block_font {

constexpr int glyph_width = 5;
constexpr int glyph_rows = 10;
constexpr int advance = glyph_width + 1;

// Fills the five metric tables with the block font's.
inline void use_tables()
{
    std::memset(font_tables, 0, sizeof font_tables);
    for (font_metric_table& t : font_tables) {
        t.glyph_top = 2;
        t.glyph_bottom = 2 + glyph_rows;
        t.spacing = 1;
        for (int g = 0; g < font_glyph_count; ++g) {
            t.glyphs[g].left = static_cast<uint16_t>(10 * g);
            t.glyphs[g].right = static_cast<uint16_t>(10 * g + glyph_width);
        }
    }
}

// Writes the block font as picture 290 under the program folder `dir`.
inline bool write_picture(const std::filesystem::path& dir)
{
    using test_pictures::Rgba;
    std::vector<Rgba> pixels(static_cast<size_t>(font_picture_width * font_picture_height), Rgba{0, 0, 0, 255});
    for (int f = 0; f < font_count; ++f) {
        for (int g = 0; g < font_glyph_count; ++g) {
            const int top = font_bands[f].band_start + font_line_rows * glyph_line(g) + 2;
            for (int y = top; y < top + glyph_rows; ++y)
                for (int x = 10 * g; x < 10 * g + glyph_width; ++x)
                    pixels[static_cast<size_t>(y * font_picture_width + x)] = Rgba{255, 255, 255, 255};
        }
    }
    char name[128];
    if (!graphic_file_name(290, ".png", name, sizeof name))
        return false;
    return test_pictures::write_file(
        (dir / name).string(),
        test_pictures::encode(test_pictures::Kind::Png, font_picture_width, font_picture_height, pixels));
}

} // namespace block_font
