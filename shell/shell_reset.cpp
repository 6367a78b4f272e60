/*
 * Returns the shell to its program-start state by calling the reset of each shell module in turn:
 * frame loop, input, start-up, file paths, sounds, saved games and settings file.
 */
#include "shell/shell_reset.h"

#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/saved_games.h"
#include "shell/settings_file.h"
#include "shell/sounds.h"
#include "shell/startup.h"

void reset_shell()
{
    reset_frame_loop();
    reset_input_dispatch();
    reset_startup_state();
    reset_file_paths();
    reset_sounds();
    reset_saved_games();
    reset_settings_file_state();
}
