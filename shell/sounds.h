// The game's sounds 0..299, loaded on first use.
#pragma once

#include <cstdint>

// Plays sound n at volume 0..255 (halved or silenced by the sound setting).
void play_sound(int n, int volume);

// True while sound n is playing.
bool sound_is_playing(int n);

// Loads sounds 0..19 and sets up the sound device (start-up).
void init_sounds();

// Stops and frees every sound (shutdown).
void shutdown_sounds();

// The ambient sounds of the zone, area and weather (32 ms animation tick).
void update_ambient_sounds();

// Stops every looping sound.
void stop_looping_sounds();
