// A character's fade out: eight steps of 64 ms of falling alpha, after
// which the creature leaves play quietly.
#include <gtest/gtest.h>

#include "tests/support/rules_fixture.h"
#include "world/char_fades.h"
#include "world/game_clock.h"
#include "world/message_log.h"
#include "world/party.h"

namespace {

class CharFade : public test_rules::RulesTest {};

TEST_F(CharFade, AFadedOutCreatureLeavesPlayAfterEightSteps)
{
    now_ms = 5000;
    live(9, "Summoned Wolf", 40, 2048, 2048);
    EXPECT_FLOAT_EQ(char_fade_alpha(9), 1.0f);
    fade_out_char(9);
    EXPECT_FLOAT_EQ(char_fade_alpha(9), 1.0f);
    for (int step = 1; step < 8; ++step) {
        now_ms += 64;
        step_char_fade(9);
        ASSERT_TRUE(char_in_play(9)) << "step " << step;
        EXPECT_FLOAT_EQ(char_fade_alpha(9), (8 - step) / 8.0f);
    }
    now_ms += 64;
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
    clear_char_fades();
    now_ms += 10000;
    step_char_fade(9);
    EXPECT_TRUE(char_in_play(9));
}

} // namespace
