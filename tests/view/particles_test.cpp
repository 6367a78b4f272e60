// Screen particles: bursts fall from on high and vanish, delayed ones wait,
// and a full table makes no more.
#include <gtest/gtest.h>

#include "tests/support/world_reset.h"
#include "view/particles.h"
#include "world/game_random.h"

namespace {

// Seeding the game's random generator with 7 after the reset makes spawned angles, positions and
// delays repeat on every run.
class Particles : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        clear_particles();
        game_srand(7);
    }
    void TearDown() override { clear_particles(); }

    // A slot is live while its kind is 0 or more; an expired particle gets kind -1.
    static int live_count()
    {
        int n = 0;
        for (const particle_record& p : particles)
            n += p.kind >= 0;
        return n;
    }
};

TEST_F(Particles, ABurstFallsFromHighAndVanishesAfterThirtyTicks)
{
    spawn_particle_burst(10, 300, 200, 4, 15);
    ASSERT_EQ(live_count(), 10);
    for (int i = 0; i < 10; ++i) {
        const particle_record& p = particles[i];
        // Height 600 falling 20 per tick reaches 0 after 600 / 20 = 30 ticks, matching the
        // lifetime.
        EXPECT_EQ(p.height, 600);
        EXPECT_EQ(p.vertical_speed, -20);
        EXPECT_EQ(p.lifetime, 30);
        EXPECT_EQ(p.picture, 9);
        EXPECT_EQ(p.mode, 0);
        EXPECT_GE(p.angle, 0);
        EXPECT_LT(p.angle, 3600);
    }
    for (int t = 0; t < 29; ++t)
        update_particles();
    EXPECT_EQ(live_count(), 10);
    EXPECT_EQ(particles[0].height, 600 - 29 * 20);
    update_particles();
    EXPECT_EQ(live_count(), 0) << "landed at height 0 on the thirtieth tick";
}

TEST_F(Particles, ParticlesWaitOutTheirDelayBeforeTheyMove)
{
    // The rect reads as top, left, bottom, right, as the x and y bounds below show; a negative age
    // counts the ticks still to wait.
    spawn_particles(50, 1, 5, 0, 100, 20, 1001, rect{10, 20, 30, 60});
    int waited_most = 0;
    for (const particle_record& p : particles) {
        if (p.kind < 0)
            continue;
        EXPECT_GE(p.x, 20);
        EXPECT_LT(p.x, 60);
        EXPECT_GE(p.y, 10);
        EXPECT_LT(p.y, 30);
        EXPECT_LE(p.age, 0);
        EXPECT_GE(p.age, -20);
        waited_most = std::max(waited_most, -p.age);
    }
    EXPECT_GT(waited_most, 10);
    // One that waits: it moves on the tick its age reaches 0.
    int w = 0;
    // The check that some particle waited more than 10 ticks means this search stops inside the
    // table.
    while (particles[w].age > -5)
        ++w;
    const int wait = -particles[w].age;
    // wait - 1 updates leave its age at -1; the next one makes it 0 and the particle rises by 5.
    for (int t = 0; t < wait - 1; ++t)
        update_particles();
    EXPECT_EQ(particles[w].height, 0) << "still waiting";
    update_particles();
    EXPECT_EQ(particles[w].height, 5);
}

TEST_F(Particles, AnglesWrapAndLifetimesEnd)
{
    spawn_particles(1, 1, 0, 3000, 3, 0, 1, rect{0, 0, 1, 1});
    particle_record& p = particles[0];
    const int start = p.angle;
    update_particles();
    // For example a start of 1000 becomes 4000 % 3600 = 400.
    EXPECT_EQ(p.angle, (start + 3000) % 3600);
    update_particles();
    update_particles();
    EXPECT_GE(p.kind, 0) << "age 3 is not past a lifetime of 3";
    update_particles();
    // The fourth update makes the age 4, past the lifetime of 3.
    EXPECT_EQ(p.kind, -1);
    // A particle with a drawing mode lives on past its lifetime.
    spawn_particles(1, 1, 0, 0, 1, 0, 1, rect{0, 0, 1, 1});
    particles[0].mode = 4;
    for (int t = 0; t < 10; ++t)
        update_particles();
    EXPECT_GE(particles[0].kind, 0);
}

TEST_F(Particles, AFullTableMakesNoMore)
{
    // 600 exceeds particle_count, so every slot fills and the rest are dropped.
    spawn_particles(600, 1, 1, 0, 100, 0, 1, rect{0, 0, 100, 100});
    EXPECT_EQ(live_count(), particle_count);
    spawn_particle_burst(5, 0, 0, 1, 0);
    EXPECT_EQ(live_count(), particle_count);
}

} // namespace
