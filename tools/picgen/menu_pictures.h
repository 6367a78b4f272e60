// The game menu's picture: its ten rows with their labels.
#pragma once

#include <string>

// Writes picture 203 into the core pictures folder.
bool write_menu_pictures(const std::string& core_folder);
