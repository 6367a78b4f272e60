// Functions of the shell that other parts of the game already call but that
// are not built yet. Each is an empty stand-in until its real version lands.
#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/sounds.h"
#include "shell/world_clocks.h"
#include "shell/zone_entry.h"

// Not built yet: reads the current directory and the user's documents folder,
// sets data_folder, save_root and save_root_ok and creates the save folders.
void init_file_paths() {}

// Not built yet: sets every deadline of the frame loop, the creature turns,
// the object scripts and the animations anew from the clock.
void reset_all_timers() {}

// Not built yet: plays a sound at a volume, loading it on first use.
void play_sound(int, int) {}

// Not built yet: whether a sound is playing.
bool sound_is_playing(int) { return false; }

// Owned by the frame loop, which is not built yet.
uint8_t quit_flag = 0;
uint8_t view_refresh_requested = 0;

// Not built yet: every present friendly or neutral creature of the zone turns
// hostile.
void make_zone_hostile() {}
