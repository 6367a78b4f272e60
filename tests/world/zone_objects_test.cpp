// Zone objects: creation, destroying and removing, retyping, blockage,
// animations, and the queries and rules around objects.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_random.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

constexpr int door = 0;       // 64 x 64, blocks; open when destroyed
constexpr int gate = 1;       // 64 x 64, still blocks when destroyed
constexpr int forge = 27;     // 128 x 128, lit
constexpr int lever = 5;      // 64 x 64, blocks nothing
// The graphic template door and gate name. SetUp gives its icon count at index 2 the value 4, and
// the animation test expects a four-frame run.
constexpr int template_of_objects = 21;

class ZoneObjectRules : public ::testing::Test {
protected:
    // Starts each test from a reset world, then gives four types the fields the tests read. Fields
    // not set here keep what the reset leaves, such as the forge's 10000 health and zero blockage
    // that the first test expects.
    void SetUp() override
    {
        reset_world_for_test();
        object_type& d = object_types[door];
        kelmor::copy_string(d.ob_name, "Wooden Door");
        d.ob_blockage_type = 3;
        d.ob_block_move_when_destroyed = 0;
        d.ob_start_health = 60;
        d.ob_base_icon_num = 4;
        d.ob_which_icon_destroyed = 5;
        d.ob_effect_when_slain = 2;
        d.ob_graphic_template = template_of_objects;
        object_type& g = object_types[gate];
        // Copies every field of the door, so the gate differs only in what follows: its name,
        // still blocking once destroyed, and base icon 8.
        g = d;
        kelmor::copy_string(g.ob_name, "Iron Gate");
        g.ob_block_move_when_destroyed = 1;
        g.ob_base_icon_num = 8;
        object_type& f = object_types[forge];
        kelmor::copy_string(f.ob_name, "Forge");
        f.ob_width = 128;
        f.ob_height = 128;
        f.ob_light_level = 3;
        f.ob_glow_type = 1;
        f.ob_glow_trans = 60;
        f.ob_glow_offset = 40;
        object_types[lever].ob_blockage_type = 0;
        // Type kind 13 is what KindsAndGroups expects to come out as behaviour kind 3 in group 1.
        object_types[lever].ob_object_type = 13;
        graphic_template_types[template_of_objects].tmp_num_icons[2] = 4;
    }
};

TEST_F(ZoneObjectRules, CreateFillsAFreeSlotFromItsType)
{
    // Arguments run slot, type, created destroyed, name, layer, x, y. x 1000 and y 2000 come back
    // as 960 and 1984, the multiples of 64 at or below them, and the area's far corners add the
    // type's 128 x 128.
    ASSERT_TRUE(create_object(7, forge, 0, "", 1, 1000, 2000));
    const zone_object& o = zone_objects[7];
    EXPECT_EQ(o.index, 7);
    EXPECT_EQ(o.type, forge);
    EXPECT_STREQ(o.name, "Forge") << "an empty name takes the type's";
    EXPECT_EQ(o.pos.x, 960);
    EXPECT_EQ(o.pos.y, 1984);
    EXPECT_EQ(o.pos.cell_x, 3);
    EXPECT_EQ(o.pos.layer, 1);
    EXPECT_EQ(o.pos.world_area.right, 960 + 128);
    EXPECT_EQ(o.pos.world_area.bottom, 1984 + 128);
    EXPECT_EQ(o.blockage, 0) << "the type blocks nothing";
    EXPECT_EQ(o.health, 10000);
    EXPECT_EQ(o.light_level, 3);
    EXPECT_EQ(o.glow_type, 1);
    EXPECT_EQ(o.glow_translucence, 60);
    EXPECT_EQ(o.glow_offset, 40);
    EXPECT_EQ(o.anim.kind, 0);
    EXPECT_EQ(o.anim.frames, 1000);

    // A given name is kept, and the door's blockage type 3 becomes blockage 1, with the type's
    // health and both icons.
    ASSERT_TRUE(create_object(8, door, 0, "door", 0, 0, 0));
    EXPECT_STREQ(zone_objects[8].name, "door");
    EXPECT_EQ(zone_objects[8].blockage, 1);
    EXPECT_EQ(zone_objects[8].health, 60);
    EXPECT_EQ(zone_objects[8].icon, 4);
    EXPECT_EQ(zone_objects[8].destroyed_icon, 5);
}

