// The zone table (scenario header) and one zone block: two map layers, the
// zone script name, the item, object and creature placements, the entry
// points and the zone fields. These records are read raw from the scenario
// data file and written raw into saved games; docs/file-formats.md gives
// every byte.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/rect.h"

constexpr int max_zones = 100;
constexpr int zone_cells = 128;
constexpr int area_rect_count = 120;
constexpr int zone_region_count = 4;
constexpr int waypoint_count = 600;
constexpr int waypoint_link_count = 8;
constexpr int script_point_count = 8;
constexpr int script_path_count = 12;
constexpr int script_path_points = 24;
constexpr int region_rect_count = 24;
constexpr int map_note_count = 10;
constexpr int map_label_count = 10;
constexpr int item_placement_count = 600;
constexpr int object_placement_count = 600;
constexpr int creature_placement_count = 200;
constexpr int entry_point_count = 4;

// Cell flag bits of a layer (bit numbers for set_floor_layer).
constexpr int cell_bit_water = 3;
constexpr int cell_bit_lava = 4;

// A map cell of a path.
using cell_point = world_point;

// The travel map: one picture of 1020 x 760 per region, icons of 72 x 73
// cut from a sheet holding 12 of them.
constexpr int travel_region_count = 3;
constexpr int travel_icon_images = 12;
constexpr int travel_icon_width = 72;
constexpr int travel_icon_height = 73;
constexpr int travel_map_width = 1020;
constexpr int travel_map_height = 760;

struct zone_info {
    char name[32];          // 0: shown in "Now Entering: " and save titles
    uint8_t travel_region;  // 32: the zone's own travel-map region + 1, 0 none
    uint8_t travel_image;   // 33: its icon on the travel sheet, 0..11
    uint16_t travel_x;      // 34: its icon's top left on the region's map
    uint16_t travel_y;      // 36
    uint8_t spare[4];       // 38
    uint16_t travel_entry;  // 42: entry spot used by the travel map
};
KELMOR_RECORD_SIZE(zone_info, 44);
KELMOR_FIELD_AT(zone_info, travel_region, 32);
KELMOR_FIELD_AT(zone_info, travel_image, 33);
KELMOR_FIELD_AT(zone_info, travel_x, 34);
KELMOR_FIELD_AT(zone_info, travel_y, 36);
KELMOR_FIELD_AT(zone_info, spare, 38);
KELMOR_FIELD_AT(zone_info, travel_entry, 42);

// Whether a zone entry's own travel-map place is one the map can show: none
// (region byte 0), or a region 0..2, an icon of the sheet and the whole icon
// inside the map picture.
bool travel_place_valid(const zone_info& info);

struct scenario_header {
    uint16_t zones_in_use;         // 0
    uint16_t spare;                // 2
    zone_info zones[max_zones];    // 4
    uint32_t further[13];          // 4404
};
KELMOR_RECORD_SIZE(scenario_header, 4456);
KELMOR_FIELD_AT(scenario_header, zones_in_use, 0);
KELMOR_FIELD_AT(scenario_header, zones, 4);
KELMOR_FIELD_AT(scenario_header, further, 4404);

// A waypoint for far path finding: its cell and up to eight linked
// waypoints (-1 none).
struct waypoint {
    uint16_t used;                        // 0: 0 free
    uint16_t spare;                       // 2
    int32_t x;                            // 4: cell x
    int32_t y;                            // 8: cell y
    int16_t links[waypoint_link_count];   // 12
};
KELMOR_RECORD_SIZE(waypoint, 28);
KELMOR_FIELD_AT(waypoint, x, 4);
KELMOR_FIELD_AT(waypoint, y, 8);
KELMOR_FIELD_AT(waypoint, links, 12);

struct script_path {
    uint16_t defined;                            // 0: 0 none
    uint16_t spare;                              // 2
    cell_point points[script_path_points];       // 4
};
KELMOR_RECORD_SIZE(script_path, 196);
KELMOR_FIELD_AT(script_path, points, 4);

