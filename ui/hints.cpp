#include "ui/hints.h"

#include <cstring>

#include "world/characters.h"
#include "world/party.h"

uint8_t hint_box_shown[hint_box_count];
rect hint_box_rects[hint_box_count];
char hint_box_texts[hint_box_count][hint_text_size];
hint_pointer hint_box_pointers[hint_box_count];
int32_t current_hint_id = -1;
uint8_t hint_sparkled;

namespace {

// The main character: the last party slot whose character id is 0..3.
int main_character_slot()
{
    int found = -1;
    for (int i = 0; i < party_slot_count; ++i)
        if (chars[i].char_id >= 0 && chars[i].char_id <= 3)
            found = i;
    return found;
}

} // namespace

void substitute_pc_name(char* text, std::size_t capacity)
{
    if (text == nullptr)
        return;
    const std::size_t length = strnlen(text, capacity);
    if (length < 3 || length >= capacity)
        return;
    const int pc = main_character_slot();
    const char* name = pc >= 0 && char_exists(pc) ? chars[pc].name : "";
    const std::size_t name_length = strnlen(name, sizeof chars[0].name);

    char result[hint_text_size];
    std::size_t out = 0;
    bool changed = false;
    for (std::size_t i = 0; i < length;) {
        if (i + 3 <= length && text[i] == '[' && text[i + 1] == 'N' && text[i + 2] == ']') {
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
    if (!changed || out >= capacity)
        return;
    result[out] = 0;
    std::memcpy(text, result, out + 1);
}

// Not built yet: raises a tutorial hint box next to the anchor.
void assert_hint(rect, int, bool) {}

void clear_hints()
{
    std::memset(hint_box_shown, 0, sizeof hint_box_shown);
}
