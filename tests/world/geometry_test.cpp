/*
 * Checks the geometry module's constant tables, random rolls, distances, direction sectors,
 * projection and rectangle helpers against worked values. Each fixture test first calls
 * reset_world_for_test, so the game generator starts from the same seed and the exact draws in the
 * roll tests hold whatever ran before. One test instead runs in a separate process to show that
 * the tables are already right before any reset. Directions split the circle into direction_count
 * sectors of 5.625 degrees, starting at 90 degrees, so direction 48 is 0 degrees and neighbour k
 * matches direction 8 * k. Most expectations are exact integers traced through table lookups and
 * shifts, so any change to rounding shows up here.
 */
#include "world/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/world_reset.h"
#include "world/game_random.h"

namespace {

// Resets the world before every test, so the first draw after setup is always 41 and screen_rect
// writes from earlier tests do not carry over.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
    }
};

// Sector starts sit half a sector (2.8125 degrees) before each direction, so direction 48 at 0
// degrees starts at 357.1875. dist_table holds the truncated Euclidean length: 127,127 gives
// 179.6, which is stored as 179.
TEST_F(Geometry, TablesHoldTheDirectionsAndDistances)
{
    EXPECT_DOUBLE_EQ(pi_value, M_PI);
    EXPECT_DOUBLE_EQ(sqrt_two, std::sqrt(2.0));
    EXPECT_NEAR(dir_radians[0], M_PI / 2, 1e-12);
    EXPECT_NEAR(dir_radians[48], 0.0, 1e-12) << "direction 48 is 360 degrees brought to 0";
    EXPECT_NEAR(dir_sector_start[48], 357.1875 * M_PI / 180, 1e-12);
    EXPECT_NEAR(dir_sector_start[49], 2.8125 * M_PI / 180, 1e-12);
    EXPECT_NEAR(dir_cos[48], 1.0, 1e-12);
    EXPECT_NEAR(dir_sin[0], 1.0, 1e-12) << "direction 0 faces -y: a step adds -sin to y";
    EXPECT_NEAR(degree_sin[90], 1.0, 1e-12);
    EXPECT_NEAR(degree_cos[180], -1.0, 1e-12);
    EXPECT_EQ(dist_table[3][4], 5);
    EXPECT_EQ(dist_table[1][1], 1);
    EXPECT_EQ(dist_table[127][127], 179);
}

// Uses exact equality rather than a tolerance, so each table must be built with the same
// expression and the same pi as the formula here. Every one of the 128 by 128 dist_table entries
// is checked.
TEST_F(Geometry, CompileTimeTablesMatchTheirDefinitions)
{
    EXPECT_EQ(half_pi, std::acos(0.0));
    EXPECT_EQ(pi_value, 2.0 * std::acos(0.0));
    for (int i = 0; i < direction_count; ++i) {
        double a = std::fmod(90.0 + 5.625 * i, 360.0);
        double edge = std::fmod(90.0 + 5.625 * i - 2.8125 + 360.0, 360.0);
        EXPECT_EQ(dir_radians[i], a * pi_value / 180.0) << i;
        EXPECT_EQ(dir_sector_start[i], edge * pi_value / 180.0) << i;
        EXPECT_EQ(dir_cos[i], std::cos(dir_radians[i])) << i;
    }
    for (int a = 0; a < 128; ++a)
        for (int b = 0; b < 128; ++b)
            ASSERT_EQ(dist_table[a][b], static_cast<int>(std::sqrt(static_cast<double>(a * a + b * b)))) << a << " " << b;
}

