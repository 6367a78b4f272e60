// Fading characters out (the fades themselves, `char_fades`, live beside
// the characters and are not saved; a load starts with none).
#pragma once

#include "world/anim_record.h"
#include "world/characters.h"

// Every fade cleared (kind 0).
void clear_char_fades();

// Character c starts to fade out; a summon leaves play when the fade ends.
void fade_out_char(int c);

// One step of character c's fade (the 32 ms animation tick); a finished
// fade out of a summoned creature takes it out of play, and a finished
// fading move (kind 1) places the character at its destination.
void step_char_fade(int c);

// The alpha of character c by its fade (1 when none runs).
float char_fade_alpha(int c);
