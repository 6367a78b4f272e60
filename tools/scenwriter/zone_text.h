// Readable zone descriptions (data/zones/*.txt) turned into the game's own
// zone records, and the scenario data file written from them. The text
// format is described in docs/file-formats.md.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/zone_data.h"

struct scenario_build {
    std::unique_ptr<scenario_header> header;
    std::map<int, std::unique_ptr<zone_data>> zones;

    scenario_build();
};

// Adds the zone described by `text` (one zone per text). On a fault returns
// false and sets `error` to "<source>:<line>: <what is wrong>" (the faults
// only the whole zone shows, each on a line of its own); the build is then
// unusable. With a scripts folder (the world's "Scripts" folder), the world's
// definitions are read from it first (see zone_checks.h), every script the
// zone names must have its file "<name>.txt" there (looked up as the game
// does, whatever the case), every placed type must be defined and every area
// trigger's zone state must be in the zone's script.
bool parse_zone_text(std::string_view text, const std::string& source, scenario_build& build, std::string& error,
                     const std::string& scripts_folder = "");

// The whole file image: the zone table (zones in use = highest zone + 1) and
// one block per zone in use, default blocks for numbers not described.
std::vector<uint8_t> scenario_file_image(scenario_build& build);
