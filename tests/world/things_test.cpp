/*
 * Exercises the thing numbers, which name characters 0..229 and zone objects 1000..1599. The tests
 * cover when a number is valid, when it is in play on the current layer, and the position,
 * rectangle, height, screen rectangle and centre cell read through it. Numbers that name nothing
 * read back as zeros. The fixture resets the world to layer 0. `place` gives a spot a 200-wide,
 * 300-tall world rectangle and a fixed screen rectangle, which the party-member and object helpers
 * then use.
 */
#include "world/things.h"

#include <gtest/gtest.h>

#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

class Things : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        world.current_layer = 0;
    }

    static void place(map_position& p, int32_t x, int32_t y, uint16_t layer)
    {
        p.x = x;
        p.y = y;
        p.layer = layer;
        // The rectangle order is {top, left, bottom, right}: bottom becomes y + 300, which gives
        // 2300 for a member at y 2000, and right becomes 712 for an object at x 512.
        p.world_area = {y, x, y + 300, x + 200};
        // The height checked below, 60, equals this screen rectangle's bottom minus its top.
        p.screen_area = {10, 20, 70, 60};
    }

    static char_record& party_member(int slot)
    {
        char_record& c = test_chars::place_live_char(slot);
        // Party state 2 counts as present, while state 1 makes the slot invalid.
        c.party_state = 2;
        place(c.pos, 1000, 2000, 0);
        return c;
    }

    static zone_object& object(int index)
    {
        zone_object& o = zone_objects[index];
        o.type = 5;
        o.state = 0;
        place(o.pos, 512, 768, 0);
        return o;
    }
};

TEST_F(Things, NumbersThatNameNothing)
{
    party_member(0);
    object(0);
    object(599);
    // -1, 230 and 999 fall outside both ranges, and 1600 and above lies past the last object.
    for (int n : {-1, 230, 999, 1600, -1000, 32767}) {
        EXPECT_FALSE(thing_is_valid(n)) << n;
        EXPECT_FALSE(thing_in_play(n)) << n;
        EXPECT_EQ(thing_loc(n).x, 0) << n;
        EXPECT_EQ(thing_rect(n).right, 0) << n;
        EXPECT_EQ(thing_height(n), 0) << n;
        EXPECT_EQ(thing_screen_rect(n).bottom, 0) << n;
        EXPECT_EQ(thing_centre_tile(n).x, 0) << n;
    }
    EXPECT_TRUE(thing_is_valid(0));
    EXPECT_TRUE(thing_is_valid(1000)) << "1000 names object 0";
    EXPECT_TRUE(thing_is_valid(1599)) << "1599 names object 599";
    // The last character slot counts as valid once it has a type.
    chars[229].type = 2;
    EXPECT_TRUE(thing_is_valid(229)) << "229 names the last character";
    EXPECT_EQ(thing_loc(1000).x, 512);
}

TEST_F(Things, PartySlotsNeedToBePresent)
{
    char_record& c = party_member(3);
    EXPECT_TRUE(thing_in_play(3));
    EXPECT_EQ(thing_rect(3).bottom, 2300);

    // A party member with negative health is invalid and loses its rectangle, but its position is
    // still read.
    c.health = -1;
    EXPECT_FALSE(thing_is_valid(3));
    EXPECT_EQ(thing_rect(3).bottom, 0);
    EXPECT_EQ(thing_loc(3).x, 1000) << "the placement is still there";

    c.health = 0;
    c.party_state = 1;
    EXPECT_FALSE(thing_is_valid(3));

    // Creature slots need only a type.
    char_record& m = chars[8];
    m.type = 4;
    m.health = -5;
    m.party_state = 0;
    place(m.pos, 0, 0, 0);
    EXPECT_TRUE(thing_is_valid(8));
    m.type = -1;
    EXPECT_FALSE(thing_is_valid(8));
    EXPECT_EQ(thing_rect(8).bottom, 0) << "a free record has no rectangle";
    // Types from 256 up are rejected in every lookup, while 255 is accepted.
    for (int16_t bad_type : {256, 4000, 32767}) {
        m.type = bad_type;
        EXPECT_FALSE(thing_is_valid(8)) << bad_type << " is past the creature types";
        EXPECT_FALSE(thing_in_play(8)) << bad_type;
        EXPECT_EQ(thing_rect(8).bottom, 0) << bad_type;
    }
    m.type = 255;
    EXPECT_TRUE(thing_is_valid(8)) << "the last creature type is in use";
}

TEST_F(Things, ObjectsAndLayers)
{
    zone_object& o = object(7);
    EXPECT_TRUE(thing_in_play(1007));
    EXPECT_EQ(thing_height(1007), 60);
    EXPECT_EQ(thing_screen_rect(1007).left, 20);
    // Centre (512 + 100, 768 + 150) in 128-unit cells.
    EXPECT_EQ(thing_centre_tile(1007).x, 4);
    EXPECT_EQ(thing_centre_tile(1007).y, 7);

    // On another layer the object stays valid but is not in play, and its centre cell reads as 0.
    world.current_layer = 1;
    EXPECT_TRUE(thing_is_valid(1007));
    EXPECT_FALSE(thing_in_play(1007));
    EXPECT_EQ(thing_centre_tile(1007).x, 0);
    world.current_layer = 0;

    // State 1 makes the object invalid but keeps its rectangle. Only type -1 empties the
    // rectangle.
    o.state = 1;
    EXPECT_FALSE(thing_is_valid(1007)) << "a destroyed object is no valid thing";
    EXPECT_EQ(thing_rect(1007).right, 712) << "but keeps its rectangle";

    o.type = -1;
    EXPECT_EQ(thing_rect(1007).right, 0);
}

TEST(ZoneObjects, ConstructionResetsEverySlot)
{
    zone_objects[599].type = 3;
    zone_objects[599].marks[29].kind = 2;
    reset_world_for_test();
    // The first and last slots are checked, each restored to its own index and to the construction
    // defaults.
    for (int i : {0, 599}) {
        const zone_object& o = zone_objects[i];
        EXPECT_EQ(o.index, i);
        EXPECT_EQ(o.type, -1);
        EXPECT_EQ(o.blockage, 1);
        EXPECT_EQ(o.health, 10000);
        EXPECT_EQ(o.word_80, -1);
        EXPECT_EQ(o.word_82, -1);
        EXPECT_EQ(o.pending_message, -1);
        EXPECT_EQ(o.anim.step_ms, 120u);
        EXPECT_EQ(o.anim.next_step, 0xFFFFFFFEu);
        EXPECT_EQ(o.marks[0].kind, -1);
        EXPECT_EQ(o.marks[29].kind, -1);
        EXPECT_EQ(o.pos.x, 0);
    }
    // `zone_object_at` returns null outside 0..599 and the slot's address inside that range.
    EXPECT_EQ(zone_object_at(-1), nullptr);
    EXPECT_EQ(zone_object_at(600), nullptr);
    EXPECT_EQ(zone_object_at(599), &zone_objects[599]);
}

} // namespace
