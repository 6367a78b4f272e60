#include "shell/sounds.h"

// Not built yet: plays a sound at a volume, loading it on first use.
void play_sound(int, int) {}

// Not built yet: whether a sound is playing.
bool sound_is_playing(int) { return false; }
