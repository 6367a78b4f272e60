// The travel map (window type 36, game_mode 20): the picture of a region
// with an icon for every location of it the party knows about; a click on
// one travels there; Escape goes back to where the party stood.
#pragma once

#include <cstdint>

#include "world/rect.h"
#include "world/zone_data.h"

struct travel_map_state {
    int16_t chosen_zone;  // -1 none
};
extern travel_map_state travel_map;

// A zone's place on the travel map is its own (the zone table's travel
// place) when the scenario gives it one, else the engine's for zones 3..22,
// else none.

// The travel region of zone 0..99 (0..2), -1 none.
int zone_travel_region(int zone);
// The icon rectangle of a zone on its region's map (all zero for a zone
// without a region).
rect zone_travel_icon(int zone);
// Whether the zone shows on the map of the region: in that region and
// known (zone state 1..3).
bool zone_on_travel_map(int zone, int region);

// Opens the travel map.
void open_travel_map();
// The travel map's click at a point of the map picture (window-relative).
void handle_travel_map_click(int x, int y);
// A key passed to the travel map: 101 (Escape) leaves it without travelling.
void handle_travel_map_key(int key);

// Leaves the map. With a zone chosen, the zone in play is left first (the
// autosave and its leaving work) and the chosen one entered; with none
// chosen the party stays where it stood, its zone untouched.
void close_travel_map();
// Draws the map into its rectangle.
void draw_travel_map(rect window);

// State and pictures back to the start of a run.
void reset_travel_map();

// Every zone's icon is shown on the travel map.
extern uint8_t reveal_travel_map;