// Run in a fresh process (the test binary started again), so nothing of the
// reset or of earlier tests has run: the geometry answers right from the start.
TEST(GeometryBeforeAnyReset, AnswersRightBeforeAnyCall)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only when every check holds. No output is required, hence the empty
    // pattern.
    EXPECT_EXIT(
        {
            bool right = pi_value == M_PI && dist_table[3][4] == 5 && fast_dist(0, 0, 300, 0) == 300 &&
                         dir_sin[0] == 1.0 && degree_cos[180] == -1.0;
            // Checked first so a table left empty fails rather than hangs.
            if (right)
                right = direction_to(0, 0, 10, 10) == 40 && direction_to(0, 0, -10, 10) == 24 &&
                        std::abs(angle_between(10, 0, 0, 0, 0, 10) - M_PI / 2) < 1e-12;
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The range is high - low + 1. So get_ran(1, 0, 32767) is draw % 32768, which gives 41. get_ran(1,
// 10, 5) uses range -4, and 41 % -4 is 1, so the result is 11.
TEST_F(Geometry, GetRanRolls)
{
    EXPECT_EQ(get_ran(1, 0, 32767), 41) << "one draw straight from the generator";
    // Reseeding with 1 restarts the sequence, so the next check again sees 41 and then 18467 as
    // its draws.
    game_srand(1);
    EXPECT_EQ(get_ran(2, 1, 6), 12) << "41 % 6 + 1 and 18467 % 6 + 1";
    game_srand(1);
    EXPECT_EQ(get_ran(1, 10, 5), 11) << "a negative range still gives low plus 0 .. |range| - 1";

    // These cases hold for any draw, so they are repeated. A count of zero or less, or a range of
    // zero or less, gives 0. Three dice of 1..6 stay within 3..18.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(get_ran(1, 5, 5), 5);
        EXPECT_EQ(get_ran(0, 1, 6), 0);
        EXPECT_EQ(get_ran(-3, 1, 6), 0);
        EXPECT_EQ(get_ran(4, 7, 6), 0) << "empty range";
        int16_t r = get_ran(3, 1, 6);
        EXPECT_GE(r, 3);
        EXPECT_LE(r, 18);
    }
    // Each roll is -32768, and the sum -65536 has low 16 bits of 0.
    EXPECT_EQ(get_ran(2, -32768, -32768), 0) << "the sum is cut to 16 bits";
}

TEST_F(Geometry, PercentRolls)
{
    // Each whole hundred of percent adds base once, and the remainder is a chance of one more
    // base. So 150 gives 10 + 10 and then a 50 % chance of another 10, which is 20 or 30. Percents
    // at -100 or below give 0.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(percent_of_random(10, 0), 10);
        EXPECT_EQ(percent_of_random(10, 100), 20);
        EXPECT_EQ(percent_of_random(10, 200), 30);
        EXPECT_EQ(percent_of_random(10, -100), 0);
        EXPECT_EQ(percent_of_random(10, -500), 0);
        int16_t a = percent_of_random(10, 150);
        EXPECT_GE(a, 20);
        EXPECT_LE(a, 30);
        int16_t b = percent_of_random(10, -50);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 10);
        int16_t c = percent_of_random(10, 250);
        EXPECT_GE(c, 30);
        EXPECT_LE(c, 40);

        // A 100 % roll keeps all units and 0 % keeps none. Negative units come back unchanged, as
        // -4 shows.
        EXPECT_EQ(roll_units_kept(7, 100), 7);
        EXPECT_EQ(roll_units_kept(7, 0), 0);
        EXPECT_EQ(roll_units_kept(-4, 0), -4);
        EXPECT_EQ(roll_units_kept(0, 50), 0);

        // A chance of 0 returns the value unchanged, a chance above 100 gives 0, and a negative
        // value ends up between itself and 0.
        EXPECT_EQ(reduce_by_chance(0, 50), 0);
        EXPECT_EQ(reduce_by_chance(9, 0), 9);
        EXPECT_EQ(reduce_by_chance(-9, 0), -9);
        EXPECT_EQ(reduce_by_chance(9, 101), 0);
        int16_t d = reduce_by_chance(-20, 50);
        EXPECT_LE(d, 0);
        EXPECT_GE(d, -20);
    }
    // Over many rolls half of the units survive a 50 % roll.
    int kept = 0;
    for (int i = 0; i < 200; ++i)
        kept += roll_units_kept(100, 50);
    EXPECT_NEAR(kept / 200.0, 50.0, 3.0);
}

