// The mouseover box: the one tooltip, up to 32 lines (texts, separators,
// gaps) beside the thing under the pointer, rebuilt every frame. The frame
// begins it empty, whatever lies under the pointer fills it, and it is drawn
// on top of everything but the cursor.
#pragma once

#include <cstdint>

#include "view/primitives.h"
#include "world/rect.h"

constexpr int mouseover_line_count = 32;
constexpr int mouseover_line_size = 512;
constexpr int16_t mouseover_empty = -1;
constexpr int16_t mouseover_text = 0;
constexpr int16_t mouseover_separator = 1;
constexpr int16_t mouseover_gap = 2;
// The text column's width when the box is begun without one.
constexpr int16_t default_mouseover_width = 300;

extern char mouseover_lines[mouseover_line_count][mouseover_line_size];
extern int16_t mouseover_line_types[mouseover_line_count];
// A text line's indent in pixels; a gap's height.
extern uint16_t mouseover_line_indents[mouseover_line_count];
// A text line's colour style 0..4.
extern uint16_t mouseover_line_styles[mouseover_line_count];
// 1 = the line is drawn in size 14 instead of the body size.
extern uint16_t mouseover_small_font[mouseover_line_count];
extern int16_t mouseover_last_line;
// The indent given to text lines and separators added from now on.
extern uint16_t mouseover_indent;
// The rectangle the box is placed beside (all 0 without one).
extern rect mouseover_anchor;
// 0 above, 1 left, 2 below, 3 right; other values centre the box.
extern int16_t mouseover_side;
extern int16_t mouseover_width;

// Empties the box and sets where it goes: beside the anchor (null: none)
// moved by the offset (a window's top-left; null: none), on a side, with a
// text column of the given width.
void begin_mouseover_text(const rect* anchor, const screen_point* offset, int side, int width);
// An empty box with no anchor, centred, of the default width.
void begin_mouseover_text();

// Adds a text line ("Too many lines in mouseover text." when 32 are in use;
// an empty text adds nothing).
void add_mouseover_line(const char* text);
// A text line "%s%d%s%d%s"; a number of -1 is left out. Even an empty result
// takes a line.
void add_mouseover_line_formatted(const char* s1, int number1, const char* s2, int number2, const char* s3);
void add_mouseover_separator();
void add_mouseover_gap(int height);
// The last line's indent becomes mouseover_indent + n.
void set_mouseover_indent(int n);
// The last line's colour style.
void set_mouseover_colour(int style);

// Draws the lines from (top, left) at the opacity (0 measures only) and
// gives the box's height and width.
void layout_mouseover_lines(int top, int left, float opacity, int& height, int& width);
// Where a box of that height and width goes: beside the anchor on its side
// (or the other side when there is no room), inside screen_inner_rect less
// 16 pixels for a panelled box.
rect mouseover_box_rect(int height, int width);
// Places the box beside its anchor, inside the screen, and draws it. A box of
// one line (a bare label, drawn without a panel) that would lie over a panel
// of text drawn earlier in the frame goes to the other side of its anchor;
// where that is covered too, it gets a panel of its own.
void draw_mouseover_text();
