// Where the game's files live.
#pragma once

#include <string>

// The character used between folders in every path the game builds.
constexpr char path_separator = '/';

// "<current directory>/Kelmor Files/": scripts and the scenario data file.
extern char data_folder[4096];

// The user's save folder root (documents, else application data) and
// whether it could be used; when not, saves and settings live in data_folder.
extern char save_root[4096];
extern unsigned char save_root_ok;

// Points data_folder at another folder (a trailing '/' is added); used by
// start-up and by tests.
void set_data_folder(const std::string& folder);

// data_folder + "Scripts/": the folder of every script file.
std::string scripts_folder();

// Sets data_folder, save_root and save_root_ok and creates the save folders.
void init_file_paths();
