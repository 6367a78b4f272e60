// The pictures of the conversation, journal and medals screens: their
// backdrops, the medal sheet and the speakers' portraits.
#pragma once

#include <string>

// Writes pictures 141 (medals), 142 (conversation backdrop), 143 (journal
// backdrop) and the speakers' portraits 400..410 into the folder.
bool write_screen_pictures(const std::string& core_folder);
