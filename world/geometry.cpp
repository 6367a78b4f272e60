/*
 * Fills the direction and degree trig tables during static initialization and supplies the shared
 * math: random rolls built on game_rand, clamping and rounding, distances, 64-way headings, angles
 * and rectangle operations. Coordinate differences are taken in 64 bits, and saturate32 brings
 * results back to 32 bits, so far-apart points clamp instead of overflowing. rect is 16-bit and
 * world_rect 32-bit; both are braced as top, left, bottom, right.
 */
#include "world/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "world/game_random.h"

double dir_cos[direction_count];
double dir_sin[direction_count];
double degree_sin[360];
double degree_cos[360];

rect screen_rect = default_screen_rect;
rect visible_world_rect = default_screen_rect;
rect world_cover_rects[world_cover_count] = {};

namespace {

using geometry_tables::degrees_to_radians;

int32_t saturate32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The angle of the ray from (x1, y1) to (x2, y2) measured on (dx, -dy), from
// atan with the quadrant put right; a vertical ray is +-half_pi.
double ray_angle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // y is flipped, so a ray toward smaller y has a positive angle. From (0, 0) to (-1, -1),
    // atan(1 / -1) is -pi/4, and adding pi for the left half gives 3pi/4.
    if (x1 == x2)
        return y2 < y1 ? half_pi : -half_pi;
    double a = std::atan(static_cast<double>(static_cast<int64_t>(y1) - y2) /
                         static_cast<double>(static_cast<int64_t>(x2) - x1));
    if (x2 < x1)
        a += pi_value;
    return a;
}

// Brings an angle into [0, 2 pi); a turn at most from it takes one step each
// way, anything farther (or not a number) is reduced by remainder.
double into_whole_turn_radians(double a)
{
    const double turn = 2.0 * pi_value;
    // One add or subtract covers [-turn, 2 turn); only angles outside that range go through fmod.
    if (a >= 2.0 * turn || a < -turn)
        a = std::fmod(a, turn);
    if (a >= turn)
        a -= turn;
    if (a < 0.0)
        a += turn;
    return a;
}

template <typename R>
bool rects_overlap(const R& a, const R& b)
{
    // Strict compares: rectangles that only share an edge do not overlap, and with no overlap
    // intersect returns the all-zero rectangle.
    return b.right > a.left && b.left < a.right && b.top < a.bottom && b.bottom > a.top;
}

template <typename R>
R intersect(const R& a, const R& b)
{
    R out{};
    if (!rects_overlap(a, b))
        return out;
    out.top = std::max(a.top, b.top);
    out.left = std::max(a.left, b.left);
    out.bottom = std::min(a.bottom, b.bottom);
    out.right = std::min(a.right, b.right);
    return out;
}

// Moves a 16-bit span [lo, hi) by delta.
void shift_span(int16_t& lo, int16_t& hi, int delta)
{
    lo = static_cast<int16_t>(lo + delta);
    hi = static_cast<int16_t>(hi + delta);
}

} // namespace

void init_trig_tables()
{
    // Every entry is computed afresh from dir_radians and whole degrees, so calling it again gives
    // the same tables.
    for (int i = 0; i < direction_count; ++i) {
        dir_cos[i] = std::cos(dir_radians[i]);
        dir_sin[i] = std::sin(dir_radians[i]);
    }
    for (int d = 0; d < 360; ++d) {
        degree_sin[d] = std::sin(degrees_to_radians(d));
        degree_cos[d] = std::cos(degrees_to_radians(d));
    }
}

namespace {
// The sines and cosines hold their values before main runs.
[[maybe_unused]] const bool trig_tables_built = (init_trig_tables(), true);
} // namespace

// --- Random rolls ---

int32_t get_ran_32(int32_t n, int32_t low, int32_t high)
{
    // Sum of n rolls, each low..high inclusive: n 2 with 1..6 gives 2..12. An n below 1, or high
    // one below low, gives 0; the sum is added unsigned so it wraps rather than overflows.
    int32_t range = high - low + 1;
    if (range == 0 || n < 1)
        return 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += static_cast<uint32_t>(game_rand() % range + low);
    return static_cast<int32_t>(sum);
}

int16_t get_ran(int16_t n, int16_t low, int16_t high)
{
    return static_cast<int16_t>(get_ran_32(n, low, high));
}

static int32_t units_kept_32(int32_t n, int32_t pct)
{
    if (n < 1)
        return n;
    // Each of n units is kept when its roll of 1..100 is at most pct, a pct percent chance; n of 0
    // or below comes back unchanged.
    int32_t lost = 0;
    for (int32_t i = 0; i < n; ++i)
        if (game_rand() % 100 + 1 > pct)
            ++lost;
    return n - lost;
}

