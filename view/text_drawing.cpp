/*
 * Lays out and draws text in bitmap fonts whose metrics are copied raw from a metrics file into
 * font_tables. select_font_for_size makes one table current, and every width and draw call here
 * reads that table, so a text must be measured and drawn with the same font current. layout_text
 * cleans a copy of the text, puts in the name, picks the font and splits the text into lines with
 * pen positions. draw_text_in_rect and draw_centred_lines_at then place the pen on each line and
 * blit glyph by glyph through draw_glyphs, reporting the covered pixels of each visible text to
 * the text record while recording is on. A short per-frame list of text panels lets floating
 * labels be lifted clear of them.
 */
#include "view/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gamelib/system_tools.h"
#include "view/graphics_files.h"
#include "view/text_record.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/settings_record.h"

// Besides draw_text_in_rect, draw_centred_lines_at also sets this, to the height of its own lines.
uint16_t text_line_height = 0;
font_metric_table font_tables[font_count];
// Changed only through use_band, which keeps it in step with current_font_band; band 0 is font 12.
const font_metric_table* current_font = &font_tables[0];
int current_font_band = 0;
int32_t pen_x = 0;
int32_t pen_y = 0;

namespace {

// The main character: the last party slot whose character id is 0..3.
int main_character_slot()
{
    // Stays -1 when no slot qualifies; a later qualifying slot overwrites an earlier one, so the
    // last one wins.
    int found = -1;
    for (int i = 0; i < party_slot_count; ++i)
        if (chars[i].char_id >= 0 && chars[i].char_id <= 3)
            found = i;
    return found;
}

// Relative path, made into a full one by MakeFilePath in load_font_metrics.
constexpr const char* font_metrics_file = "Kelmor Files/Graphics Core/Font290.dat";

// Band indices of the fonts by the size they serve.
constexpr int band_font_12 = 0;
// The bands are not in size order (15 comes before 14), matching the order of the tables in the
// metrics file.
constexpr int band_font_15 = 1;
constexpr int band_font_14 = 2;
constexpr int band_font_16 = 3;
constexpr int band_font_24 = 4;

// Both globals change together here; setting only one would make the widths and the picture rows
// disagree.
void use_band(int band)
{
    current_font_band = band;
    current_font = &font_tables[band];
}

// The cast keeps bytes above 127 at table indices 128..255 rather than negative ones.
int16_t glyph_of(char c)
{
    return char_to_glyph[static_cast<unsigned char>(c)];
}

// Columns of the glyph in the font picture; 0 for every glyph while the tables are still all zero,
// which draw_glyphs skips.
int32_t glyph_width(const font_glyph& g)
{
    return static_cast<int32_t>(g.right) - static_cast<int32_t>(g.left);
}

// Colour components 0..31 for the letters and their outline, picked by style number in
// draw_outlined_text.
struct text_style {
    int16_t text[3];
    int16_t outline[3];
};

constexpr text_style text_styles[5] = {
    {{31, 27, 27}, {0, 0, 0}},
    {{0, 0, 0}, {31, 27, 27}},
    {{31, 17, 17}, {0, 0, 0}},
    {{21, 27, 17}, {0, 0, 0}},
    {{21, 17, 27}, {0, 0, 0}},
};

// The outline passes of an outlined text are not recorded; its last pass is,
// grown by the outline.
int record_outline_grow = 0;
// Only draw_outlined_text sets this, around its four outline passes, so that draw_text_in_rect
// records just the final pass.
bool record_skip = false;

// The pixels the laid-out lines cover: from the first to the last glyph
// that is not a blank, glyph top to glyph bottom of the font.
rect ink_of(const text_layout& layout)
{
    const font_metric_table& font = *current_font;
    const int32_t height = static_cast<int32_t>(font.glyph_bottom) - static_cast<int32_t>(font.glyph_top);
    // Start inverted so the first drawn line sets all four; if every line is blank, right stays
    // below left and an empty rect comes back.
    int32_t top = INT16_MAX, left = INT16_MAX, bottom = INT16_MIN, right = INT16_MIN;
    for (int i = 0; i < layout.line_count; ++i) {
        const text_line& line = layout.lines[i];
        int from = line.from, to = line.to;
        while (from < to && layout.text[from] == ' ')
            ++from;
        while (to > from && layout.text[to - 1] == ' ')
            --to;
        if (to <= from)
            continue;
        // Positions are measured from line.from, not from the trimmed start, so leading blanks
        // still shift the ink as they do when drawn; for "  ab" skip is 2 and left is line.x +
        // starts[2].
        int32_t starts[max_text_length];
        int32_t ends[max_text_length];
        const int32_t skip = from - line.from;
        glyph_positions(layout.text + line.from, to - line.from, starts, ends);
        left = std::min(left, line.x + starts[skip]);
        // The end of the last non-blank character of the line.
        right = std::max(right, line.x + ends[to - line.from - 1]);
        top = std::min(top, line.y);
        bottom = std::max(bottom, line.y + height);
    }
    if (right < left)
        return rect{0, 0, 0, 0};
    // 1 while the final pass of an outlined text is recorded, so the ink takes in the outline
    // pixels.
    const int32_t g = record_outline_grow;
    return rect{static_cast<int16_t>(top - g), static_cast<int16_t>(left - g), static_cast<int16_t>(bottom + g),
                static_cast<int16_t>(right + g)};
}

rect moved_by(rect r, int32_t dx, int32_t dy)
{
    r.left = static_cast<int16_t>(r.left + dx);
    r.right = static_cast<int16_t>(r.right + dx);
    r.top = static_cast<int16_t>(r.top + dy);
    r.bottom = static_cast<int16_t>(r.bottom + dy);
    return r;
}

} // namespace

