// Where the player's files live: the data folder and the save folders.
#pragma once

#include <string>

#include "world/data_folder.h"

// The user's save folder root (documents, else application data) and
// whether it could be used; when not, saves and settings live in data_folder.
extern char save_root[4096];
extern unsigned char save_root_ok;

constexpr int save_slot_count = 20;

// The folders a save root is looked for in, from the environment the way the
// desktop defines them: the documents folder ($XDG_DOCUMENTS_DIR from
// user-dirs.dirs, else ~/Documents) and the application-data folder
// ($XDG_DATA_HOME, else ~/.local/share). Empty when the home is unknown.
std::string documents_folder();
std::string application_data_folder();

// data_folder := "<current directory>/Kelmor Files/"; save_root := the
// documents folder when it exists, else the application-data folder (made
// when missing); then the save folders are made. save_root_ok is clear when
// neither can be used.
void init_file_paths();

// No save root (as at program start).
void reset_file_paths();

// Makes "<save root>/Thornwick Software/Kelmor Saved Games/Save0..19". A
// folder that can't be made (for a reason other than that it exists) clears
// save_root_ok and stops.
void create_save_folders();

// "<save root>/Thornwick Software/Kelmor Saved Games/".
std::string saved_games_folder();
