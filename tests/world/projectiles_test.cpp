// Projectiles on the 16 ms tick: waiting out a delay, speed by frame rate,
// falling, meeting walls, steering onto a target and striking it.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/rules_fixture.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/projectiles.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

constexpr int test_type = 5;

struct impact {
    int sound, x, y;
};
std::vector<impact> impacts;

class ProjectileTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        impacts.clear();
        presentation_calls calls = silent_presentation();
        calls.pc_heard_sound = [](int n, int x, int y) { impacts.push_back({n, x, y}); };
        presentation_.emplace(calls);
        current_zone_data.layers[0].bounds = world_rect{0, 0, 63, 63};
        frames_per_second = 60;
        graphic_template_type& g = graphic_template_types[23];
        g.tmp_icon_width = g.tmp_icon_height = 32;
        g.tmp_num_icons[0] = 8;
        projectile_type& t = projectile_types[test_type];
        t.proj_graphic_template = 23;
        t.proj_graphic_sheet = 0;
        t.proj_speed = 100;
        t.proj_flight_type = 0;
        t.proj_impact_sound = 21;
    }

    // A sourceless projectile set flying east from (x, y) toward (tx, y).
    projectile_record& sourceless_east(int32_t x, int32_t y, int32_t tx)
    {
        launch_projectile(-1, 0, test_type, 0, -1, 0, tx, y);
        projectile_record& p = projectiles[0];
        const uint16_t layer = p.pos.layer;
        map_position_init(p.pos, x, y, 64, 64);
        p.pos.layer = layer;
        p.pos.distance = 100;
        p.pos.direction = 48;
        p.pos.offset_x = 100;
        p.pos.offset_y = 0;
        p.start_x = x;
        p.start_y = y;
        return p;
    }

    // Steps projectile 0 until it is freed (at most `limit` steps); answers
    // the steps taken and the last x it held.
    static int fly(int limit, int32_t& last_x)
    {
        int steps = 0;
        while (projectiles[0].type >= 0 && steps < limit) {
            last_x = projectiles[0].pos.x;
            move_projectile(0);
            ++steps;
        }
        return steps;
    }

    std::optional<scoped_presentation> presentation_;
};

TEST_F(ProjectileTest, ALaunchFillsOnlyAFreeRecordAndADelayHoldsItStill)
{
    live(0, "Archer", 50, 2048, 2048);
    launch_projectile(0, 3, test_type, 7, 0, 0, 4096, 2048);
    projectile_record& p = projectiles[7];
    ASSERT_EQ(p.type, test_type);
    EXPECT_EQ(p.source, 0) << "the main character's missile keeps its source";
    EXPECT_EQ(p.frame, -3);
    EXPECT_EQ(p.word_8, -1);
    EXPECT_EQ(p.facing, 6) << "east";
    const int32_t x0 = p.pos.x;
    // A second launch into the same record changes nothing.
    launch_projectile(0, 0, test_type, 7, 0, 0, 0, 0);
    EXPECT_EQ(p.target_x, 4096);
    for (int i = 0; i < 3; ++i) {
        move_projectile(7);
        EXPECT_EQ(p.pos.x, x0) << "still waiting after step " << i + 1;
    }
    move_projectile(7);
    EXPECT_EQ(p.pos.x, x0 + 100);
    EXPECT_EQ(p.steps, 1);
}

TEST_F(ProjectileTest, SpeedRisesWhenFewFramesAreDrawn)
{
    live(0, "Archer", 50, 2048, 2048);
    const struct {
        uint16_t fps;
        int32_t step;
    } cases[] = {{15, 200}, {30, 150}, {60, 100}};
    for (const auto& c : cases) {
        construct_projectiles();
        frames_per_second = c.fps;
        launch_projectile(0, 0, test_type, 0, 0, 0, 8000, 2048);
        const int32_t x0 = projectiles[0].pos.x;
        move_projectile(0);
        EXPECT_EQ(projectiles[0].pos.x - x0, c.step) << "at " << c.fps << " frames per second";
    }
}