// A plain byte copy: the file must match the memory layout of the tables, and any other size is
// refused before anything is written.
bool read_font_metrics(const uint8_t* data, std::size_t size)
{
    if (data == nullptr || size != font_metrics_file_size)
        return false;
    std::memcpy(font_tables, data, font_metrics_file_size);
    return true;
}

bool load_font_metrics()
{
    const char* path = KSystemTools::MakeFilePath(font_metrics_file);
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;
    // One byte more than a metrics file, so a longer file reads that many bytes and fails the
    // exact-size check.
    uint8_t bytes[font_metrics_file_size + 1];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    return read_font_metrics(bytes, got);
}

// For example 18 makes band 16 current and returns 16; 10 (the normal body size) falls to the
// default and is drawn in font 12.
int16_t select_font_for_size(int16_t size)
{
    switch (size) {
    case 14:
        use_band(band_font_14);
        return 14;
    case 15:
        use_band(band_font_15);
        return 15;
    case 16:
    case 18:
        use_band(band_font_16);
        return 16;
    case 20:
    case 22:
    case 24:
        use_band(band_font_24);
        return 24;
    default:
        use_band(band_font_12);
        return 12;
    }
}

int32_t glyph_positions(const char* text, int count, int32_t* starts, int32_t* ends, int32_t spacing_cut)
{
    // Clamped so the callers' arrays of max_text_length entries always suffice.
    count = std::min(count, max_text_length);
    const font_metric_table& font = *current_font;
    int32_t widest = 0;
    // Only read from the second character on, by which time it holds the previous glyph.
    int16_t previous = -1;
    for (int i = 0; i < count; ++i) {
        const int16_t g = glyph_of(text[i]);
        const font_glyph& glyph = font.glyphs[g];
        int32_t start = 0;
        if (i > 0) {
            const int16_t kern = font.glyphs[previous].kern_after;
            // A kerned pair needs positive kern fields on both glyphs; then the glyph starts
            // kern_after pixels before the previous end, with no spacing and no cut. With ends[0]
            // = 7 and kern 2 it starts at 5; unkerned, with spacing 1 and no cut, at 8.
            if (glyph.kern_before > 0 && kern > 0)
                start = ends[i - 1] - kern;
            else
                start = ends[i - 1] + font.spacing - spacing_cut;
        }
        starts[i] = start;
        ends[i] = start + glyph_width(glyph);
        // The largest end, not the last, since a kerned glyph can end before its neighbour.
        widest = std::max(widest, ends[i]);
        previous = g;
    }
    return widest;
}

