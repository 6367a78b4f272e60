// The scenario data file: its zone table, with every zone's place on the
// travel map looked up, then every zone block in use read as zone entry
// reads it, with the zone's regions and bounds looked up.
#include "fuzz/fuzz_support.h"
#include "ui/travel_map.h"
#include "world/scenario_file.h"
#include "world/zone_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    fuzz::write_file(scenario_file_name, data, size);
    if (read_scenario_header() != scenario_read::ok)
        return 0;
    for (int zone = 0; zone < max_zones; ++zone) {
        // The reader leaves only places the map can show.
        if (!travel_place_valid(scen_header.zones[zone]))
            __builtin_trap();
        const rect icon = zone_travel_icon(zone);
        if (zone_travel_region(zone) >= 0 &&
            (icon.left < 0 || icon.top < 0 || icon.right > travel_map_width || icon.bottom > travel_map_height))
            __builtin_trap();
    }
    for (int zone = 0; zone < scen_header.zones_in_use; ++zone) {
        if (read_zone_block(zone) != scenario_read::ok)
            break;
        for (int x = -1; x <= zone_cells; x += 8)
            for (int y = -1; y <= zone_cells; y += 8) {
                find_region_at(current_zone_data, x, y);
                point_blocked_or_outside(x, y);
            }
    }
    return 0;
}
