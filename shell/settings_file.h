// The settings file: the settings record written whole and read whole.
#pragma once

#include <string>

// "<save root>/Thornwick Software/Kelmor Saved Games/KelmorSettings.dat", or
// "KelmorSettings.dat" in the data folder when the save root is not usable.
std::string settings_file_path();

// Reads the 416-byte record into `settings`; false when the file is missing
// or short (the record is then left as it was).
bool read_settings_file();

// Removes the settings file.
void delete_settings_file();

// Reads the settings; a missing or short file is deleted and the defaults
// are used (the window the size of the desktop). Values a damaged file holds
// out of their range (options, window size 0, key modifiers, medal words)
// take their defaults. Either repair is said in one line on standard
// error. The load marker is 5 afterwards.
void load_settings(int desktop_width, int desktop_height);

// Writes the record through a temporary file that then replaces the old one,
// so an interrupted write never loses the settings. A failure is reported
// once (a notice and a line on standard error) and the game goes on.
bool save_settings();

// Forgets that a failed write was reported (start-up, tests).
void reset_settings_file_state();
