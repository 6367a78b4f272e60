// The game's sounds 0..299, loaded on first use.
#pragma once

#include <cstdint>

// Plays sound n at volume 0..255 (halved or silenced by the sound setting).
void play_sound(int n, int volume);

// True while sound n is playing.
bool sound_is_playing(int n);
