// Font picture 290: five fonts of 96 glyphs drawn from DejaVu Sans in white
// on a transparent (black-keyed) background, and their metric tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One font's band: rows band_start .. band_start + 95 of the picture.
struct FontBand {
    int size;        // 12, 15, 14, 16, 24
    int band_start;  // picture row
    int glyph_top;   // rows of a glyph within its 32-row line
    int nominal;
    int glyph_bottom;
    int spacing;
};

constexpr int font_count = 5;
constexpr int font_glyph_count = 96;
constexpr int font_picture_width = 1024;
constexpr int font_picture_height = 480;
// Words of one metric table: 6 header words, 4 per glyph, 2 trailing.
constexpr int font_table_words = 6 + 4 * font_glyph_count + 2;

extern const FontBand font_bands[font_count];

// The character drawn for each glyph index (0 none: the blank glyph 94 and
// the unused glyph 90).
char glyph_character(int glyph);

// Draws the picture into `png_path` and writes the five metric tables
// (little-endian u16/i16 words, fonts in band order) into `metrics_path`.
bool write_font_picture(const std::string& png_path, const std::string& metrics_path);
