// The loading screen's pictures: the four loading pictures (170, 172, 174,
// 176), each as two 700 x 1000 halves (n and n + 1), and the progress bar
// added below the modal-screen sheet 132 (empty bar at rows 588..621, full
// bar at 623..656, 336 wide from column 1).
#pragma once

#include <string>

// Writes the halves into the folder and extends its "G132.png" with the
// bar; false on failure (G132.png must be written first).
bool write_loading_pictures(const std::string& core_folder);
