// Special effects, text bubbles, timed effects and marks: records filled and
// freed, stepped against the clock, striking around them, and marks that
// run, repeat and wander.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/rules_fixture.h"
#include "world/creature_actions.h"
#include "world/creature_mark.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

// Exercises the effect records that animate sprites, text bubbles, the per-owner timed effects and
// the marks that orbit a creature. Effects are created into records, stepped against the
// millisecond clock `now_ms` until they free themselves, and can strike characters around them at
// one chosen step. The fixture fixes the clock at 10000 ms and gives effect type 3 a template of
// six 96-pixel frames that steps every 100 ms and plays sound 40. A captureless lambda records
// every sound number it hears into this file-scope vector. `run` moves the clock forward before
// each pass over the records, so every pass sees a later time.
std::vector<int> heard;

class SfxTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        // The base fixture resets the world first, so the effect type and template set up below
        // are not wiped afterwards.
        RulesTest::SetUp();
        // The vector outlives each test, so it is cleared here to keep one test's sounds out of
        // the next.
        heard.clear();
        presentation_calls calls = silent_presentation();
        calls.pc_heard_sound = [](int n, int, int) { heard.push_back(n); };
        // Held in an optional member, so the replaced presentation lasts for the whole test and is
        // released when the fixture is destroyed.
        presentation_.emplace(calls);
        now_ms = 10000;
        graphic_template_type& g = graphic_template_types[22];
        g.tmp_icon_width = g.tmp_icon_height = 96;
        g.tmp_num_icons[0] = 6;
        sfx_type& t = sfx_types[3];
        t.sfx_graphic_template = 22;
        t.sfx_graphic_sheet = 0;
        // At 100 ms a step, the default `run(n, 100)` moves every effect of this type one frame
        // per pass.
        t.sfx_ms_per_step = 100;
        t.sfx_sfx_sound = 40;
    }

    // Effect type 3 deals 30 damage around it at the given step.
    static void strikes_at_step(int step)
    {
        // The special step is compared with the record's step, so `strikes_at_step(2)` hurts on
        // the second 100 ms pass and not the first.
        sfx_types[3].sfx_step_special_thing_on = static_cast<int16_t>(step);
        sfx_types[3].sfx_sfx_effect = 1;
        sfx_types[3].sfx_amount_of_effect = 30;
    }

    // Steps every record at `ms` apart `n` times.
    static void run(int n, uint32_t ms)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the records are stepped, so even the first pass finds a step
            // due.
            now_ms += ms;
            for (sfx_record& r : sfx_records)
                animate_sfx(r);
        }
    }

    std::optional<scoped_presentation> presentation_;
};

