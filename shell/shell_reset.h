// The shell's one reset: the frame loop, the input, the start-up state, the
// file paths, the sounds, the saved-game buffers and the settings file's
// state back as at program start (loaded sounds and slot headers freed).
// Start-up and tests use it; every global of shell/ is covered (a check of
// the build lists any that is not).
#pragma once

void reset_shell();