int16_t roll_units_kept(int16_t n, int16_t pct)
{
    return static_cast<int16_t>(units_kept_32(n, pct));
}

int32_t percent_of_random_32(int32_t value, int32_t pct)
{
    // 0 keeps value, and 1..100 adds about pct percent. Above 100, whole multiples are added and
    // the rest is rolled: 250 gives k 2, so 3 x value plus about half, and 200 gives k 1, so 2 x
    // value plus all of it. -1..-99 keeps about 100 + pct percent; -100 and below give 0.
    if (pct == 0)
        return value;
    if (pct >= 1 && pct <= 100)
        return value + units_kept_32(value, pct);
    if (pct > 100) {
        int32_t k = (pct - 101) / 100 + 1;
        return (k + 1) * value + units_kept_32(value, pct - 100 * k);
    }
    if (pct > -100)
        return units_kept_32(value, pct + 100);
    return 0;
}

int16_t percent_of_random(int16_t value, int16_t pct)
{
    return static_cast<int16_t>(percent_of_random_32(value, pct));
}

int16_t reduce_by_chance(int16_t value, int16_t pct)
{
    // Each unit of the magnitude is lost when a roll of 0..100 is below pct, a chance of pct in
    // 101; the sign is kept.
    if (value == 0)
        return 0;
    int units = std::abs(static_cast<int>(value));
    int kept = units;
    for (int i = 0; i < units; ++i)
        if (game_rand() % 101 < pct)
            --kept;
    return static_cast<int16_t>(value < 0 ? -kept : kept);
}

// --- Clamp and rounding ---

int16_t minmax(int16_t min, int16_t max, int16_t value)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int32_t round_double(double x)
{
    // NaN gives 0. Halves round up, so 2.5 gives 3 and -2.5 gives -2, while -2.6 gives -3; results
    // beyond 32 bits clamp.
    if (std::isnan(x))
        return 0;
    double whole = std::trunc(x);
    double fraction = x - whole;
    if (x >= 0 && fraction >= 0.5)
        whole += 1.0;
    else if (x < 0 && fraction < -0.5)
        whole -= 1.0;
    return saturate32(static_cast<int64_t>(std::clamp(whole, -2147483648.0, 2147483647.0)));
}

// --- Distances ---

int16_t max_axis_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = std::abs(static_cast<int64_t>(x2) - x1);
    int64_t dy = std::abs(static_cast<int64_t>(y2) - y1);
    return static_cast<int16_t>(std::max(dx, dy));
}

int32_t dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = static_cast<int64_t>(x1) - x2;
    int64_t dy = static_cast<int64_t>(y1) - y2;
    // The square root is truncated: an offset of 3 by 3 gives 4.
    return saturate32(static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

int32_t fast_dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t a = std::abs(static_cast<int64_t>(x1) - x2);
    int64_t b = std::abs(static_cast<int64_t>(y1) - y2);
    // Both gaps are halved together until each is under 128, the table is read there, and the
    // result is shifted back. Gaps 300 and 50 halve twice to 75 and 12, giving dist_table[75][12]
    // << 2; the halved-off low bits are lost.
    int shift = 0;
    while (a >= 128) {
        a >>= 1;
        b >>= 1;
        ++shift;
    }
    while (b >= 128) {
        a >>= 1;
        b >>= 1;
        ++shift;
    }
    return saturate32(static_cast<int64_t>(dist_table[a][b]) << shift);
}

int32_t rect_gap(const world_rect& a, const world_rect& b)
{
    // The widest single-axis gap, not a diagonal length: a right of 100 and b left of 150 give 50,
    // and rectangles that only touch give 0.
    if (rects_overlap32(a, b))
        return 0;
    int64_t gaps[] = {
        static_cast<int64_t>(b.left) - a.right,
        static_cast<int64_t>(a.left) - b.right,
        static_cast<int64_t>(a.top) - b.bottom,
        static_cast<int64_t>(b.top) - a.bottom,
    };
    int64_t widest = 0;
    for (int64_t g : gaps)
        widest = std::max(widest, g);
    return saturate32(widest);
}

// --- Directions and angles ---

int16_t direction_to(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Straight lines skip the trigonometry: down (larger y) is 32, up 0, right 48, left 16.
    if (x1 == x2)
        return y1 < y2 ? 32 : 0;
    if (y1 == y2)
        return x1 < x2 ? 48 : 16;
    double angle = into_whole_turn_radians(ray_angle(x1, y1, x2, y2));
    // The angle is matched against the sector starts; sector 63 has its own test, and an angle
    // that no sector holds gives 48.
    for (int i = 0; i < direction_count - 1; ++i)
        if (dir_sector_start[i] <= angle && angle < dir_sector_start[i + 1])
            return static_cast<int16_t>(i);
    if (dir_sector_start[63] <= angle && angle <= dir_sector_start[0])
        return 63;
    return 48;
}

