// The pictures of the title screen, the story slides, character creation,
// the party choice and the travel map. Each is saved as "G<n>.png" in the
// folder; false on failure.
#pragma once

#include <string>

bool write_campaign_pictures(const std::string& core_folder);
