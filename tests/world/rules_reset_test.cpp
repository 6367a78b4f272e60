// The rules' resets: reset_rules() puts every global of world/ and script/
// back; reset_game_world() puts the world a game is played in back and keeps
// the start-up wiring; the built-in tables are left as built.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/rules_globals.h"
#include "world/game_random.h"
#include "world/rules_reset.h"

namespace {

using test_globals::bytes_of_globals;
using test_globals::global_bytes;
using test_globals::scribble;
using test_globals::snapshot;

// Reports one failure per global whose bytes differ from the snapshot, naming it with the given
// phrase, so a single run lists every global that was not restored instead of stopping at the
// first.
void expect_same(const std::vector<global_bytes>& globals, const bytes_of_globals& want, const char* what)
{
    for (const std::string& name : test_globals::changed_globals(globals, want))
        ADD_FAILURE() << name << " " << what;
}

// The game-world globals followed by the start-up wiring make up everything reset_rules is
// expected to restore.
std::vector<global_bytes> all_rules_globals()
{
    std::vector<global_bytes> all = rules_globals::game_world();
    for (const global_bytes& g : rules_globals::startup_wiring())
        all.push_back(g);
    return all;
}

TEST(RulesReset, PutsEveryGlobalBackAfterItIsScribbledOver)
{
    // Resetting first makes the snapshot the reset state rather than whatever earlier tests left
    // behind.
    reset_rules();
    const std::vector<global_bytes> globals = all_rules_globals();
    const auto clean = snapshot(globals);
    scribble(globals);
    reset_rules();
    expect_same(globals, clean, "is not put back");
}

TEST(RulesReset, TheGameWorldResetKeepsTheStartUpWiring)
{
    reset_rules();
    // The wiring as start-up leaves it.
    presentation.play_sound = [](int, int) {};
    game_flow.autosave = [] {};
    set_data_folder("/srv/kelmor/Kelmor Files/");
    settings.graphics_detail = 2;
    screen_rect = rect{0, 0, 900, 1400};
    now_ms = 5000;
    // The world is reset from seed 99 and one number is drawn. After the second world reset, which
    // is also seeded with 99, the draw at the end must give the same number.
    game_srand(99);
    world.notices_to_log = 1;
    reset_game_world();
    const int next_random = game_rand();
    game_srand(99);

    const std::vector<global_bytes> wiring = rules_globals::startup_wiring();
    const std::vector<global_bytes> world_globals = rules_globals::game_world();
    // Both snapshots are taken after the first world reset, so clean is what a world reset gives
    // with this wiring in place.
    const auto wired = snapshot(wiring);
    const auto clean = snapshot(world_globals);
    scribble(world_globals);
    // The switches a world reset keeps.
    world.notices_to_log = 1;
    // The scribble also overwrote these switches. Because the world reset keeps them rather than
    // restoring them, they are set back to their clean values before the comparison.
    world.party_test = 0;
    world.spare_35954 = 0;
    reset_game_world();
    expect_same(world_globals, clean, "is not put back by the world reset");
    expect_same(wiring, wired, "is changed by the world reset");
    EXPECT_EQ(game_rand(), next_random) << "the random generator goes on as it was";
    // The fourth value of screen_rect, 1400, less 299 gives 1101.
    EXPECT_EQ(world.map_pos[0], 1400 - 299) << "the map window's place follows the screen";
    // Restores the wiring set here so it does not carry into later tests.
    reset_rules();
}

TEST(RulesReset, TheWorldResetFreesWhatTheWorldOwns)
{
    reset_rules();
    // Only the first text is set; the other entries of the array are null.
    const char* const texts[journal_note_texts] = {"A note"};
    journal_add_note(texts);
    ASSERT_EQ(journal_note_count(), 1);
    reset_game_world();
    EXPECT_EQ(journal_note_count(), 0);
    for (const global_bytes& g : rules_globals::owners()) {
        // blank_script is left out of the all-zero check.
        if (std::string(g.name) == "blank_script")
            continue;
        const auto* p = static_cast<const unsigned char*>(g.at);
        EXPECT_TRUE(std::all_of(p, p + g.size, [](unsigned char b) { return b == 0; })) << g.name;
    }
}

TEST(RulesReset, LeavesTheBuiltInTablesAsBuilt)
{
    // No reset comes before this snapshot, so it holds the tables as built, and reset_rules must
    // leave them that way.
    const std::vector<global_bytes> tables = rules_globals::built_in_tables();
    const auto built = snapshot(tables);
    reset_rules();
    expect_same(tables, built, "is changed by the reset");
}

} // namespace
