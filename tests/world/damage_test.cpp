/*
 * Checks what damage, death, healing, vitality, the shown health bar and cooldown changes do to
 * the fixture's character records. Each test records two kinds of result: the text written to the
 * message log, read back through test_log, and the calls made to the presentation layer, caught by
 * the recorder. Health is scaled by difficulty, statuses and resistance before it is subtracted. A
 * party member who falls stays allocated at -1 health. A creature that falls has its record freed,
 * gives experience unless it is a summon, and sets the dead bit of its placement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/rules_fixture.h"
#include "world/char_queries.h"
#include "world/damage.h"
#include "world/equipment.h"
#include "world/status_effects.h"
#include "world/world_state.h"

#include <cstring>

namespace {

class DamageTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // The recorder is installed in every SetUp. This sends each floated text, number, effect
        // and sound that the damage code produces into shown, where the test can compare it.
        shown.install();
    }
    test_presentation::recorder shown;
};

// One row of the scaling table. amount is the damage requested at the given difficulty and type,
// and line is the exact last log line expected.
struct damage_case {
    const char* what;
    int difficulty;
    int amount;
    int type;
    int16_t health;
    int16_t health_after;
    const char* line;
};

TEST_F(DamageTest, PartyMemberTakesScaledDamageWithItsMessage)
{
    // Worked numbers: difficulty 0 halves 10 to 5, so 20 becomes 15. Difficulty 1 leaves 7
    // unchanged. Difficulty 2 takes 5 times 1.5 = 7.5 down to 7. Difficulty 3 doubles 6 to 12. The
    // fire, cold and acid rows say "resisted", while type 0 and type 9 both say "physical ...
    // blocked".
    const damage_case cases[] = {
        {"fire on difficulty 0 halves", 0, 10, 2, 20, 15, "Aldric takes 5 points of fire damage. (0 resisted.)"},
        {"physical says blocked", 1, 7, 0, 20, 13, "Aldric takes 7 points of physical damage. (0 blocked.)"},
        {"types 7..9 read as physical", 1, 4, 9, 20, 16, "Aldric takes 4 points of physical damage. (0 blocked.)"},
        {"hardest doubles", 3, 6, 6, 20, 8, "Aldric takes 12 points of cold damage. (0 resisted.)"},
        {"hard is one and a half", 2, 5, 5, 20, 13, "Aldric takes 7 points of acid damage. (0 resisted.)"},
        {"one less than health leaves 1", 1, 9, 0, 10, 1, "Aldric takes 9 points of physical damage. (0 blocked.)"},
    };
    for (const damage_case& k : cases) {
        SCOPED_TRACE(k.what);
        // The log is cleared for each row so that last_line comes only from this row's damage_char
        // call.
        reset_message_log();
        world.difficulty = static_cast<uint16_t>(k.difficulty);
        // Aldric is placed again with this row's health, so earlier rows do not carry into later
        // ones.
        live(0, "Aldric", k.health);
        damage_char(0, k.amount, k.type, true);
        EXPECT_EQ(chars[0].health, k.health_after);
        EXPECT_EQ(test_log::last_line(), k.line);
    }
}

// When damage exactly equals health, health lands at -1 rather than 0. The message drops the
// damage type and adds the two-line collapse notice.
TEST_F(DamageTest, DamageEqualToHealthKnocksAPartyMemberOut)
{
    live(0, "Aldric", 10);
    damage_char(0, 10, 0, true);
    EXPECT_EQ(chars[0].health, -1);
    EXPECT_EQ(chars[0].type, 1) << "a party member is never freed";
    EXPECT_EQ(test_log::lines(),
              (std::vector<std::string>{"Aldric takes 10 points of damage.",
                                        "Aldric collapses into unconsciousness. To revive this character,",
                                        "  get away from any foes and end combat."}));
    // 42 matches the default cr_sound_when_slain that the definitions test expects for an
    // undefined creature type.
    EXPECT_EQ(shown->sounds, std::vector<int>{42}) << "the type's slain sound";
}

// With cannot_die set, 30 damage against 10 health leaves the record alive at 1 health. The log
// still shows the short form used on a lethal hit, with no resisted suffix.
TEST_F(DamageTest, CannotDieShowsTheDeathLineAndKeepsOneHealth)
{
    live(0, "Aldric");
    live(20, "Ogre", 10).cannot_die = 1;
    damage_char(20, 30, 2, true);
    EXPECT_EQ(chars[20].health, 1);
    EXPECT_EQ(chars[20].type, 1);
    EXPECT_EQ(test_log::last_line(), "Ogre takes 30 points of fire damage.");
}

// Only types 0 through 9 are accepted. Each bad type logs the error and leaves health at 20.
TEST_F(DamageTest, BadTypesAndRecordsDoNothing)
{
    live(0, "Aldric", 20);
    for (int type : {-1, 10, 30000}) {
        reset_message_log();
        damage_char(0, 5, type, true);
        EXPECT_EQ(test_log::last_line(), "Error: Damage type out of bounds.");
        EXPECT_EQ(chars[0].health, 20);
    }
    // Slot -1, slot 230 and the empty slot 40 are all ignored without writing any log line.
    reset_message_log();
    damage_char(-1, 5, 0, true);
    damage_char(230, 5, 0, true);
    damage_char(40, 5, 0, true);  // empty slot
    EXPECT_TRUE(test_log::lines().empty());
}

TEST_F(DamageTest, InvulnerablePartyTakesNothing)
{
    live(0, "Aldric", 20);
    // The party-wide flag stops the hit completely and writes a debug line in place of the damage
    // message.
    invulnerable_party = 1;
    damage_char(0, 5, 0, true);
    EXPECT_EQ(chars[0].health, 20);
    EXPECT_EQ(test_log::last_line(), "Debug: Invulnerability blocks damage:");
}

TEST_F(DamageTest, FullResistanceIsImmune)
{
    // A resistance of 100 in the fire slot reduces the 50 damage to nothing. The hit is reported
    // as "Immune!" and as taking no damage.
    live(0, "Aldric", 20).resistances[2] = 100;
    damage_char(0, 50, 2, true);
    EXPECT_EQ(chars[0].health, 20);
    EXPECT_TRUE(shown.floated("Immune!"));
    EXPECT_EQ(test_log::last_line(), "Aldric takes no damage.");
}

TEST_F(DamageTest, FarCreatureIsHurtSilently)
{
    live(0, "Aldric", 20);
    // The Wolf and the Bat differ by one unit, 3072 versus 3071 past 1024. At 3072 damage is still
    // applied but nothing is logged and no floating number is shown.
    live(20, "Wolf", 20, 1024 + 3072, 1024);
    damage_char(20, 5, 0, true);
    EXPECT_EQ(chars[20].health, 15);
    EXPECT_TRUE(test_log::lines().empty());
    EXPECT_TRUE(shown->numbers.empty());

    live(21, "Bat", 20, 1024 + 3071, 1024);
    damage_char(21, 5, 0, true);
    EXPECT_EQ(test_log::last_line(), "Bat takes 5 points of physical damage. (0 blocked.)");
    EXPECT_EQ(shown->numbers, std::vector<int>{5});
    // Each hit adds effect 23, so the silent far hit on the Wolf still produced the splash, and
    // the list holds two entries.
    EXPECT_EQ(shown->effects, (std::vector<int>{23, 23})) << "the physical splash shows near or far";
}

TEST_F(DamageTest, TypesEightAndNineReadNoBonusTable)
{
    // An item worn with every resistance bonus kind at 50.
    item_type& ring = item_types[300];
    // Bonus kinds 200 and 204 each add 50 through the ring worn in item slot 5. The test pins
    // types 0 and 1 at 50, and types 8 and 9 at 100.
    ring.it_stats_to_affect[0] = 200;
    ring.it_stats_to_affect[1] = 204;
    ring.it_stats_addition[0] = 50;
    ring.it_stats_addition[1] = 50;
    live(0, "Aldric", 20).items[5].type = 300;
    EXPECT_EQ(get_resistance(0, 0), 50);
    EXPECT_EQ(get_resistance(0, 1), 50);
    EXPECT_EQ(get_resistance(0, 8), 100);
    EXPECT_EQ(get_resistance(0, 9), 100);
}

TEST_F(DamageTest, DamageEndsDazeAndStatusesScaleIt)
{
    char_record& c = live(0, "Aldric", 50);
    c.status[status_dazed] = 3;
    c.status[status_vulnerable] = 2;  // takes 10 % more
    // Vulnerable raises 20 to 22, so 50 becomes 28. After that, shielded lowers 20 to 18, so 28
    // becomes 10. The first hit also clears the daze.
    damage_char(0, 20, 0, false);
    EXPECT_EQ(c.status[status_dazed], 0);
    EXPECT_EQ(c.health, 28);
    c.status[status_vulnerable] = 0;
    c.status[status_shielded] = 2;  // takes 10 % less
    damage_char(0, 20, 0, false);
    EXPECT_EQ(c.health, 10);
}

TEST_F(DamageTest, AFallenCreatureGivesExperienceAndIsMarkedDead)
{
    // char_id 0 marks Aldric as the main character, whose level sets the experience base.
    char_record& hero = live(0, "Aldric", 50);
    hero.char_id = 0;
    char_record& wolf = live(20, "Wolf", 5);
    // The attitude of 10 and the target of slot 0 are set before the fatal hit, as in the summon
    // case below.
    wolf.attitude = 10;
    wolf.target = 0;
    damage_char(20, 50, 0, true);
    EXPECT_EQ(chars[20].type, -1) << "its record is freed";
    EXPECT_EQ(hero.experience, 20) << "a creature of the main character's level gives the base award";
    // The dead bit is indexed by the slot minus party_slot_count, which is the creature's
    // placement number in the zone.
    EXPECT_TRUE(dead_char_bit(world, world.current_zone_index, 20 - party_slot_count)) << "the bit of its placement";

    // A summon gives nothing and is not marked dead.
    char_record& pet = live(21, "Imp", 5);
    pet.attitude = 10;
    pet.target = 0;
    // A nonzero summon_counter blocks both the experience award and the dead bit.
    pet.summon_counter = 3;
    damage_char(21, 50, 0, true);
    EXPECT_EQ(hero.experience, 20);
    EXPECT_FALSE(dead_char_bit(world, world.current_zone_index, 21 - party_slot_count));
}

TEST_F(DamageTest, DeadBitsAreKeptForTheTwoHundredPlacementsOnly)
{
    live(0, "Aldric", 50);
    // The last placement's creature (slot 8 + 199) has its bit.
    live(207, "Bat", 1);
    kill_char(207, 0);
    EXPECT_TRUE(dead_char_bit(world, world.current_zone_index, 199));
    EXPECT_EQ(world.dead_char_bits[world.current_zone_index][24], 0x80);

    // A creature past the placements (slot 215) has none.
    live(215, "Rat", 1);
    // The 25 bytes per zone hold exactly 200 bits. Comparing every zone's bits shows that
    // placement 207 writes nowhere, yet the record at slot 215 is still freed.
    uint8_t before[world_zone_count][25];
    std::memcpy(before, world.dead_char_bits, sizeof before);
    kill_char(215, 0);
    EXPECT_EQ(chars[215].type, -1);
    EXPECT_EQ(std::memcmp(before, world.dead_char_bits, sizeof before), 0) << "no bit of any zone changes";
}

TEST_F(DamageTest, KillCharLeavesEveryGroup)
{
    live(20, "Wolf", 5);
    add_char_to_group(3, 20);
    add_char_to_group(7, 20);
    // A creature killed with 1 is removed from every group it had joined and its record is freed.
    kill_char(20, 1);
    EXPECT_FALSE(char_in_group(3, 20));
    EXPECT_FALSE(char_in_group(7, 20));
    EXPECT_EQ(chars[20].type, -1);
}

TEST_F(DamageTest, SilentFallOfAPartyMemberKeepsTheRecord)
{
    live(2, "Mira", 5);
    // A party member's record is kept with type 1 and health -1, and this call writes no log line.
    kill_char(2, 1);
    EXPECT_EQ(chars[2].type, 1);
    EXPECT_EQ(chars[2].health, -1);
    EXPECT_TRUE(test_log::lines().empty());
}

TEST_F(DamageTest, HealingNeverRaisesTheFallen)
{
    char_record& c = live(0, "Aldric", 90);
    // 90 + 30 would be 120, but healing is capped at the maximum of 100. The log and the floating
    // text both report the full 30 requested.
    heal_char(0, 30, true);
    EXPECT_EQ(c.health, 100) << "at most the maximum";
    EXPECT_EQ(test_log::last_line(), "Aldric is healed for 30.");
    EXPECT_TRUE(shown.floated("Heal 30"));

    c.health = -1;
    // A fallen character at -1 health stays at -1, whether the heal is positive or negative.
    heal_char(0, 30, true);
    EXPECT_EQ(c.health, -1);
    heal_char(0, -5, true);
    EXPECT_EQ(c.health, -1);
}

TEST_F(DamageTest, VitalityStaysWithinItsPool)
{
    char_record& c = live(0, "Aldric", 90);
    // The log reports the 50 requested even though the pool holds only 20.
    restore_vitality_char(0, 50, true);
    EXPECT_EQ(c.vitality, 20);
    EXPECT_EQ(test_log::last_line(), "Aldric gains 50 vitality.");
    c.vitality = -5;
    // Restoring 1 to -5 vitality gives 0 rather than -4, so the result is floored at 0.
    restore_vitality_char(0, 1, false);
    EXPECT_EQ(c.vitality, 0);
}

// A bar moves one step per call and always arrives, whatever the pools say.
TEST_F(DamageTest, ShownBarsAlwaysArrive)
{
    struct bar_case {
        int16_t shown, real, max;
        int16_t goal;
    };
    // The goal is the real value held within 0 and the maximum. So -1 gives 0, 200 with a maximum
    // of 80 gives 80, and any value with a maximum of 0 gives 0.
    const bar_case cases[] = {
        {51, 50, 100, 50},  {0, 100, 100, 100}, {100, 0, 100, 0},
        {50, -1, 100, 0},   // a fallen character's bar empties
        {90, 200, 80, 80},  // a real value above the maximum
        {10, 5, 0, 0},      // a maximum of 0
    };
    for (const bar_case& k : cases) {
        char_record& c = live(0, "Aldric");
        c.shown_health = k.shown;
        c.health = k.real;
        c.max_health = k.max;
        int calls = 0;
        // The cap of 1000 calls makes a bar that never arrives fail the test instead of hanging
        // it.
        while (c.shown_health != k.goal && calls < 1000) {
            step_shown_bars(0);
            ++calls;
        }
        EXPECT_EQ(c.shown_health, k.goal) << k.shown << " -> " << k.real;
        step_shown_bars(0);
        EXPECT_EQ(c.shown_health, k.goal) << "stays once there";
    }
    char_record& c = live(0, "Aldric");
    c.shown_health = 51;
    c.health = 50;
    step_shown_bars(0);
    EXPECT_EQ(c.shown_health, 50) << "one above reaches it in one step";
}

TEST_F(DamageTest, CooldownChanges)
{
    char_record& c = live(0, "Aldric");
    for (int s = 0; s < 30; ++s)
        c.abilities[s].cr_abil_num = 5;
    c.cooldowns[12] = 4;
    c.cooldowns[13] = 6;
    // A rise sets a cooldown to the amount only when that is higher. From 4, a rise of 2 does
    // nothing and a rise of 5 gives 5, not 9.
    alter_cooldowns(2, 0, 12);
    EXPECT_EQ(c.cooldowns[12], 4) << "a rise never lowers a cooldown";
    EXPECT_EQ(c.cooldowns[13], 6);
    alter_cooldowns(5, 0, 12);
    EXPECT_EQ(c.cooldowns[12], 5);
    EXPECT_EQ(c.cooldowns[13], 6);
    // Slots 12 and 13 form a pair, so raising 13 to 9 also lifts 12 to 9.
    alter_cooldowns(9, 0, 13);
    EXPECT_EQ(c.cooldowns[12], 9) << "slots 10..29 rise in pairs";
    // A fall subtracts, 9 - 4 = 5, on the named slot only. A fall larger than the cooldown is
    // floored at 0.
    alter_cooldowns(-4, 0, 12);
    EXPECT_EQ(c.cooldowns[12], 5);
    EXPECT_EQ(c.cooldowns[13], 9) << "a fall never touches the partner";
    alter_cooldowns(-40, 0, 12);
    EXPECT_EQ(c.cooldowns[12], 0);

    c.cooldowns[1] = 3;
    alter_cooldowns(-3, 0, 1);
    EXPECT_EQ(c.cooldowns[1], 3) << "the basic attacks are never changed";
    // Slots 40 and -1 lie outside the ability slots. These calls must only return without effect.
    alter_cooldowns(5, 0, 40);
    alter_cooldowns(5, 0, -1);
    c.abilities[7].cr_abil_num = -1;
    alter_cooldowns(5, 0, 7);
    EXPECT_EQ(c.cooldowns[7], 0) << "an empty ability slot";
}

} // namespace
