// One-line text fields typed into from the keyboard: names, counts, the
// command prompt, saved-game names. Each is a plain record owned by the
// screen that uses it; it draws only when that screen asks.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int text_field_capacity = 513;

struct text_field {
    uint8_t active;                   // 0 = not set up
    char text[text_field_capacity];   // the typed text, 0-terminated
    int16_t length;                   // its length
    rect frame;                       // where the text is drawn; 28 pixels high
    int16_t maximum;                  // most characters the field takes
    uint16_t digits_only;             // 1 = only the characters 0 to 9 are taken
};

// The save name field of the save and load window and the field of the text
// entry box.
extern text_field* save_name_field;
extern text_field* text_entry_field;

// Active field at (left, top) up to the right edge, taking at most maximum
// characters, holding the initial text.
void init_text_field(text_field* field, int left, int top, int right, int maximum, const char* text);

// The text of an active field, cut to its maximum.
void set_text_field(text_field* field, const char* text);

// Appends a typed character to an active field.
void text_field_type_char(text_field* field, char c);

// Removes the last character of an active field.
void text_field_backspace(text_field* field);

// The field's panel and text with a blinking cursor.
void draw_text_field(const text_field* field);
