// Text on screen: the five bitmap fonts of the font picture, laid out in a
// rectangle (wrapped, centred on one line, or one line from the top-left).
#pragma once

#include <cstdint>

#include "view/primitives.h"
#include "world/rect.h"

// Height of the text last laid out by draw_text_in_rect: (size + 1) x lines.
extern uint16_t text_line_height;

// Mode 0 wraps (with "|" line breaks), 1 centres one line in the rectangle,
// 2 draws one line from the top-left ("|" in the text makes it mode 0).
// Colour components are 0..31. The caller's text is not changed.
void draw_text_in_rect(int16_t mode, const char* text, int16_t size, int16_t red, int16_t green, int16_t blue,
                       rect area);
// The same with the rectangle moved by a point (a window's top-left).
void draw_text_in_rect_at(int16_t mode, const char* text, int16_t size, int16_t red, int16_t green,
                          int16_t blue, rect area, screen_point offset);
// The text in an outline of one pixel in text style 0..4.
void draw_outlined_text(int16_t mode, const char* text, int16_t size, int16_t style, rect area);
void draw_outlined_text_at(int16_t mode, const char* text, int16_t size, int16_t style, rect area,
                           screen_point offset);
// A short label centred `lift` pixels above a screen rectangle.
void draw_floating_label(const char* text, int16_t lift, int16_t style, rect area, int16_t mode, int16_t size);
// Width in pixels of the text in font 12 (makes font 12 current).
int16_t string_width(const char* text);
// 15 with the large-text setting on, else 10.
int16_t body_font_size();
// Byte-for-byte equality; a null pointer counts as an empty text.
bool same_string(const char* a, const char* b);
