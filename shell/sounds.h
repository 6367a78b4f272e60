// The game's numbered sounds 0..299: each an Ogg Vorbis file
// "Kelmor Files/Kelmor Sounds/SND<n>.ogg" in the program's folder, held in one
// sound object. Sounds 0..19 load at start-up, the rest on first use. Also the
// sounds heard at a map spot (quieter with distance from the party), the
// queue of delayed sounds, and the background sounds of each zone.
#pragma once

#include <cstdint>

class KSample;

constexpr int sound_count = 300;
constexpr int startup_sound_count = 20;
constexpr int delayed_sound_count = 6;

// The loaded sounds (null when not loaded).
extern KSample* sounds[sound_count];
// Set by init_sounds; set by shutdown_sounds (then nothing loads or plays);
// the mute switch (nothing plays, shutdown skips its stop and wait).
extern uint8_t sounds_enabled;
extern uint8_t sound_shut;
extern uint8_t sound_muted;

// One delayed sound: plays once start + delay is due, at its map point
// (through pc_heard_sound) or, with x = -1, everywhere at full volume.
struct delayed_sound {
    int16_t sound;      // -1 free
    uint32_t start;
    uint32_t delay;
    int32_t x;
    int32_t y;
};
extern delayed_sound delayed_sounds[delayed_sound_count];

// Empties the slots, enables sounds and loads sounds 0..19.
void init_sounds();
// Unless muted: stops every playing sound and waits 500 ms; then marks the
// sound system shut and deletes every sound object.
void shutdown_sounds();
// Loads sound n unless loaded (0); nonzero when n is out of range or the file
// can't be loaded (the slot stays empty; a later play tries again).
int load_sound(int n);
// Deletes every loaded sound 20..299 that is not playing.
void purge_sounds();
// Stops the looping sounds (2, 22, 130..149, 230..299) that are playing.
void stop_looping_sounds();

// Plays sound n at volume 0..255 (halved or silenced by the sound setting),
// loading it first when needed. Nothing for n outside 0..299, or while sounds
// are disabled or muted.
void play_sound(int n, int volume);
// Plays a loaded sound n at volume 0..255 unless the sound system is shut or
// the game window lacks the focus. n outside 0..299: notice
// "Error: Played sound out of range.".
void play_loaded_sound(int n, int volume);
// The volume play_sound uses under the sound setting (0 off, 1 half, 2 full).
int volume_for_setting(int setting, int volume);
// Plays sound n at tile (x, y): full volume beside the nearest present party
// member, quieter each whole tile away, silent from 10 tiles.
void pc_heard_sound(int n, int x, int y);
// Distance volumes by whole tiles 0..9.
extern const int16_t heard_sound_volume[10];

// Queues sound n for the next world tick.
void play_sound_delay(int n);
// Queues sound n at tile (x, y) to play after `delay` ms.
void pc_heard_sound_delay(int n, int x, int y, int delay);
// Plays and frees every queued sound that is due (32 ms world tick).
void run_delayed_sounds();

// True while sound n is playing. n outside 0..299: notice
// "Error: Checked sound out of range." and false.
bool sound_is_playing(int n);
// True while any sound first..last is playing.
bool any_sound_playing(int first, int last);

// The background sound type where the party is, or -1 for none.
int get_ambient_type();
// Starts background and rare sounds for the zone in play, or the title music
// (32 ms animation tick).
void update_ambient_sounds();
// Seconds to wait after background sound n starts.
int ambient_sound_wait(int n);

// Deletes every sound object and puts every sound global back to its start.
void reset_sounds();
