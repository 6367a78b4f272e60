// The pictures of the inventory screen, the roster and the map window: the
// inventory background (130), the character pictures (420 + character id),
// the forge page (194), and the frame and mark pieces these windows take
// from interface pictures 128 and 133.
#pragma once

#include <string>

// Writes 130, 194 and 420..427 into the folder and adds the pieces to 128
// and 133 there (which must already exist); false on failure.
bool write_hud_pictures(const std::string& core_folder);
