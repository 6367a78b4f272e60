// The fade of each character slot: eight 64 ms steps in or out, drawn as the
// character's alpha. The fades are short and live beside the characters,
// not in their saved records; a load starts with none.
#pragma once

#include "world/anim_record.h"
#include "world/characters.h"

extern fade_record char_fades[char_count];

// Every fade cleared (kind 0).
void clear_char_fades();

// Character c starts to fade out; a summon leaves play when the fade ends.
void fade_out_char(int c);

// One step of character c's fade (the 32 ms animation tick); a finished
// fade out of a summoned creature takes it out of play.
void step_char_fade(int c);

// The alpha of character c by its fade (1 when none runs).
float char_fade_alpha(int c);