TEST_F(ProjectileTest, AFallingProjectileEndsWhenItReachesTheGround)
{
    projectile_type& t = projectile_types[test_type];
    t.proj_flight_type = 3;
    t.proj_speed = 10;
    t.proj_start_height = 100;
    launch_projectile(-1, 0, test_type, 0, -1, 0, 2048, 2048);
    ASSERT_EQ(projectiles[0].height, 100);
    for (int i = 1; i < 10; ++i) {
        move_projectile(0);
        ASSERT_GE(projectiles[0].type, 0) << "ended early at step " << i;
        EXPECT_EQ(projectiles[0].vertical_offset, -10 * i);
    }
    move_projectile(0);
    EXPECT_EQ(projectiles[0].type, -1) << "ends on its tenth step";
    EXPECT_TRUE(impacts.empty());
}

TEST_F(ProjectileTest, ASourcelessProjectileMeetsWallsOnlyOnceClearOfItsStart)
{
    // A half wall blocks the west half of cell 4 (x 1024..1151).
    ascii_zone::draw({"..........", "..........", "....h....."});
    const int32_t y = 2 * 256 + 96;
    int32_t last = 0;
    // From x 900 the missile overlaps the wall only within 255 units of its
    // start: it flies through.
    sourceless_east(900, y, 2400);
    fly(40, last);
    EXPECT_GT(last, 1500) << "flew through the wall near its start";
    // From x 64 it reaches the wall far from its start and ends there.
    construct_projectiles();
    sourceless_east(64, y, 2400);
    fly(40, last);
    EXPECT_EQ(projectiles[0].type, -1);
    EXPECT_LT(last, 1024) << "ended at the wall";
    EXPECT_TRUE(impacts.empty()) << "sourceless missiles end silently";
}

TEST_F(ProjectileTest, AMissileSteersOntoItsTargetAndStrikesWithItsSound)
{
    live(0, "Archer", 50, 1024, 1024);
    live(9, "Target", 50, 3072, 2048);
    // Aimed at a point inside the target's footprint.
    launch_projectile(0, 0, test_type, 0, 0, 0, 3072 + 64, 2048 + 64);
    projectile_record& p = projectiles[0];
    int32_t last = 0;
    const int steps = fly(100, last);
    EXPECT_EQ(p.type, -1);
    EXPECT_LT(steps, 40);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0].sound, 21);
    EXPECT_NEAR(impacts[0].x, 12, 1) << "struck at the target's cell";
    EXPECT_NEAR(impacts[0].y, 8, 1);
}

TEST_F(ProjectileTest, ArcsRiseToTheirPeakMidwayAndComeDown)
{
    projectile_types[test_type].proj_flight_type = 2;
    live(0, "Thrower", 50, 1024, 2048);
    launch_projectile(0, 0, test_type, 0, 0, 0, 5120, 2048);
    projectile_record& p = projectiles[0];
    int highest = 0;
    int steps = 0;
    while (p.type >= 0 && steps < 100) {
        move_projectile(0);
        if (p.type >= 0)
            highest = std::max<int>(highest, p.vertical_offset);
        ++steps;
    }
    EXPECT_GE(highest, 55) << "a long throw of flight 2 peaks near 60 pixels";
    EXPECT_LE(highest, 60);
}

TEST_F(ProjectileTest, AMissileOffTheCurrentLayerOrOutOfBoundsIsFreed)
{
    live(0, "Archer", 50, 2048, 2048);
    launch_projectile(0, 0, test_type, 0, 0, 0, 4096, 2048);
    world.current_layer = 1;
    move_projectile(0);
    EXPECT_EQ(projectiles[0].type, -1);
    world.current_layer = 0;
    // Toward a point beyond the zone's east edge (cell 10).
    current_zone_data.layers[0].bounds = world_rect{0, 0, 63, 10};
    launch_projectile(0, 0, test_type, 0, 0, 0, 9000, 2048);
    int32_t last = 0;
    fly(100, last);
    EXPECT_EQ(projectiles[0].type, -1);
    EXPECT_LT(last, 11 * 256);
}

