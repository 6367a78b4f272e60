/*
 * Tests how abil_carry_out runs the nodes of an ability in use. Each call carries out at most one
 * node, and the call that finds the next node unused clears abil_locked and abil_running and
 * resets abil_work. The AbilityTest fixture supplies helpers that place characters, define ability
 * 7 and its nodes, and start it by hand on a target. The presentation recorder catches floated
 * texts and effects, while the message log holds the attack and error lines. Wait nodes are timed
 * against a test clock moved with at(), and tick() stands for one 16 ms world frame of three
 * calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ability_fixture.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "world/game_random.h"
#include "world/party.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

using test_ability::AbilityTest;

// Every test starts with the recorder installed, an Orc foe in slot 20 at (2176, 2048), 128 units
// east of the user at (2048, 2048), and ability 7 defined.
class AbilityNodesTest : public AbilityTest {
protected:
    void SetUp() override
    {
        AbilityTest::SetUp();
        rec.install();
        foe(20, "Orc", 2048 + 128, 2048);
        define(7, 3);
    }

    // One 16 ms tick of the world: three nodes at most.
    void tick()
    {
        at(test_ability::test_clock_ms + 16);
        for (int i = 0; i < 3; ++i)
            abil_carry_out();
    }

    test_presentation::recorder rec;
};

TEST_F(AbilityNodesTest, OneNodePerCallThenUnlockedAndReset)
{
    // Three nodes of type 20 each add 5 to the orc's health, starting from 50.
    node(7, 0, 20, 0, 5);
    node(7, 1, 20, 0, 5);
    node(7, 2, 20, 0, 5);
    chars[20].health = 50;
    chars[20].attitude = 0;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_EQ(abil_work.current_node, 0);
    EXPECT_EQ(chars[20].health, 55);
    abil_carry_out();
    abil_carry_out();
    EXPECT_EQ(chars[20].health, 65);
    EXPECT_EQ(abil_locked, 1) << "still locked until a call finds node 3 unused";
    abil_carry_out();
    EXPECT_EQ(abil_locked, 0);
    EXPECT_EQ(abil_running, 0);
    EXPECT_EQ(abil_work.user, -1);
    abil_carry_out(); // not running: nothing
    EXPECT_EQ(chars[20].health, 65);
}

TEST_F(AbilityNodesTest, SkipRules)
{
    // Linking the ability to skill 20 makes chars[0].stats[20], here 4, the training that the node
    // limits compare against.
    ability_types[7].ab_skill_ability_linked_to = 20;
    chars[0].stats[20] = 4;
    node(7, 0, 20, 0, 5).ab_node_min_training = 5; // T 4: skipped
    node(7, 1, 20, 0, 7).ab_node_max_training = 4; // T at the maximum: skipped
    node(7, 2, 20, 0, 11);                         // probability 100: always
    ability_node& never = node(7, 3, 20, 0, 13);
    never.ab_node_probability = 0;
    node(7, 4, 1, 4, 3).ab_node_require_hit = 1; // needs a hit
    chars[20].health = 50;
    chars[20].attitude = 0;
    start_by_hand(0, 7, 20);
    abil_work.hit[20] = abil_hit_missed;
    for (int i = 0; i < 6; ++i)
        abil_carry_out();
    // Only node 2 acts, and its +11 takes health from 50 to 61. The missed hit stops the cursing
    // node 4. Six calls cover the five nodes plus the one that unlocks.
    EXPECT_EQ(chars[20].health, 61);
    EXPECT_EQ(chars[20].status[status_cursed], 0);
    EXPECT_FALSE(logged("Orc is missed.")) << "a skipped node announces nothing";
    EXPECT_EQ(abil_locked, 0);
}

TEST_F(AbilityNodesTest, HitCriticalAndBackstabAmounts)
{
    node(7, 0, 0, 3, 10); // 10 disruption damage (nothing resists it)
    struct row {
        uint8_t hit;
        int16_t backstab;
        bool flanked;
        int16_t health;
        const char* text;
    };
    // Each row gives the hit kind, the value of stat 28, whether an ally stands beyond the orc,
    // and the health left out of 100. Damage of 10 becomes 15 on a critical, 20 with a backstab,
    // and 30 with both (20 x 1.5).
    const std::vector<row> rows = {
        {abil_hit_plain, 0, false, 90, ""},
        {abil_hit_critical, 0, false, 85, "Critical!"},
        {abil_hit_plain, 20, true, 80, "Backstab!"},   // + 100 percent: always 20
        {abil_hit_plain, 20, false, 90, ""},           // a single foe beside it: no backstab
        {abil_hit_critical, 20, true, 70, "Backstab!"}, // 20, then x 1.5
        {abil_hit_missed, 20, true, 100, ""},
    };
    for (const row& r : rows) {
        chars[20].health = 100;
        chars[0].stats[28] = r.backstab;
        // Clears slot 21, so only the flanked rows have an ally behind the orc.
        chars[21].type = -1;
        if (r.flanked)
            live(21, "Bera", 100, 2048 + 256, 2048); // on the far side of the orc
        // Clears the floated texts of the row before, so each row's check sees only its own.
        rec->texts.clear();
        start_by_hand(0, 7, 20);
        abil_work.hit[20] = r.hit;
        abil_carry_out();
        EXPECT_EQ(chars[20].health, r.health) << "hit " << int(r.hit) << " backstab " << r.backstab;
        if (r.text[0] != '\0') {
            EXPECT_TRUE(rec.floated(r.text)) << r.text;
        }
        EXPECT_TRUE(logged("Attacking Orc: Roll needed is 0."));
        if (r.hit != abil_hit_missed) {
            EXPECT_EQ(chars[20].who_shot_me, 0) << "the user is remembered as the attacker";
        }
    }
}

TEST_F(AbilityNodesTest, BackstabOfTwentyPercentRoundsAtRandom)
{
    node(7, 0, 0, 1, 100);
    chars[0].stats[28] = 4;
    // The ally at 2304 stands beyond the orc, so every blow counts as flanked, with stat 28 at 4.
    live(21, "Bera", 100, 2048 + 256, 2048);
    chars[20].max_health = 500;
    std::vector<int> dealt;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        chars[20].health = 500;
        game_srand(seed);
        start_by_hand(0, 7, 20);
        abil_carry_out();
        dealt.push_back(500 - chars[20].health);
        // Only one of the calls ran, so the lock is cleared by hand before the next seed starts.
        abil_locked = 0;
    }
    int sum = 0;
    for (int d : dealt) {
        EXPECT_GE(d, 100);
        EXPECT_LE(d, 200);
        sum += d;
    }
    EXPECT_NEAR(sum / 8.0, 120.0, 6.0);
}

TEST_F(AbilityNodesTest, ParryIsAnnouncedOnceAndDealsNothing)
{
    node(7, 0, 0, 1, 10);
    node(7, 1, 0, 1, 10);
    node(7, 2, 1, 4, 3); // a status that needs a hit: also missed
    start_by_hand(0, 7, 20);
    abil_work.hit[20] = abil_hit_missed;
    abil_work.parry[20] = 1;
    for (int i = 0; i < 4; ++i)
        abil_carry_out();
    // Four calls run the three nodes and then the unlocking call. The parry line appears once for
    // both attack nodes, and no miss line appears.
    EXPECT_EQ(count_logged("Orc parries the attack."), 1);
    EXPECT_EQ(count_logged("Orc is missed."), 0);
    EXPECT_EQ(chars[20].health, 100);
    EXPECT_EQ(abil_locked, 0);

    // A plain miss is announced once per sequence.
    start_by_hand(0, 7, 20);
    abil_work.hit[20] = abil_hit_missed;
    for (int i = 0; i < 4; ++i)
        abil_carry_out();
    EXPECT_EQ(count_logged("Orc is missed."), 1);
}

// A foe whose name fills its 24 bytes is named to the end of its field and
// no further (the id after it reads "XX").
TEST_F(AbilityNodesTest, AttackLinesNameAFullWidthFoeWithinItsField)
{
    const std::string full(sizeof chars[20].name, 'N');
    std::memcpy(chars[20].name, full.data(), sizeof chars[20].name);
    chars[20].char_id = 0x5858;
    node(7, 0, 0, 1, 10);
    chars[20].health = 100;
    start_by_hand(0, 7, 20);
    abil_work.hit[20] = abil_hit_missed;
    for (int i = 0; i < 3; ++i)
        abil_carry_out();
    EXPECT_TRUE(logged("Attacking " + full + ": Roll needed is 0."));
    EXPECT_EQ(count_logged(full + " is missed."), 1);
}

TEST_F(AbilityNodesTest, RiposteAndWeaponSkills)
{
    node(7, 0, 0, 1, 10);
    ability_types[7].ab_abil_type = 0;
    chars[0].stats[15] = 40; // every weapon-skill roll succeeds
    start_by_hand(0, 7, 20);
    // With riposte[20] at 1, the orc strikes back. After the call it reads 2 and the user has lost
    // health.
    abil_work.riposte[20] = 1;
    abil_carry_out();
    EXPECT_TRUE(logged("Orc ripostes the attack."));
    EXPECT_EQ(abil_work.riposte[20], 2);
    EXPECT_LT(chars[0].health, 100);
    // The regeneration goes to the striker, the curse to its victim.
    EXPECT_GT(chars[0].status[status_regenerating], 0);
    EXPECT_EQ(chars[20].status[status_regenerating], 0);
    int cursed = 0;
    for (int s : {4, 6, 8, 10})
        cursed += chars[20].status[s] > 0;
    EXPECT_EQ(cursed, 1);
}

TEST_F(AbilityNodesTest, FocusMasteryWoundsAndStunsTheFoeNotTheStriker)
{
    node(7, 0, 0, 1, 60);
    ability_types[7].ab_abil_type = 0;
    chars[0].stats[59] = 40;  // every Focus Mastery roll succeeds
    start_by_hand(0, 7, 20);
    abil_work.hit[20] = abil_hit_plain;
    abil_carry_out();
    EXPECT_TRUE(rec.floated("Focus Mastery!"));
    EXPECT_EQ(chars[0].health, 100) << "the striker is not hurt";
    EXPECT_EQ(chars[0].status[status_stunned], 0) << "nor stunned";
    EXPECT_GT(chars[20].status[status_stunned], 0);
    // The foe takes at least the node's 60 plus a sixth of it (10), which leaves at most 30.
    EXPECT_LE(chars[20].health, 100 - 60 - 60 / 6);
}

TEST_F(AbilityNodesTest, GroupStatusNodesKeepTheirOwnStrength)
{
    foe(21, "Goblin", 2048 + 512, 2048);
    // (node type, status strength the foe gets with a blessing multiplier
    // of 150): the group and cone nodes at the node's strength, the
    // single-target node raised.
    const int cases[][2] = {{61, 4}, {1, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Cleared so each case measures only its own node.
        chars[20].status[status_vulnerable] = 0;
        define(7, 3).ab_range = 3;
        node(7, 0, c[0], 6, 4).ab_node_effect_range = 3;
        start_by_hand(0, 7, 20);
        abil_work.bless_mult = 150;
        abil_work.hit[20] = abil_hit_plain;
        abil_carry_out();
        EXPECT_EQ(chars[20].status[status_vulnerable], c[1]);
    }
}

TEST_F(AbilityNodesTest, BlowsAgainstTheStrikersOfSpecialFoes)
{
    ability_types[7].ab_abil_type = 0;
    node(7, 0, 0, 1, 10);
    // on_hit_kind 1 on the foe turns a landed blow back on the striker, so Aldric, the user, is
    // cursed.
    chars[20].on_hit_kind = 1;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_TRUE(logged("Aldric feels confused after the blow lands."));
    EXPECT_GT(chars[0].status[status_cursed], 0);

    chars[20].on_hit_kind = 0;
    // Kind 12 on the striker frightens the foe instead.
    chars[0].on_hit_kind = 12;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_TRUE(logged("Aldric overwhelms Orc with terror."));

    // Other abilities stop before either.
    ability_types[7].ab_abil_type = 3;
    chars[0].on_hit_kind = 13;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_FALSE(logged("Aldric clouds the mind of Orc."));
}

TEST_F(AbilityNodesTest, AmountsAboveTheLimitsAreReportedAndDealNothing)
{
    // The node amount: 32767 + L draws of 1..32767 would wrap in 16 bits.
    chars[0].level = 20;
    node(7, 0, 0, 1, 32767, 32767);
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_TRUE(logged("DEBUG ERROR C: DAMAGE TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW"));
    EXPECT_EQ(test_log::last_line().rfind("Debug Nums: 32767 ", 0), 0u) << test_log::last_line();
    // The report takes the place of the damage, so health stays at 100.
    EXPECT_EQ(chars[20].health, 100);

    // 1201: reported too.
    reset_message_log();
    // A plain 1201, far below the 16-bit wrap, is still above the node limit.
    node(7, 0, 0, 1, 1201, 0);
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_TRUE(logged("DEBUG ERROR C: DAMAGE TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW"));
    EXPECT_EQ(chars[20].health, 100);

    // After the damage multiplier: above 2000.
    reset_message_log();
    // 1100 passes the node limit, but 1100 x 200 / 100 = 2200 is above 2000.
    node(7, 0, 0, 1, 1100, 0);
    start_by_hand(0, 7, 20);
    abil_work.damage_mult = 200;
    abil_carry_out();
    EXPECT_TRUE(logged("DEBUG ERROR D: DAMAGE TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW"));
    EXPECT_EQ(chars[20].health, 100);

    // After the critical: three lines of numbers.
    reset_message_log();
    // 1000 x 2 = 2000 is not above 2000, but the critical's x 1.5 makes 3000.
    node(7, 0, 0, 1, 1000, 0);
    start_by_hand(0, 7, 20);
    abil_work.damage_mult = 200;
    abil_work.hit[20] = abil_hit_critical;
    abil_carry_out();
    EXPECT_TRUE(logged("DEBUG ERROR E: DAMAGE TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW"));
    EXPECT_EQ(test_log::last_line(), "Debug Nums: 1000 0 0 200");
    EXPECT_EQ(test_log::last_line(1), "Debug Nums: 3000 0 0 7");
    EXPECT_EQ(chars[20].health, 100);

    // The sequence goes on after a report.
    abil_carry_out();
    EXPECT_EQ(abil_locked, 0);
}

TEST_F(AbilityNodesTest, WaitsHoldTheSequenceAtMostFiveSeconds)
{
    node(7, 0, 165, 300);
    node(7, 1, 20, 0, 1);
    chars[20].attitude = 0;
    chars[20].health = 50;
    start_by_hand(0, 7, 20);
    abil_carry_out(); // the wait node begins at 10000
    // One tick, to 10016, is well inside the 300 ms wait.
    tick();
    EXPECT_EQ(abil_work.current_node, 0);
    at(10299);
    abil_carry_out();
    EXPECT_EQ(abil_work.current_node, 0);
    // At 10300 the full 300 ms has passed, and the same call ends the wait and carries out node 1.
    at(10300);
    abil_carry_out();
    EXPECT_EQ(abil_work.current_node, 1);
    EXPECT_EQ(chars[20].health, 51);

    // A wait of 60 s ends after 5 s.
    node(7, 0, 165, 30000);
    at(20000);
    start_by_hand(0, 7, 20);
    // This wait is longer than abil_node_wait_cap, so it is the cap that lets the loop end. The
    // 1000 ticks only bound the loop.
    int ticks = 0;
    while (abil_locked != 0 && ticks < 1000) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(abil_locked, 0);
    // The first tick lands at 20016, so the cap is counted from there and may run over by one 16
    // ms tick.
    EXPECT_GE(test_ability::test_clock_ms, 20016u + abil_node_wait_cap);
    EXPECT_LE(test_ability::test_clock_ms, 20016u + abil_node_wait_cap + 16);
}

TEST_F(AbilityNodesTest, JitterWaitNodeMovesTheAimWhileItHolds)
{
    ability_node& jitter = node(7, 0, 161, 100);
    // With hold_abil set, the wait keeps the sequence on node 0 while its interval runs.
    jitter.ab_node_hold_abil = 1;
    node(7, 1, 20, 0, 1);
    start_by_hand(0, 7, 20);
    abil_carry_out();
    at(10050);
    abil_carry_out();
    EXPECT_EQ(abil_work.current_node, 0) << "inside its interval";
    // Ticking until node 1 begins must end within the wait cap plus one tick after the 10000
    // start.
    int ticks = 0;
    while (abil_work.current_node == 0 && ticks < 400) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(abil_work.current_node, 1);
    EXPECT_LE(test_ability::test_clock_ms, 10000u + abil_node_wait_cap + 16);
}

TEST_F(AbilityNodesTest, LeapWithNoTargetUnlocksAndResets)
{
    node(7, 0, 4);
    node(7, 1, 20, 0, 5);
    prepare(0, 7, 20);
    abil_set_target_loc(9000, 9000); // nobody there
    // Running and locked are set by hand so that the call below carries out node 0.
    abil_running = 1;
    abil_locked = 1;
    abil_carry_out();
    EXPECT_EQ(notice(), "No room next to the target.");
    EXPECT_EQ(abil_locked, 0);
    EXPECT_EQ(abil_running, 0);
    EXPECT_EQ(abil_work.ability, -1) << "reset after unlocking";
}

TEST_F(AbilityNodesTest, KnockbackAndPull)
{
    node(7, 0, 5, 0, 2); // pushed 2 cells away from the user
    start_by_hand(0, 7, 20);
    abil_carry_out();
    // From 2176, two cells of 128 away from the user give 2048 + 3 * 128 = 2432.
    EXPECT_EQ(chars[20].pos.x, 2048 + 3 * 128);
    EXPECT_EQ(chars[20].pos.y, 2048);
    EXPECT_TRUE(rec.floated("Knockback!"));

    // A pull never passes the user.
    define(7, 3).ab_range = 10;
    ability_node& pull = node(7, 0, 63);
    pull.ab_node_effect_range = 9;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    // A pull of reach 9 from 2432 would carry the orc past the user, but it stops at 2176, one
    // cell beside the user.
    EXPECT_EQ(chars[20].pos.x, 2048 + 128);
    EXPECT_TRUE(rec.floated("Pulled!"));
}

TEST_F(AbilityNodesTest, AreaGroups)
{
    // Goblin stands 512 east of the user, Far Goblin 3000 east, and the friend Bera 256 south. The
    // user's health drops to 60 to leave room for heals.
    foe(21, "Goblin", 2048 + 512, 2048);
    foe(22, "Far Goblin", 2048 + 3000, 2048);
    live(1, "Bera", 60, 2048, 2048 + 256);
    chars[0].health = 60;

    // 60: each foe within reach.
    define(7, 3).ab_range = 3;
    node(7, 0, 60, 3, 10).ab_node_effect_range = 3;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    // Type 60 hits the orc and the goblin for 10, while the far goblin and the friend are spared.
    EXPECT_EQ(chars[20].health, 90);
    EXPECT_EQ(chars[21].health, 90);
    EXPECT_EQ(chars[22].health, 100);
    EXPECT_EQ(chars[1].health, 60);

    // 100: round the target location.
    define(7, 3);
    // Type 100 with reach 1 round the goblin takes it to 80, while the orc, 384 away, keeps 90.
    node(7, 0, 100, 3, 10).ab_node_effect_range = 1;
    start_by_hand(0, 7, 21);
    abil_carry_out();
    EXPECT_EQ(chars[21].health, 80);
    EXPECT_EQ(chars[20].health, 90) << "three cells from the goblin";

    // 40: heals the friends in reach, the user too.
    define(7, 10);
    // Type 40 heals 5 each, taking Bera and the user from 60 to 65 and leaving the orc at 90.
    node(7, 0, 40, 0, 5).ab_node_effect_range = 3;
    start_by_hand(0, 7, 0);
    abil_carry_out();
    EXPECT_EQ(chars[1].health, 65);
    EXPECT_EQ(chars[0].health, 65);
    EXPECT_EQ(chars[20].health, 90);

    // 120: the user alone.
    define(7, 10);
    // Type 120 heals only the user, from 65 to 70, and Bera stays at 65.
    node(7, 0, 120, 0, 5);
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_EQ(chars[0].health, 70);
    EXPECT_EQ(chars[1].health, 65);

    // 123: the user's vitality; 143: the friends'.
    define(7, 10);
    node(7, 0, 123, 0, 5);
    node(7, 1, 143, 0, 2);
    start_by_hand(0, 7, 20);
    abil_carry_out();
    abil_carry_out();
    // The user gains from both nodes and Bera only from node 143, so the two end 5 apart.
    EXPECT_EQ(chars[0].vitality, 17);
    EXPECT_EQ(chars[1].vitality, 12);
    EXPECT_EQ(chars[20].vitality, 10);
}

TEST_F(AbilityNodesTest, FatigueRaisesTheFoesCooldownsAndRefreshLowersTheFriends)
{
    // Both the user and the orc hold ability 7 in slot 3, so each has a cooldown for the nodes to
    // change.
    for (int c : {0, 20})
        chars[c].abilities[3].cr_abil_num = 7;
    chars[0].cooldowns[3] = 4;
    define(7, 3).ab_range = 3;
    node(7, 0, 64, 0, 2).ab_node_effect_range = 3;
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_EQ(chars[20].cooldowns[3], 2) << "inactive for 2 turns";
    EXPECT_EQ(chars[0].cooldowns[3], 4);
    EXPECT_TRUE(rec.floated("Fatigued!"));

    define(7, 10);
    node(7, 0, 124, 0, 3);
    start_by_hand(0, 7, 0);
    abil_carry_out();
    // Refresh of 3 on the user's cooldown of 4 leaves 1, and the foe's 2 is unchanged.
    EXPECT_EQ(chars[0].cooldowns[3], 1);
    EXPECT_EQ(chars[20].cooldowns[3], 2);
}

TEST_F(AbilityNodesTest, SummonsEffectsAndTheWorldWord)
{
    creature_types[3].cr_base_health = 20;
    define(7, 15);
    // Two summon nodes for creature type 3 come first, then type 169 with 2 and type 175. Five
    // calls run the four nodes and unlock.
    node(7, 0, 163, 3, 4);
    node(7, 1, 163, 3, 4); // a second pet is refused
    node(7, 2, 169, 2);
    node(7, 3, 175, 1);
    start_by_hand(0, 7, 20);
    for (int i = 0; i < 5; ++i)
        abil_carry_out();
    int pet = find_summon_of(0);
    ASSERT_GE(pet, 0);
    EXPECT_EQ(chars[pet].type, 3);
    EXPECT_EQ(notice(), "You can't cast summon spells when you already have a pet.");
    // The type 169 node with 2 shows up as effect 2, and type 175 leaves the ability's number, 7,
    // in world.ability_word.
    ASSERT_FALSE(rec->effects.empty());
    EXPECT_EQ(rec->effects.back(), 2);
    EXPECT_EQ(world.ability_word, 7);
    EXPECT_EQ(abil_locked, 0);

    // Without a target the pet comes beside the user.
    chars[pet].type = -1;
    // Removing the pet lets a new summon go through. The -1 target places it within 512 of the
    // user on each axis.
    start_by_hand(0, 7, 20);
    abil_work.target_x = abil_work.target_y = -1;
    abil_carry_out();
    pet = find_summon_of(0);
    ASSERT_GE(pet, 0);
    EXPECT_LE(std::abs(chars[pet].pos.x - 2048), 512);
    EXPECT_LE(std::abs(chars[pet].pos.y - 2048), 512);
}

TEST_F(AbilityNodesTest, TheLoopAlwaysEndsUnlocked)
{
    // The node types that the random sequences draw from.
    const int16_t types[] = {0,  1,  2,  3,   4,   5,   6,   8,   20,  21,  22,  23,  24,  25,  40,  41,  44,  60,
                             61, 62, 63, 64,  65,  70,  71,  72,  80,  81,  82,  83,  84,  90,  100, 101, 102, 103,
                             110, 111, 120, 121, 122, 124, 126, 140, 161, 162, 163, 164, 165, 166, 167, 168, 169,
                             173, 174, 175, 176, 300};
    foe(21, "Goblin", 2048 + 512, 2048 + 128);
    live(1, "Bera", 100, 2048, 2048 + 256);
    game_srand(5);
    int started = 0;
    // Each of the 150 rounds defines ability 7 with random settings and 1 to 12 random nodes,
    // refills health and action points, and then ticks until the ability stops running. 4000 ticks
    // cap a round.
    for (int round = 0; round < 150; ++round) {
        ability_type& a = define(7, static_cast<int16_t>(game_rand() % 25));
        a.ab_range = static_cast<int16_t>(game_rand() % 6);
        int count = game_rand() % 12 + 1;
        for (int i = 0; i < count; ++i) {
            ability_node& n = node(7, i, types[game_rand() % std::size(types)], static_cast<int16_t>(game_rand() % 10),
                                   static_cast<int16_t>(game_rand() % 30), static_cast<int16_t>(game_rand() % 5));
            n.ab_node_hold_abil = static_cast<int16_t>(game_rand() % 2);
            n.ab_node_effect_range = static_cast<int16_t>(game_rand() % 4);
        }
        for (int c : {0, 1, 20, 21}) {
            chars[c].health = 100;
            chars[c].action_points = 20000;
        }
        prepare(0, 7, game_rand() % 2 == 0 ? 20 : 1);
        abil_use();
        // A round counts as started when a node has begun or the ability is running after
        // abil_use.
        started += abil_work.current_node >= 0 || abil_running != 0;
        int ticks = 0;
        while (abil_running != 0 && ticks < 4000) {
            tick();
            ++ticks;
        }
        ASSERT_EQ(abil_running, 0) << "round " << round;
        ASSERT_EQ(abil_locked, 0) << "round " << round;
        for (int c = 30; c < char_count; ++c)
            chars[c].type = -1; // summons of this round
        // The user and the orc go back to their start places, so each round begins from the same
        // layout.
        chars[0].pos.x = chars[0].pos.y = 2048;
        map_position_init(chars[0].pos, 2048, 2048, 128, 128);
        map_position_init(chars[20].pos, 2048 + 128, 2048, 128, 128);
    }
    // More than 100 of the 150 rounds must start, so the checks cover real runs and not only
    // refusals.
    EXPECT_GT(started, 100);
}

} // namespace

namespace {

TEST_F(AbilityNodesTest, SplashHitsAnotherFoeBesideTheTarget)
{
    foe(21, "Goblin", 2048 + 384, 2048);
    foe(22, "Far Goblin", 2048 + 2048, 2048);
    // Type 2 with 7 skips the target and hits a foe beside it. The goblin, 256 beyond the orc,
    // takes 7, and the far goblin, 1920 beyond, does not.
    node(7, 0, 2, 3, 7);
    start_by_hand(0, 7, 20);
    abil_carry_out();
    EXPECT_EQ(chars[20].health, 100) << "not the target itself";
    EXPECT_EQ(chars[21].health, 93);
    EXPECT_EQ(chars[22].health, 100);
    EXPECT_EQ(chars[0].health, 100);
}

} // namespace
