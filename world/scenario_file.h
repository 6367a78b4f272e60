// The scenario data file "KeScenData.dat" in the data folder: the zone
// table (scenario header) followed by one zone block per zone. The game only
// reads it; tools/scenwriter makes it.
#pragma once

#include <cstdint>
#include <string>

#include "world/zone_data.h"

constexpr const char* scenario_file_name = "KeScenData.dat";

// Byte offset of zone block z in the file.
constexpr int64_t zone_block_offset(int zone)
{
    return static_cast<int64_t>(sizeof(scenario_header)) + static_cast<int64_t>(zone) * sizeof(zone_data);
}

// data_folder followed by the file name.
std::string scenario_file_path();

// What reading the scenario data file came to. A missing or short file is
// fatal: the caller ends the program (the world itself never does).
enum class scenario_read {
    ok,
    missing,       // the file can't be opened
    too_short,     // the file ends before the record asked for
    out_of_range,  // a zone outside the table (logged, not fatal)
};

// Reads the zone table from the start of the file into scen_header. On any
// failure the table is left unchanged. A zone's travel-map place that the map
// could not show is dropped (drop_bad_travel_places).
scenario_read read_scenario_header();

// Reads zone block z into current_zone_data. A zone outside 0..99 or past
// the zones in use is refused ("Error: Zone out of range.") and nothing is
// read; on any failure the zone in play is left unchanged.
scenario_read read_zone_block(int zone);

// Makes a zone block read from a file or a save safe to use: every text ends
// inside its field, every script name that could leave the scripts folder
// is dropped (the zone script becomes "NullZoneSc", placement scripts "")
// and every cell coordinate is brought onto the map (keep_zone_cells_on_map).
void sanitize_zone_block(zone_data& z);