world_point step_in_direction(int32_t d, int dir, int32_t x, int32_t y)
{
    // Only neighbour directions 0..7 move the point; any other dir returns it unchanged.
    if (dir < 0 || dir > 7)
        return {x, y};
    return {static_cast<int32_t>(x + neighbour_dx[dir] * d), static_cast<int32_t>(y + neighbour_dy[dir] * d)};
}

double angle_between(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    // The angle at (x2, y2) between the rays to the other two points, folded into [0, pi], so the
    // order of the outer points does not matter.
    double d = into_whole_turn_radians(ray_angle(x2, y2, x1, y1) - ray_angle(x2, y2, x3, y3));
    if (d > pi_value)
        d = 2.0 * pi_value - d;
    return d;
}

world_point project_point(int32_t along, int32_t across, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // along runs from (x1, y1) through (x2, y2) and across at right angles, both measured from
    // (x2, y2) and divided by the truncated length. From (0, 0) and (100, 0), along 10 and across
    // 5 give (110, -5).
    if ((x1 == x2 && y1 == y2) || (along == 0 && across == 0))
        return {x2, y2};
    int16_t length = static_cast<int16_t>(dist(x1, y1, x2, y2));
    if (length == 0)
        return {x2, y2};
    int64_t dx = static_cast<int64_t>(x2) - x1;
    int64_t dy = static_cast<int64_t>(y2) - y1;
    int64_t x = x2 + (across * dy + along * dx) / length;
    int64_t y = y2 + (across * -dx + along * dy) / length;
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// --- Rectangles ---

bool rects_overlap16(const rect& a, const rect& b)
{
    return rects_overlap(a, b);
}

bool rects_overlap32(const world_rect& a, const world_rect& b)
{
    return rects_overlap(a, b);
}

bool rect_within(const world_rect& a, const world_rect& b)
{
    return a.top >= b.top && a.left >= b.left && a.bottom <= b.bottom && a.right <= b.right;
}

rect union_rect(const rect& a, const rect& b)
{
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

world_rect intersect_rect(const world_rect& a, const world_rect& b)
{
    return intersect(a, b);
}

rect clip_rect(const rect& a, const rect& b)
{
    return intersect(a, b);
}

bool merge_rects(world_rect& out, const world_rect& a, const world_rect& b)
{
    // Joins only rectangles that share a whole edge, stacked or side by side; otherwise false and
    // out is left alone.
    if (a.left == b.left && a.right == b.right) {
        if (a.bottom == b.top) {
            out = {a.top, a.left, b.bottom, a.right};
            return true;
        }
        if (b.bottom == a.top) {
            out = {b.top, a.left, a.bottom, a.right};
            return true;
        }
    }
    if (a.top == b.top && a.bottom == b.bottom) {
        if (a.right == b.left) {
            out = {a.top, a.left, a.bottom, b.right};
            return true;
        }
        if (b.right == a.left) {
            out = {a.top, b.left, a.bottom, a.right};
            return true;
        }
    }
    return false;
}

bool interval_overlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2)
{
    return std::min(a1, a2) < std::max(b1, b2) && std::max(a1, a2) > std::min(b1, b2);
}

bool segment_hits_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const world_rect& r)
{
    // r is taken as half-open, so its last cells are right - 1 and bottom - 1; an empty rectangle
    // is never hit.
    if (r.bottom <= r.top || r.right <= r.left)
        return false;
    const int64_t last_x = static_cast<int64_t>(r.right) - 1;
    const int64_t last_y = static_cast<int64_t>(r.bottom) - 1;
    if (std::max(x1, x2) < r.left || std::min(x1, x2) > last_x || std::max(y1, y2) < r.top ||
        std::min(y1, y2) > last_y)
        return false;
    auto inside = [&](int32_t x, int32_t y) { return x >= r.left && x <= last_x && y >= r.top && y <= last_y; };
    if (inside(x1, y1) || inside(x2, y2))
        return true;
    if (x1 == x2)
        return interval_overlap(y1, y2, r.top, r.bottom);
    if (y1 == y2)
        return interval_overlap(x1, x2, r.left, r.right);

    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    // A vertical edge at x = e: where the segment crosses it.
    for (int64_t e : {static_cast<int64_t>(r.left), last_x}) {
        if (e < std::min(x1, x2) || e > std::max(x1, x2))
            continue;
        // Crossing points use integer division, truncated toward zero.
        int64_t y = y1 + dy * (e - x1) / dx;
        if (y >= r.top && y <= last_y)
            return true;
    }
    for (int64_t e : {static_cast<int64_t>(r.top), last_y}) {
        if (e < std::min(y1, y2) || e > std::max(y1, y2))
            continue;
        int64_t x = x1 + dx * (e - y1) / dy;
        if (x >= r.left && x <= last_x)
            return true;
    }
    return false;
}

