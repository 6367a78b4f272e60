// The interface pictures 128, 132..137, 300 and 301. Each writer draws its
// picture and saves it as "G<n>.png" in the folder; false on failure.
#pragma once

#include <string>

bool write_interface_pictures(const std::string& core_folder);
