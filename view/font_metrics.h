// The five bitmap fonts of font picture 290: where each font's band lies in
// the picture, which glyph stands for which character, and the metric table
// record stored in "Font290.dat" beside the picture (docs/file-formats.md).
//
// This header is the one description of the font layout: the game reads the
// tables with it and the picture generator (tools/picgen) writes them with
// it. It needs nothing but the standard library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "world/byte_layout.h"

constexpr int font_count = 5;
constexpr int font_glyph_count = 96;
constexpr int font_picture_width = 1024;
constexpr int font_picture_height = 480;
// Each glyph line of a band is 32 rows high; a band holds three lines.
constexpr int font_line_rows = 32;
constexpr int font_band_rows = 96;
// The blank glyph: advances the pen by its width but is never drawn.
constexpr int16_t blank_glyph = 94;

// One glyph of a metric table: its columns in the picture and kerning.
struct font_glyph {
    uint16_t left;          // first column
    uint16_t right;         // column after the last; width = right - left
    int16_t kern_after;     // pixels the next glyph may be pulled back
    int16_t kern_before;    // positive: may be pulled back toward the previous glyph
};
KELMOR_RECORD_SIZE(font_glyph, 8);

// One font's metric table, 784 bytes as stored.
struct font_metric_table {
    uint16_t unused_0;
    uint16_t unused_1;
    uint16_t glyph_top;     // first row of a glyph within its 32-row line
    uint16_t nominal_size;  // not read
    uint16_t glyph_bottom;  // row after the last
    uint16_t spacing;       // pixels between two glyphs
    font_glyph glyphs[font_glyph_count];
    uint16_t unused_end[2];
};
KELMOR_RECORD_SIZE(font_metric_table, 784);
KELMOR_FIELD_AT(font_metric_table, glyph_top, 4);
KELMOR_FIELD_AT(font_metric_table, glyph_bottom, 8);
KELMOR_FIELD_AT(font_metric_table, spacing, 10);
KELMOR_FIELD_AT(font_metric_table, glyphs, 12);
KELMOR_FIELD_AT(font_metric_table, unused_end, 780);

// The whole metrics file: the five tables in band order.
constexpr std::size_t font_metrics_file_size = font_count * sizeof(font_metric_table);

// A font's band in the picture and the header words of its table.
struct font_band {
    int size;           // the drawn size the font serves: 12, 15, 14, 16, 24
    int band_start;     // first picture row of the band
    int glyph_top;
    int nominal;
    int glyph_bottom;
    int spacing;
};

// In band order (the order of the tables in the metrics file).
inline constexpr font_band font_bands[font_count] = {
    {12, 0, 4, 14, 18, 1}, {15, 96, 0, 14, 19, 1}, {14, 192, 3, 19, 21, 1}, {16, 288, 1, 14, 21, 1},
    {24, 384, 0, 24, 28, 1},
};

// The line (0, 1, 2) of its band a glyph lies in.
constexpr int glyph_line(int glyph)
{
    return glyph < 26 ? 0 : (glyph < 59 ? 1 : 2);
}

// Character code -> glyph index. Every code not listed is the blank glyph.
inline constexpr std::array<int16_t, 256> char_to_glyph = [] {
    std::array<int16_t, 256> table{};
    for (auto& g : table)
        g = blank_glyph;
    for (int i = 0; i < 26; ++i) {
        table[static_cast<std::size_t>('A' + i)] = static_cast<int16_t>(i);
        table[static_cast<std::size_t>('a' + i)] = static_cast<int16_t>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table[static_cast<std::size_t>('0' + i)] = static_cast<int16_t>(52 + i);
    constexpr unsigned char punctuation[] = {33, 64, 35, 36, 37, 94, 38, 42, 40,  41,  96, 126, 46, 45,
                                             95, 43, 91, 123, 93, 125, 92, 124, 59, 58, 39, 34,  44};
    for (std::size_t i = 0; i < sizeof punctuation; ++i)
        table[punctuation[i]] = static_cast<int16_t>(62 + i);
    table[210] = 87;
    table[211] = 87;
    table['<'] = 89;
    table['>'] = 91;
    table['/'] = 92;
    table['?'] = 93;
    table['='] = 95;
    return table;
}();

// The plain character a glyph draws (the lowest code that maps to it); 0 for
// the blank glyph and for glyph 90, which no character reaches.
constexpr char glyph_character(int glyph)
{
    for (int code = 1; code < 128; ++code)
        if (char_to_glyph[static_cast<std::size_t>(code)] == glyph && glyph != blank_glyph)
            return static_cast<char>(code);
    return 0;
}
