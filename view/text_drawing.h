// Text on screen: the five bitmap fonts of the font picture, laid out in a
// rectangle (wrapped, centred on one line, or one line from the top-left).
#pragma once

#include "world/text_compare.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "view/font_metrics.h"
#include "view/primitives.h"
#include "world/rect.h"

// The longest text drawn: texts of this many characters or more draw nothing.
constexpr int max_text_length = 512;

// Height of the text last laid out by draw_text_in_rect: (size + 1) x lines.
extern uint16_t text_line_height;

// The five metric tables in band order (font 12, 15, 14, 16, 24), read from
// "Font290.dat" beside the font picture; all zero (every glyph empty) until
// they are read.
extern font_metric_table font_tables[font_count];
// The table of the font in use and its band index.
extern const font_metric_table* current_font;
extern int current_font_band;
// The pen: where the next glyph is drawn.
extern int32_t pen_x;
extern int32_t pen_y;

// Takes the five tables from the bytes of a metrics file. False (tables
// unchanged) unless it is exactly font_metrics_file_size bytes.
bool read_font_metrics(const uint8_t* data, std::size_t size);
// Reads "Kelmor Files/Graphics Core/Font290.dat" beside the program; false
// when it is missing or not a metrics file.
bool load_font_metrics();

// One laid-out line: characters [from, to) of the cleaned text drawn with
// the pen at (x, y).
struct text_line {
    int16_t from;
    int16_t to;
    int32_t x;
    int32_t y;
};

// A text laid out as draw_text_in_rect lays it out.
struct text_layout {
    char text[max_text_length];      // cleaned, "[N]" replaced, "|" made blanks
    int16_t length;
    int16_t size;                    // the size drawn (12, 14, 15, 16 or 24)
    int16_t line_count;              // lines to draw
    uint16_t height;                 // (size + 1) x lines, as text_line_height
    text_line lines[max_text_length];
    int32_t starts[max_text_length]; // glyph positions of the whole text
    int32_t ends[max_text_length];
};

// Lays the text out in the rectangle (and makes its font current); false
// when nothing is drawn (empty, or 512 characters and more).
bool layout_text(int16_t mode, const char* text, int16_t size, rect area, text_layout& out);

// The height a text takes laid out in the rectangle (what text_line_height
// holds once it is drawn), learnt without drawing it; 0 when nothing would be
// drawn.
uint16_t laid_out_height(int16_t mode, const char* text, int16_t size, rect area);

// The first of the sizes (largest first) at which the text, laid out in the
// mode, stays inside the rectangle: wrapped lines no wider and no deeper, a
// single line no wider, and no word lost to a last line too short to draw.
// The last size when none does.
int16_t size_to_fit(int16_t mode, const char* text, rect area, std::initializer_list<int16_t> sizes);

// Mode 0 wraps (with "|" line breaks), 1 centres one line in the rectangle,
// 2 draws one line from the top-left ("|" in the text makes it mode 0).
// Colour components are 0..31. The caller's text is not changed.
void draw_text_in_rect(int16_t mode, const char* text, int16_t size, int16_t red, int16_t green, int16_t blue,
                       rect area);
// The same with the rectangle moved by a point (a window's top-left).
void draw_text_in_rect_at(int16_t mode, const char* text, int16_t size, int16_t red, int16_t green,
                          int16_t blue, rect area, screen_point offset);
// The text wrapped at its words within the rectangle (moved by the offset),
// every line centred across it; the lines sit at the rectangle's bottom with
// `to_bottom`, else at its top. It takes no more lines than the rectangle's
// height holds: when its words need more, the neighbours that make the
// narrowest line are joined. A line wider than the rectangle (a long word,
// or lines joined) is drawn narrowed to its width, and the whole text with
// it. Answers the screen pixels the lines cover; at an opacity of 0 nothing
// is drawn or recorded (the text is only placed).
rect draw_centred_lines_at(const char* text, int16_t size, int16_t red, int16_t green, int16_t blue, rect area,
                           screen_point offset, bool to_bottom);
// The text in an outline of one pixel in text style 0..4.
void draw_outlined_text(int16_t mode, const char* text, int16_t size, int16_t style, rect area);
void draw_outlined_text_at(int16_t mode, const char* text, int16_t size, int16_t style, rect area,
                           screen_point offset);
// The panels of text drawn so far in the frame (hint boxes, notices): the
// labels drawn after them, which have no panel of their own, keep off them.
// The frame's mouseover box forgets them once it is drawn.
void note_text_panel(rect panel);
bool covers_a_text_panel(const rect& box);
// The first of those panels the box lies on: false when none.
bool text_panel_under(const rect& box, rect& panel);
// Moves the box up until it lies on none of those panels, its bottom `gap`
// pixels above the last one it met.
void lift_above_text_panels(rect& box, int gap);
void forget_text_panels();

// A short label centred `lift` pixels above a screen rectangle; lifted above
// a panel of text it would lie on.
void draw_floating_label(const char* text, int16_t lift, int16_t style, rect area, int16_t mode, int16_t size);
// Replaces every "[N]" in the text (a buffer of `capacity` bytes) with the
// main character's name, or removes it when there is none; the text is kept
// as it was when the result would be 512 characters or longer.
void substitute_pc_name(char* text, std::size_t capacity);
// Width in pixels of the text in font 12 (makes font 12 current).
int16_t string_width(const char* text);
// 15 with the large-text setting on, else 10.
int16_t body_font_size();

// Makes the font drawn for a size current and gives the size it is drawn
// at: 14, 15, 16 (for 16 and 18), 24 (for 20, 22, 24), else 12.
int16_t select_font_for_size(int16_t size);
// How much narrower than the font sets them characters are drawn: the gap
// between two glyphs made smaller by `spacing_cut` pixels (a kerned pair
// keeps its own), then every position and width times `narrowing`.
struct glyph_squeeze {
    int32_t spacing_cut = 0;
    float narrowing = 1.0f;
};

// Where each of the first `count` characters (at most max_text_length) of
// the text starts and ends in the current font, from 0, the gaps between
// glyphs made smaller by `spacing_cut`; the largest end.
int32_t glyph_positions(const char* text, int count, int32_t* starts, int32_t* ends, int32_t spacing_cut = 0);
// Draws the first `count` characters at the pen in the current font, tinted
// to the colour (0..31 per component) at the current opacity, squeezed as
// given.
void draw_glyphs(const char* text, int count, int16_t red, int16_t green, int16_t blue,
                 const glyph_squeeze& squeeze = {});
