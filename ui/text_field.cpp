#include "ui/text_field.h"
#include "world/stand_in_calls.h"

text_field* save_name_field = nullptr;
text_field* text_entry_field = nullptr;

// Not built yet: appends the character when the field is active and not full.
void text_field_type_char(text_field* a0, char a1)
{
    note_stand_in_call("text_field_type_char", a0 != nullptr, a1);
}

// Not built yet: removes the last character of an active field.
void text_field_backspace(text_field* a0)
{
    note_stand_in_call("text_field_backspace", a0 != nullptr);
}
