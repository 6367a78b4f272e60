// The demo's Firebolt on the world clocks: the bolt leaves the caster,
// flies on the 16 ms projectile tick, strikes the target with its impact
// sound, and the engine's wait for it lets the fire land afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/game_clock.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/zone_data.h"

namespace {

constexpr int wild_zone = 3;
constexpr int firebolt = 3;
constexpr int firebolt_projectile = 1;

// Filled by the pc_heard_sound hook, which has no captures and so reaches only globals; SetUp
// clears it for each test.
std::vector<int> impact_sounds;

class FireboltFlight : public demo_world::fixture {
protected:
    // The base fixture runs first. SetUp then installs a silent presentation whose only live hook
    // records heard sounds, reads zone 3 and makes it current on layer 0, and runs the clocks at
    // 60 frames per second in exploring mode.
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        impact_sounds.clear();
        presentation_calls calls = silent_presentation();
        calls.pc_heard_sound = [](int n, int, int) { impact_sounds.push_back(n); };
        presentation_.emplace(calls);
        ASSERT_TRUE(read_zone_block(wild_zone) == scenario_read::ok);
        world.current_zone_index = wild_zone;
        world.current_layer = 0;
        frames_per_second = 60;
        game_mode = game_mode_exploring;
    }

    // Places the character 64 pixels into the cell, keeping its size or using 128 where none is
    // set; cell 24 gives x = 24 x 256 + 64 = 6208.
    static void stand(char_record& c, int cell_x, int cell_y)
    {
        const int16_t w = c.pos.world_area.right - c.pos.world_area.left;
        const int16_t h = c.pos.world_area.bottom - c.pos.world_area.top;
        map_position_init(c.pos, cell_x * 256 + 64, cell_y * 256 + 64, w > 0 ? w : 128, h > 0 ? h : 128);
        c.pos.layer = 0;
    }

    // Optional, so the scoped presentation is built in SetUp and released with the fixture.
    std::optional<scoped_presentation> presentation_;
};

TEST_F(FireboltFlight, TheBoltFliesToItsTargetAndStrikes)
{
    char_record& caster = chars[0];
    stand(caster, 24, 22);
    caster.vitality = caster.max_vitality = 50;
    char_record& foe = test_chars::place_live_char(9, 1);
    load_creature_from_type(true, foe);
    foe.attitude = 10;
    stand(foe, 28, 22);
    // Regions, collision data, blockers and the party view are rebuilt after both are placed and
    // before the sight line between them is checked.
    build_region_map();
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
    compute_party_view();
    ASSERT_FALSE(segment_blocked(0, line_sight, 0, 0, caster.pos.x, caster.pos.y, foe.pos.x, foe.pos.y));

    // The ability is set up in order: reset, user, ability, target, then use, which must leave it
    // running.
    abil_reset();
    abil_set_user(0);
    abil_set_ability(firebolt);
    abil_set_target_char(9);
    abil_use();
    ASSERT_EQ(abil_running, 1);

    // The first projectile tick launches the bolt from the caster's edge.
    int bolt = -1;
    // Polls each frame, for up to 400, until some projectile of the Firebolt type appears.
    demo_world::frames_for(400, [&] {
        for (int i = 0; i < projectile_count && bolt < 0; ++i)
            if (projectiles[i].type == firebolt_projectile)
                bolt = i;
        return bolt >= 0;
    });
    ASSERT_GE(bolt, 0) << "no bolt in flight";
    const projectile_record& p = projectiles[bolt];
    EXPECT_EQ(p.source, 0);
    EXPECT_EQ(p.facing, 6) << "toward the foe in the east";
    EXPECT_GT(p.pos.x, caster.pos.x);
    EXPECT_GT(p.height, 0) << "lifted to the caster's hands";
    const int32_t start_x = p.pos.x;

    // It flies on the world clocks, then is gone with its impact sound.
    int32_t furthest = start_x;
    // p stays bound to the same slot. The loop ends once the slot's type is negative and the
    // ability has stopped.
    demo_world::frames_for(3000, [&] {
        if (p.type == firebolt_projectile)
            furthest = std::max(furthest, p.pos.x);
        return p.type < 0 && abil_running == 0;
    });
    EXPECT_EQ(p.type, -1);
    // 512 is two cells of 256 past the launch point.
    EXPECT_GT(furthest, start_x + 512) << "the bolt flew";
    EXPECT_GE(furthest, foe.pos.world_area.left - 128) << "and reached the foe";
    ASSERT_EQ(impact_sounds.size(), 1u);
    EXPECT_EQ(impact_sounds[0], projectile_types[firebolt_projectile].proj_impact_sound);
    EXPECT_EQ(abil_running, 0) << "the engine finished after the bolt arrived";
}

} // namespace
