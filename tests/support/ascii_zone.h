// Small zones for tests drawn as ASCII maps: one character per map cell, row
// r is cell y = top + r, column c is cell x = left + c. The terrains and
// floors the legend uses are defined here too, so a test needs nothing from
// the demo world.
//
//   .  open ground                  #  wall: blocks sight and movement
//   g  glass: blocks movement only  s  smoke: blocks sight only
//   h  half wall: the cell's west half blocks movement
//   ~  water (cell flag 8)          ,  no floor to view (floor 255)
//   W  wall piece (floor 59)
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "world/blockers.h"
#include "world/definitions.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace ascii_zone {

constexpr int terrain_wall = 1;
constexpr int terrain_glass = 2;
constexpr int terrain_smoke = 3;
constexpr int terrain_half = 4;
constexpr int floor_wall_piece = 59;
constexpr int floor_no_view = 255;

inline void set_block(terrain_type& t, int32_t top, int32_t left, int32_t bottom, int32_t right, int blockage)
{
    t.tr_block_rect1_top = top;
    t.tr_block_rect1_left = left;
    t.tr_block_rect1_bottom = bottom;
    t.tr_block_rect1_right = right;
    t.tr_blockage_type1 = static_cast<int16_t>(blockage);
}

// The terrains of the legend.
inline void define_terrains()
{
    set_block(terrain_types[terrain_wall], 0, 0, 256, 256, blockage_both);
    set_block(terrain_types[terrain_glass], 0, 0, 256, 256, blockage_move);
    set_block(terrain_types[terrain_smoke], 0, 0, 256, 256, blockage_sight);
    set_block(terrain_types[terrain_half], 0, 0, 256, 128, blockage_move);
}

// Draws the map into `layer` of the zone in play with its top-left cell at
// (left, top), sets the layer's bounds to the whole map and rebuilds the
// blockers of the layer in play.
inline void draw(const std::vector<std::string>& rows, int layer = 0, int left = 0, int top = 0)
{
    define_terrains();
    layer_map& m = current_zone_data.layers[layer];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
            if (x < 0 || x >= zone_cells || y < 0 || y >= zone_cells)
                continue;
            uint8_t terrain = 0, floor = 0, flags = 0;
            switch (rows[r][c]) {
            case '#': terrain = terrain_wall; break;
            case 'g': terrain = terrain_glass; break;
            case 's': terrain = terrain_smoke; break;
            case 'h': terrain = terrain_half; break;
            case '~': flags = 8; break;
            case ',': floor = floor_no_view; break;
            case 'W': floor = floor_wall_piece; break;
            default: break;
            }
            m.terrain[x][y] = terrain;
            m.floor[x][y] = floor;
            m.flags[x][y] = flags;
        }
    }
    m.bounds = world_rect{0, 0, zone_cells - 1, zone_cells - 1};
    rebuild_blockers(whole_map_rect);
}

// The world rectangle of map cell (x, y).
inline world_rect cell_rect(int x, int y)
{
    return world_rect{y * 256, x * 256, y * 256 + 256, x * 256 + 256};
}

// The centre of map cell (x, y) in world units.
inline world_point cell_centre(int x, int y)
{
    return world_point{x * 256 + 128, y * 256 + 128};
}

} // namespace ascii_zone