TEST_F(ZoneObjectRules, CreateRefusesWhatDoesNotFit)
{
    ASSERT_TRUE(create_object(3, door, 0, "", 0, 0, 0));
    EXPECT_FALSE(create_object(3, gate, 0, "", 0, 0, 0)) << "slot in use";
    EXPECT_FALSE(create_object(600, door, 0, "", 0, 0, 0));
    EXPECT_FALSE(create_object(-1, door, 0, "", 0, 0, 0));
    EXPECT_FALSE(create_object(4, 300, 0, "", 0, 0, 0));
    EXPECT_FALSE(create_object(4, -1, 0, "", 0, 0, 0));
    EXPECT_FALSE(create_object(4, door, 0, "", 2, 0, 0));
    // Points off the map, as a damaged zone block may hold them.
    EXPECT_FALSE(create_object(4, door, 0, "", 0, -1, 0));
    EXPECT_FALSE(create_object(4, door, 0, "", 0, 0, 32768));
    EXPECT_FALSE(create_object(4, door, 0, "", 0, 2147483647, 0));
    // The refused calls changed nothing: slot 3 keeps its door and slot 4 stays free, shown by
    // type -1.
    EXPECT_EQ(zone_objects[3].type, door);
    EXPECT_EQ(zone_objects[4].type, -1);
    // The largest point allowed: 32767 snaps down to 32704, and the 64-pixel width puts the right
    // edge at 32768.
    ASSERT_TRUE(create_object(4, door, 0, "", 0, 32767, 32767));
    EXPECT_EQ(zone_objects[4].pos.world_area.right, 32768);
}

TEST_F(ZoneObjectRules, ALongNameIsCutInsideItsField)
{
    ASSERT_TRUE(create_object(3, door, 0, "abcdefghijklmnopqrstuvwxyz", 0, 0, 0));
    EXPECT_EQ(std::strlen(zone_objects[3].name), 15u);
}

TEST_F(ZoneObjectRules, CreatedDestroyedOpensOnlyWhatDoesNotBlockWhenDestroyed)
{
    // A third argument of 1 creates the object already destroyed, in state 1. Its blockage follows
    // the type's block-when-destroyed flag: 0 for the door, 1 for the gate.
    ASSERT_TRUE(create_object(1, door, 1, "", 0, 0, 0));
    ASSERT_TRUE(create_object(2, gate, 1, "", 0, 0, 0));
    EXPECT_EQ(zone_objects[1].state, 1);
    EXPECT_EQ(zone_objects[1].blockage, 0);
    EXPECT_EQ(zone_objects[2].blockage, 1);
}

TEST_F(ZoneObjectRules, DestroyingSetsStateBlockageAndTheZonesBit)
{
    world.current_zone_index = 4;
    ASSERT_TRUE(create_object(9, door, 0, "", 0, 512, 512));
    ASSERT_TRUE(create_object(10, gate, 0, "", 0, 512, 768));
    // Mode 0 destroys in place and keeps the slot in use; mode 1, in the next test, frees it.
    kill_object(9, 0);
    kill_object(10, 0);
    EXPECT_EQ(zone_objects[9].state, 1);
    EXPECT_EQ(zone_objects[9].blockage, 0);
    EXPECT_EQ(zone_objects[10].state, 1);
    EXPECT_EQ(zone_objects[10].blockage, 1) << "a gate still blocks after it is destroyed";
    EXPECT_TRUE(destroyed_object_bit(world, 4, 9));
    EXPECT_TRUE(destroyed_object_bit(world, 4, 10));
    EXPECT_FALSE(destroyed_object_bit(world, 4, 11));
    EXPECT_FALSE(destroyed_object_bit(world, 0, 9));

    // Destroying again changes nothing, not even a blockage set since.
    set_object_blockage(9, 1);
    kill_object(9, 0);
    EXPECT_EQ(zone_objects[9].blockage, 1);
}

TEST_F(ZoneObjectRules, RemovingFreesTheSlot)
{
    ASSERT_TRUE(create_object(9, door, 0, "", 0, 0, 0));
    kill_object(9, 1);
    EXPECT_EQ(zone_objects[9].type, -1);
    // Removing does not mark the object destroyed in the zone's bits.
    EXPECT_FALSE(destroyed_object_bit(world, 0, 9));
    kill_object(9, 0); // a free slot: nothing
    EXPECT_EQ(zone_objects[9].state, 0);
    // Slots 600 and -1, mode 2 and an out-of-range type 300 are each expected to do nothing; the
    // state check after the last shows the damaged slot was not destroyed.
    kill_object(600, 0);
    kill_object(-1, 1);
    kill_object(9, 2);
    zone_objects[9].type = 300; // as a damaged save may hold it
    kill_object(9, 0);
    EXPECT_EQ(zone_objects[9].state, 0);
}

