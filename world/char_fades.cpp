#include "world/char_fades.h"

#include "world/creature_actions.h"
#include "world/damage.h"

void clear_char_fades()
{
    for (fade_record& f : char_fades)
        f = fade_record{};
}

void fade_out_char(int c)
{
    if (c < 0 || c >= char_count || chars[c].type < 0)
        return;
    init_fade(char_fades[c], 2);
}

void step_char_fade(int c)
{
    if (c < 0 || c >= char_count)
        return;
    const uint32_t kind = char_fades[c].kind;
    int result = 0;
    if (!fade_step(char_fades[c], result))
        return;
    if (result == 1) {
        // Faded out: the creature leaves play without a death of its own.
        kill_char(c, 1);
    } else if (kind == 1 && chars[c].type >= 0) {
        // A fading move ends where it was bound.
        fade_or_place_char(c, 0, chars[c].dest_x, chars[c].dest_y);
    }
}

float char_fade_alpha(int c)
{
    if (c < 0 || c >= char_count)
        return 1.0f;
    return fade_alpha(char_fades[c]);
}
