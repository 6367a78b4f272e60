// The world's small shared toolkit: dice and percentage rolls, clamping and
// rounding, distances, the 64 directions and the eight neighbour directions,
// and rectangle arithmetic. Free functions over the tables below; nothing
// here allocates.
//
// World coordinates grow to the right (x) and down the map (y). Angles are
// measured on (dx, -dy): direction 0 faces -y, 16 faces -x, 32 faces +y and
// 48 faces +x. Direction i lies at 90 + 5.625 * i degrees.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>

#include "world/rect.h"

constexpr int direction_count = 64;

// The direction and distance tables are built at compile time: every function
// here gives its right answer whatever was called first.
namespace geometry_tables {

constexpr double into_whole_turn_degrees(double a)
{
    while (a >= 360.0)
        a -= 360.0;
    while (a < 0.0)
        a += 360.0;
    return a;
}

constexpr double degrees_to_radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Direction i at 90 + 5.625 * i degrees, plus `edge` degrees, brought into
// [0, 360), in radians.
constexpr std::array<double, direction_count> direction_angles(double edge)
{
    std::array<double, direction_count> out{};
    for (int i = 0; i < direction_count; ++i)
        out[i] = degrees_to_radians(into_whole_turn_degrees(90.0 + 5.625 * i + edge));
    return out;
}

// Truncated sqrt(a * a + b * b) for a, b in 0..127.
constexpr std::array<std::array<uint8_t, 128>, 128> distances()
{
    std::array<std::array<uint8_t, 128>, 128> out{};
    for (int a = 0; a < 128; ++a) {
        int root = a; // the root only grows with b
        for (int b = 0; b < 128; ++b) {
            int sum = a * a + b * b;
            while ((root + 1) * (root + 1) <= sum)
                ++root;
            out[a][b] = static_cast<uint8_t>(root);
        }
    }
    return out;
}

} // namespace geometry_tables

inline constexpr double half_pi = std::numbers::pi / 2;
inline constexpr double pi_value = std::numbers::pi;
inline constexpr double sqrt_two = std::numbers::sqrt2;
inline constexpr std::array<double, direction_count> dir_radians = geometry_tables::direction_angles(0.0);
// The lower edge of each direction's sector.
inline constexpr std::array<double, direction_count> dir_sector_start = geometry_tables::direction_angles(-2.8125);
inline constexpr std::array<std::array<uint8_t, 128>, 128> dist_table = geometry_tables::distances();

// Sines and cosines, filled by init_trig_tables, which runs before main and
// again with every reset of the rules.
extern double dir_cos[direction_count];
extern double dir_sin[direction_count];
extern double degree_sin[360];
extern double degree_cos[360];

void init_trig_tables();

// A point in world units.

// The eight neighbour directions: 0 (x, y-d), 1 (x-d, y-d), 2 (x-d, y),
// 3 (x-d, y+d), 4 (x, y+d), 5 (x+d, y+d), 6 (x+d, y), 7 (x+d, y-d).
// Neighbour direction k points the same way as direction 8 * k.
constexpr int8_t neighbour_dx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int8_t neighbour_dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// --- Random rolls (all over game_rand) ---

// The sum of n draws of rand() % (high - low + 1) + low, cut to 16 bits; 0 for
// n < 1 or an empty range.
int16_t get_ran(int16_t n, int16_t low, int16_t high);
// The same sum kept whole in 32 bits.
int32_t get_ran_32(int32_t n, int32_t low, int32_t high);
// n less the units that fail a pct % survival roll each; n < 1 unchanged.
int16_t roll_units_kept(int16_t n, int16_t pct);
// value changed by pct percent with random rounding.
int16_t percent_of_random(int16_t value, int16_t pct);
// The same kept whole in 32 bits.
int32_t percent_of_random_32(int32_t value, int32_t pct);
// Each unit of value removed with a pct in 101 chance; keeps the sign.
int16_t reduce_by_chance(int16_t value, int16_t pct);

// --- Clamp and rounding ---

int16_t minmax(int16_t min, int16_t max, int16_t value);
// Halves go up: 2.5 -> 3, -2.5 -> -2, -2.6 -> -3.
int32_t round_double(double x);

// --- Distances (world units) ---

int16_t max_axis_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The cheap distance: exact for deltas below 128, a multiple of a power of two
// beyond.
int32_t fast_dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// 0 for overlapping rectangles, else the widest gap between them.
int32_t rect_gap(const world_rect& a, const world_rect& b);

// --- Directions and angles ---

int16_t direction_to(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// (x, y) moved by d in neighbour direction dir; any other dir leaves it.
world_point step_in_direction(int32_t d, int dir, int32_t x, int32_t y);
// The unsigned angle at (x2, y2) between the rays to (x1, y1) and (x3, y3),
// 0 to pi.
double angle_between(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
// The point past (x2, y2) reached by going `along` the line from (x1, y1) and
// `across` it.
world_point project_point(int32_t along, int32_t across, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// --- Rectangles ---

// The screen area: rect_on_screen tests against it. Until start-up opens the
// window it has the default size, so nothing placed from it starts off screen.
constexpr rect default_screen_rect{0, 0, 768, 1024};
extern rect screen_rect;
// The part of the screen the player sees the world in: the game area above
// the quick bar along its bottom. The interface sets it each frame it places
// its windows; until then it is the default screen.
extern rect visible_world_rect;
// Panels the interface keeps over that part (the roster with its portraits,
// the zone map), set with it; an empty rect is no panel.
constexpr int world_cover_count = 2;
extern rect world_cover_rects[world_cover_count];

bool rects_overlap16(const rect& a, const rect& b);
bool rects_overlap32(const world_rect& a, const world_rect& b);
// a lies within b (edges may touch).
bool rect_within(const world_rect& a, const world_rect& b);
rect union_rect(const rect& a, const rect& b);
// All zero when they do not overlap.
world_rect intersect_rect(const world_rect& a, const world_rect& b);
rect clip_rect(const rect& a, const rect& b);
// True (and the joined rectangle in out) when a and b share a whole edge.
bool merge_rects(world_rect& out, const world_rect& a, const world_rect& b);
bool segment_hits_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const world_rect& r);
// The closed ranges [a1, a2] and [b1, b2] (either order) overlap, strictly.
bool interval_overlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2);
bool rect_on_screen(const rect& r);
// Moves r, keeping its size, inside the limits (left, right, top, bottom in
// that order).
void clip_rect_into(rect& r, const rect& limits);
void centre_rect_in(rect& r, const rect& box);
// Scales r about its centre; anchor 1 keeps the top, 2 the left, 3 the
// bottom, 4 the right edge in place.
void scale_rect(double fx, double fy, int anchor, rect& r);
// Moves one side inward (0 top, 1 left, 2 bottom, 3 right) by amount, or by
// its share of the reference extent when r's extent differs from it.
void stretch_rect_side(int32_t reference, int32_t amount, int side, rect& r);
// A w x h rectangle placed beside r on the side of neighbour direction dir.
world_rect offset_rect_dir(const world_rect& r, int32_t w, int dir, int32_t h);
