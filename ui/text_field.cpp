#include "ui/text_field.h"

text_field* save_name_field = nullptr;
text_field* text_entry_field = nullptr;

// Not built yet: appends the character when the field is active and not full.
void text_field_type_char(text_field*, char) {}

// Not built yet: removes the last character of an active field.
void text_field_backspace(text_field*) {}