TEST_F(SfxTest, AnEffectPlaysItsSoundOnceAndEndsAfterItsFrames)
{
    // Owner -1 and record 4: the effect goes into record 4 with no owner, at world point (2048,
    // 2048).
    create_sfx(-1, 3, 4, 0, nullptr, 0, 0, 2048, 2048);
    const sfx_record& r = sfx_records[4];
    ASSERT_EQ(r.kind, 3);
    EXPECT_EQ(r.pos.world_area.right - r.pos.world_area.left, 64);
    EXPECT_EQ(r.text[0], '\0');
    // A second effect into a record in use is not made.
    create_sfx(-1, 3, 4, 0, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(r.pos.x, 2048);
    // Five 100 ms passes bring it to step 5, and sound 40 is heard only once over those frames.
    run(5, 100);
    EXPECT_EQ(r.step, 5);
    EXPECT_EQ(heard, std::vector<int>{40});
    // 50 ms after the last step is half a step, so nothing is due yet.
    run(1, 50);
    EXPECT_EQ(r.step, 5) << "not due yet";
    // The second 50 ms completes the 100 ms, and the sixth frame frees the record by setting its
    // kind to -1.
    run(1, 50);
    EXPECT_EQ(r.kind, -1) << "freed after six frames";
}

// An effect made on an object marks it, so the object's drawer draws it.
TEST_F(SfxTest, AnEffectOnAnObjectMarksItsOwner)
{
    zone_objects[5].type = 1;
    zone_objects[5].has_sfx = 0;
    // Owner 1000 + 5 names zone object 5, the same numbering the thing tests use.
    create_sfx(1000 + 5, 3, -1, 0, nullptr, 0, 0, 2048, 2048);
    EXPECT_EQ(zone_objects[5].has_sfx, 1);
    // Owner 9 is a character slot, and owner -1 is no owner at all.
    create_sfx(9, 3, -1, 0, nullptr, 0, 0, 2048, 2048);
    create_sfx(-1, 3, -1, 0, nullptr, 0, 0, 2048, 2048);
    int marked = 0;
    for (const zone_object& o : zone_objects)
        marked += o.has_sfx;
    EXPECT_EQ(marked, 1) << "a character's or an unowned effect marks no object";
}

// An effect left on the other layer of the zone neither steps nor strikes
// while the party is away from it.
TEST_F(SfxTest, EffectsOfTheOtherLayerWait)
{
    strikes_at_step(1);
    char_record& near = live(9, "Near", 100, 2048, 2048);
    world.current_layer = 1;
    // The effect is created while layer 1 is current, then the party returns to layer 0 before any
    // stepping.
    create_sfx(-1, 3, 0, 0, nullptr, 0, 0, 2048, 2048);
    world.current_layer = 0;
    run(3, 100);
    EXPECT_EQ(sfx_records[0].step, 0);
    EXPECT_EQ(near.health, 100);
    EXPECT_TRUE(heard.empty());
    world.current_layer = 1;
    // The character is moved to layer 1 as well, so it is on the same layer as the effect once
    // stepping resumes.
    near.pos.layer = 1;
    run(1, 100);
    EXPECT_EQ(sfx_records[0].step, 1) << "back on its layer it runs on";
}

TEST_F(SfxTest, FallingEffectsStartHigherAndLastLonger)
{
    // The expected start height works out to 10 + 50 = 60. After six 100 ms steps it has dropped 8
    // a step, down to 12, and the effect lasts twelve steps in place of six.
    create_sfx(-1, 3, 0, 0, nullptr, 10, 2, 2048, 2048);
    const sfx_record& r = sfx_records[0];
    EXPECT_EQ(r.height, 10 + 6 * 50 / 6);
    run(6, 100);
    EXPECT_EQ(r.kind, 3) << "still falling after its six frames";
    EXPECT_EQ(r.height, 60 - 6 * 8);
    run(6, 100);
    EXPECT_EQ(r.kind, -1);
}

TEST_F(SfxTest, AnEffectStrikesAroundItAtItsSpecialStep)
{
    strikes_at_step(2);
    char_record& near = live(9, "Near", 100, 2048, 2048);
    near.level = 0;
    // At (8192, 8192) this character is far outside the area struck around (2048, 2048).
    char_record& far = live(10, "Far", 100, 8192, 8192);
    create_sfx(-1, 3, 0, 0, nullptr, 0, 0, 2048, 2048);
    run(1, 100);
    EXPECT_EQ(near.health, 100);
    run(1, 100);
    EXPECT_LT(near.health, 100) << "burned at step 2";
    EXPECT_EQ(far.health, 100);
}

TEST_F(SfxTest, BubblesLastTwentyStepsAtTheirKindsPace)
{
    live(0, "Aldric");
    ASSERT_TRUE(add_bubble(0, sfx_bubble_plain, "Hello"));
    ASSERT_TRUE(add_bubble(0, sfx_bubble_coloured, "12"));
    const sfx_record& plain = sfx_records[0];
    const sfx_record& coloured = sfx_records[1];
    EXPECT_STREQ(plain.text, "Hello");
    // A bubble sits 128 units to the right of its character and starts at height 15 in mode 1.
    EXPECT_EQ(plain.pos.x, chars[0].pos.x + 128);
    EXPECT_EQ(plain.height, 15);
    EXPECT_EQ(plain.mode, 1);
    // The coloured bubble steps every 32 ms: after 19 steps it is still alive, and the twentieth
    // step frees it.
    run(19, 32);
    EXPECT_EQ(coloured.kind, sfx_bubble_coloured) << "19 steps of 32 ms";
    run(1, 32);
    EXPECT_EQ(coloured.kind, -1) << "the twentieth ends it";
    EXPECT_EQ(plain.kind, sfx_bubble_plain);
    // The plain bubble steps every 80 ms: 20 steps take 1600 ms.
    now_ms = 10000;
    // The clock is reset and the records rebuilt, so the plain bubble starts again alone in record
    // 0.
    construct_sfx_records();
    add_bubble(0, sfx_bubble_plain, "Hello");
    // 95 passes of 16 ms make 1520 ms, which is 19 plain steps. The next 5 passes reach 1600 ms,
    // the twentieth step.
    run(19 * 80 / 16, 16);
    EXPECT_EQ(plain.kind, sfx_bubble_plain);
    run(80 / 16, 16);
    EXPECT_EQ(plain.kind, -1);
}

TEST_F(SfxTest, NumbersOverOneCharacterStackSevenPixelsApart)
{
    live(0, "Aldric");
    live(1, "Brin");
    for (const char* n : {"1", "2", "3"})
        ASSERT_TRUE(add_bubble(0, sfx_bubble_coloured + 2, n));
    ASSERT_TRUE(add_bubble(1, sfx_bubble_coloured, "4"));
    EXPECT_EQ(sfx_records[0].step, 0);
    EXPECT_EQ(sfx_records[1].step, 7);
    EXPECT_EQ(sfx_records[2].step, 14);
    EXPECT_EQ(sfx_records[3].step, 0) << "another character's bubbles do not count";
}

TEST_F(SfxTest, BubblesNeedAPresentCharacterAShortTextAndAFreeRecord)
{
    live(0, "Aldric");
    EXPECT_FALSE(add_bubble(5, sfx_bubble_plain, "nobody")) << "an empty slot";
    // 40 characters are refused while 39 are accepted, so the text limit lies between them.
    EXPECT_FALSE(add_bubble(0, sfx_bubble_plain, std::string(40, 'x').c_str()));
    EXPECT_TRUE(add_bubble(0, sfx_bubble_plain, std::string(39, 'x').c_str()));
    EXPECT_FALSE(add_bubble(0, 1006, "kind"));
    // Record 0 already holds the bubble, so these calls fill records 1 onward and no record is
    // left free.
    for (int i = 1; i < sfx_record_count; ++i)
        create_sfx(-1, 3, i, 0, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(first_free_sfx(), -1);
    EXPECT_FALSE(add_bubble(0, sfx_bubble_plain, "full"));
    // With every record busy, and with type 256 out of range, creation returns without making an
    // effect.
    create_sfx(-1, 3, -1, 0, nullptr, 0, 0, 0, 0);  // silently nothing
    create_sfx(-1, 256, -1, 0, nullptr, 0, 0, 0, 0);
}

TEST_F(SfxTest, AddEffectReplacesTheOwnersEarlierEffect)
{
    live(0, "Aldric", 50, 1024, 1024);
    // The return value is the effect slot used. Owner 0 gets slot 0, aimed east from (1024, 1024)
    // at (2048, 1024).
    EXPECT_EQ(add_effect(0, 10, 5, 1024, 1024, 2048, 1024), 0);
    EXPECT_EQ(add_effect(3, 11, 5, 0, 0, 0, 0), 1);
    // The target (1024, 0) lies straight up in y from (1024, 1024), which yields direction 0.
    EXPECT_EQ(add_effect(0, 2, 8, 1024, 1024, 1024, 0), 0) << "the owner's first effect freed, its slot reused";
    EXPECT_EQ(effects[0].kind, 2);
    EXPECT_EQ(effects[0].countdown, 8);
    EXPECT_EQ(effects[0].pos.direction, 0) << "toward the target in the north";
    EXPECT_EQ(effects[1].kind, 11);
    // Slot 7 holds no live creature, so no effect is spawned and slot 2 stays free.
    spawn_effect_at_creature(7, 12, 3, 0, 0);
    EXPECT_EQ(effects[2].kind, -1) << "no creature in slot 7";
    spawn_effect_at_creature(0, 12, 3, 0, 0);
    EXPECT_EQ(effects[0].kind, 12);
    // Every slot is filled with owners 100 and up, so none belongs to owner 5 and none is free.
    // `add_effect` then returns -1.
    for (int i = 0; i < effect_record_count; ++i)
        setup_effect_record(i, 10, 1, 100 + i, 0, 0, 0, 0);
    EXPECT_EQ(add_effect(5, 10, 1, 0, 0, 0, 0), -1);
}

TEST_F(SfxTest, ARunningMarkRepeatsThenEnds)
{
    creature_mark m{};
    init_creature_mark(m, 1002, 0, 90, 2, 0, 5, 0, 3, 4, 1, 2);
    // The angle is stored ten times finer than it was given: 90 becomes 900, and the wandering
    // test keeps it within 0..3599.
    EXPECT_EQ(m.angle, 900);
    EXPECT_EQ(m.distance, 20);
    EXPECT_EQ(m.angle_speed, 50);
    EXPECT_EQ(m.distance_speed, 30);
    // A negative age is a delay: the first two steps only count the age up to 0, and the mark does
    // not move.
    EXPECT_EQ(m.age, -2);
    EXPECT_EQ(m.next_step, now_ms + 32);
    auto step = [&m] {
        now_ms += 32;
        advance_mark(m);
    };
    step();
    EXPECT_EQ(m.distance, 20) << "still waiting";
    EXPECT_EQ(m.age, -1);
    for (int i = 0; i < 5; ++i)  // ages 0..4 move
        step();
    EXPECT_EQ(m.distance, 20 + 5 * 30);
    EXPECT_EQ(m.angle, 900 + 5 * 50);
    step();  // age 5 passes the duration: back by four steps, one repeat used
    EXPECT_EQ(m.repeats, 0);
    EXPECT_EQ(m.age, 0);
    // At age 5 the mark steps back four moves and then makes its next move: 170 - 120 + 30 = 80.
    // One repeat is used, leaving 0.
    EXPECT_EQ(m.distance, 20 + 5 * 30 - 4 * 30 + 30);
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_EQ(m.kind, 1002);
    // After four more moves, the next pass at the end of the duration finds no repeats left and
    // frees the mark.
    step();
    EXPECT_EQ(m.kind, -1) << "no repeats left";
}

TEST_F(SfxTest, AWanderingMarkKeepsToItsBand)
{
    creature_mark m{};
    // Motion 1 makes the mark wander: its angle must stay in 0..3599 on every pass.
    init_creature_mark(m, 2000, 1, 0, 0, 0, 20, 0, 0, 35, 0, 0);
    int lowest = 1000, highest = -1000;
    for (int i = 0; i < 2000; ++i) {
        now_ms += 32;
        advance_mark(m);
        ASSERT_GE(m.angle, 0);
        ASSERT_LT(m.angle, 3600);
        // The first 200 passes are skipped, and the distance band is checked only after that.
        if (i > 200) {
            lowest = std::min<int>(lowest, m.distance);
            highest = std::max<int>(highest, m.distance);
        }
    }
    EXPECT_EQ(m.kind, 2000) << "wandering marks last";
    EXPECT_GE(lowest, 20);
    EXPECT_LE(highest, 450);
}

TEST_F(SfxTest, MarksFillTheOwnersFreeSlotsAndFollowItsStatuses)
{
    live(0, "Aldric");
    // Two calls on the same owner fill every mark slot, and each mark starts with a duration of 17
    // and an age of 0 or less.
    spawn_creature_marks(0, 12, 1011, 2, 17);
    spawn_creature_marks(0, 25, 1009, 2, 17);
    int live_marks = 0;
    for (const creature_mark& m : chars[0].marks)
        live_marks += m.kind >= 0;
    EXPECT_EQ(live_marks, creature_mark_count);
    EXPECT_EQ(chars[0].marks[0].duration, 17);
    EXPECT_LE(chars[0].marks[0].age, 0);

    live(1, "Brin");
    chars[1].status[status_empowered] = 3;
    refresh_status_marks(1);
    // A second refresh with the status unchanged leaves exactly one wandering mark of kind 2000,
    // not two.
    refresh_status_marks(1);
    int wandering = 0;
    for (const creature_mark& m : chars[1].marks)
        wandering += m.kind == 2000 && m.motion == 1;
    EXPECT_EQ(wandering, 1);
    chars[1].status[status_empowered] = 0;
    // Once the status is cleared, the refresh frees every mark on that character.
    refresh_status_marks(1);
    for (const creature_mark& m : chars[1].marks)
        EXPECT_EQ(m.kind, -1);
}

} // namespace