void draw_glyphs(const char* text, int count, int16_t red, int16_t green, int16_t blue, const glyph_squeeze& squeeze)
{
    count = std::min(count, max_text_length);
    // Nothing is drawn until the font picture is loaded.
    if (count <= 0 || font_graphic == nullptr)
        return;
    int32_t starts[max_text_length];
    int32_t ends[max_text_length];
    // The cut sets glyphs closer; narrowing below then scales the results.
    glyph_positions(text, count, starts, ends, squeeze.spacing_cut);
    const float narrowing = squeeze.narrowing;
    const font_metric_table& font = *current_font;
    // The band's first row in the font picture; a glyph's source row is that plus font_line_rows
    // per glyph line plus the font's glyph_top.
    const int band_start = font_bands[current_font_band].band_start;
    const float tint[3] = {red / 31.0f, green / 31.0f, blue / 31.0f};
    const int height = static_cast<int>(font.glyph_bottom) - static_cast<int>(font.glyph_top);
    for (int i = 0; i < count; ++i) {
        const int16_t g = glyph_of(text[i]);
        if (g == blank_glyph)
            continue;
        const font_glyph& glyph = font.glyphs[g];
        const int32_t width = glyph_width(glyph);
        if (width <= 0 || height <= 0)
            continue;
        const int top = band_start + font_line_rows * glyph_line(g) + font.glyph_top;
        const rect source{static_cast<int16_t>(top), static_cast<int16_t>(glyph.left),
                          static_cast<int16_t>(top + height), static_cast<int16_t>(glyph.right)};
        // Left and right are scaled and rounded apart: with narrowing 0.5, start 7 and end 12 give
        // 4 and 6. The destination is kept at least one pixel wide.
        const int32_t x = pen_x + static_cast<int32_t>(std::lround(starts[i] * narrowing));
        const int32_t right = pen_x + static_cast<int32_t>(std::lround(ends[i] * narrowing));
        const rect dest{static_cast<int16_t>(pen_y), static_cast<int16_t>(x), static_cast<int16_t>(pen_y + height),
                        static_cast<int16_t>(std::max(right, x + 1))};
        // Every blit puts the tint back to white, so it is set per glyph.
        draw_tint[0] = tint[0];
        draw_tint[1] = tint[1];
        draw_tint[2] = tint[2];
        draw_graphic(font_graphic, 1, 0, 0, source, dest);
    }
}

