/*
 * Builds and draws the single tooltip box from parallel per-line arrays that share one index.
 * begin_mouseover_text clears all 32 slots and fixes the anchor, side and column width. The add
 * and set calls then fill slots in order, and each set call changes only the newest line.
 * draw_mouseover_text measures the lines, places the box beside the anchor, moves it off panels of
 * text recorded earlier in the frame, and draws it. Afterwards it forgets those panels, so they
 * must be recorded again in each frame before this draw.
 */
#include "ui/mouseover.h"

#include <algorithm>
#include <cstring>

#include "shell/startup.h"
#include "ui/window_manager.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/geometry.h"
#include "world/message_log.h"

char mouseover_lines[mouseover_line_count][mouseover_line_size];
int16_t mouseover_line_types[mouseover_line_count];
uint16_t mouseover_line_indents[mouseover_line_count];
uint16_t mouseover_line_styles[mouseover_line_count];
uint16_t mouseover_small_font[mouseover_line_count];
// -1 while the box is empty; otherwise the index of the newest line.
int16_t mouseover_last_line = -1;
uint16_t mouseover_indent;
rect mouseover_anchor;
int16_t mouseover_side = -1;
int16_t mouseover_width = default_mouseover_width;

namespace {

struct colour {
    int16_t red, green, blue;
};
// Colours indexed by a line's style; a style of 5 or above falls back to style 0 when drawn.
constexpr colour line_styles[5] = {{31, 31, 31}, {31, 21, 21}, {21, 31, 21}, {21, 21, 31}, {25, 25, 25}};

// The next free line, or -1 (with the notice) when all 32 are in use.
int take_line(int16_t type, uint16_t indent)
{
    if (mouseover_last_line >= mouseover_line_count - 1) {
        show_notice("Too many lines in mouseover text.", log_kind_warning);
        return -1;
    }
    // Lines fill strictly in order, so slot n is in use exactly when n <= mouseover_last_line.
    const int line = ++mouseover_last_line;
    mouseover_line_types[line] = type;
    mouseover_line_indents[line] = indent;
    mouseover_lines[line][0] = 0;
    return line;
}

const char* or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

// Only line 0 is in use: the box is drawn as a bare outlined label.
bool bare_label()
{
    // True when no second line exists, meaning the box holds one line at most.
    return mouseover_line_types[1] == mouseover_empty;
}

bool overlap(const rect& a, const rect& b)
{
    // Rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Room for a label: in the game area, off its anchor, off every window shown
// and off every panel of text.
bool clear_spot_for_label(const rect& box)
{
    if (box.left < game_area.left || box.right > game_area.right || box.top < game_area.top ||
        box.bottom > game_area.bottom || overlap(box, mouseover_anchor) || covers_a_text_panel(box))
        return false;
    for (int s = 0; s < window_slot_count; ++s)
        if (window_types[s] != free_window_slot && window_shown[s] != 0 && overlap(box, window_rects[s]))
            return false;
    return true;
}

// The side across the anchor: above and below, left and right.
int16_t other_side(int16_t side)
{
    // Side 0 swaps with 2 and 1 with 3; any other value, which centres the box, is returned
    // unchanged.
    return side >= 0 && side <= 3 ? static_cast<int16_t>((side + 2) % 4) : side;
}

} // namespace

void begin_mouseover_text(const rect* anchor, const screen_point* offset, int side, int width)
{
    for (int i = 0; i < mouseover_line_count; ++i) {
        mouseover_line_types[i] = mouseover_empty;
        mouseover_line_indents[i] = 0;
        mouseover_line_styles[i] = 0;
        mouseover_small_font[i] = 0;
        mouseover_lines[i][0] = 0;
    }
    mouseover_last_line = -1;
    mouseover_indent = 0;
    mouseover_side = static_cast<int16_t>(side);
    mouseover_width = static_cast<int16_t>(width);
    // With no anchor the rectangle stays all zero, so a centred box is placed around the origin
    // and then pushed inside the screen bounds.
    mouseover_anchor = rect{};
    if (anchor != nullptr) {
        const screen_point by = offset != nullptr ? *offset : screen_point{0, 0};
        mouseover_anchor = make_rect(anchor->top + by.y, anchor->left + by.x, anchor->bottom + by.y,
                                     anchor->right + by.x);
    }
}

void begin_mouseover_text()
{
    begin_mouseover_text(nullptr, nullptr, -1, default_mouseover_width);
}

void add_mouseover_line(const char* text)
{
    // The full-box test comes before the empty-text test, so a full box raises the notice even for
    // an empty text. Once it passes, take_line cannot fail.
    if (mouseover_last_line >= mouseover_line_count - 1) {
        show_notice("Too many lines in mouseover text.", log_kind_warning);
        return;
    }
    if (text == nullptr || text[0] == 0)
        return;
    const int line = take_line(mouseover_text, mouseover_indent);
    kelmor::copy_string(mouseover_lines[line], text);
}

void add_mouseover_line_formatted(const char* s1, int number1, const char* s2, int number2, const char* s3)
{
    const int line = take_line(mouseover_text, mouseover_indent);
    if (line < 0)
        return;
    char(&out)[mouseover_line_size] = mouseover_lines[line];
    // A -1 number is left out together with its %d; ("Level ", 3, nullptr, -1, nullptr) gives
    // "Level 3".
    if (number1 == -1 && number2 == -1)
        KELMOR_FORMAT(out, "%s%s%s", or_empty(s1), or_empty(s2), or_empty(s3));
    else if (number1 == -1)
        KELMOR_FORMAT(out, "%s%s%d%s", or_empty(s1), or_empty(s2), number2, or_empty(s3));
    else if (number2 == -1)
        KELMOR_FORMAT(out, "%s%d%s%s", or_empty(s1), number1, or_empty(s2), or_empty(s3));
    else
        KELMOR_FORMAT(out, "%s%d%s%d%s", or_empty(s1), number1, or_empty(s2), number2, or_empty(s3));
}

void add_mouseover_separator()
{
    take_line(mouseover_separator, mouseover_indent);
}

void add_mouseover_gap(int height)
{
    // A gap keeps its height in the indent array, which layout reads as pixels to skip.
    take_line(mouseover_gap, static_cast<uint16_t>(height));
}

void set_mouseover_indent(int n)
{
    // The indent is relative to the current mouseover_indent, so with mouseover_indent 12 a call
    // with 4 gives 16.
    if (mouseover_last_line >= 0)
        mouseover_line_indents[mouseover_last_line] = static_cast<uint16_t>(mouseover_indent + n);
}

void set_mouseover_colour(int style)
{
    if (mouseover_last_line >= 0)
        mouseover_line_styles[mouseover_last_line] = static_cast<uint16_t>(style);
}

void layout_mouseover_lines(int top, int left, float opacity, int& height, int& width)
{
    // Opacity 0 still walks every line and advances line_top. This is how draw_mouseover_text
    // measures the box before it knows where to put it.
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    const bool label = bare_label();
    int32_t line_top = top;
    const int32_t right = left + mouseover_width + 10;
    // All 32 slots are walked; empty ones fall through to the default and add no height.
    for (int i = 0; i < mouseover_line_count; ++i) {
        switch (mouseover_line_types[i]) {
        case mouseover_text: {
            const int16_t size = mouseover_small_font[i] == 1 ? 14 : body_font_size();
            const rect area = make_rect(line_top, left + mouseover_line_indents[i], line_top + 16,
                                        right + mouseover_line_indents[i]);
            draw_alpha = opacity;
            // A one-line box draws outlined text with no colour style, because it has no panel
            // behind it.
            if (label) {
                draw_outlined_text(0, mouseover_lines[i], size, 0, area);
            } else {
                const uint16_t style = mouseover_line_styles[i];
                const colour& c = line_styles[style < 5 ? style : 0];
                draw_text_in_rect(0, mouseover_lines[i], size, c.red, c.green, c.blue, area);
            }
            line_top += text_line_height + 3;
            break;
        }
        case mouseover_separator:
            // A separator takes 14 rows in total: a 2-row bar drawn 7 rows below the previous
            // line.
            line_top += 7;
            if (opacity > 0.0f)
                fill_rect(25, 25, 25, opacity / 2.0f, make_rect(line_top, left + 15, line_top + 2, right - 15));
            line_top += 7;
            break;
        case mouseover_gap:
            line_top += mouseover_line_indents[i];
            break;
        default:
            break;
        }
    }
    // The final rectangle's bottom (line_top + 16) less 13, less the top.
    height = line_top + 3 - top;
    width = mouseover_width + 10;
}

rect mouseover_box_rect(int h, int w)
{
    const rect& a = mouseover_anchor;
    const rect& bounds = screen_inner_rect;
    // Without a usable side, the box is centred on the anchor on both axes.
    int left = a.left + ((a.right - a.left) - w) / 2;
    int top = a.top + ((a.bottom - a.top) - h) / 2;
    switch (mouseover_side) {
    case 0:
        // The box goes above the anchor unless it is at least as tall as the anchor's top. With
        // the anchor's top at 50 and h at 60, it goes below, at a.bottom + 9.
        top = h >= a.top ? a.bottom + 9 : a.top - 9 - h;
        break;
    case 1:
        // The box goes left when it is narrower than the space left of the anchor, else right.
        left = w < a.left ? a.left - 9 - w : a.right + 9;
        break;
    case 2:
        top = h >= (bounds.bottom - bounds.top) - a.bottom ? a.top - 9 - h : a.bottom + 9;
        break;
    case 3:
        left = w >= (bounds.right - bounds.left) - a.right ? a.left - 9 - w : a.right + 9;
        break;
    default:
        break;
    }

    rect box = make_rect(top, left, top + h, left + w);
    // A bare label has no panel border, so it may reach the bounds' edges; a panelled box keeps 16
    // pixels clear for its panel.
    const int margin = bare_label() ? 0 : 16;
    const rect limits = make_rect(bounds.top + margin, bounds.left + margin, bounds.bottom - margin,
                                  bounds.right - margin);
    clip_rect_into(box, limits);
    // A box taller than the bounds starts at their top and runs past their
    // bottom, so its first lines can be read.
    if (box.top < limits.top) {
        box.bottom = static_cast<int16_t>(limits.top + h);
        box.top = limits.top;
    }
    return box;
}

void draw_mouseover_text()
{
    if (mouseover_line_types[0] == mouseover_empty) {
        forget_text_panels();
        return;
    }
    int h = 0, w = 0;
    // A measuring pass at opacity 0, giving h and w before placement.
    layout_mouseover_lines(0, 0, 0.0f, h, w);

    rect box = mouseover_box_rect(h, w);
    const bool label = bare_label();
    bool backed = !label;
    // A label has no panel to keep it readable over another text: it goes
    // across its anchor when there is room there, else it is given a panel.
    if (label && covers_a_text_panel(box)) {
        // mouseover_side is swapped only for this trial placement and restored at once, so later
        // calls still see the requested side.
        const int16_t side = mouseover_side;
        mouseover_side = other_side(side);
        const rect across = mouseover_box_rect(h, w);
        mouseover_side = side;
        if (!clear_spot_for_label(across))
            backed = true;
        else
            box = across;
    }
    // A box that would still lie on a panel of text (a notice over the
    // quick bar) stands above it, where there is room.
    const int grow = label ? 4 : 8;
    rect around = make_rect(box.top - grow, box.left - grow, box.bottom + grow, box.right + grow);
    if (covers_a_text_panel(around)) {
        lift_above_text_panels(around, 2);
        if (around.top >= screen_inner_rect.top) {
            // The lifted rectangle is accepted only if its top stays on screen. Shrinking it back
            // by grow restores the box, and a label that was lifted clear loses the panel given to
            // it above.
            box = make_rect(around.top + grow, around.left + grow, around.bottom - grow, around.right - grow);
            backed = !label;
        }
    }
    if (backed) {
        const rect panel = make_rect(box.top - grow, box.left - grow, box.bottom + grow, box.right + grow);
        fill_rect(0, 0, 0, 0.75f, panel);
        frame_rect(31, 31, 31, 0.75f, panel);
    }
    layout_mouseover_lines(box.top, box.left, 1.0f, h, w);
    set_draw_alpha(1.0f);
    // The recorded text panels are cleared, so the next frame starts with none.
    forget_text_panels();
}
