// The world tick's ambience: health bars, floor items, particles shed by
// projectiles, motes from terrain and objects, and the weather.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "tests/support/log_reader.h"
#include "tests/support/rules_fixture.h"
#include "view/terrain_scrolling.h"
#include "view/world_ambience.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// One launched projectile as the tests see it: its type, its slot in the table, how far above its
// type's start height it began, and its target x.
struct launch {
    int type;
    int record;
    int extra_height;  // the height over the type's start height
    int32_t x;
};

// The projectiles launched since the last call (the table is emptied).
std::vector<launch> take_launches()
{
    // A slot counts as used when its type is 0 or more. Subtracting proj_start_height lets the
    // cases list heights above the start.
    std::vector<launch> out;
    for (int i = 0; i < projectile_count; ++i)
        if (projectiles[i].type >= 0)
            out.push_back({projectiles[i].type, i,
                           projectiles[i].height - projectile_types[projectiles[i].type].proj_start_height,
                           projectiles[i].target_x});
    construct_projectiles();
    return out;
}

// The view is put on cell (20, 20) of a 1200 by 1600 screen, so the terrain and weather tests know
// which cells fall inside the view square.
class AmbienceTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        screen_rect = rect{0, 0, 1200, 1600};
        set_view_center(20 * 256, 20 * 256);
    }
};

TEST_F(AmbienceTest, EachKindLaunchesItsProjectileAtItsHeightByItsOdds)
{
    struct Case {
        int kind, odds, type, height, spread;
        bool always_back;
    };
    // Each row gives the ambient kind, its odds, the launched type, the height above the start,
    // the largest sideways spread of target x, and whether the spread only ever goes backward.
    const Case cases[] = {
        {1, 5, 83, 41, 0, false},   {2, 32, 84, 25, 64, false},  {7, 16, 81, 25, 128, false},
        {13, 6, 103, 20, 128, true}, {14, 64, 103, 20, 256, true}, {15, 5, 83, 65, 0, false},
    };
    for (const Case& c : cases) {
        game_srand(7);
        // One call in odds + 1 makes a mote, so 400 * (odds + 1) calls expect about 400. The
        // checks allow 280 to 520.
        const int calls = 400 * (c.odds + 1);
        int made = 0, moved = 0;
        for (int i = 0; i < calls; ++i) {
            spawn_ambient(c.kind, 10000, 10000);
            const std::vector<launch> got = take_launches();
            ASSERT_LE(got.size(), 1u);
            if (got.empty())
                continue;
            ++made;
            EXPECT_EQ(got[0].type, c.type) << "kind " << c.kind;
            // The table is emptied after every call, so a new mote always lands in slot 0.
            EXPECT_EQ(got[0].record, 0) << "the first free slot";
            EXPECT_EQ(got[0].extra_height, c.height) << "kind " << c.kind;
            const int32_t dx = got[0].x - 10000;
            if (dx != 0)
                ++moved;
            if (c.always_back) {
                EXPECT_LE(dx, 0);
                EXPECT_GE(dx, -c.spread);
            } else {
                EXPECT_LE(std::abs(dx), c.spread) << "kind " << c.kind;
            }
        }
        // About one call in odds + 1 makes a mote.
        EXPECT_GT(made, 400 * 7 / 10) << "kind " << c.kind;
        EXPECT_LT(made, 400 * 13 / 10) << "kind " << c.kind;
        if (c.spread == 0) {
            EXPECT_EQ(moved, 0);
        } else if (!c.always_back) {
            // When the spread depends on a coin toss, about half the motes move. Fewer than 80
            // percent moved is the check for that.
            EXPECT_LT(moved, made * 8 / 10) << "moved on a coin toss only";
        }
    }
}

TEST_F(AmbienceTest, NoMoteForOtherKindsOrAFullTable)
{
    // Kind 0, kind 16 and numbers out of range all launch nothing.
    for (int kind : {0, 16, -1, 1000})
        for (int i = 0; i < 200; ++i)
            spawn_ambient(kind, 5000, 5000);
    EXPECT_TRUE(take_launches().empty());

    // Every slot is marked used. The byte copy lets the check below see that a full table stays
    // exactly as it was.
    for (projectile_record& p : projectiles)
        p.type = 1;
    const std::vector<projectile_record> full(std::begin(projectiles), std::end(projectiles));
    for (int i = 0; i < 300; ++i)
        spawn_ambient(1, 5000, 5000);
    EXPECT_EQ(std::memcmp(full.data(), projectiles, sizeof projectiles), 0) << "no record is taken over";
    EXPECT_TRUE(test_log::lines().empty()) << "and nothing is reported";
    // Clears the fake projectiles so they do not reach later tests.
    construct_projectiles();
}

