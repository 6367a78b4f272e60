// A second new game started after "Return to Title" begins from exactly the
// world the first one began from: the game as start-up wires it, with the
// demo pictures on SDL's software renderer, played from the title screen's
// New Game through creation, the difficulty question and the opening pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/frame_loop.h"
#include "tests/support/rules_globals.h"
#include "tests/ui/started_game.h"
#include "ui/yes_no_box.h"
#include "world/creature_moves.h"
#include "world/file_names.h"
#include "world/floor_items.h"
#include "world/journal_notes.h"

namespace {

class NewGameAgain : public started_game::fixture {
protected:
    // Some play: a walk, the world's time, and what a longer game leaves
    // behind (an item left in another zone, a journal note).
    static void play_a_while()
    {
        order_move_to(chars[0].pos.x - 3 * 256, chars[0].pos.y);
        for (int i = 0; i < 600; ++i) {
            started_game::test_now += 5;
            read_frame_clock();
            update_world_time();
        }
        stored_zone_items[3][0] = chars[0].items[0];
        const char* const texts[journal_note_texts] = {"Met the smith"};
        journal_add_note(texts);
    }

    // The game menu's "Return to Title", confirmed with the box's OK.
    static void return_to_title()
    {
        open_game_menu();
        handle_game_menu_click(108, 0, 0);
        ASSERT_EQ(ui_mode, 20);
        const rect box = get_window_rect(24);
        click_windows(0, box.left + (small_ok_rect.left + small_ok_rect.right) / 2,
                      box.top + (small_ok_rect.top + small_ok_rect.bottom) / 2);
        ASSERT_EQ(game_mode, game_mode_title);
        ASSERT_EQ(ui_mode, 0);
    }
};

TEST_F(NewGameAgain, StartsFromTheWorldTheFirstNewGameStartedFrom)
{
    title_click(-1, 0, 0);  // the intro skipped
    new_game();
    const std::vector<test_globals::global_bytes> world_globals = rules_globals::game_world();
    const auto first = test_globals::snapshot(world_globals);
    const int first_notes = journal_note_count();
    play_a_while();
    ASSERT_FALSE(test_globals::changed_globals(world_globals, first).empty()) << "the play changed the world";

    return_to_title();
    new_game();
    EXPECT_EQ(test_globals::changed_globals(world_globals, first), std::vector<std::string>{})
        << "the world of the second game differs from the first's";
    EXPECT_EQ(journal_note_count(), first_notes);
}

} // namespace
