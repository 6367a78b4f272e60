// Animation records stepped against the clock: winding an interrupted walk
// back to a rest frame, one-shot and counted runs, the timer guard, fades;
// and a fight that plays out on the world's clocks alone.
#include <gtest/gtest.h>

#include <vector>

#include "script/script_instances.h"
#include "tests/support/combat_fixture.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/ability_setup.h"
#include "world/anim_record.h"
#include "world/animation_tick.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/game_clock.h"
#include "world/message_log.h"
#include "world/world_clocks.h"
#include "world/zone_objects.h"

namespace {

class AnimRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the shared world tables on both sides of each test keeps records, logs and
        // tables left by one test from leaking into the next.
        reset_world_for_test();
        // now_ms is the clock that set_anim and advance_anim read, so fixing it at 1000 makes the
        // deadlines checked below exact, such as 1050 for a walk step of 50 ms.
        now_ms = 1000;
    }
    void TearDown() override { reset_world_for_test(); }

    // A walking loop of `frames` frames standing on `frame`, cut off now by
    // another run.
    static anim_record interrupted_walk(int16_t frame, uint16_t frames)
    {
        anim_record a{};
        set_anim(a, 1, frames, 0, 0, 50);
        a.frame = frame;
        // Starting the second run over the walk is what stores the winding: for frame 3 of 12 the
        // record gets winding 1 and winding_time 1050, which is the start time 1000 plus the
        // walk's 50 ms interval.
        set_anim(a, 3, 10, 0, 0, 100);
        return a;
    }

    // The winding frames seen from now on, stepping the record every ms
    // until the winding ends, with the time of each change.
    static std::vector<std::pair<uint32_t, int>> wind(anim_record& a)
    {
        // Only the first entry holds the absolute time; later entries hold ms since start, which
        // is why the expected vector below begins {1000, 3} and goes on {50, 2}.
        std::vector<std::pair<uint32_t, int>> seen{{now_ms, a.winding_frame}};
        const uint32_t start = now_ms;
        // The 2000 ms cap ends the loop even if winding never clears, so a failing record cannot
        // hang the test.
        while (a.winding != 0 && now_ms < start + 2000) {
            ++now_ms;
            // Winding runs beside the new run and never ends it, so every step must return false.
            EXPECT_FALSE(advance_anim(a));
            // Recording only changes makes each entry the moment the winding frame moved, not
            // every ms.
            if (a.winding_frame != seen.back().second)
                seen.emplace_back(now_ms - start, a.winding_frame);
        }
        return seen;
    }
};

TEST_F(AnimRecord, AnInterruptedWalkWindsBackToItsNearerRestFrameAt60Ms)
{
    anim_record a = interrupted_walk(3, 12);
    ASSERT_EQ(a.winding, 1);
    EXPECT_EQ(a.winding_time, 1050u);
    // Frame 3 of 12 walks down one frame at a time: the first step comes at 50 ms (the walk's own
    // interval), then one step every 60 ms, reaching 0 at 170 ms.
    const std::vector<std::pair<uint32_t, int>> down{{1000, 3}, {50, 2}, {110, 1}, {170, 0}};
    EXPECT_EQ(wind(a), down) << "3 of 12 (quarter 3) goes down";
    EXPECT_EQ(a.frame, 0) << "the new run waits meanwhile";

    // (frame, frames, rest frame reached)
    const int cases[][3] = {{5, 12, 6}, {3, 8, 4}, {1, 8, 0}, {7, 8, 0}, {9, 10, 0}};
    for (const auto& c : cases) {
        // wind() leaves now_ms advanced, so each case restarts from 1000.
        now_ms = 1000;
        anim_record b = interrupted_walk(static_cast<int16_t>(c[0]), static_cast<uint16_t>(c[1]));
        const auto seen = wind(b);
        EXPECT_EQ(seen.back().second, c[2]) << c[0] << " of " << c[1];
        // Two entries mean the start plus exactly one change, unlike the three steps taken above
        // for 3 of 12.
        EXPECT_EQ(seen.size(), 2u) << "one step to the nearer rest frame";
    }

    // Frames 0 and 6 of a 12-frame walk are the rest frames the cases above end on, so cutting the
    // walk there leaves nothing to wind.
    for (int16_t rest : {0, 6}) {
        anim_record c = interrupted_walk(rest, 12);
        EXPECT_EQ(c.winding, 0) << "a walk on a rest frame is not remembered";
    }
}

