/*
 * Checks a parsed zone against the game's own rules before it is written. Entries and placed
 * things must stand inside their layer's bounds, and all but items must also stand off movement
 * blockers. Waypoint links must reach waypoints the layer has, and area triggers must name states
 * that the zone's script has. check_zone loads the zone into the game's shared world state, runs
 * the four checks and returns the faults sorted by text line. load_world_definitions fills the
 * definition tables that the type checks read.
 */
#include "zone_checks.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "script/keywords.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/tokenizer.h"
#include "world/blockers.h"
#include "world/data_folder.h"
#include "world/definitions.h"
#include "world/file_names.h"
#include "world/rules_reset.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

namespace fs = std::filesystem;

std::string cell_text(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string bounds_text(const world_rect& b)
{
    return "(" + cell_text(b.left, b.top) + " to " + cell_text(b.right, b.bottom) + ")";
}

bool in_bounds(const world_rect& b, int x, int y)
{
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

bool blocks_movement(int blockage, int32_t right)
{
    // A rectangle whose right is 0 or less holds no blocker, whatever its blockage type.
    return right > 0 && (blockage == blockage_move || blockage == blockage_both);
}

// A fixed-size name field may fill its whole size with no terminating zero, so the length is
// capped at that size.
std::string name_of(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// What in a cell blocks movement, as the author wrote it: its terrain, its
// water or lava, its floor; a blocker reaching in from a cell beside it
// otherwise.
std::string blocker_of(const layer_map& m, int x, int y)
{
    // This is called only once the cell is known to be blocked. The cell's own causes are tried in
    // order and the first one wins; if none applies, the blocker must reach in from a neighbouring
    // cell.
    const terrain_type& t = terrain_types[m.terrain[x][y]];
    if (m.terrain[x][y] >= 1 && (blocks_movement(t.tr_blockage_type1, t.tr_block_rect1_right) ||
                                 blocks_movement(t.tr_blockage_type2, t.tr_block_rect2_right)))
        return "terrain " + std::to_string(m.terrain[x][y]) + " " + name_of(t.tr_name, sizeof t.tr_name);
    if ((m.flags[x][y] & (1u << cell_bit_water)) != 0)
        return "water";
    if ((m.flags[x][y] & (1u << cell_bit_lava)) != 0)
        return "lava";
    const floor_type& f = floor_types[m.floor[x][y]];
    // Any floor is named here, whether or not it blocks, because terrain, water and lava have
    // already been ruled out.
    if (m.floor[x][y] >= 1)
        return "floor " + std::to_string(m.floor[x][y]) + " " + name_of(f.fl_name, sizeof f.fl_name);
    return "a blocker of a cell beside it";
}

// Whether the centre of a cell of the layer lies in a movement blocker, as
// the game gathers them from the zone in play.
bool cell_blocked_for_movement(int layer, int x, int y)
{
    // This sets the layer that the blocker rebuild and test work on; check_zone sets it back to 0
    // afterwards.
    world.current_layer = static_cast<uint16_t>(layer);
    // A cell is 256 units on a side. Blockers are rebuilt over this cell's rectangle, then a
    // one-unit square 128 units in from the cell's sides probes its centre, so a blocker that
    // covers only part of the cell away from the centre does not count.
    const world_rect cell{y * 256, x * 256, y * 256 + 256, x * 256 + 256};
    rebuild_blockers(cell);
    return !rect_is_clear(nullptr, 0, world_rect{y * 256 + 128, x * 256 + 128, y * 256 + 129, x * 256 + 129});
}

// A place where a thing or the party must be able to stand: inside the
// layer's bounds and not where movement is blocked. "" when it may.
std::string standing_fault(const zone_data& zone, int layer, int x, int y, bool walls_too)
{
    const layer_map& m = zone.layers[layer];
    // Bounds are tested first, so the blocker test only runs for cells inside the layer; items
    // pass walls_too as false and get the bounds test only.
    if (!in_bounds(m.bounds, x, y))
        return "lies outside the bounds of layer " + std::to_string(layer) + " " + bounds_text(m.bounds);
    if (walls_too && cell_blocked_for_movement(layer, x, y))
        return "is where movement is blocked (" + blocker_of(m, x, y) + ")";
    return "";
}

bool type_defined(int16_t block, int type) { return find_definition_origin(block, type) != nullptr; }

// The zone's script, tokenized as the game reads it; null when it does not
// read (the tokenizer has said why).
struct owned_script {
    script_object script;
    // The constructor and destructor pair init_script with free_script_contents, so a script made
    // in check_areas is freed once when that function returns.
    owned_script() { init_script(script); }
    ~owned_script() { free_script_contents(script); }
};

void check_areas(const zone_data& zone, const zone_lines& lines, const std::string& scripts_folder,
                 std::vector<zone_fault>& faults)
{
    const std::string name = name_of(zone.script_name, sizeof zone.script_name);
    // A zone whose script name is NullZoneSc is checked even with no scripts folder, and every
    // area trigger in it is a fault; a named script is checked only when a folder is given.
    const bool no_script = name == "NullZoneSc";
    if (!no_script && scripts_folder.empty())
        return;
    std::unique_ptr<owned_script> script;
    bool unreadable = false;
    for (int layer = 0; layer < 2; ++layer) {
        const layer_map& m = zone.layers[layer];
        for (int i = 0; i < area_rect_count; ++i) {
            const int id = m.area_ids[i];
            // Areas the zone text does not give, and ids below 100, are skipped; an id of 305 runs
            // state 5.
            if (lines.areas[layer][i] == 0 || id < 100)
                continue;
            const int state = id % 100;
            const std::string area = "area " + std::to_string(id) + " runs zone state " + std::to_string(state);
            if (no_script) {
                faults.push_back({lines.areas[layer][i], area + ", but the zone has no script"});
                continue;
            }
            // The script is tokenized at most once, on the first area that needs it; once
            // unreadable is set, each later area reports the same fault without tokenizing again.
            if (script == nullptr && !unreadable) {
                script = std::make_unique<owned_script>();
                unreadable = !tokenize_script(script->script, (name + ".txt").c_str(), script_kind_zone);
            }
            if (unreadable) {
                faults.push_back({lines.areas[layer][i], area + ", but " + name + ".txt does not read (see above)"});
                continue;
            }
            if (find_state(script->script, static_cast<int16_t>(state)) < 0)
                faults.push_back({lines.areas[layer][i], area + ", which " + name + ".txt does not have"});
        }
    }
}

void check_waypoints(const zone_data& zone, const zone_lines& lines, std::vector<zone_fault>& faults)
{
    for (int layer = 0; layer < 2; ++layer) {
        const layer_map& m = zone.layers[layer];
        for (int w = 0; w < waypoint_count; ++w) {
            if (lines.waypoints[layer][w] == 0)
                continue;
            // Negative links are empty slots; a link is a fault only when the waypoint it points
            // to is not marked used.
            for (int16_t link : m.waypoints[w].links) {
                if (link < 0 || m.waypoints[link].used != 0)
                    continue;
                faults.push_back({lines.waypoints[layer][w], "waypoint " + std::to_string(w) + " links to waypoint " +
                                                                 std::to_string(link) + ", which layer " +
                                                                 std::to_string(layer) + " does not have"});
            }
        }
    }
}

void check_entries(const zone_data& zone, const zone_lines& lines, std::vector<zone_fault>& faults)
{
    // The party enters a zone on layer 0.
    for (int e = 0; e < entry_point_count; ++e) {
        const cell_point& p = zone.entry_points[e];
        const std::string fault = standing_fault(zone, 0, p.x, p.y, true);
        if (fault.empty())
            continue;
        // An entry the text leaves out keeps its default cell, so its fault is reported at the
        // zone's own line.
        if (lines.entries[e] != 0)
            faults.push_back({lines.entries[e], "entry " + std::to_string(e) + " at cell " + cell_text(p.x, p.y) + " " +
                                                    fault + ": the party could not stand there"});
        else
            faults.push_back({lines.zone, "entry " + std::to_string(e) + " is not given, and its default cell " +
                                              cell_text(p.x, p.y) + " " + fault + ": give every entry"});
    }
}

void check_placements(const zone_data& zone, const zone_lines& lines, std::vector<zone_fault>& faults)
{
    for (const zone_lines::placement& p : lines.placements) {
        std::string what;
        int layer = 0;
        int32_t x = 0, y = 0;
        switch (p.kind) {
        case 'i': {
            const item_placement& i = zone.items[p.index];
            what = "item " + std::to_string(i.item_type);
            layer = i.layer;
            // Positions are in 256 units per cell, so an x of 1300 falls in cell 5.
            x = i.x / 256;
            y = i.y / 256;
            break;
        }
        case 'o': {
            const object_placement& o = zone.objects[p.index];
            what = "object " + std::to_string(o.object_type);
            layer = o.layer;
            x = o.x / 256;
            y = o.y / 256;
            break;
        }
        default: {
            const creature_placement& c = zone.creatures[p.index];
            what = "creature " + std::to_string(c.creature_type);
            layer = c.layer;
            x = c.x / 256;
            y = c.y / 256;
            break;
        }
        }
        // An item lies on the ground (an item outside the bounds is never
        // laid down); objects and creatures stand in their cells.
        const std::string fault = standing_fault(zone, layer & 1, x, y, p.kind != 'i');
        if (!fault.empty())
            faults.push_back({p.line, what + " at cell " + cell_text(x, y) + " " + fault});
    }
}

} // namespace

bool load_world_definitions(const std::string& scripts_folder, std::string& error)
{
    // A trailing slash leaves an empty file name after normalizing, so World/Scripts/ is taken as
    // World/Scripts before its name is checked.
    fs::path folder = fs::path(scripts_folder).lexically_normal();
    if (folder.filename().empty())
        folder = folder.parent_path();
    if (folder.filename() != "Scripts") {
        error = scripts_folder + ": the scripts folder must be named Scripts (the game reads them from there)";
        return false;
    }
    // The data folder is the parent of Scripts, or "." when the path is Scripts alone.
    std::string data = folder.parent_path().string();
    if (data.empty())
        data = ".";
    const std::string wanted = data + "/";
    // Definitions are reloaded only when none are loaded yet or they came from another folder, so
    // later zones in the same run reuse them.
    if (scen_data_loaded == 0 || wanted != data_folder) {
        reset_game_world();
        set_data_folder(data);
        forget_folder_listings();
        load_scen_data();
    }
    // A problem recorded by an earlier load is still reported even when nothing was reloaded.
    if (scen_data_problem[0] == 0)
        return true;
    std::string problem = scen_data_problem;
    std::replace(problem.begin(), problem.end(), '|', ' ');
    error = "the scenario data scripts in " + folder.string() + " do not read whole: " + problem;
    return false;
}

bool item_type_defined(int type) { return type_defined(bd_begindefineitem, type); }
bool object_type_defined(int type) { return type_defined(bd_begindefineobject, type); }
bool creature_type_defined(int type) { return type_defined(bd_begindefinecreature, type); }

std::vector<zone_fault> check_zone(const zone_data& zone, const zone_lines& lines, const std::string& scripts_folder)
{
    // The game's own blockers, built from this zone with nothing else in it.
    current_zone_data = zone;
    // The zone must be in current_zone_data, with every zone object and the collision data reset,
    // before the checks run, because the blocker test rebuilds from this shared state.
    for (zone_object& o : zone_objects)
        object_reset(o);
    clear_collision_data();

    std::vector<zone_fault> faults;
    check_entries(zone, lines, faults);
    check_placements(zone, lines, faults);
    check_waypoints(zone, lines, faults);
    check_areas(zone, lines, scripts_folder, faults);
    // The sort is stable, so faults on the same line keep the check order: entries, placements,
    // waypoints, areas.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const zone_fault& a, const zone_fault& b) { return a.line < b.line; });
    // The blocker test leaves the current layer at whatever its last call set.
    world.current_layer = 0;
    return faults;
}
