// Functions of the shell that other parts of the game already call but that
// are not built yet. Each is an empty stand-in until its real version lands.
#include "shell/file_paths.h"

// Not built yet: reads the current directory and the user's documents folder,
// sets data_folder, save_root and save_root_ok and creates the save folders.
void init_file_paths() {}