bool layout_text(int16_t mode, const char* text, int16_t size, rect area, text_layout& out)
{
    // Reset first, so a false return leaves an empty layout behind.
    out.length = 0;
    out.line_count = 0;
    out.height = 0;
    if (text == nullptr)
        return false;
    // A working copy: the name placeholder is replaced and the characters
    // cleaned without touching the caller's text. A text too long for the
    // copy could never come under the limit, so it draws nothing.
    char work[4 * max_text_length];
    // given reaching sizeof work means no terminator within the buffer; such a text is refused.
    const std::size_t given = strnlen(text, sizeof work);
    if (given >= sizeof work)
        return false;
    std::memcpy(work, text, given);
    work[given] = 0;
    // The length limit is checked on the text after the name is put in.
    substitute_pc_name(work, sizeof work);
    const int length = static_cast<int>(std::strlen(work));
    if (length == 0 || length >= max_text_length)
        return false;

    out.size = select_font_for_size(size);
    out.length = static_cast<int16_t>(length);
    // out.size is the size actually drawn, so size 22 gives a step of 25 pixels per line.
    const int32_t line_step = out.size + 1;
    // One line is counted from the start; each wrap below adds a step.
    out.height = static_cast<uint16_t>(line_step);
    for (int i = 0; i < length; ++i) {
        out.text[i] = plain_char(static_cast<unsigned char>(work[i]));
        // Only mode 2 turns into wrapping at a bar; in mode 1 the bar stays in the text as a
        // character.
        if (out.text[i] == '|' && mode == 2)
            mode = 0;
    }
    out.text[length] = 0;

    auto add_line = [&](int from, int to, int32_t x, int32_t y) {
        out.lines[out.line_count++] = text_line{static_cast<int16_t>(from), static_cast<int16_t>(to), x, y};
    };
    if (mode == 1) {
        const int32_t w = glyph_positions(out.text, length, out.starts, out.ends);
        // With left 0, right 100 and a width of 40, x is 50 - 20 + 2 = 32; with top 0, bottom 30
        // and size 12 (step 13), y is (30 - 13) / 2 + 2 = 10.
        add_line(0, length, (area.left + area.right) / 2 - w / 2 + 2, (area.bottom - line_step + area.top) / 2 + 2);
        return true;
    }
    const int32_t x = area.left + 2;
    int32_t y = area.top + 2;
    // Any mode other than 0 and 1 draws one line from the top-left, with no wrapping and no width
    // check.
    if (mode != 0) {
        add_line(0, length, x, y);
        return true;
    }

    glyph_positions(out.text, length, out.starts, out.ends);
    // The width available for glyph starts: the rectangle less 6 pixels.
    const int32_t room = area.right - area.left - 6;
    int line_start = 0;
    // Index just after the last blank or bar seen; a wrapped line ends at the character before it,
    // dropping that blank.
    int break_point = 0;
    for (int i = 0; i < length; ++i) {
        const bool bar = out.text[i] == '|';
        if (bar) {
            out.text[i] = ' ';
            break_point = i + 1;
        }
        // Wraps at a bar, or when a glyph starts beyond the room and a blank since the line's
        // start gives a break; a word with no blank before it on its line is never split and runs
        // past the room.
        if (bar || (out.starts[i] - out.starts[line_start] > room && break_point > line_start)) {
            add_line(line_start, break_point - 1, x, y);
            y += line_step;
            out.height = static_cast<uint16_t>(out.height + line_step);
            line_start = break_point;
            // The bar, now a blank, has already set the break point.
            if (bar)
                continue;
        }
        if (out.text[i] == ' ')
            break_point = i + 1;
    }
    // A tail of one or two characters is not drawn (drops_last_words looks for that); the height
    // already counts this line from its start value.
    if (length - line_start >= 3)
        add_line(line_start, length, x, y);
    return true;
}

uint16_t laid_out_height(int16_t mode, const char* text, int16_t size, rect area)
{
    // Static so the large layout is not on the stack; every call overwrites it.
    static text_layout layout;
    return layout_text(mode, text, size, area, layout) ? layout.height : 0;
}

namespace {

// A wrapped text whose last line is too short to be drawn (one or two
// characters) loses those words: such a layout does not fit.
bool drops_last_words(const text_layout& layout)
{
    // The end of the last drawn line; with no lines the whole text is checked.
    const int drawn = layout.line_count > 0 ? layout.lines[layout.line_count - 1].to : 0;
    for (int i = drawn; i < layout.length; ++i)
        if (layout.text[i] != ' ')
            return true;
    return false;
}

} // namespace

int16_t size_to_fit(int16_t mode, const char* text, rect area, std::initializer_list<int16_t> sizes)
{
    static text_layout layout;
    // Returned when the list is empty.
    int16_t last = 12;
    for (const int16_t size : sizes) {
        last = size;
        // A text refused by layout_text draws nothing at any size, so the first size is taken.
        if (!layout_text(mode, text, size, area, layout))
            return size;
        // Measured without the outline growth, even when called from inside an outlined draw.
        const int saved_grow = record_outline_grow;
        record_outline_grow = 0;
        const rect ink = ink_of(layout);
        record_outline_grow = saved_grow;
        // The bottom counts only for wrapping or several lines; a single line is checked only for
        // width.
        const bool deep = layout.line_count > 1 || mode == 0;
        if (ink.left >= area.left && ink.right <= area.right && (!deep || ink.bottom <= area.bottom) &&
            !drops_last_words(layout))
            return size;
    }
    return last;
}