TEST_F(AnimRecord, RunsStepWhenDueAndEndByKind)
{
    anim_record a{};
    // Mode 1 makes a one-shot run; with 4 frames the test expects it to go forth and back and stop
    // on frame 7, advancing 100 ms between calls.
    set_anim(a, 3, 4, 0, 1, 100);
    int steps = 0;
    // The 100-step cap keeps a run that never ends from looping forever.
    while (!advance_anim(a) && steps < 100) {
        now_ms += 100;
        ++steps;
    }
    EXPECT_EQ(a.frame, 7) << "a forth-and-back one-shot of 4 frames ends on 7";
    EXPECT_EQ(a.finished, 1);
    EXPECT_FALSE(advance_anim(a)) << "it ends once";

    set_anim(a, 3, 4, 0, 0, 100);
    // set_anim puts the first step one interval ahead, so a call at the same ms changes nothing.
    EXPECT_FALSE(advance_anim(a)) << "not due yet";
    EXPECT_EQ(a.frame, 0);
    now_ms += 100;
    EXPECT_FALSE(advance_anim(a));
    EXPECT_EQ(a.frame, 1);
    EXPECT_EQ(a.next_step, now_ms + 100);

    // (kind, frames, mode, steps taken until the run ends; 0 = it loops)
    const int cases[][4] = {{5, 6, 0, 6}, {7, 6, 0, 12}, {6, 20, 0, 9}, {8, 5, 0, 5}, {0, 4, 0, 0}, {1, 10, 1, 0}};
    for (const auto& c : cases) {
        set_anim(a, static_cast<uint16_t>(c[0]), static_cast<uint16_t>(c[1]), 0, static_cast<uint16_t>(c[2]), 10);
        int calls = 0;
        bool ended = false;
        while (calls < 200 && !(ended = advance_anim(a))) {
            now_ms += 10;
            ++calls;
        }
        EXPECT_EQ(ended ? calls : 0, c[3]) << "kind " << c[0];
        EXPECT_GE(a.frame, 0);
    }

    set_anim(a, 11, 1, 0, 0, 500);
    // With a 500 ms interval, 499 ms is one short of the deadline and 500 reaches it exactly.
    now_ms += 499;
    EXPECT_FALSE(advance_anim(a));
    now_ms += 1;
    EXPECT_TRUE(advance_anim(a)) << "a waiting run ends at its deadline";

    a = anim_record{};
    a.kind = 3;
    a.next_step = now_ms;
    // frames is 0 here because the record is zero-initialised and only kind and next_step are set.
    EXPECT_TRUE(advance_anim(a)) << "a run of no frames ends rather than dividing by zero";
}

TEST_F(AnimRecord, ADeadlineFarAheadResetsTheTimers)
{
    reset_message_log();
    anim_record a{};
    set_anim(a, 0, 1000, 0, 0, 120);
    // A deadline 20000 ms ahead of now is what the test uses to make advance_anim reset the
    // record's times and log one line about it.
    a.next_step = now_ms + 20000;
    EXPECT_FALSE(advance_anim(a));
    int lines = 0;
    for (int i = 0; i < log_line_count; ++i)
        lines += std::string(log_lines[i]).find("Just had to reset times") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimRecord, FadesRunEightStepsOf64Ms)
{
    fade_record f{};
    int result = -1;
    // A zero-initialised record has no fade: fade_step returns false and fade_alpha gives full
    // opacity.
    EXPECT_FALSE(fade_step(f, result)) << "no fade";
    EXPECT_FLOAT_EQ(fade_alpha(f), 1.0f);

    // Alpha is sampled before each step: kind 1 starts at 0 and rises by 1/8 every 64 ms, and the
    // eighth step, at 512 ms, ends the fade with result 0 and kind cleared.
    init_fade(f, 1);
    std::vector<float> alphas{fade_alpha(f)};
    const uint32_t start = now_ms;
    bool ended = false;
    while (!ended && now_ms < start + 1000) {
        now_ms += 64;
        ended = fade_step(f, result);
        if (!ended)
            alphas.push_back(fade_alpha(f));
    }
    EXPECT_EQ(now_ms - start, 512u);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f.kind, 0u);
    ASSERT_EQ(alphas.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(alphas[i], i / 8.0f);

    // Kinds 2 and 3 run the other way, from 1 down by 1/8 per step, and on ending they report kind
    // minus 1 in result.
    for (uint32_t kind : {2u, 3u}) {
        init_fade(f, kind);
        EXPECT_FLOAT_EQ(fade_alpha(f), 1.0f);
        now_ms += 64;
        EXPECT_FALSE(fade_step(f, result));
        EXPECT_FLOAT_EQ(fade_alpha(f), 7 / 8.0f);
        now_ms += 8000;
        EXPECT_TRUE(fade_step(f, result)) << "a clock jump past 8000 ms ends it";
        EXPECT_EQ(result, static_cast<int>(kind) - 1);
    }
}

class FightOnTheClock : public test_combat::CombatTest {
protected:
    void SetUp() override
    {
        test_combat::CombatTest::SetUp();
        // The lambda has no captures, so it reads the static clock_now; the source is installed
        // before clock_now is set and read_frame_clock takes its first reading.
        clock_.emplace([] { return clock_now; });
        clock_now = 5000;
        read_frame_clock();
    }
    void TearDown() override
    {
        // Removing the clock source before the base TearDown undoes SetUp in reverse order.
        clock_.reset();
        test_combat::CombatTest::TearDown();
    }