// A spiral turning backward (a negative speed, as a damaged type or record
// may give) keeps its turning angle, an index of the angle tables, in 0..359.
TEST_F(ProjectileTest, ASpiralTurningBackwardKeepsItsAngleInATurn)
{
    projectile_types[test_type].proj_flight_type = 6;
    projectile_record& p = sourceless_east(2048, 2048, 6144);
    p.pos.distance = -7;
    p.facing = 3;
    for (int step = 0; step < 5 && p.type >= 0; ++step) {
        move_projectile(0);
        EXPECT_GE(p.facing, 0) << "step " << step;
        EXPECT_LT(p.facing, 360) << "step " << step;
    }
}

TEST_F(ProjectileTest, SpraysAndSpiralsFillFreeRecordsUntilTheTableIsFull)
{
    live(9, "Target", 50, 4096, 4096);
    spray_missiles(9, test_type, 5, 2);
    int used = 0;
    for (const projectile_record& p : projectiles) {
        if (p.type < 0)
            continue;
        ++used;
        EXPECT_EQ(p.target_x, 4096 + 64) << "aimed at the thing's centre";
        EXPECT_GE(p.frame, -30);
        EXPECT_LE(std::abs(p.start_x - p.target_x), 512);
    }
    EXPECT_EQ(used, 5);
    // Each arrives within its delay and a few steps; sprays have no source
    // and so strike silently.
    for (int step = 0; step < 40; ++step)
        for (int i = 0; i < projectile_count; ++i)
            if (projectiles[i].type >= 0)
                move_projectile(i);
    for (const projectile_record& p : projectiles)
        EXPECT_EQ(p.type, -1);
    EXPECT_TRUE(impacts.empty());
    projectile_types[test_type].proj_flight_type = 6;
    create_missile_spiral(4096, 4096, test_type, 400, 1024);
    used = 0;
    for (const projectile_record& p : projectiles)
        used += p.type >= 0;
    EXPECT_EQ(used, projectile_count);
}

TEST_F(ProjectileTest, SpiralsCircleOutAndEndAtTheirReach)
{
    projectile_types[test_type].proj_flight_type = 7;
    create_missile_spiral(4096, 4096, test_type, 1, 1000);
    projectile_record& p = projectiles[0];
    ASSERT_EQ(p.type, test_type);
    int steps = 0;
    while (p.type >= 0 && steps < 100) {
        move_projectile(0);
        ++steps;
    }
    EXPECT_EQ(steps, 10) << "1000 units at 100 a step";
}

TEST_F(ProjectileTest, ShedParticlesStartWhereTheirParentIs)
{
    live(0, "Archer", 50, 2048, 2048);
    launch_projectile(0, 0, test_type, 0, 0, 10, 6000, 2048);
    move_projectile(0);
    projectiles[0].vertical_offset = 7;
    shed_particle(0, 5, test_type);
    const projectile_record& child = projectiles[5];
    ASSERT_EQ(child.type, test_type);
    EXPECT_EQ(child.source, -1);
    EXPECT_EQ(child.pos.x, projectiles[0].pos.x);
    EXPECT_EQ(child.pos.y, projectiles[0].pos.y);
    EXPECT_EQ(child.height, projectiles[0].height + 7);
    shed_particle(0, 5, test_type);  // into a record in use: nothing
    shed_particle(3, 6, test_type);  // from a free parent: nothing
    EXPECT_EQ(projectiles[6].type, -1);
}

TEST_F(ProjectileTest, ScatteredParticlesLandOnlyWhereTheCentreSees)
{
    // A wall row at y = 10 hides everything south of it from the centre.
    std::vector<std::string> rows(20, std::string(20, '.'));
    rows[10] = std::string(20, '#');
    ascii_zone::draw(rows);
    scatter_particles(100, 6, 10 * 256 + 128, 5 * 256 + 128, test_type);
    int made = 0;
    for (const projectile_record& p : projectiles) {
        if (p.type < 0)
            continue;
        ++made;
        EXPECT_LT(p.target_y, 10 * 256) << "behind the wall";
        EXPECT_GE(p.frame, -30);
    }
    EXPECT_GT(made, 20);
}

} // namespace