namespace {

// The laid-out lines drawn, each with the pen where the layout put it.
void draw_lines(const text_layout& layout, int16_t red, int16_t green, int16_t blue)
{
    for (int i = 0; i < layout.line_count; ++i) {
        const text_line& line = layout.lines[i];
        if (line.to <= line.from)
            continue;
        pen_x = line.x;
        pen_y = line.y;
        draw_glyphs(layout.text + line.from, line.to - line.from, red, green, blue);
    }
}

} // namespace

void draw_text_in_rect(int16_t mode, const char* text, int16_t size, int16_t red, int16_t green, int16_t blue,
                       rect area)
{
    static text_layout layout;
    if (!layout_text(mode, text, size, area, layout))
        return;
    // Set before the opacity check, so an unseen draw still gives the height.
    text_line_height = layout.height;
    // A text laid out unseen (to learn its height) is not on screen.
    if (text_recording && !record_skip && draw_alpha > 0.0f)
        record_drawn_text(layout.text, layout.length, ink_of(layout), area, mode, layout.size);
    draw_lines(layout, red, green, blue);
}

namespace {

// The width of characters from..to of a laid-out text in the current font,
// its glyphs set closer by the cut.
int32_t span_width(const text_layout& layout, int from, int to, int32_t spacing_cut = 0)
{
    // Static buffers; only the returned width is used.
    static int32_t starts[max_text_length];
    static int32_t ends[max_text_length];
    return to > from ? glyph_positions(layout.text + from, to - from, starts, ends, spacing_cut) : 0;
}

} // namespace