TEST_F(Geometry, ClampAndRounding)
{
    EXPECT_EQ(minmax(0, 10, -1), 0);
    EXPECT_EQ(minmax(0, 10, 11), 10);
    EXPECT_EQ(minmax(0, 10, 5), 5);
    EXPECT_EQ(minmax(-32768, 32767, -32768), -32768);

    // Halves round upward: 2.5 gives 3 but -2.5 gives -2. Values too large saturate at INT32_MAX,
    // and NaN gives 0.
    struct { double x; int32_t r; } cases[] = {
        {2.5, 3}, {-2.5, -2}, {-2.6, -3}, {2.49, 2}, {0.0, 0}, {-0.4, 0}, {1e12, 2147483647}, {NAN, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(round_double(c.x), c.r) << c.x;
}

TEST_F(Geometry, Distances)
{
    // fast_dist halves both deltas until they fit the 128-entry table, then shifts the result back
    // by the same count. The axis field is int16_t, so a largest axis distance of 32768 is
    // expected as -32768.
    struct { int32_t x1, y1, x2, y2, exact, fast; int16_t axis; } cases[] = {
        {0, 0, 3, 4, 5, 5, 4},
        {0, 0, 300, 0, 300, 300, 300},
        {0, 0, 0, 0, 0, 0, 0},
        {10, 10, 137, 10, 127, 127, 127},
        {0, 0, 128, 1, 128, 128, 128},      // 64, 0 shifted once
        {0, 0, 255, 255, 360, 358, 255},     // 127,127 -> 179 << 1
        {-200, 50, 100, -250, 424, 424, 300}, // 150,150 -> 75,75 = 106 << 2
        {0, 0, 32768, 32768, 46340, 46080, -32768}, // 64,64 -> 90 << 9; the squares pass 2^31
    };
    for (auto& c : cases) {
        EXPECT_EQ(dist(c.x1, c.y1, c.x2, c.y2), c.exact) << c.x2;
        EXPECT_EQ(fast_dist(c.x1, c.y1, c.x2, c.y2), c.fast) << c.x2;
        // Swapping the two points must not change the halving count or the lookup.
        EXPECT_EQ(fast_dist(c.x2, c.y2, c.x1, c.y1), c.fast) << "symmetric " << c.x2;
        EXPECT_EQ(max_axis_distance(c.x1, c.y1, c.x2, c.y2), c.axis) << c.x2;
    }
}

TEST_F(Geometry, DirectionTo)
{
    // Each direction owns the 5.625-degree sector centred on its angle. For example, 100,-6 lies
    // at 3.4 degrees, which is past direction 48's edge at 2.8125, so it falls in 49. The same
    // point gives direction 0.
    struct { int32_t x2, y2; int16_t dir; } cases[] = {
        {10, 0, 48}, {0, 10, 32}, {-10, 0, 16}, {0, -10, 0}, {10, 10, 40}, {-10, -10, 8}, {-10, 10, 24},
        {10, -10, 56},
        {0, 0, 0},       // the same point
        {1, -10, 63},    // 84.3 degrees: the last sector, below direction 0's
        {-1, -10, 1},    // 95.7 degrees
        {100, 1, 48},    // just below 360 degrees
        {100, -1, 48},   // just above 0 degrees
        {100, -6, 49},   // 3.4 degrees
    };
    for (auto& c : cases)
        EXPECT_EQ(direction_to(0, 0, c.x2, c.y2), c.dir) << c.x2 << "," << c.y2;
    // Every direction's own unit vector points back into that direction.
    for (int i = 0; i < direction_count; ++i) {
        int32_t x = static_cast<int32_t>(std::lround(1000 * dir_cos[i]));
        // Negating follows the table rule that a step adds -sin to y, so direction 0 lands at
        // 0,-1000.
        int32_t y = static_cast<int32_t>(std::lround(-1000 * dir_sin[i]));
        EXPECT_EQ(direction_to(0, 0, x, y), i);
    }
}

TEST_F(Geometry, NeighbourStepsMatchTheDirections)
{
    // step_in_direction moves distance times neighbour_dx/dy, and neighbour k must read back as
    // direction 8 * k. Indexes outside 0..7 leave the point where it was.
    for (int k = 0; k < 8; ++k) {
        world_point p = step_in_direction(5, k, 100, 200);
        EXPECT_EQ(p.x, 100 + 5 * neighbour_dx[k]);
        EXPECT_EQ(p.y, 200 + 5 * neighbour_dy[k]);
        EXPECT_EQ(direction_to(100, 200, p.x, p.y), 8 * k) << "neighbour " << k;
    }
    for (int bad : {-1, 8}) {
        world_point p = step_in_direction(5, bad, 100, 200);
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, 200);
    }
}

TEST_F(Geometry, AnglesAndProjection)
{
    // The angle is taken at the middle point, 0,0 here, between the rays to the outer two points.
    EXPECT_NEAR(angle_between(10, 0, 0, 0, 0, 10), M_PI / 2, 1e-9);
    EXPECT_NEAR(angle_between(10, 0, 0, 0, -10, 0), M_PI, 1e-9);
    EXPECT_NEAR(angle_between(10, 10, 0, 0, 20, 20), 0.0, 1e-9);
    EXPECT_NEAR(angle_between(0, -10, 0, 0, 10, 10), 3 * M_PI / 4, 1e-9);
    EXPECT_NEAR(angle_between(10, 10, 0, 0, 0, -10), 3 * M_PI / 4, 1e-9) << "the angle is unsigned";

    // along moves on the line from the first point through the second, starting at the second;
    // across moves sideways, toward -y when the line faces +x. Example: along 10 from 3,4 with
    // unit vector 0.6,0.8 gives 3 + 6, 4 + 8 = 9,12. When the two points are the same, nothing
    // moves.
    struct { int32_t along, across, x1, y1, x2, y2, x, y; } cases[] = {
        {5, 0, 0, 0, 10, 0, 15, 0},
        {0, 5, 0, 0, 10, 0, 10, -5},
        {-4, 0, 0, 0, 0, 10, 0, 6},
        {7, 3, 5, 5, 5, 5, 5, 5},   // the same point
        {0, 0, 0, 0, 10, 0, 10, 0}, // nothing to move
        {10, 0, 0, 0, 3, 4, 9, 12},
    };
    for (auto& c : cases) {
        world_point p = project_point(c.along, c.across, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(p.x, c.x) << c.along << " " << c.across;
        EXPECT_EQ(p.y, c.y) << c.along << " " << c.across;
    }
}

TEST_F(Geometry, RectangleTests)
{
    const world_rect a{0, 0, 10, 10};
    // Rectangles are top, left, bottom, right, with bottom and right exclusive, so sharing the
    // line at 10 is neither an overlap nor a gap. In the 20,25 case the vertical gap is 10 and the
    // horizontal gap is 15, so the larger, 15, is expected.
    struct { world_rect b; bool overlap; int32_t gap; } cases[] = {
        {{5, 5, 15, 15}, true, 0},
        {{10, 0, 20, 10}, false, 0},  // touching below: no overlap, no gap
        {{0, 10, 10, 20}, false, 0},
        {{0, 13, 10, 20}, false, 3},
        {{-30, 0, -20, 10}, false, 20},
        {{20, 25, 30, 30}, false, 15}, // the larger of the two gaps
        {{2, 2, 3, 3}, true, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(rects_overlap32(a, c.b), c.overlap) << c.b.top << "," << c.b.left;
        EXPECT_EQ(rect_gap(a, c.b), c.gap) << c.b.top << "," << c.b.left;
        // The same case in 16-bit rect form must give the same overlap answer.
        rect s{static_cast<int16_t>(c.b.top), static_cast<int16_t>(c.b.left), static_cast<int16_t>(c.b.bottom),
               static_cast<int16_t>(c.b.right)};
        EXPECT_EQ(rects_overlap16({0, 0, 10, 10}, s), c.overlap);
    }

    // Containment includes the outer edges: a rectangle equal to a is within it.
    EXPECT_TRUE(rect_within({0, 0, 10, 10}, a));
    EXPECT_TRUE(rect_within({2, 2, 3, 3}, a));
    EXPECT_FALSE(rect_within({2, 2, 11, 3}, a));
    EXPECT_FALSE(rect_within({-1, 2, 3, 3}, a));

    rect u = union_rect({0, 5, 10, 20}, {-3, 8, 4, 30});
    EXPECT_EQ(u.top, -3);
    EXPECT_EQ(u.left, 5);
    EXPECT_EQ(u.bottom, 10);
    EXPECT_EQ(u.right, 30);

    world_rect i = intersect_rect(a, {5, -5, 15, 7});
    EXPECT_EQ(i.top, 5);
    EXPECT_EQ(i.left, 0);
    EXPECT_EQ(i.bottom, 10);
    EXPECT_EQ(i.right, 7);
    // An empty intersection comes back all zero, as does clip_rect with nothing shared.
    world_rect none = intersect_rect(a, {10, 0, 20, 10});
    EXPECT_EQ(none.top | none.left | none.bottom | none.right, 0);
    rect c = clip_rect({0, 0, 10, 10}, {20, 20, 30, 30});
    EXPECT_EQ(c.top | c.left | c.bottom | c.right, 0);
    c = clip_rect({0, 0, 10, 10}, {-5, 3, 4, 30});
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(c.left, 3);
    EXPECT_EQ(c.bottom, 4);
    EXPECT_EQ(c.right, 10);

    EXPECT_TRUE(interval_overlap(0, 10, 9, 20));
    // Ends may be given in either order.
    EXPECT_TRUE(interval_overlap(10, 0, 20, 9));
    EXPECT_FALSE(interval_overlap(0, 10, 10, 20)) << "touching ends do not overlap";

    // rect_on_screen reads the global screen_rect set here. A rect ending at 0,0 does not reach
    // it.
    screen_rect = {0, 0, 600, 1024};
    EXPECT_TRUE(rect_on_screen({-10, -10, 1, 1}));
    EXPECT_FALSE(rect_on_screen({-10, -10, 0, 0}));
    EXPECT_FALSE(rect_on_screen({600, 0, 700, 10}));
}

TEST_F(Geometry, MergeRects)
{
    const world_rect a{0, 0, 10, 10};
    // Merging happens only when b touches a along a whole edge of the same span. A span of 11
    // instead of 10, or a one-cell gap, is refused and leaves out as it was.
    struct { world_rect b; bool merged; world_rect out; } cases[] = {
        {{10, 0, 20, 10}, true, {0, 0, 20, 10}},
        {{-5, 0, 0, 10}, true, {-5, 0, 10, 10}},
        {{0, 10, 10, 14}, true, {0, 0, 10, 14}},
        {{0, -3, 10, 0}, true, {0, -3, 10, 10}},
        {{10, 0, 20, 11}, false, {}},
        {{11, 0, 20, 10}, false, {}},
    };
    for (auto& c : cases) {
        world_rect out{1, 2, 3, 4};
        EXPECT_EQ(merge_rects(out, a, c.b), c.merged);
        if (c.merged) {
            EXPECT_EQ(out.top, c.out.top);
            EXPECT_EQ(out.left, c.out.left);
            EXPECT_EQ(out.bottom, c.out.bottom);
            EXPECT_EQ(out.right, c.out.right);
        } else {
            EXPECT_EQ(out.top, 1) << "out untouched";
        }
    }
}

TEST_F(Geometry, SegmentHitsRect)
{
    const world_rect r{10, 10, 20, 20};
    // Because right and bottom are exclusive, x = 20 lies outside the rectangle. The line x + y =
    // 12 passes the corner cell 10,10 (sum 20) by a wide margin, while x + y = 20 runs through it.
    struct { int32_t x1, y1, x2, y2; bool hit; } cases[] = {
        {0, 0, 5, 30, false},    // wholly left
        {15, 15, 100, 100, true}, // an end inside
        {0, 15, 30, 15, true},   // horizontal through
        {15, 0, 15, 30, true},   // vertical through
        {20, 0, 20, 30, false},  // vertical along the outer right edge
        {0, 0, 30, 30, true},    // diagonal through the corners
        {0, 12, 12, 0, false},   // diagonal missing the top-left corner
        {0, 20, 20, 0, true},    // diagonal through the top-left cell
        {25, 0, 25, 9, false},   // wholly right and above
    };
    for (auto& c : cases)
        EXPECT_EQ(segment_hits_rect(c.x1, c.y1, c.x2, c.y2, r), c.hit)
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    EXPECT_FALSE(segment_hits_rect(0, 0, 30, 30, {10, 10, 10, 20})) << "an empty rectangle";
}

TEST_F(Geometry, MovingAndSizingScreenRects)
{
    const rect limits{0, 0, 100, 200};
    // Clipping shifts the rectangle inside the limits and keeps its size. For example, a left of
    // -5 moves to 0 and the right moves from 15 to 20.
    struct { rect in, out; } clips[] = {
        {{10, -5, 20, 15}, {10, 0, 20, 20}},
        {{-3, 190, 7, 210}, {0, 180, 10, 200}},
        {{95, 50, 105, 60}, {90, 50, 100, 60}},
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
    };
    for (auto& c : clips) {
        rect r = c.in;
        clip_rect_into(r, limits);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.bottom, c.out.bottom);
        EXPECT_EQ(r.right, c.out.right);
    }

    rect r{0, 0, 10, 20};
    // Integer centring: top 100 + (100 - 10) / 2 = 145, and left 100 + (201 - 20) / 2 = 190.
    centre_rect_in(r, {100, 100, 200, 301});
    EXPECT_EQ(r.top, 145);
    EXPECT_EQ(r.left, 190);
    EXPECT_EQ(r.bottom, 155);
    EXPECT_EQ(r.right, 210);

    // fx scales the width and fy the height. Anchor 0 scales about the centre; anchors 1 to 4 keep
    // the top, left, bottom or right edge fixed and centre the other axis.
    struct { double fx, fy; int anchor; rect out; } scales[] = {
        {1.0, 1.0, 0, {0, 0, 100, 100}},
        {0.5, 0.5, 0, {25, 25, 75, 75}},
        {0.5, 0.5, 1, {0, 25, 50, 75}},
        {0.5, 0.5, 2, {25, 0, 75, 50}},
        {0.5, 0.5, 3, {50, 25, 100, 75}},
        {0.5, 0.5, 4, {25, 50, 75, 100}},
        {2.0, 1.0, 0, {0, -50, 100, 150}},
    };
    for (auto& s : scales) {
        rect q{0, 0, 100, 100};
        scale_rect(s.fx, s.fy, s.anchor, q);
        EXPECT_EQ(q.top, s.out.top) << s.anchor;
        EXPECT_EQ(q.left, s.out.left) << s.anchor;
        EXPECT_EQ(q.bottom, s.out.bottom) << s.anchor;
        EXPECT_EQ(q.right, s.out.right) << s.anchor;
    }

    // Sides 0 to 3 are top, left, bottom and right, and each is pulled inward by amount * extent /
    // reference.
    struct { int32_t reference, amount; int side; rect out; } stretches[] = {
        {100, 30, 0, {30, 0, 100, 50}},  // extent 100 = reference: by the amount
        {100, 30, 3, {0, 0, 100, 35}},   // extent 50: by 50 * 30 / 100
        {100, 30, 2, {0, 0, 70, 50}},
        {100, 30, 1, {0, 15, 100, 50}},
        {0, 30, 0, {0, 0, 100, 50}},     // no reference
        {30, 30, 0, {0, 0, 100, 50}},    // amount = reference
        {100, 30, 4, {0, 0, 100, 50}},   // no such side
    };
    for (auto& s : stretches) {
        rect q{0, 0, 100, 50};
        stretch_rect_side(s.reference, s.amount, s.side, q);
        EXPECT_EQ(q.top, s.out.top) << s.side;
        EXPECT_EQ(q.left, s.out.left) << s.side;
        EXPECT_EQ(q.bottom, s.out.bottom) << s.side;
        EXPECT_EQ(q.right, s.out.right) << s.side;
    }
}

TEST_F(Geometry, OffsetRectBesideEachSide)
{
    const world_rect r{100, 200, 140, 260}; // 40 high, 60 wide
    // Directions start above r at its left edge and go round anticlockwise. Above means top = 100
    // - 10, and left of r means left = 200 - 5.
    struct { int dir; int32_t top, left; } cases[] = {
        {0, 90, 200}, {1, 90, 195}, {2, 100, 195}, {3, 140, 195},
        {4, 140, 200}, {5, 140, 260}, {6, 100, 260}, {7, 90, 260},
    };
    for (auto& c : cases) {
        world_rect o = offset_rect_dir(r, 5, c.dir, 10);
        EXPECT_EQ(o.top, c.top) << c.dir;
        EXPECT_EQ(o.left, c.left) << c.dir;
        EXPECT_EQ(o.bottom, c.top + 10) << c.dir;
        EXPECT_EQ(o.right, c.left + 5) << c.dir;
        EXPECT_FALSE(rects_overlap32(o, r)) << c.dir;
        EXPECT_EQ(rect_gap(o, r), 0) << "placed right beside " << c.dir;
    }
    for (int bad : {-1, 8}) {
        world_rect o = offset_rect_dir(r, 5, bad, 10);
        EXPECT_EQ(o.top, 100) << "no side: at r's own corner";
        EXPECT_EQ(o.left, 200);
        EXPECT_EQ(o.bottom, 110);
        EXPECT_EQ(o.right, 205);
    }
}

} // namespace
