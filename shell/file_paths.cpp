#include "shell/file_paths.h"

char save_root[4096] = "";
unsigned char save_root_ok = 0;

// Not built yet: reads the current directory and the user's documents folder,
// sets data_folder, save_root and save_root_ok and creates the save folders.
void init_file_paths() {}