rect draw_centred_lines_at(const char* text, int16_t size, int16_t red, int16_t green, int16_t blue, rect area,
                           screen_point offset, bool to_bottom)
{
    // Moved first, so every line position and the returned ink are in screen pixels.
    area = moved_by(area, offset.x, offset.y);
    static text_layout layout;
    // Mode 0 is used here for the cleaned text, the current font and the bars made blanks; its
    // wrapped lines are replaced by the word lines below.
    if (!layout_text(0, text, size, area, layout))
        return rect{0, 0, 0, 0};
    // At least 1, so the narrowing ratio below never divides by zero.
    const int32_t room = std::max<int32_t>(area.right - area.left, 1);
    const int32_t step = layout.size + 1;
    const int32_t height = static_cast<int32_t>(current_font->glyph_bottom) - current_font->glyph_top;
    // Lines whose glyph rows fit the height: 40 pixels high, glyphs 12 high, step 13 give (40 -
    // 12) / 13 + 1 = 3; never less than 1.
    const int most_lines = std::max<int>(1, (area.bottom - area.top - height) / step + 1);
    // The words, each line as many of them as its width takes; a word wider
    // than the rectangle stands on a line of its own.
    int count = 0;
    for (int i = 0; i < layout.length && count < max_text_length;) {
        while (i < layout.length && layout.text[i] == ' ')
            ++i;
        int end = i;
        while (end < layout.length && layout.text[end] != ' ')
            ++end;
        // Only after trailing blanks, when no word is left.
        if (end == i)
            break;
        // The span from the line's start to the new word's end, blanks included, must fit the room
        // for the word to join it.
        if (count > 0 && span_width(layout, layout.lines[count - 1].from, end) <= room)
            layout.lines[count - 1].to = static_cast<int16_t>(end);
        else
            layout.lines[count++] = text_line{static_cast<int16_t>(i), static_cast<int16_t>(end), 0, 0};
        i = end;
    }
    // More lines than the rectangle holds: the two neighbours that make the
    // narrowest line are joined, until the rest fit.
    while (count > most_lines) {
        int best = 0;
        int32_t narrowest = INT32_MAX;
        for (int i = 0; i + 1 < count; ++i) {
            const int32_t w = span_width(layout, layout.lines[i].from, layout.lines[i + 1].to);
            if (w < narrowest) {
                narrowest = w;
                best = i;
            }
        }
        layout.lines[best].to = layout.lines[best + 1].to;
        // The lines after the joined pair move down one place.
        for (int i = best + 1; i + 1 < count; ++i)
            layout.lines[i] = layout.lines[i + 1];
        --count;
    }
    layout.line_count = static_cast<int16_t>(count);
    // Each line squeezed as far as it must to fit: its glyphs first set up
    // to two pixels closer (they stay sharp), then narrowed.
    glyph_squeeze squeezes[max_text_length];
    // From the bottom, the last line's glyphs end at bottom - 1: bottom 100, height 12, three
    // lines of step 13 start at 100 - 1 - 12 - 26 = 61.
    int32_t y = to_bottom ? area.bottom - 1 - height - (count - 1) * step : area.top + 2;
    rect ink{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (int i = 0; i < count; ++i) {
        text_line& line = layout.lines[i];
        glyph_squeeze& squeeze = squeezes[i];
        int32_t w = span_width(layout, line.from, line.to);
        // Up to two pixels of cut are tried before any narrowing.
        while (w > room && squeeze.spacing_cut < 2)
            w = span_width(layout, line.from, line.to, ++squeeze.spacing_cut);
        if (w > room) {
            // Room 80 and width 100 give 0.8; the width becomes the room so the line centres on
            // it.
            squeeze.narrowing = static_cast<float>(room) / static_cast<float>(w);
            w = room;
        }
        line.x = (area.left + area.right) / 2 - w / 2;
        line.y = y;
        // The ink grows to the union of every line's box.
        ink = rect{static_cast<int16_t>(std::min<int32_t>(ink.top, y)),
                   static_cast<int16_t>(std::min<int32_t>(ink.left, line.x)),
                   static_cast<int16_t>(std::max<int32_t>(ink.bottom, y + height)),
                   static_cast<int16_t>(std::max<int32_t>(ink.right, line.x + w))};
        y += step;
    }
    // No words: nothing is drawn and text_line_height keeps its last value.
    if (count == 0)
        return rect{0, 0, 0, 0};
    layout.height = static_cast<uint16_t>(count * step);
    text_line_height = layout.height;
    // Laid out unseen (to learn where it goes), it is not on screen.
    if (draw_alpha <= 0.0f)
        return ink;
    if (text_recording && !record_skip)
        record_drawn_text(layout.text, layout.length, ink, area, 0, layout.size);
    for (int i = 0; i < count; ++i) {
        pen_x = layout.lines[i].x;
        pen_y = layout.lines[i].y;
        draw_glyphs(layout.text + layout.lines[i].from, layout.lines[i].to - layout.lines[i].from, red, green, blue,
                    squeezes[i]);
    }
    return ink;
}

void draw_text_in_rect_at(int16_t mode, const char* text, int16_t size, int16_t red, int16_t green,
                          int16_t blue, rect area, screen_point offset)
{
    draw_text_in_rect(mode, text, size, red, green, blue, moved_by(area, offset.x, offset.y));
}

void draw_outlined_text(int16_t mode, const char* text, int16_t size, int16_t style, rect area)
{
    // Styles past the table draw black on black.
    static constexpr text_style black{{0, 0, 0}, {0, 0, 0}};
    // Only styles 0..4 index the table.
    const text_style& s = style >= 0 && style < 5 ? text_styles[style] : black;
    // One pixel right, down, left and up, drawn before the letters so they sit on top.
    constexpr int32_t steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    record_skip = true;
    for (const auto& step : steps)
        draw_text_in_rect(mode, text, size, s.outline[0], s.outline[1], s.outline[2],
                          moved_by(area, step[0], step[1]));
    record_skip = false;
    record_outline_grow = 1;
    draw_text_in_rect(mode, text, size, s.text[0], s.text[1], s.text[2], area);
    record_outline_grow = 0;
}

void draw_outlined_text_at(int16_t mode, const char* text, int16_t size, int16_t style, rect area,
                           screen_point offset)
{
    draw_outlined_text(mode, text, size, style, moved_by(area, offset.x, offset.y));
}

namespace {

constexpr int text_panel_capacity = 8;
// Panels past the eighth are not kept.
rect text_panels[text_panel_capacity];
int text_panel_count = 0;

// The first panel the box lies on; null none.
const rect* panel_under(const rect& box)
{
    for (int i = 0; i < text_panel_count; ++i) {
        const rect& p = text_panels[i];
        // Strict comparisons: rectangles that only share an edge do not overlap.
        if (box.left < p.right && p.left < box.right && box.top < p.bottom && p.top < box.bottom)
            return &p;
    }
    return nullptr;
}

} // namespace

void note_text_panel(rect panel)
{
    if (text_panel_count < text_panel_capacity)
        text_panels[text_panel_count++] = panel;
}

bool covers_a_text_panel(const rect& box)
{
    return panel_under(box) != nullptr;
}

bool text_panel_under(const rect& box, rect& panel)
{
    const rect* p = panel_under(box);
    if (p != nullptr)
        panel = *p;
    return p != nullptr;
}

void lift_above_text_panels(rect& box, int gap)
{
    const int height = box.bottom - box.top;
    // Each move lifts it, so it ends above every panel it met.
    for (const rect* p = panel_under(box); p != nullptr; p = panel_under(box)) {
        box.bottom = static_cast<int16_t>(p->top - gap);
        box.top = static_cast<int16_t>(box.bottom - height);
    }
}

void forget_text_panels()
{
    text_panel_count = 0;
}

void draw_floating_label(const char* text, int16_t lift, int16_t style, rect area, int16_t mode, int16_t size)
{
    // No labels while a modal window is up.
    if (modal_window_up())
        return;
    // The label holds the outlined letters whole: their outline and the
    // parts below the line (brackets, descenders) reach past the advance
    // and the 12-pixel line.
    const int32_t width = string_width(text) + 4;
    const int32_t centre = (area.left + area.right) / 2;
    const int32_t left = centre - width / 2;
    const int32_t top = area.top - lift;
    rect label{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + 17),
               static_cast<int16_t>(left + width)};
    lift_above_text_panels(label, 2);
    constexpr int margin = 15;
    // A label near a screen edge is dropped, not moved inside.
    if (label.left < screen_rect.left + margin || label.top < screen_rect.top + margin ||
        label.bottom > screen_rect.bottom - margin || label.right > screen_rect.right - margin)
        return;
    draw_outlined_text(mode, text, size, style, label);
}