TEST_F(AmbienceTest, VisibleTerrainWithATraitGivesOffMotesAtFullDetailOnly)
{
    terrain_types[5].tr_terrain_trait = 1;
    current_zone_data.layers[0].terrain[21][19] = 5;
    current_zone_data.layers[0].terrain[60][60] = 5;  // far outside the view square
    visible_map[60][60] = 2;
    visible_map[21][19] = 2;
    // Only cell (21, 19) may launch, at x = 21 * 256 + 192 = 5568, which is 192 units into the
    // cell.
    int made = 0;
    for (int i = 0; i < 600; ++i) {
        terrain_ambience();
        for (const launch& l : take_launches()) {
            ++made;
            EXPECT_EQ(l.x, 21 * 256 + 192);
        }
    }
    EXPECT_GT(made, 50);

    visible_map[21][19] = 1;  // only partly seen
    for (int i = 0; i < 300; ++i)
        terrain_ambience();
    EXPECT_TRUE(take_launches().empty());

    visible_map[21][19] = 2;
    // With the cell still fully seen, detail 1 and detail 2 each stop both the terrain motes and
    // the weather.
    for (uint16_t detail : {1, 2}) {
        settings.graphics_detail = detail;
        for (int i = 0; i < 300; ++i) {
            terrain_ambience();
            spawn_weather();
        }
        EXPECT_TRUE(take_launches().empty()) << "detail " << detail;
    }
}

TEST_F(AmbienceTest, WeatherFallsOnVisibleCellsAndRainStopsAtRoofs)
{
    layer_map& m = current_zone_data.layers[0];
    // Sets the layer's weather kind in drawing_words[3], runs 4000 weather calls and counts the
    // types launched.
    auto weather_types = [&](int kind) {
        m.drawing_words[3] = static_cast<uint16_t>(kind);
        std::map<int, int> types;
        for (int i = 0; i < 4000; ++i) {
            spawn_weather();
            for (const launch& l : take_launches())
                ++types[l.type];
        }
        return types;
    };
    // visible_map starts clear, so nothing falls yet.
    EXPECT_TRUE(weather_types(5).empty()) << "no cell is visible";
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y)
            visible_map[x][y] = 2;
    std::map<int, int> fall = weather_types(5);
    EXPECT_EQ(fall.size(), 1u);
    EXPECT_GT(fall[129], 50);
    EXPECT_EQ(weather_types(6).count(185), 1u);
    EXPECT_EQ(weather_types(7).count(136), 1u);
    fall = weather_types(1);
    EXPECT_GT(fall[130], 0) << "rain";
    EXPECT_LT(fall[130], weather_types(2)[130]) << "kind 1 falls more rarely";
    EXPECT_GT(weather_types(4)[131], 0) << "snow";
    EXPECT_TRUE(weather_types(0).empty());

    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y)
            m.flags[x][y] = 32;  // roofed everywhere
    EXPECT_TRUE(weather_types(2).empty());
    EXPECT_EQ(weather_types(5).count(129), 1u) << "only rain and snow stop at roofs";
}

TEST_F(AmbienceTest, TheTickStepsBarsAndFloorItemsAndShedsParticles)
{
    // Ann's bar shows 20 against a health of 80, so one tick must move the bar up.
    char_record& c = live(0, "Ann", 80);
    c.shown_health = 20;
    floor_items[3].type = 650;
    floor_items[4].type = 10;
    // The sparkle counter sits in flags from bit 3 up.
    floor_items[4].flags = 3 << 3;  // sparkle counter 3
    settings.graphics_detail = 1;
    ambient_tick();
    EXPECT_GT(c.shown_health, 20) << "the bar steps toward the health";
    EXPECT_EQ(floor_items[3].type, -1) << "600 or more is cleared";
    EXPECT_EQ(floor_items[4].flags >> 3, 2) << "the sparkle counts down";

    // A projectile that sheds particles always (chance 101) once it has
    // flown more than 2 steps: the shed particle takes the first free
    // record, at the parent's height.
    projectile_types[9].proj_particle_shedded = 12;
    projectile_types[9].proj_shed_chance = 101;
    projectiles[5].type = 9;
    projectiles[5].steps = 2;
    projectiles[5].height = 70;
    projectiles[5].vertical_offset = 4;
    // At 2 steps nothing is shed, so slot 5 stays the only used record.
    ambient_tick();
    for (int i = 0; i < projectile_count; ++i)
        EXPECT_EQ(projectiles[i].type, i == 5 ? 9 : -1) << "2 steps are not enough; record " << i;
    projectiles[5].steps = 3;
    ambient_tick();
    EXPECT_EQ(projectiles[0].type, 12) << "shed after 3 steps";
    // 74 is the parent's height of 70 plus its vertical_offset of 4.
    EXPECT_EQ(projectiles[0].height, 74);
    for (int i = 1; i < projectile_count; ++i)
        EXPECT_EQ(projectiles[i].type, i == 5 ? 9 : -1) << "one particle a tick; record " << i;
    // Empties the table so the parent and its particle do not reach later tests.
    construct_projectiles();
}

} // namespace