TEST_F(ZoneObjectRules, RetypingKeepsTheSize)
{
    ASSERT_TRUE(create_object(2, door, 0, "", 0, 0, 0));
    // The gate shares the door's 64 x 64 size, so the change goes through, takes the gate's icon 8
    // and logs nothing.
    change_object_type(2, gate);
    EXPECT_EQ(zone_objects[2].type, gate);
    EXPECT_EQ(zone_objects[2].icon, 8);
    EXPECT_TRUE(test_log::lines().empty());

    // The forge is 128 x 128, so this change is refused: type and icon stay the gate's and an
    // error line is logged.
    change_object_type(2, forge);
    EXPECT_EQ(zone_objects[2].type, gate);
    EXPECT_EQ(zone_objects[2].icon, 8);
    EXPECT_EQ(test_log::last_line(), "Error: Tried to change object to new object type with different size.");
    // The newest entry sits just before log_next_line. Adding log_line_count before the modulo
    // keeps the index non-negative when log_next_line is 0: with a count of 64 it gives 63. That
    // entry must be of warning kind.
    EXPECT_EQ(log_line_kinds[(log_next_line + log_line_count - 1) % log_line_count], log_kind_warning);

    change_object_type(2, 300);
    change_object_type(601, door);
    EXPECT_EQ(zone_objects[2].type, gate);
}

TEST_F(ZoneObjectRules, Animations)
{
    ASSERT_TRUE(create_object(2, door, 0, "", 0, 0, 0));
    // Animation 2 on object 2 with a 90 ms step is expected as kind 8 over four frames, starting
    // at frame 0 in mode 0.
    run_object_animation(2, 2, 0, 90);
    EXPECT_EQ(zone_objects[2].anim.kind, 8);
    EXPECT_EQ(zone_objects[2].anim.frames, 4);
    EXPECT_EQ(zone_objects[2].anim.step_ms, 90u);
    EXPECT_EQ(zone_objects[2].anim.frame, 0);
    EXPECT_EQ(zone_objects[2].anim.mode, 0);

    run_reverse_object_animation(2, 2, 50);
    EXPECT_EQ(zone_objects[2].anim.mode, 1);
    EXPECT_EQ(zone_objects[2].anim.frame, 4) << "the back half of a forth-and-back run";
    EXPECT_TRUE(test_log::lines().empty());

    for (int kind : {3, 10, 20, -1}) {
        reset_message_log();
        run_object_animation(kind, 2, 0, 90);
        EXPECT_EQ(test_log::last_line(), "Error: Non-existant object animation called.") << kind;
    }
    EXPECT_EQ(zone_objects[2].anim.frame, 4) << "a failed run leaves the animation";
}

TEST_F(ZoneObjectRules, ObjectAtRectFindsObjectsInPlay)
{
    // Both doors cover 512..576 on each axis and differ only in layer, so the current layer picks
    // which one is found.
    ASSERT_TRUE(create_object(5, door, 0, "", 0, 512, 512));
    ASSERT_TRUE(create_object(6, door, 0, "", 1, 512, 512));
    EXPECT_EQ(object_at_rect(world_rect{500, 500, 520, 520}), 5);
    EXPECT_EQ(object_at_rect(world_rect{576, 576, 600, 600}), -1) << "edges do not overlap";
    world.current_layer = 1;
    EXPECT_EQ(object_at_rect(world_rect{500, 500, 520, 520}), 6);
}