struct layer_map {
    uint8_t flags[zone_cells][zone_cells];         // 0: [x][y] flag bits
    uint8_t floor[zone_cells][zone_cells];         // 16384: [x][y] floor type
    uint8_t terrain[zone_cells][zone_cells];       // 32768: [x][y] terrain type
    uint8_t light[zone_cells][zone_cells];         // 49152: [x][y] light
    world_rect area_rects[area_rect_count];        // 65536: area triggers
    int16_t area_ids[area_rect_count];             // 67456: -1 unused
    world_rect regions[zone_region_count];         // 67696: for find_region_at
    waypoint waypoints[waypoint_count];            // 67760
    cell_point script_points[script_point_count];  // 84560
    script_path paths[script_path_count];          // 84624
    world_rect region_rects[region_rect_count];    // 86976: region layer
    int16_t region_ids[region_rect_count];         // 87360: id of each region rectangle, -1 none
    world_rect bounds;                             // 87408: zone bounds in cells
    uint16_t drawing_words[6];                     // 87424: ground overlay, two wall styles, weather, ground style
    uint16_t terrain_drawing[6];                   // 87436: edge styles of flag bits 0..5
    uint16_t terrain_drawing_word;                 // 87448: edge style of flag bit 6
    uint8_t spare_87450[18];                       // 87450
    uint16_t darkness;                             // 87468: 0 lit
    uint16_t tint[3];                              // 87470: colour adjustments (signed)
    cell_point note_points[map_note_count];        // 87476: x -1 unused
    char note_texts[map_note_count][256];          // 87556
    cell_point label_points[map_label_count];      // 90116: x -1 unused
    char label_texts[map_label_count][40];         // 90196
    uint8_t spare_90596[20];                       // 90596
};
KELMOR_RECORD_SIZE(layer_map, 90616);
KELMOR_FIELD_AT(layer_map, floor, 16384);
KELMOR_FIELD_AT(layer_map, terrain, 32768);
KELMOR_FIELD_AT(layer_map, light, 49152);
KELMOR_FIELD_AT(layer_map, area_rects, 65536);
KELMOR_FIELD_AT(layer_map, area_ids, 67456);
KELMOR_FIELD_AT(layer_map, regions, 67696);
KELMOR_FIELD_AT(layer_map, waypoints, 67760);
KELMOR_FIELD_AT(layer_map, script_points, 84560);
KELMOR_FIELD_AT(layer_map, paths, 84624);
KELMOR_FIELD_AT(layer_map, region_rects, 86976);
KELMOR_FIELD_AT(layer_map, region_ids, 87360);
KELMOR_FIELD_AT(layer_map, bounds, 87408);
KELMOR_FIELD_AT(layer_map, drawing_words, 87424);
KELMOR_FIELD_AT(layer_map, terrain_drawing, 87436);
KELMOR_FIELD_AT(layer_map, terrain_drawing_word, 87448);
KELMOR_FIELD_AT(layer_map, spare_87450, 87450);
KELMOR_FIELD_AT(layer_map, darkness, 87468);
KELMOR_FIELD_AT(layer_map, tint, 87470);
KELMOR_FIELD_AT(layer_map, note_points, 87476);
KELMOR_FIELD_AT(layer_map, note_texts, 87556);
KELMOR_FIELD_AT(layer_map, label_points, 90116);
KELMOR_FIELD_AT(layer_map, label_texts, 90196);
KELMOR_FIELD_AT(layer_map, spare_90596, 90596);

struct item_placement {
    int16_t item_type;     // 0: -1 empty
    uint16_t spare_2;      // 2
    uint16_t layer;        // 4: 0 or 1
    uint16_t spare_6;      // 6
    int32_t x;             // 8: world units
    int32_t y;             // 12
    int16_t amount;        // 16: 0 = the type's charges
    uint8_t flags;         // 18: bit 1 hidden
    uint8_t enhancement;   // 19
};
KELMOR_RECORD_SIZE(item_placement, 20);
KELMOR_FIELD_AT(item_placement, layer, 4);
KELMOR_FIELD_AT(item_placement, x, 8);
KELMOR_FIELD_AT(item_placement, y, 12);
KELMOR_FIELD_AT(item_placement, amount, 16);
KELMOR_FIELD_AT(item_placement, flags, 18);
KELMOR_FIELD_AT(item_placement, enhancement, 19);

struct object_placement {
    int16_t object_type;    // 0: -1 empty
    uint16_t spare_2;       // 2
    uint16_t layer;         // 4: map layer 0 or 1
    uint16_t spare_6;       // 6
    int32_t x;              // 8: world units
    int32_t y;              // 12
    char script_name[16];   // 16: becomes the object's name (its script)
    int32_t words[5];       // 32: copied into the live object
    uint8_t destroyed;      // 52: set at entry from the destroyed bit
    uint8_t spare_53[11];   // 53
};
KELMOR_RECORD_SIZE(object_placement, 64);
KELMOR_FIELD_AT(object_placement, layer, 4);
KELMOR_FIELD_AT(object_placement, x, 8);
KELMOR_FIELD_AT(object_placement, y, 12);
KELMOR_FIELD_AT(object_placement, script_name, 16);
KELMOR_FIELD_AT(object_placement, words, 32);
KELMOR_FIELD_AT(object_placement, destroyed, 52);
KELMOR_FIELD_AT(object_placement, spare_53, 53);

