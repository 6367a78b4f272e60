// Where the game's data files live: scripts and the scenario data file.
#pragma once

#include <string>

// The character used between folders in every path the game builds.
constexpr char path_separator = '/';

// "<current directory>/Kelmor Files/": scripts and the scenario data file.
extern char data_folder[4096];

// Points data_folder at another folder (a trailing '/' is added); used by
// start-up and by tests.
void set_data_folder(const std::string& folder);

// data_folder + "Scripts/": the folder of every script file.
std::string scripts_folder();

// Puts data_folder back to its start-up value.
void reset_data_folder();
