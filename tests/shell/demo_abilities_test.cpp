// The classes' abilities in the demo's wilds, headless, with the game's own
// special effects: what an ability shows on its target touches no one else.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "view/effects.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/game_modes.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/sfx_records.h"
#include "world/zone_entry.h"

namespace {

class DemoAbilities : public demo_play::fixture {
protected:
    // A Sorceress leads, Elsa Marrow (the Shaman of the town's grass) at her
    // side, the game's special effects in play.
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        if (HasFatalFailure())
            return;
        demo_world::make_main_character(16);
        char_record& elsa = test_chars::place_live_char(1, 12);
        load_creature_from_type(true, elsa);
        copy_creature_type_abilities(elsa);
        elsa.party_state = party_state_in_party;
        elsa.char_id = 5;
        presentation.make_sfx_on = make_sfx_on;
    }

    static int live_effects()
    {
        int n = 0;
        for (const sfx_record& r : sfx_records)
            n += r.kind >= 0 && r.kind < 1000 ? 1 : 0;
        return n;
    }
};

// Hex on the cellar rat that leaps at the party in the wilds: its glow plays
// over the rat and dies away, and neither the Sorceress nor her companion
// beside her is burnt by it.
TEST_F(DemoAbilities, HexsGlowBurnsNeitherTheCasterNorHerCompanion)
{
    start_play(false);
    select_whole_party(false);
    leave_for(3);
    ASSERT_EQ(world.current_zone_index, 3);
    int rat = -1;
    for (int c = party_slot_count; c < char_count; ++c)
        if (creature_is_present(chars[c]) && std::strcmp(chars[c].name, "Cellar Rat") == 0)
            rat = c;
    ASSERT_GE(rat, 0) << "the rat by the entry";
    // Elsa, when her turn comes first, waits: her turn ended as Space ends it.
    for (int turn = 0; turn < 4 && !(game_mode == game_mode_combat && combat_turn_char == 0); ++turn) {
        demo_world::frames_for(20000, [] {
            return game_mode == game_mode_combat && (combat_turn_char == 0 || combat_turn_char == 1) &&
                   !game_is_busy();
        });
        if (combat_turn_char == 1) {
            end_char_turn(1);
            demo_world::frames_for(50);
        }
    }
    ASSERT_EQ(game_mode, game_mode_combat) << "the rat leapt at the party";
    ASSERT_EQ(combat_turn_char, 0) << "the Sorceress's turn";
    ASSERT_EQ(get_abil_in_slot(4, 0), 8) << "Hex in her fifth slot";
    const int16_t her_health = chars[0].health, elsa_health = chars[1].health;
    ASSERT_GT(her_health, 0);
    ASSERT_GT(elsa_health, 0);

    begin_target_selection(0, 4, 8, -1);
    ASSERT_EQ(ui_mode, ui_mode_target_foe);
    chars[0].target = static_cast<int16_t>(rat);
    abil_set_target_char(rat);
    continue_attack(0);
    ui_mode = ui_mode_none;
    demo_world::frames_for(5000, [] { return live_effects() > 0; });
    ASSERT_GT(live_effects(), 0) << "the hex's glow over the rat";
    demo_world::frames_for(20000, [] { return live_effects() == 0 && !abil_running; });
    ASSERT_EQ(live_effects(), 0) << "the glow died away";

    EXPECT_EQ(chars[0].health, her_health);
    EXPECT_EQ(chars[1].health, elsa_health);
    for (const std::string& l : test_log::lines()) {
        EXPECT_EQ(l.find("Sorceress takes"), std::string::npos) << l;
        EXPECT_EQ(l.find("Elsa Marrow takes"), std::string::npos) << l;
    }
}

// A Shaman's Call Wolf in the town: the spirit wolf it brings keeps up with
// the party as it walks off across the town, and its script runs without a
// word of error.
TEST_F(DemoAbilities, TheShamansSpiritWolfKeepsUpWithThePartyOutOfAFight)
{
    demo_world::make_main_character(11);
    start_play(false);
    select_whole_party(false);
    demo_world::frames_for(1000);
    int slot = -1;
    for (int k = 0; k < 40 && slot < 0; ++k)
        if (get_abil_in_slot(k, 0) == 6)
            slot = k;
    ASSERT_GE(slot, 0) << "Call Wolf among the Shaman's abilities";
    begin_target_selection(0, slot, 6, -1);
    demo_world::frames_for(10000, [] { return !abil_running && !game_is_busy(); });
    int wolf = -1;
    for (int c = party_slot_count; c < char_count; ++c)
        if (creature_is_present(chars[c]) && chars[c].summon_owner == 0)
            wolf = c;
    ASSERT_GE(wolf, 0) << "no wolf came: " << notice_text;
    EXPECT_STREQ(chars[wolf].name, "Spirit Wolf");

    // Across the town to the south, far from where it was called.
    demo_world::walk_far_to(16, 28);
    demo_world::frames_for(10000, [wolf] { return dist_to_party(chars[wolf].pos.world_area) <= 3 * 256; });
    EXPECT_LE(dist_to_party(chars[wolf].pos.world_area), 3 * 256)
        << "the wolf at " << chars[wolf].pos.x / 256 << "," << chars[wolf].pos.y / 256 << ", the party at "
        << chars[0].pos.x / 256 << "," << chars[0].pos.y / 256;
    EXPECT_EQ(game_mode, game_mode_exploring);
    for (const std::string& l : test_log::lines())
        EXPECT_EQ(l.find("rror"), std::string::npos) << l;
}

} // namespace
