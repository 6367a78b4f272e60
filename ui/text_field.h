// One-line text fields typed into from the keyboard.
#pragma once

struct text_field;

// The save name field of the save and load window and the field of the text
// entry box.
extern text_field* save_name_field;
extern text_field* text_entry_field;

// Appends a typed character to an active field.
void text_field_type_char(text_field* field, char c);

// Removes the last character of an active field.
void text_field_backspace(text_field* field);