    // Static inline so the capture-free lambda in SetUp can reach it.
    static inline uint32_t clock_now = 0;
    // Held in an optional so the source can be built in SetUp and destroyed in TearDown, before
    // the base fixture ends.
    std::optional<scoped_clock_source> clock_;
};

TEST_F(FightOnTheClock, AMeleeAttackLandsOnTheWorldClocksAlone)
{
    game_mode = game_mode_combat;
    fighter(0, "Hero", 5, 5, 0);
    char_record& bandit = fighter(8, "Bandit", 6, 6, 10);
    // 30000 health keeps a 10-point blow from ending the fight, so the drop in health alone shows
    // that the blow landed.
    bandit.health = 30000;
    bandit.max_health = 30000;
    // The melee ability strikes for 10.
    ability_node& strike = ability_types[test_combat::ability_melee].ab_nodes[0];
    strike.ab_node_type = 0;
    strike.ab_node_effect_type = 1;
    strike.ab_node_base_amount = 10;
    strike.ab_node_probability = 100;
    strike.ab_node_require_hit = 0;
    combat_turn_char = 0;
    // A fixed seed makes the sequence of hits and misses the same on every run.
    game_srand(7);
    reset_all_timers();
    // A blow may miss: the order is given again (with fresh action points)
    // whenever the hero stands idle, up to 10 times.
    const int health_before = bandit.health;
    int orders = 0;
    // At 5 ms a frame, 5000 frames give 25 s of world time for a blow to land.
    for (int frame = 0; frame < 5000 && bandit.health == health_before; ++frame) {
        // A new order is given only once both the animation and the action are idle, so an attack
        // still under way is never cut short.
        if (chars[0].anim.kind == anim_idle && chars[0].action_kind == action_idle && orders < 10) {
            chars[0].action_points = 8000;
            try_attack(0, 8);
            ASSERT_EQ(chars[0].anim.kind, anim_attack);
            ++orders;
        }
        // Each frame advances the source clock, takes the frame reading, then updates the world,
        // so the world sees only the clock's own time.
        clock_now += 5;
        read_frame_clock();
        update_world_time();
    }
    EXPECT_LT(bandit.health, health_before) << "the blow landed";
    int launches = 0;
    for (int i = 0; i < log_line_count; ++i)
        launches += std::string(log_lines[i]).find("Hero uses ability: Melee Attack.") != std::string::npos;
    EXPECT_EQ(launches, orders) << "each attack animation launched its ability once";
}

TEST_F(FightOnTheClock, AnObjectWhoseRunEndsGoesIdleAndRunsItsScriptNearTheParty)
{
    script_test::scratch_folder folder;
    folder.write("chime.txt", "beginobjectscript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 1;\nprint_str(\"The chime rings.\");\n"
                              "break;\nbeginstate 2;\nprint_str(\"The chime rings.\");\nbreak;\n");
    fighter(0, "Hero", 5, 5, 0);
    zone_object& chime = zone_objects[4];
    chime.type = 1;
    chime.pos.layer = 0;
    // The chime stands one 128-unit cell east of the hero at (5, 5); the loop below moves it.
    map_position_init(chime.pos, 6 * 128, 5 * 128, 128, 128);
    kelmor::copy_string(chime.name, "chime");
    create_object_ai(4);
    // create_object_ai is expected to load chime.txt for object 4; without a script nothing below
    // could print.
    ASSERT_NE(object_scripts[4], nullptr);

    // (distance in cells from the hero, whether the script runs)
    const int cases[][2] = {{1, 1}, {30, 0}};
    for (const auto& c : cases) {
        // y stays at row 5, so the distance from the hero is c[0] cells along x.
        map_position_init(chime.pos, (5 + c[0]) * 128, 5 * 128, 128, 128);
        notice_text[0] = '\0';
        // A 3-frame run stepping every 40 ms ends on its third step, after two steps that leave it
        // going.
        set_anim(chime.anim, 8, 3, 0, 0, 40);
        for (int tick = 0; tick < 2; ++tick) {  // frames 1 and 2
            now_ms += 40;
            animate_all();
            EXPECT_STREQ(notice_text, "") << "the run is still going";
        }
        now_ms += 40;
        animate_all();
        EXPECT_EQ(chime.anim.kind, 0) << "the ended run goes idle";
        // The ended run is replaced by kind 0 with 1000 frames, which the next tick steps without
        // ending.
        EXPECT_EQ(chime.anim.frames, 1000);
        EXPECT_STREQ(notice_text, c[1] ? "The chime rings." : "") << c[0] << " cells away";
        notice_text[0] = '\0';
        now_ms += 40;
        animate_all();
        EXPECT_STREQ(notice_text, "") << "the idle run that follows does not run it again";
    }
}

} // namespace
