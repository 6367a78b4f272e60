/*
 * Checks the experience rules. experience_for_level gives the level curve. award_party_xp adds
 * points to the main character, raises its level, holds it at a cap and scales by a level passed
 * as its second argument, while companions level on a 32-bit sum. The empty fixture only inherits
 * RulesTest's world setup.
 */
#include <gtest/gtest.h>

#include "tests/support/log_reader.h"
#include "tests/support/rules_fixture.h"
#include "world/experience.h"
#include "world/message_log.h"

namespace {

class ExperienceTest : public test_rules::RulesTest {};

TEST_F(ExperienceTest, LevelCurve)
{
    // The expected values fit 1300 per level past the first plus 100 for each level beyond 4, 9,
    // 14, 19 and 24: level 11 gives 13000 + 100 x (7 + 2) = 13900.
    EXPECT_EQ(experience_for_level(2), 1300);
    EXPECT_EQ(experience_for_level(5), 5300);
    EXPECT_EQ(experience_for_level(11), 13900);
    EXPECT_EQ(experience_for_level(30), 29 * 1300 + 100 * (26 + 21 + 16 + 11 + 6));
}

TEST_F(ExperienceTest, TheMainCharacterGainsAndLevels)
{
    char_record& hero = live(0, "Aldric");
    hero.char_id = 1;
    hero.experience = 5200;
    hero.level = 4;
    // 5200 + 100 lands exactly on level 5's 5300, which leaves the level at 4; one more point then
    // levels up and logs the message.
    award_party_xp(100, 0, false);
    EXPECT_EQ(hero.experience, 5300);
    EXPECT_EQ(hero.level, 4) << "reaching level 5 needs more than 5300";
    award_party_xp(1, 0, false);
    EXPECT_EQ(hero.level, 5);
    EXPECT_EQ(test_log::last_line(), "Aldric is now level 5!");
}

TEST_F(ExperienceTest, CapAndScaling)
{
    char_record& hero = live(0, "Aldric");
    hero.char_id = 0;
    hero.level = 30;
    hero.experience = 47400;
    // From 47400, 300 points stop at 47500, and a second award adds nothing.
    award_party_xp(300, 0, false);
    EXPECT_EQ(hero.experience, 47500) << "the cap";
    award_party_xp(300, 0, false);
    EXPECT_EQ(hero.experience, 47500);

    hero.experience = 0;
    // A second argument of 0 leaves points unscaled. 90 against the main character's level 30
    // triples 20 into 60, while the lower levels only bound the result.
    award_party_xp(20, 90, false);
    EXPECT_EQ(hero.experience, 60) << "three times the main character's level gives three times";
    hero.experience = 0;
    award_party_xp(100, 15, false);
    EXPECT_GT(hero.experience, 20) << "half the level keeps about half of the points";
    EXPECT_LT(hero.experience, 80);
    hero.experience = 0;
    award_party_xp(100, 1, false);
    EXPECT_LE(hero.experience, 100 * 3 / 100 + 10) << "at least 3 percent";
}

TEST_F(ExperienceTest, CompanionsCountTheSumInThirtyTwoBits)
{
    char_record& hero = live(0, "Aldric");
    hero.char_id = 0;
    hero.level = 30;
    hero.experience = 40000;
    char_record& friend_ = live(1, "Mira");
    friend_.char_id = 5;
    friend_.level = 25;
    friend_.experience = 30000;  // 70000 together: past 16 bits
    // Awarding 0 points still runs the level check. Mira's counted experience is her 30000 plus
    // the main character's 40000, 70000, which needs 32 bits, and she reaches level 30.
    award_party_xp(0, 0, false);
    EXPECT_EQ(friend_.level, 30);
    // The character screen shows the same counts.
    EXPECT_EQ(counted_experience_of(0), 40000);
    EXPECT_EQ(counted_experience_of(1), 70000);
    EXPECT_EQ(counted_experience_of(-1), 0);
}

TEST_F(ExperienceTest, NoMainCharacter)
{
    live(1, "Mira").char_id = 5;
    // Only a companion is live, so the award stops with an error notice and gives no points.
    award_party_xp(50, 0, false);
    EXPECT_STREQ(notice_text, "Experience Error: No main pc found!");
    EXPECT_EQ(chars[1].experience, 0);
}

} // namespace
