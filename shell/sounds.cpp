#include "shell/sounds.h"

// Not built yet: plays a sound at a volume, loading it on first use.
void play_sound(int, int) {}

// Not built yet: whether a sound is playing.
bool sound_is_playing(int) { return false; }

// Not built yet: loads the first twenty sounds.
void init_sounds() {}

// Not built yet: stops and frees every sound.
void shutdown_sounds() {}

// Not built yet: background and rare ambient sounds by zone, layer and area.
void update_ambient_sounds() {}

// Not built yet: stops the looping sounds.
void stop_looping_sounds() {}
