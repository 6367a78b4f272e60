// Where the player's files live: the save folders.
#pragma once

#include "world/data_folder.h"

// The user's save folder root (documents, else application data) and
// whether it could be used; when not, saves and settings live in data_folder.
extern char save_root[4096];
extern unsigned char save_root_ok;

// Sets data_folder, save_root and save_root_ok and creates the save folders.
void init_file_paths();
