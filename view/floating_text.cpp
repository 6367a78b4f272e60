/*
 * Turns texts and numbers into text bubbles over a character through add_bubble, as plain bubbles
 * or as coloured ones whose kind carries the colour; texts from float_text and float_text_num are
 * refused with a notice when they do not fit a bubble record.
 */
#include "view/floating_text.h"

#include <cstring>

#include "world/byte_layout.h"
#include "world/message_log.h"
#include "world/sfx_records.h"

namespace {

// A bubble of a kind with the text, refused with a notice when too long.
void bubble(int ch, int kind, const char* text)
{
    if (text == nullptr)
        return;
    // The text and its terminator must fit sfx_bubble_text_size; a longer text gives a notice and
    // makes no bubble.
    if (std::strlen(text) >= sfx_bubble_text_size) {
        show_notice("Floating text too long.", log_kind_warning);
        return;
    }
    add_bubble(ch, kind, text);
}

} // namespace

void float_text(int ch, const char* text)
{
    bubble(ch, sfx_bubble_plain, text);
}

void float_number(int ch, int n)
{
    char text[sfx_bubble_text_size];
    KELMOR_FORMAT(text, "%d", n);
    add_bubble(ch, sfx_bubble_coloured, text);
}

void float_text_num(int number, int colour, int ch, const char* prefix, const char* suffix)
{
    // A colour outside 0..4 falls back to 0, so the kind stays within sfx_bubble_coloured + 0..4.
    if (colour < 0 || colour > 4)
        colour = 0;
    char text[256];
    // Number -1 means no number: prefix "Hit " and suffix "!" give "Hit !", while 5 gives "Hit
    // 5!". A null part counts as empty.
    if (number == -1)
        KELMOR_FORMAT(text, "%s%s", prefix != nullptr ? prefix : "", suffix != nullptr ? suffix : "");
    else
        KELMOR_FORMAT(text, "%s%d%s", prefix != nullptr ? prefix : "", number, suffix != nullptr ? suffix : "");
    bubble(ch, sfx_bubble_coloured + colour, text);
}