int16_t string_width(const char* text)
{
    // Set before the null check, so font 12 is current on every return.
    use_band(band_font_12);
    if (text == nullptr)
        return 0;
    int32_t starts[max_text_length];
    int32_t ends[max_text_length];
    const int count = static_cast<int>(strnlen(text, max_text_length));
    const int32_t widest = glyph_positions(text, count, starts, ends);
    return static_cast<int16_t>(std::min<int32_t>(widest, INT16_MAX));
}

int16_t body_font_size()
{
    return settings.larger_text != 0 ? 15 : 10;
}

void substitute_pc_name(char* text, std::size_t capacity)
{
    if (text == nullptr)
        return;
    const std::size_t length = strnlen(text, capacity);
    // Under three characters there is no room for "[N]"; a length equal to the capacity means no
    // terminator, and the text is left alone.
    if (length < 3 || length >= capacity)
        return;
    const int pc = main_character_slot();
    // No main character, or one that char_exists denies, gives an empty name, so "[N]" is removed.
    const char* name = pc >= 0 && char_exists(pc) ? chars[pc].name : "";
    const std::size_t name_length = strnlen(name, sizeof chars[0].name);

    char result[max_text_length];
    std::size_t out = 0;
    bool changed = false;
    for (std::size_t i = 0; i < length;) {
        if (i + 3 <= length && text[i] == '[' && text[i + 1] == 'N' && text[i + 2] == ']') {
            // The result holds at most max_text_length - 1 characters plus the terminator; if it
            // would grow past that, the text is left as it was.
            if (out + name_length >= sizeof result)
                return;
            std::memcpy(result + out, name, name_length);
            out += name_length;
            i += 3;
            changed = true;
            continue;
        }
        if (out + 1 >= sizeof result)
            return;
        result[out++] = text[i++];
    }
    // "Hi [N]!" with the name "Ana" becomes "Hi Ana!"; the copy back also needs out + 1 bytes to
    // fit the caller's capacity.
    if (!changed || out >= capacity)
        return;
    result[out] = 0;
    std::memcpy(text, result, out + 1);
}
