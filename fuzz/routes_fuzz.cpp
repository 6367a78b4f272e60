// Reads any bytes as route queries over a layer's waypoints: the first 32
// bytes are four world points (i32 x, y pairs), the rest the waypoint table
// as a zone block stores it (28 bytes each). Runs every route search between
// the points, over the open map and over a layer of walls.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/blockers.h"
#include "world/game_modes.h"
#include "world/path_finding.h"
#include "world/rules_reset.h"
#include "world/world_state.h"
#include "world/zone_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_rules();
    if (size < 32)
        return 0;
    int32_t pts[8];
    std::memcpy(pts, data, sizeof pts);
    layer_map& m = current_zone_data.layers[0];
    m.bounds = world_rect{0, 0, zone_cells - 1, zone_cells - 1};
    const size_t table = std::min(size - 32, sizeof m.waypoints);
    std::memcpy(m.waypoints, data + 32, table);
    world.current_layer = 0;
    // Walls where the points' low bits say, so searches meet blocked cells.
    for (int i = 0; i < 8; ++i)
        pass_bits_walls[static_cast<uint32_t>(pts[i]) % pass_bits_bytes] = static_cast<uint8_t>(pts[i] >> 8);
    std::memcpy(pass_bits_all, pass_bits_walls, sizeof pass_bits_all);
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            const int32_t fx = pts[2 * a], fy = pts[2 * a + 1], tx = pts[2 * b], ty = pts[2 * b + 1];
            nearest_waypoint(a % 2, tx, ty);
            find_path_far(b % 2, fx, fy, tx, ty);
            find_party_path_far(fx, fy, tx, ty);
            game_mode = game_mode_exploring;
            find_path(1 + a, 1 + b, a % 2, fx, fy, tx, ty);
            game_mode = game_mode_combat;
            find_combat_path(b % 3, fx, fy, tx, ty);
        }
    }
    return 0;
}
