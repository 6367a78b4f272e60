// What the scenario data file writer refuses in a whole zone, once all its
// lines are read: places where the party or a thing can never stand, links
// and triggers that lead nowhere, and numbers the world's definitions do not
// hold. The definitions and scripts are read with the game's own loader and
// tokenizer, so the writer judges them as the game will.
#pragma once

#include <string>
#include <vector>

#include "world/zone_data.h"

// The line of the zone text each checked thing was given on (0: not given).
struct zone_lines {
    struct placement {
        char kind;  // 'i' item, 'o' object, 'c' creature
        int index;  // in the zone's table of that kind
        int line;
    };
    int zone = 0;
    int entries[entry_point_count] = {};
    std::vector<placement> placements;
    int waypoints[2][waypoint_count] = {};  // per map layer
    int areas[2][area_rect_count] = {};
};

// One fault: its line of the zone text and what is wrong.
struct zone_fault {
    int line;
    std::string what;
};

// Reads the definitions of the world whose scripts lie in `scripts_folder`
// (a folder named "Scripts"; the data folder becomes the folder above it)
// with the game's loader, unless they are the ones read last. False, with
// `error` saying why, when the folder is named otherwise or a scenario data
// script holds an error (the loader has said which file and line).
bool load_world_definitions(const std::string& scripts_folder, std::string& error);

// The number of a placement's type is one the definitions read last hold.
bool item_type_defined(int type);
bool object_type_defined(int type);
bool creature_type_defined(int type);

// The faults of a whole zone, in the order of their lines. The zone becomes
// the game's zone in play for the checks (its blockers are built from it,
// with the definitions' floors and terrains). With a scripts folder, the
// zone's script is read to find the states its area triggers run.
std::vector<zone_fault> check_zone(const zone_data& zone, const zone_lines& lines, const std::string& scripts_folder);
