// Placement and path queries of the layer in play: random clear spots, the
// wall pieces of wall cells and the lengths of script paths.
#include <algorithm>
#include <cstdlib>

#include "world/blockers.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// The floor value of a wall cell, used by is_wall.
constexpr int floor_wall = 59;

const layer_map& layer_in_play()
{
    // Any layer value other than 1 reads layer 0.
    return current_zone_data.layers[world.current_layer == 1 ? 1 : 0];
}

// Floors to a multiple of 128 toward negative infinity, then clamps to half the int32 range: -1
// gives -128, and 300 gives 256.
int32_t floor_128(int64_t v)
{
    const int64_t down = v >= 0 ? v / 128 * 128 : -((-v + 127) / 128 * 128);
    return static_cast<int32_t>(std::clamp<int64_t>(down, INT32_MIN / 2, INT32_MAX / 2));
}

// Builds the test square's far edges without int32 overflow.
int32_t saturated_sum(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

// Cells off the map never count as walls, so edge cells have no wall beyond them.
bool is_wall(const layer_map& m, int64_t x, int64_t y)
{
    return x >= 0 && x < zone_cells && y >= 0 && y < zone_cells && m.floor[x][y] == floor_wall;
}

const script_path* path_at(int path)
{
    if (path < 0 || path >= script_path_count)
        return nullptr;
    const script_path& p = layer_in_play().paths[path];
    return p.defined != 0 ? &p : nullptr;
}

} // namespace

// Each try takes an offset of -50..50 on each axis and pushes it outward along its own direction
// by distance * 256. For example, an offset (30, 40) of length 50 with distance 2 adds (307, 409)
// before flooring to 128.
bool random_spot_near(int tries, int distance, int size, world_point& out, int32_t x, int32_t y, int32_t target_x,
                      int32_t target_y)
{
    const world_rect& b = layer_in_play().bounds;
    const int64_t left = static_cast<int64_t>(b.left) * 256, right = static_cast<int64_t>(b.right) * 256;
    const int64_t top = static_cast<int64_t>(b.top) * 256, bottom = static_cast<int64_t>(b.bottom) * 256;
    bool found = false;
    world_point best{0, 0};
    int32_t best_dist = 0;
    for (int t = 0; t < tries; ++t) {
        const int64_t ox = game_rand() % 101 - 50;
        const int64_t oy = game_rand() % 101 - 50;
        int64_t px = x + ox, py = y + oy;
        const int32_t length = dist(0, 0, static_cast<int32_t>(ox), static_cast<int32_t>(oy));
        if ((ox != 0 || oy != 0) && distance != 0 && length != 0) {
            px += ox * distance * 256 / length;
            py += oy * distance * 256 / length;
        }
        const world_point spot{floor_128(px), floor_128(py)};
        // Bounds are in cells, so they are scaled by 256; a spot on an edge is rejected.
        if (!(spot.x > left && spot.y > top && spot.y < bottom && spot.x < right))
            continue;
        const world_rect square{spot.y, spot.x, saturated_sum(spot.y, size), saturated_sum(spot.x, size)};
        if (!rect_is_clear(nullptr, 1, square))
            continue;
        if (segment_blocked(size / 2, line_move, 0, size / 2, x, y, spot.x, spot.y))
            continue;
        // Without a target, each kept spot replaces the previous one, so the last one wins.
        if (target_x > 0) {
            const int32_t d = fast_dist(spot.x, spot.y, target_x, target_y);
            if (found && d >= best_dist)
                continue;
            best_dist = d;
        }
        best = spot;
        found = true;
    }
    if (found)
        out = best;
    return found;
}

bool random_free_spot_within(int n, int size, world_point& out, int32_t x, int32_t y)
{
    constexpr int spot_cells = 2;
    return random_spot_near(n, spot_cells, size, out, x, y, -1, -1);
}

// Opposite pairs are tested first, then corners. With one neighbour or none, the later ifs win (d
// over l over u over r), and a lone cell keeps (0, 0). For example, only a wall on the left gives
// (2, 0).
void wall_neighbour_kind(int x, int y, int& a, int& b)
{
    const layer_map& m = layer_in_play();
    const int64_t cx = x, cy = y;
    const bool l = is_wall(m, cx - 1, cy), r = is_wall(m, cx + 1, cy);
    const bool u = is_wall(m, cx, cy - 1), d = is_wall(m, cx, cy + 1);
    a = 0;
    b = 0;
    if (l && r) {
        b = 0;
    } else if (u && d) {
        b = 1;
    } else if (u && l) {
        a = 1, b = 0;
    } else if (u && r) {
        b = 3;
    } else if (d && r) {
        b = 2;
    } else if (d && l) {
        a = 1, b = 1;
    } else {
        if (r)
            a = 1, b = 2;
        if (u)
            a = 2, b = 1;
        if (l)
            a = 2, b = 0;
        if (d)
            a = 2, b = 3;
    }
}

// Counts up to the first point with a negative x, or to the script_path_points cap.
int route_point_count(int path)
{
    const script_path* p = path_at(path);
    if (p == nullptr)
        return -1;
    int n = 0;
    while (n < script_path_points && p->points[n].x >= 0)
        ++n;
    return n;
}

// Path_at cannot be null here, because route_point_count returned 0 or more. An i at or past the
// last point gives 0.
int32_t route_distance_from(int i, int path)
{
    const int count = route_point_count(path);
    if (count < 0 || i < 0)
        return 0;
    const script_path& p = *path_at(path);
    int32_t total = 0;
    for (int k = i; k + 1 < count; ++k)
        total += fast_dist(p.points[k].x, p.points[k].y, p.points[k + 1].x, p.points[k + 1].y);
    return total;
}
