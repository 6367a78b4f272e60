// A font for drawing tests whose glyphs are solid blocks: glyph g of every
// band at columns 10 g .. 10 g + 4 of the font picture, rows 2 .. 11 of its
// line, one pixel apart when drawn. Character i of a line drawn with the pen
// at (x, y) covers columns x + 6 i .. x + 6 i + 4 and rows y .. y + 9.
#pragma once

#include "view/font_metrics.h"
#include "view/text_drawing.h"
#include <cstring>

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

} // namespace block_font
