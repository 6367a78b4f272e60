// A character's fade out: eight steps of 64 ms of falling alpha, after
// which the creature leaves play quietly.
#include <gtest/gtest.h>

#include "tests/support/rules_fixture.h"
#include "world/char_fades.h"
#include "world/creature_actions.h"
#include "world/game_clock.h"
#include "world/message_log.h"
#include "world/party.h"

namespace {

// Uses RulesTest for live(), which returns the record of the creature it sets up.
class CharFade : public test_rules::RulesTest {};

TEST_F(CharFade, AFadedOutCreatureLeavesPlayAfterEightSteps)
{
    now_ms = 5000;
    live(9, "Summoned Wolf", 40, 2048, 2048);
    EXPECT_FLOAT_EQ(char_fade_alpha(9), 1.0f);
    // Starting the fade does not lower alpha; each 64 ms step takes away an eighth, so after step
    // 3 alpha is 5/8.
    fade_out_char(9);
    EXPECT_FLOAT_EQ(char_fade_alpha(9), 1.0f);
    for (int step = 1; step < 8; ++step) {
        now_ms += 64;
        step_char_fade(9);
        ASSERT_TRUE(char_in_play(9)) << "step " << step;
        EXPECT_FLOAT_EQ(char_fade_alpha(9), (8 - step) / 8.0f);
    }
    now_ms += 64;
    // The eighth step removes the creature, and no log line says it dies.
    step_char_fade(9);
    EXPECT_FALSE(char_in_play(9));
    for (int i = 0; i < log_line_count; ++i)
        EXPECT_EQ(std::string(log_lines[i]).find("dies"), std::string::npos) << log_lines[i];
}

TEST_F(CharFade, NoFadeWithoutACharacterAndNoneAfterAReset)
{
    fade_out_char(12);  // an empty slot
    EXPECT_EQ(char_fades[12].kind, 0u);
    live(9, "Wolf");
    fade_out_char(9);
    EXPECT_EQ(char_fades[9].kind, 2u);
    // Clearing drops the pending fade, so even 10 s later a step does nothing.
    clear_char_fades();
    now_ms += 10000;
    step_char_fade(9);
    EXPECT_TRUE(char_in_play(9));
}

TEST_F(CharFade, AFadingMovePlacesTheCharacterWhenItsFadeEnds)
{
    now_ms = 5000;
    char_record& c = live(9, "Wolf", 40, 2048, 2048);
    // Kind 1 records the destination at once but keeps the old position through the first seven
    // steps.
    fade_or_place_char(9, 1, 4096 + 128, 4096 + 128);
    EXPECT_EQ(char_fades[9].kind, 1u);
    EXPECT_EQ(c.dest_x, 4096 + 128);
    for (int step = 1; step < 8; ++step) {
        now_ms += 64;
        step_char_fade(9);
        ASSERT_EQ(c.pos.x, 2048) << "still where it was at step " << step;
    }
    now_ms += 64;
    step_char_fade(9);
    EXPECT_EQ(char_fades[9].kind, 0u);
    // 4096 + 128 = 4224, and 4224 / 256 gives tile 16 on both axes once the fade ends.
    EXPECT_EQ(c.pos.x / 256, 16);
    EXPECT_EQ(c.pos.y / 256, 16);
    EXPECT_TRUE(char_in_play(9));

    // Without a fade the move is at once.
    fade_or_place_char(9, 0, 1024 + 128, 1024 + 128);
    // 1152 / 256 = 4.
    EXPECT_EQ(c.pos.x / 256, 4);
    EXPECT_EQ(char_fades[9].kind, 0u);
}

} // namespace
