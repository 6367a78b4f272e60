#include "ui/text_field.h"

#include "view/text_record.h"

#include <cstring>

#include "shell/frame_loop.h"
#include "shell/sounds.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"

text_field* save_name_field = nullptr;
text_field* text_entry_field = nullptr;

namespace {

constexpr int typing_sound = 15;

// The most characters the field can hold: its maximum, within its buffer.
int field_limit(const text_field& field)
{
    if (field.maximum < 0)
        return 0;
    return field.maximum < text_field_capacity - 1 ? field.maximum : text_field_capacity - 1;
}

} // namespace

void init_text_field(text_field* field, int left, int top, int right, int maximum, const char* text)
{
    if (field == nullptr)
        return;
    field->active = 1;
    field->frame = rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + 28),
                        static_cast<int16_t>(right)};
    field->maximum = static_cast<int16_t>(maximum);
    set_text_field(field, text);
}

void set_text_field(text_field* field, const char* text)
{
    if (field == nullptr || field->active == 0)
        return;
    const std::size_t length = text != nullptr ? strnlen(text, static_cast<std::size_t>(field_limit(*field))) : 0;
    if (length > 0)
        std::memcpy(field->text, text, length);
    field->text[length] = 0;
    field->length = static_cast<int16_t>(length);
}

void text_field_type_char(text_field* field, char c)
{
    if (field == nullptr || field->active == 0)
        return;
    if (field->digits_only == 1 && (c < '0' || c > '9'))
        return;
    if (field->length < 0 || field->length >= field_limit(*field))
        return;
    field->text[field->length] = c;
    ++field->length;
    field->text[field->length] = 0;
    play_sound(typing_sound, 255);
}

void text_field_backspace(text_field* field)
{
    if (field == nullptr || field->active == 0 || field->length <= 0)
        return;
    if (field->length > text_field_capacity - 1)
        field->length = text_field_capacity - 1;
    --field->length;
    field->text[field->length] = 0;
    play_sound(typing_sound, 255);
}

void draw_text_field(const text_field* field)
{
    if (field == nullptr || field->active == 0)
        return;
    const rect& f = field->frame;
    // The panel's edges are 18 pixels deep: it reaches 4 pixels further
    // down than its frame would put it, and the text takes the small font,
    // so that the typed line lies between its edges, not on the lower one.
    const rect panel{static_cast<int16_t>(f.top - 11), static_cast<int16_t>(f.left - 8),
                     static_cast<int16_t>(f.bottom + 9), static_cast<int16_t>(f.right + 8)};
    draw_panel(1, 1.0f, screen_point{0, 0}, panel);
    const text_owner inside(rect{static_cast<int16_t>(panel.top + 17), static_cast<int16_t>(panel.left + 4),
                                 static_cast<int16_t>(panel.bottom - 17), static_cast<int16_t>(panel.right - 4)},
                            "text field");
    // The cursor blinks: about a second on, a second off.
    char shown[text_field_capacity + 3];
    const bool cursor = anim_phase / 4 < 32;
    KELMOR_FORMAT(shown, cursor ? " %.*s_" : " %.*s", text_field_capacity - 1, field->text);
    draw_text_in_rect(2, shown, 12, 31, 29, 29,
                      rect{static_cast<int16_t>(f.top + 4), static_cast<int16_t>(f.left - 2), f.bottom, f.right});
}