// Placement k becomes char slot 8 + k at zone entry. Bytes 64..75 are six
// separate 16-bit words.
struct creature_placement {
    int16_t creature_type;   // 0: -1 empty
    int16_t word_2;          // 2: -1
    uint16_t layer;          // 4
    uint16_t spare_6;        // 6
    int32_t x;               // 8: world units
    int32_t y;               // 12
    char script_name[16];    // 16: "" = the type's default script
    uint8_t spawn_words[20]; // 32: copied into the creature's spawn words
    int16_t word_52;         // 52: -1
    int16_t word_54;         // 54: -1
    int16_t word_56;         // 56: 100
    int16_t word_58;         // 58: 100
    int16_t hidden_group;    // 60: above 0 waits to be activated
    int16_t word_62;         // 62: 1
    uint16_t roaming_group;  // 64: roaming group 1..99, 0 none
    uint16_t word_66;        // 66: 0
    int16_t word_68;         // 68: -1
    uint16_t word_70;        // 70: 0
    uint16_t respawn_exempt; // 72: read at entry
    uint16_t word_74;        // 74: 0
    uint8_t spare_76[20];    // 76
};
KELMOR_RECORD_SIZE(creature_placement, 96);
KELMOR_FIELD_AT(creature_placement, word_2, 2);
KELMOR_FIELD_AT(creature_placement, layer, 4);
KELMOR_FIELD_AT(creature_placement, x, 8);
KELMOR_FIELD_AT(creature_placement, y, 12);
KELMOR_FIELD_AT(creature_placement, script_name, 16);
KELMOR_FIELD_AT(creature_placement, spawn_words, 32);
KELMOR_FIELD_AT(creature_placement, word_52, 52);
KELMOR_FIELD_AT(creature_placement, word_54, 54);
KELMOR_FIELD_AT(creature_placement, word_56, 56);
KELMOR_FIELD_AT(creature_placement, word_58, 58);
KELMOR_FIELD_AT(creature_placement, hidden_group, 60);
KELMOR_FIELD_AT(creature_placement, word_62, 62);
KELMOR_FIELD_AT(creature_placement, roaming_group, 64);
KELMOR_FIELD_AT(creature_placement, word_66, 66);
KELMOR_FIELD_AT(creature_placement, word_68, 68);
KELMOR_FIELD_AT(creature_placement, word_70, 70);
KELMOR_FIELD_AT(creature_placement, respawn_exempt, 72);
KELMOR_FIELD_AT(creature_placement, word_74, 74);
KELMOR_FIELD_AT(creature_placement, spare_76, 76);

struct zone_data {
    layer_map layers[2];                                      // 0, 90616
    char script_name[16];                                     // 181232: without ".txt"
    item_placement items[item_placement_count];               // 181248
    object_placement objects[object_placement_count];         // 193248
    creature_placement creatures[creature_placement_count];   // 231648
    cell_point entry_points[entry_point_count];               // 250848
    uint16_t respawn_chance;                                  // 250880: percent
    uint16_t crime_tolerance;                                 // 250882: 0 none
    uint16_t zone_fields[20];                                 // 250884
};
KELMOR_RECORD_SIZE(zone_data, 250924);
KELMOR_FIELD_AT(zone_data, layers, 0);
KELMOR_FIELD_AT(zone_data, layers[1], 90616);
KELMOR_FIELD_AT(zone_data, script_name, 181232);
KELMOR_FIELD_AT(zone_data, items, 181248);
KELMOR_FIELD_AT(zone_data, objects, 193248);
KELMOR_FIELD_AT(zone_data, creatures, 231648);
KELMOR_FIELD_AT(zone_data, entry_points, 250848);
KELMOR_FIELD_AT(zone_data, respawn_chance, 250880);
KELMOR_FIELD_AT(zone_data, crime_tolerance, 250882);
KELMOR_FIELD_AT(zone_data, zone_fields, 250884);

// The zone table and the zone in play.
extern scenario_header scen_header;
extern zone_data current_zone_data;

// Zone count 1, every zone "Zone Name" with its other bytes 0.
void reset_scenario_header(scenario_header& h);

// Constructor: rectangles, ids, waypoints (links -1), script points, paths
// and regions cleared, then the reset below.
void construct_layer_map(layer_map& m);
// Every field to its reset value.
void reset_layer_map(layer_map& m);

// Constructor: both layers constructed, every placement empty, then the
// defaults.
void construct_zone_data(zone_data& z);
// Both layers reset, script "NullZoneSc", the four default entry points,
// every placement type -1 and the zone fields 0.
void zone_data_defaults(zone_data& z);

// Forces every text field of a zone block or zone table to end inside its
// width (after reading one from a file or a save).
void force_zone_strings(zone_data& z);
void force_header_strings(scenario_header& h);
// Drops every zone entry's travel-map place that travel_place_valid refuses
// (its six bytes cleared: the zone keeps the engine's own place, if any).
void drop_bad_travel_places(scenario_header& h);

// Brings every cell coordinate of a zone block onto the 128 x 128 map (after
// reading one from a file): entry points, script points and the zone bounds
// are moved to the nearest edge cell (bounds kept in order); a waypoint off
// the map is left unused, a map note or label off the map is left out, and a
// script path ends before its first point off the map.
void keep_zone_cells_on_map(zone_data& z);

// The first of the four regions of the layer in play holding the cell
// (bounds included), or -1.
int find_region_at(const zone_data& z, int x, int y);

// Cell setters on layer 0 or 1 of the zone in play; cells outside 0..127 and
// other layers are ignored.
void set_terrain(int layer, int x, int y, int terrain);
void set_floor(int layer, int x, int y, int floor);
// Sets (set > 0) or clears flag bit `bit` (0..7) of cell (x mod 128,
// y mod 128). Setting the water or lava bit kills whoever stands there.
void set_floor_layer(int layer, int x, int y, int bit, int set);

// True on or outside the zone bounds of the layer in play or inside one of
// its four regions.
bool point_blocked_or_outside(int x, int y);