TEST_F(ZoneObjectRules, NearestCharacterToObject)
{
    ASSERT_TRUE(create_object(5, door, 0, "", 0, 2560, 2560)); // centre (2592, 2592)
    test_chars::place_live_char(0, 1, 2592 + 900, 2592);                       // 3 tiles (range 4)
    test_chars::place_live_char(12, 1, 2592 + 600, 2592).attitude = 12;         // 2 tiles (range 3), hostile
    test_chars::place_live_char(13, 1, 2592 + 300, 2592, 1).attitude = 0;       // 1 tile, other layer
    test_chars::place_live_char(14, 1, 2592 + 2000, 2592).attitude = 2;         // 7 tiles, friendly
    // Each row holds the range (-1 for none), the filter and the slot expected. Slot 13 never
    // appears, since it is on layer 1 and the object on layer 0.
    struct row {
        int range, filter, slot;
    } rows[] = {
        {-1, 0, 12}, {3, 0, 12}, {2, 0, -1}, {-1, 1, 0}, {-1, 2, 12}, {-1, 5, 0}, {3, 1, -1}, {-1, 3, 12},
    };
    for (const row& r : rows)
        EXPECT_EQ(nearest_character_to_object(5, r.range, r.filter, false), r.slot)
            << "range " << r.range << " filter " << r.filter;
    // Once slot 0 has attitude 4, filter 1 skips it and reaches slot 14 at 7 tiles.
    chars[0].attitude = 4;
    EXPECT_EQ(nearest_character_to_object(5, -1, 1, false), 14) << "neutral is not friendly";
    EXPECT_EQ(nearest_character_to_object(6, -1, 0, false), -1) << "a free slot";
    EXPECT_EQ(nearest_character_to_object(600, -1, 0, false), -1);
}

TEST_F(ZoneObjectRules, ACharacterRightAtTheObjectAlwaysWins)
{
    ASSERT_TRUE(create_object(5, door, 0, "", 0, 2560, 2560));
    // Slot 21 is 10 pixels from the centre and slot 20 is 60; the nearer one is expected.
    test_chars::place_live_char(20, 1, 2592 + 60, 2592);
    test_chars::place_live_char(21, 1, 2592 + 10, 2592);
    EXPECT_EQ(nearest_character_to_object(5, -1, 0, false), 21);
}

TEST_F(ZoneObjectRules, ToolsNeededFromThePartysBestSkill)
{
    ASSERT_TRUE(create_object(5, door, 0, "", 0, 0, 0));
    // Difficulty 10 is set against party skills in stat 36 or 66. Slots 0 and 1 count and slot 12
    // does not; the count expected falls from 2 with a best of 4 to 0 with a best of 9.
    zone_objects[5].tool_difficulty = 10;
    test_chars::place_live_char(0).stats[36] = 2;
    test_chars::place_live_char(1).stats[66] = 4;
    test_chars::place_live_char(12).stats[36] = 20; // not in the party
    EXPECT_EQ(get_obj_num_tools_needed(5), 2);
    chars[1].stats[66] = 9;
    EXPECT_EQ(get_obj_num_tools_needed(5), 0);
    zone_objects[5].tool_difficulty = 0;
    EXPECT_EQ(get_obj_num_tools_needed(5), 0);
    EXPECT_EQ(get_obj_num_tools_needed(600), 0);
}

TEST_F(ZoneObjectRules, BroadcastReachesObjectsInPlayWithinRange)
{
    ASSERT_TRUE(create_object(1, door, 0, "", 0, 1024, 1024));
    ASSERT_TRUE(create_object(2, door, 0, "", 0, 1024 + 512, 1024));
    ASSERT_TRUE(create_object(3, door, 0, "", 0, 1024 + 768, 1024));
    ASSERT_TRUE(create_object(4, door, 0, "", 1, 1024, 1024));
    // Slot 1 at the point and slot 2 at 512 pixels are reached. Slot 3 at 768 pixels, slot 4 on
    // layer 1 and the free slot 5 keep -1, no message.
    broadcast_object_message(2, 7, 1024, 1024);
    EXPECT_EQ(zone_objects[1].pending_message, 7);
    EXPECT_EQ(zone_objects[2].pending_message, 7);
    EXPECT_EQ(zone_objects[3].pending_message, -1);
    EXPECT_EQ(zone_objects[4].pending_message, -1);
    EXPECT_EQ(zone_objects[5].pending_message, -1);
}

class WalkDamage : public ZoneObjectRules {
protected:
    // Places a live character and gives it a 128 x 128 area with its corner at (x, y), so its
    // centre is at (x + 64, y + 64).
    static char_record& stand(int slot, int32_t x, int32_t y)
    {
        char_record& c = test_chars::place_live_char(slot, 1, x, y);
        map_position_init(c.pos, x, y, 128, 128);
        return c;
    }
};