bool rect_on_screen(const rect& r)
{
    return rects_overlap16(screen_rect, r);
}

void clip_rect_into(rect& r, const rect& limits)
{
    // Slides r inside limits without resizing it. A wider r ends on the right edge, because the
    // later test wins: width 100 in limits 0..50 goes first to 0..100, then back to -50..50.
    if (r.left < limits.left)
        shift_span(r.left, r.right, limits.left - r.left);
    if (r.right > limits.right)
        shift_span(r.left, r.right, limits.right - r.right);
    if (r.top < limits.top)
        shift_span(r.top, r.bottom, limits.top - r.top);
    if (r.bottom > limits.bottom)
        shift_span(r.top, r.bottom, limits.bottom - r.bottom);
}

void centre_rect_in(rect& r, const rect& box)
{
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // The size is kept; an odd pixel of leftover space goes to the right or bottom.
    r.left = static_cast<int16_t>(box.left + ((box.right - box.left) - width) / 2);
    r.top = static_cast<int16_t>(box.top + ((box.bottom - box.top) - height) / 2);
    r.right = static_cast<int16_t>(r.left + width);
    r.bottom = static_cast<int16_t>(r.top + height);
}

void scale_rect(double fx, double fy, int anchor, rect& r)
{
    if (fx == 1.0 && fy == 1.0)
        return;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int new_width = static_cast<int>(fx * width);
    int new_height = static_cast<int>(fy * height);
    rect out;
    out.left = static_cast<int16_t>(r.left + (width - new_width) / 2);
    out.top = static_cast<int16_t>(r.top + (height - new_height) / 2);
    // The new size is truncated and centred on the old one. Anchor 1 keeps the top, 2 the left, 3
    // the bottom and 4 the right, and the other axis stays centred.
    switch (anchor) {
    case 1:
        out.top = r.top;
        break;
    case 2:
        out.left = r.left;
        break;
    case 3:
        out.top = static_cast<int16_t>(r.bottom - new_height);
        break;
    case 4:
        out.left = static_cast<int16_t>(r.right - new_width);
        break;
    default:
        break;
    }
    out.right = static_cast<int16_t>(out.left + new_width);
    out.bottom = static_cast<int16_t>(out.top + new_height);
    r = out;
}

void stretch_rect_side(int32_t reference, int32_t amount, int side, rect& r)
{
    if (reference == 0 || amount == reference)
        return;
    int extent = (side == 0 || side == 2) ? r.bottom - r.top : r.right - r.left;
    // The side moves by amount scaled by extent over reference: reference 100, amount 20 and
    // height 50 move the top 10 down. Bottom and right move by -move, so a positive amount shrinks
    // the rectangle from either side.
    int move = extent == reference
                   ? amount
                   : static_cast<int>(extent * (static_cast<double>(amount) / reference));
    switch (side) {
    case 0:
        r.top = static_cast<int16_t>(r.top + move);
        break;
    case 1:
        r.left = static_cast<int16_t>(r.left + move);
        break;
    case 2:
        r.bottom = static_cast<int16_t>(r.bottom - move);
        break;
    case 3:
        r.right = static_cast<int16_t>(r.right - move);
        break;
    default:
        break;
    }
}

world_rect offset_rect_dir(const world_rect& r, int32_t w, int dir, int32_t h)
{
    const int32_t above = r.top - h;
    const int32_t below = r.bottom;
    const int32_t left_of = r.left - w;
    const int32_t right_of = r.right;
    int32_t top = r.top;
    int32_t left = r.left;
    // A w x h rectangle beside r: 0 above, 1 above-left, 2 left, 3 below-left, 4 below, 5
    // below-right, 6 right, 7 above-right. Any other dir puts it at r's top-left corner.
    switch (dir) {
    case 0: top = above; break;
    case 1: top = above; left = left_of; break;
    case 2: left = left_of; break;
    case 3: top = below; left = left_of; break;
    case 4: top = below; break;
    case 5: top = below; left = right_of; break;
    case 6: left = right_of; break;
    case 7: top = above; left = right_of; break;
    default: break;
    }
    return {top, left, top + h, left + w};
}
