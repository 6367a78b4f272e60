/*
 * Exercises how new creatures are put into the world. `place_new_creature` fills the extra
 * character slots from 208 at the given point, or one 128-unit cell beside it when a live creature
 * is there. It refuses a point whose 3x3 block is full, points off the map, bad types and bad
 * slots. Relocated or teleported characters fall back to a random spot beside a crowded point.
 * `summon_creature` sets the script, side, level and counter from its owner, allows one summon per
 * owner, and reports why it fails. The fixture gives types 3 and `summon_null_type` a base health
 * of 20.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <string>

#include "tests/support/rules_fixture.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/summons.h"
#include "world/zone_data.h"

namespace {

class SummonsTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        creature_types[3].cr_base_health = 20;
        creature_types[summon_null_type].cr_base_health = 20;
    }
};

TEST_F(SummonsTest, PlacedAtThePointOrBesideALiveCreature)
{
    // With slot -1 the first free extra slot is used, which is 208 in a fresh world.
    EXPECT_TRUE(place_new_creature(0, 3, -1, 10, 2048, 2048));
    char_record& first = chars[208];
    EXPECT_EQ(first.type, 3);
    EXPECT_EQ(first.attitude, 10);
    EXPECT_EQ(first.pos.x, 2048);
    EXPECT_EQ(first.pos.y, 2048);
    EXPECT_STREQ(first.script_name, "mobbasic");

    EXPECT_TRUE(place_new_creature(0, 3, -1, 10, 2048, 2048));
    const char_record& second = chars[209];
    EXPECT_FALSE(second.pos.x == 2048 && second.pos.y == 2048) << "never over a live creature";
    // The second creature ends one cell away, 128 units by the larger of its x and y offsets.
    EXPECT_EQ(std::max(std::abs(second.pos.x - 2048), std::abs(second.pos.y - 2048)), 128);
}

TEST_F(SummonsTest, NoClearSpotIsRefused)
{
    // A creature on the point and on each of its 8 neighbours.
    int slot = 20;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            live(slot++, "Rock", 10, 2048 + dx * 128, 2048 + dy * 128);
    EXPECT_FALSE(place_new_creature(0, 3, -1, 10, 2048, 2048));
    EXPECT_EQ(chars[208].type, -1);
    // Type 300 and slot 230 are both refused, as well as a fully blocked point.
    EXPECT_FALSE(place_new_creature(0, 300, -1, 10, 0, 0));
    EXPECT_FALSE(place_new_creature(0, 3, 230, 10, 0, 0));
}

TEST_F(SummonsTest, PointsOffTheMapPlaceNothing)
{
    // Coordinates below 0 or from 32768 up count as off the map, whichever axis they are on.
    for (int32_t at : {-1, 32768, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(place_new_creature(0, 3, -1, 10, at, 2048)) << at;
        EXPECT_FALSE(place_new_creature(0, 3, -1, 10, 2048, at)) << at;
    }
    EXPECT_EQ(chars[208].type, -1);
}

// A character sent where it cannot be put (too far to walk, or among others)
// takes a random free spot within 10 of the point, read as a fallen member's
// waking spot is: beside the point, two cells out, never ten cells off.
TEST_F(SummonsTest, AMovedOrTeleportedCharacterLandsBesideItsPoint)
{
    struct row {
        const char* what;
        bool teleport;
    };
    const row rows[] = {{"relocated far away", false}, {"teleported to a friend in a crowd", true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int roll = 0; roll < 30; ++roll) {
            // Each roll resets the world and seeds the generator differently, so 30 distinct
            // random placements are checked.
            reset_world_for_test();
            game_srand(static_cast<uint32_t>(roll + 1));
            const char_record& friend_ = live(0, "Aldric", 50, 4096, 4096);
            char_record& mover = live(1, "Mira", 50, 1024, 1024);
            int slot = 20;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx != 0 || dy != 0)
                        live(slot++, "Rock", 10, 4096 + dx * 128, 4096 + dy * 128);
            if (r.teleport)
                telep_char_to_char(1, 0);
            else
                relocate_char(1, 4096 + 64, 4096 + 64);
            // The gap uses the larger of the x and y offsets. It must fall between 256 and 640,
            // outside the ring of rocks but never far from the friend.
            const int32_t gap = std::max(std::abs(mover.pos.x - friend_.pos.x), std::abs(mover.pos.y - friend_.pos.y));
            EXPECT_LE(gap, 2 * 256 + 128) << "roll " << roll << ": put at " << mover.pos.x << "," << mover.pos.y;
            EXPECT_GE(gap, 256) << "roll " << roll << ": not among the others";
        }
    }
}

TEST_F(SummonsTest, ScriptsBySummoner)
{
    live(0, "Aldric", 50, 0, 0);
    live(20, "Shaman", 50, 8000, 8000).attitude = 12;
    live(21, "Druid", 50, 8000, 0);

    // The arguments are type, owner, point, counter and a level bonus. A party owner's summon runs
    // "mobpet".
    int pet = summon_creature(3, 0, 1024, 1024, 5, 0);
    ASSERT_GE(pet, 0);
    EXPECT_STREQ(chars[pet].script_name, "mobpet");
    EXPECT_EQ(chars[pet].summon_owner, 0);
    EXPECT_EQ(chars[pet].summon_counter, 5);
    // Owner 0 already has a live summon, so a second one is refused with -1.
    EXPECT_EQ(summon_creature(3, 0, 1024, 1024, 5, 0), -1) << "one summon per owner";

    int foe = summon_creature(3, 20, 6000, 6000, 5, 0);
    ASSERT_GE(foe, 0);
    EXPECT_STREQ(chars[foe].script_name, "mobbasic");
    // A summon of a non-party owner runs "mobbasic" and takes the owner's attitude.
    EXPECT_EQ(chars[foe].attitude, 12) << "the owner's side";

    int null = summon_creature(summon_null_type, 21, 6000, 0, 5, 0);
    ASSERT_GE(null, 0);
    EXPECT_STREQ(chars[null].script_name, "mobnull");
}

TEST_F(SummonsTest, LevelFollowsTheOwner)
{
    live(0, "Aldric", 50, 0, 0).level = 9;
    int pet = summon_creature(3, 0, 1024, 1024, 5, 2);
    ASSERT_GE(pet, 0);
    // The level bonus 2 is added to the owner's level 9, giving 11.
    EXPECT_EQ(chars[pet].level, 11);
}

TEST_F(SummonsTest, FullExtraSlotsTakeTheFirstFreePlacement)
{
    live(0, "Aldric", 50, 0, 0);
    for (int s = 208; s < char_count; ++s)
        live(s, "Rat", 10, 20000, 20000);
    current_zone_data.creatures[0].creature_type = 4;  // placement 0 in use
    int pet = summon_creature(3, 0, 1024, 1024, 5, 0);
    // With the extra slots full, the summon takes slot 8 plus the index of the first unused zone
    // placement: placement 0 is in use, so slot 9.
    EXPECT_EQ(pet, 9) << "slot 8 + the first placement not in use";

    for (int k = 0; k < creature_placement_count; ++k)
        current_zone_data.creatures[k].creature_type = 4;
    // A counter of 0 frees the owner to summon again, so the next failure is caused by the full
    // placements alone.
    chars[pet].summon_counter = 0;  // the owner may summon again
    notice_text[0] = 0;
    EXPECT_EQ(summon_creature(3, 0, 1024, 1024, 5, 0), -1);
    EXPECT_STREQ(notice_text, "Summon Failed: No room in zone for new creatures.");
}

TEST_F(SummonsTest, NoRoomForTheSummon)
{
    live(0, "Aldric", 50, 0, 0);
    int slot = 20;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            live(slot++, "Rock", 10, 2048 + dx * 128, 2048 + dy * 128);
    // All nine cells around the point are taken, so the summon gets the "No room for new creature"
    // notice.
    EXPECT_EQ(summon_creature(3, 0, 2048, 2048, 5, 0), -1);
    EXPECT_STREQ(notice_text, "Summon Failed: No room for new creature.");
}

} // namespace
