#include "world/char_fades.h"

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
    int result = 0;
    if (!fade_step(char_fades[c], result) || result != 1)
        return;
    // Faded out: the creature leaves play without a death of its own.
    kill_char(c, 1);
}

float char_fade_alpha(int c)
{
    if (c < 0 || c >= char_count)
        return 1.0f;
    return fade_alpha(char_fades[c]);
}
