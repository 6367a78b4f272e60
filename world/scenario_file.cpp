// Reading the zone table and the zone blocks of the scenario data file.
#include "world/scenario_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "world/data_folder.h"
#include "world/message_log.h"
#include "world/file_names.h"

// No separator is inserted, so data_folder must already end with one.
std::string scenario_file_path()
{
    return std::string(data_folder) + scenario_file_name;
}

namespace {

// Reads `size` bytes at `offset` of the scenario data file into `out`.
scenario_read read_scenario_bytes(int64_t offset, void* out, std::size_t size)
{
    // The file is opened afresh for each read and closed before returning. A failed seek and a
    // short read both give too_short.
    std::string path = scenario_file_path();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return scenario_read::missing;
    bool ok = std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
    std::fclose(f);
    return ok ? scenario_read::ok : scenario_read::too_short;
}

// An empty name is left as it is. Only a non-empty name that fails the check is replaced.
void drop_unsafe_name(char (&name)[16], const char* replacement)
{
    if (name[0] != 0 && !is_safe_file_name(name))
        kelmor::copy_string(name, replacement);
}

} // namespace

void sanitize_zone_block(zone_data& z)
{
    // Strings are terminated first, so the file-name checks below never read past a field.
    force_zone_strings(z);
    keep_zone_cells_on_map(z);
    drop_unsafe_name(z.script_name, "NullZoneSc");
    // A zone script name can't stay empty, although placement script names can.
    if (z.script_name[0] == 0)
        kelmor::copy_string(z.script_name, "NullZoneSc");
    for (object_placement& p : z.objects)
        drop_unsafe_name(p.script_name, "");
    for (creature_placement& p : z.creatures)
        drop_unsafe_name(p.script_name, "");
}

scenario_read read_scenario_header()
{
    // The file is read into scratch memory, so a failed or partial read leaves scen_header as it
    // was.
    auto scratch = std::make_unique<scenario_header>();
    if (scenario_read r = read_scenario_bytes(0, scratch.get(), sizeof(scenario_header)); r != scenario_read::ok)
        return r;
    force_header_strings(*scratch);
    drop_bad_travel_places(*scratch);
    // Capping this keeps read_zone_block's zones_in_use test within the table.
    if (scratch->zones_in_use > max_zones)
        scratch->zones_in_use = max_zones;
    scen_header = *scratch;
    return scenario_read::ok;
}

scenario_read read_zone_block(int zone)
{
    if (!kelmor::in_range(zone, 0, max_zones - 1) || zone >= scen_header.zones_in_use) {
        add_string_to_log("Error: Zone out of range.", log_kind_warning);
        return scenario_read::out_of_range;
    }
    auto scratch = std::make_unique<zone_data>();
    if (scenario_read r = read_scenario_bytes(zone_block_offset(zone), scratch.get(), sizeof(zone_data));
        r != scenario_read::ok)
        return r;
    // The block is sanitized before it replaces current_zone_data, so the zone in play never holds
    // unchecked names or cells.
    sanitize_zone_block(*scratch);
    current_zone_data = *scratch;
    return scenario_read::ok;
}
