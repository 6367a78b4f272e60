// The presentation and game-flow tables: their silent versions answer the
// empty value of each entry, and the check for silent entries names exactly
// the entries not yet filled in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/presentation_recorder.h"
#include "tests/support/world_reset.h"
#include "world/game_flow.h"
#include "world/presentation.h"

namespace {

// Copies the C strings into std::string so the comparisons below compare text, not pointers.
std::vector<std::string> call_table_names(const std::vector<const char*>& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

TEST(CallTables, SilentEntriesAnswerNothing)
{
    // Each silent entry answers the empty value of its result type: false, 0 and an all-zero rect.
    const presentation_calls p = silent_presentation();
    EXPECT_FALSE(p.sound_is_playing(3));
    EXPECT_EQ(p.sprite_anim_frames(0, 5), 0);
    const rect r = p.roster_entry_rect(1);
    EXPECT_EQ(r.top + r.left + r.bottom + r.right, 0);
}

TEST(CallTables, EveryEntryIsListedUntilItIsFilledIn)
{
    presentation_calls p = silent_presentation();
    const std::vector<std::string> all = call_table_names(silent_presentation_entries(p));
    EXPECT_EQ(all.front(), "play_sound");
    // The table's size divided by one function pointer's size gives the entry count the name list
    // must match.
    EXPECT_EQ(all.size(), sizeof(presentation_calls) / sizeof(void (*)())) << "one name for each entry";
    p.play_sound = [](int, int) {};
    p.scroll_tick = nullptr;  // an entry left empty is not filled in either
    // Filling play_sound drops it from the front, so sound_is_playing leads; scroll_tick, set to
    // null, stays listed last.
    const std::vector<std::string> left = call_table_names(silent_presentation_entries(p));
    EXPECT_EQ(left.size(), all.size() - 1);
    EXPECT_EQ(left.front(), "sound_is_playing");
    EXPECT_EQ(left.back(), "scroll_tick");

    game_flow_calls f = silent_game_flow();
    // The game-flow table has exactly these four entries, in this order.
    EXPECT_EQ(call_table_names(silent_game_flow_entries(f)),
              (std::vector<std::string>{"autosave", "scenario_read_failed", "begin_play_frames", "save_settings"}));
    f.autosave = [] {};
    f.scenario_read_failed = [](int) {};
    f.begin_play_frames = [] {};
    f.save_settings = [] {};
    EXPECT_TRUE(silent_game_flow_entries(f).empty());
}

TEST(CallTables, TheWorldResetPutsTheSilentTablesBack)
{
    presentation.play_sound = [](int, int) {};
    game_flow.autosave = [] {};
    // The reset must put back the silent presentation and all four silent game-flow entries over
    // the ones just filled in.
    reset_world_for_test();
    EXPECT_EQ(call_table_names(silent_presentation_entries(presentation)),
              call_table_names(silent_presentation_entries(silent_presentation())));
    EXPECT_EQ(silent_game_flow_entries(game_flow).size(), 4u);
}

TEST(CallTables, TheTestRecorderNotesEveryEntryByName)
{
    reset_world_for_test();
    test_presentation::recorder rec;
    // After install no presentation entry is silent. rec-> reaches the recorder's state:
    // anim_frames sets what sprite_anim_frames answers, and calls lists each entry's name in call
    // order.
    rec.install();
    EXPECT_TRUE(silent_presentation_entries(presentation).empty());
    rec->anim_frames = 6;
    presentation.clear_hints();
    presentation.play_sound(12, 255);
    EXPECT_EQ(presentation.sprite_anim_frames(0, 5), 6);
    EXPECT_FALSE(presentation.sound_is_playing(12));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"clear_hints", "play_sound", "sprite_anim_frames",
                                                     "sound_is_playing"}));
    // sounds keeps only the sound numbers, without the volume.
    EXPECT_EQ(rec->sounds, std::vector<int>{12});
    EXPECT_EQ(rec.calls_to("play_sound"), 1);
}

} // namespace
