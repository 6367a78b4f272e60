/*
 * Works out, for each floor-flag bit of each cell near the view, which edge piece blends the cell
 * into its neighbours. edge_code classifies the eight neighbours of one cell into a code.
 * build_edge_map caches those codes for the drawn square in edge_map. edge_map_at is how the
 * terrain drawing reads the cache. build_edge_map must run after view_tile_x and view_tile_y are
 * set, because the square is laid out around them.
 */
#include "view/terrain_edges.h"

#include <algorithm>

#include "view/terrain_scrolling.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"

int16_t edge_map[edge_map_side * edge_map_side][edge_map_bits];

namespace {

constexpr int edge_map_half = edge_map_side / 2;

bool in_map(int32_t x, int32_t y)
{
    return x >= 0 && x < zone_cells && y >= 0 && y < zone_cells;
}

// The entry of a cell, or -1 outside the square.
int edge_map_index(int32_t x, int32_t y)
{
    // For example, a cell 3 east and 2 south of the view cell is entry (53) * 100 + 52.
    const int32_t i = x - view_tile_x + edge_map_half;
    const int32_t j = y - view_tile_y + edge_map_half;
    if (i < 0 || i >= edge_map_side || j < 0 || j >= edge_map_side)
        return -1;
    return i * edge_map_side + j;
}

} // namespace

int tile_flag_bit(int32_t x, int32_t y, int bit)
{
    if (bit < 0 || bit > 7)
        return 0;
    // Cells outside the map count as set, so a patch at the map border blends as though it carried
    // on past it.
    if (!in_map(x, y))
        return 1;
    return (current_zone_data.layers[world.current_layer & 1].flags[x][y] >> bit) & 1;
}

int edge_code(int32_t x, int32_t y, int bit)
{
    if (!in_map(x, y) || bit < 0 || bit > 7 || tile_flag_bit(x, y, bit) == 0)
        return -1;
    const bool n = tile_flag_bit(x, y - 1, bit) != 0, ne = tile_flag_bit(x + 1, y - 1, bit) != 0;
    const bool e = tile_flag_bit(x + 1, y, bit) != 0, se = tile_flag_bit(x + 1, y + 1, bit) != 0;
    const bool s = tile_flag_bit(x, y + 1, bit) != 0, sw = tile_flag_bit(x - 1, y + 1, bit) != 0;
    const bool w = tile_flag_bit(x - 1, y, bit) != 0, nw = tile_flag_bit(x - 1, y - 1, bit) != 0;
    const bool sides = n && e && s && w;
    // Codes are tested in order. All eight set gives 0. Exactly one corner missing gives 9..12.
    // One side missing, or two adjacent corners missing, gives the odd codes 1..7. Two sides with
    // the corner between them and the other two sides clear gives the even codes 2..8. The corner
    // cases must come before the side cases they would otherwise fall into.
    if (sides && ne && se && sw && nw)
        return 0;
    if (sides && ne && se && !sw && nw)
        return 9;
    if (sides && ne && se && sw && !nw)
        return 10;
    if (sides && !ne && se && sw && nw)
        return 11;
    if (sides && ne && !se && sw && nw)
        return 12;
    if ((n && s && e && !w) || (sides && se && ne && !nw && !sw))
        return 1;
    if ((n && w && e && !s) || (sides && nw && ne && !sw && !se))
        return 3;
    if ((n && w && s && !e) || (sides && nw && sw && !se && !ne))
        return 5;
    if ((w && s && e && !n) || (sides && sw && se && !nw && !ne))
        return 7;
    if (n && e && ne && !w && !s)
        return 2;
    if (n && nw && w && !s && !e)
        return 4;
    if (w && sw && s && !n && !e)
        return 6;
    if (s && se && e && !n && !w)
        return 8;
    // Above detail 0 an unmatched cell gets no piece. At detail 0 it alternates between 13 and 14
    // in a checkerboard; for example, (3, 4) sums to 7 and gets 14.
    if (settings.graphics_detail > 0)
        return -1;
    return (x + y) % 2 == 0 ? 13 : 14;
}

void build_edge_map()
{
    // Every entry starts at -1, so cells outside the reach read as having no piece.
    std::fill(&edge_map[0][0], &edge_map[0][0] + sizeof edge_map / sizeof edge_map[0][0], int16_t{-1});
    // The reach is capped one short of half the square, so every index it makes stays inside
    // edge_map.
    const int reach = std::min(view_half_size() + 1, edge_map_half - 1);
    for (int32_t x = view_tile_x - reach; x <= view_tile_x + reach; ++x) {
        for (int32_t y = view_tile_y - reach; y <= view_tile_y + reach; ++y) {
            const int index = edge_map_index(x, y);
            if (index < 0 || !in_map(x, y))
                continue;
            int16_t* codes = edge_map[index];
            for (int bit = 0; bit < edge_map_bits; ++bit) {
                int code = edge_code(x, y, bit);
                // At detail 2 and above, any piece becomes the full piece.
                if (code >= 0 && settings.graphics_detail >= 2)
                    code = 0;
                codes[bit] = static_cast<int16_t>(code);
            }
            // From the highest bit down, any lower bit with the same code is cleared. For example,
            // bit 1 and bit 4 both at code 3 leave only bit 4.
            for (int high = edge_map_bits - 1; high > 0; --high) {
                if (codes[high] < 0)
                    continue;
                for (int low = 0; low < high; ++low)
                    if (codes[low] == codes[high])
                        codes[low] = -1;
            }
        }
    }
}

int edge_map_at(int32_t x, int32_t y, int bit)
{
    const int index = edge_map_index(x, y);
    if (index < 0 || bit < 0 || bit >= edge_map_bits)
        return -1;
    return edge_map[index][bit];
}
