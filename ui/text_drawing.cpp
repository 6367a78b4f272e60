#include "ui/text_drawing.h"

#include <cstring>

#include "world/settings_record.h"

uint16_t text_line_height = 0;

// Not built yet: lays the text out in the rectangle in the font of the size
// and draws its glyphs from the font picture.
void draw_text_in_rect(int16_t, const char*, int16_t, int16_t, int16_t, int16_t, rect) {}

// Not built yet: draw_text_in_rect with the rectangle moved by the point.
void draw_text_in_rect_at(int16_t, const char*, int16_t, int16_t, int16_t, int16_t, rect, screen_point) {}

// Not built yet: four outline passes and the text in the style's colours.
void draw_outlined_text(int16_t, const char*, int16_t, int16_t, rect) {}

// Not built yet: draw_outlined_text with the rectangle moved by the point.
void draw_outlined_text_at(int16_t, const char*, int16_t, int16_t, rect, screen_point) {}

// Not built yet: the label centred above the rectangle, kept on screen.
void draw_floating_label(const char*, int16_t, int16_t, rect, int16_t, int16_t) {}

// Not built yet: the width of the text in font 12.
int16_t string_width(const char*) { return 0; }

// Not built yet: 15 with the large-text setting, else 10.
int16_t body_font_size() { return 10; }

bool same_string(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}