TEST_F(WalkDamage, TheFirstPartyMemberStandingInItIsHurtOncePerTurn)
{
    ASSERT_TRUE(create_object(3, forge, 0, "trap", 0, 2048, 2048)); // 2048..2175
    zone_objects[3].walk_damage = 2;
    stand(0, 0, 0);
    stand(2, 2048 - 64, 2048 - 64); // centre (2048, 2048): inside
    stand(5, 2048, 2048);           // centre (2112, 2112): inside too
    stand(12, 2048, 2048);          // not a party member
    chars[2].health = chars[5].health = 40;
    // The return is the slot that was hurt: slot 2, the first inside. Slot 0's centre at (64, 64)
    // is outside.
    EXPECT_EQ(object_walk_damage(), 2);
    EXPECT_LT(chars[2].health, 40);
    EXPECT_GE(chars[2].health, 40 - 12) << "two six-sided dice";
    EXPECT_EQ(chars[5].health, 40) << "one member a turn";
}

TEST_F(WalkDamage, EdgesAndLayers)
{
    ASSERT_TRUE(create_object(3, door, 0, "trap", 0, 2048, 2048)); // 2048..2111
    zone_objects[3].walk_damage = 1;
    stand(0, 2112 - 64, 2048 - 64); // centre x 2112: on the right edge, outside
    // -1 means no one was hurt. One pixel to the left, the centre is at 2111, inside, and slot 0
    // is returned.
    EXPECT_EQ(object_walk_damage(), -1);
    stand(0, 2111 - 64, 2048 - 64);
    EXPECT_EQ(object_walk_damage(), 0);
    chars[0].pos.layer = 1;
    EXPECT_EQ(object_walk_damage(), -1);
    chars[0].pos.layer = 0;
    zone_objects[3].walk_damage = 0;
    EXPECT_EQ(object_walk_damage(), -1);
}

TEST_F(ZoneObjectRules, KindsAndGroups)
{
    ASSERT_TRUE(create_object(1, lever, 0, "", 0, 0, 0));
    EXPECT_EQ(object_behaviour_kind(zone_objects[1]), 3);
    EXPECT_EQ(object_kind_group(zone_objects[1]), 1);
    EXPECT_EQ(object_behaviour_kind(zone_objects[2]), -1);
    EXPECT_TRUE(object_on_current_layer(zone_objects[1]));
    EXPECT_FALSE(object_on_current_layer(zone_objects[2]));
    // Checks types 178..189 one by one against their expected membership in each group; no type is
    // expected in both.
    for (int t = 178; t < 190; ++t) {
        EXPECT_EQ(object_type_group_a(t), t == 182 || t == 183 || t == 186 || t == 187) << t;
        EXPECT_EQ(object_type_group_b(t), t == 180 || t == 181 || t == 184 || t == 185) << t;
    }
}

TEST_F(ZoneObjectRules, PlacementsBecomeObjectsOfTheSameIndex)
{
    world.current_zone_index = 2;
    set_destroyed_object_bit(world, 2, 4, true);
    // Fills placement k with x = 256 k, y 300 and words k * 10 + w, so placement 3's first word is
    // 30 and placement 0's fifth is 4.
    auto put = [](int k, int16_t type, uint16_t layer, const char* script) {
        object_placement& p = current_zone_data.objects[k];
        p.object_type = type;
        p.layer = layer;
        p.x = 256 * k;
        p.y = 300;
        kelmor::copy_string(p.script_name, script);
        for (int w = 0; w < 5; ++w)
            p.words[w] = k * 10 + w;
    };
    put(0, door, 0, "door");
    put(3, gate, 1, "");
    put(4, door, 0, "");
    put(5, door, 0, "");
    current_zone_data.objects[5].destroyed = 1;
    put(6, 300, 0, "");
    put(7, door, 5, "");
    create_zone_objects();
    EXPECT_STREQ(zone_objects[0].name, "door");
    // The placement's y of 300 comes back as 256, the multiple of 64 at or below it.
    EXPECT_EQ(zone_objects[0].pos.y, 256);
    EXPECT_EQ(zone_objects[0].script_values[4], 4u);
    EXPECT_EQ(zone_objects[1].type, -1);
    EXPECT_EQ(zone_objects[3].pos.layer, 1);
    EXPECT_STREQ(zone_objects[3].name, "Iron Gate");
    EXPECT_EQ(zone_objects[3].script_values[0], 30u);
    EXPECT_EQ(zone_objects[4].state, 1) << "the zone's destroyed bit";
    EXPECT_EQ(zone_objects[5].state, 1) << "the placement's destroyed flag";
    // A placement with type 300 or layer 5 leaves its slot free.
    EXPECT_EQ(zone_objects[6].type, -1);
    EXPECT_EQ(zone_objects[7].type, -1);
}

} // namespace
