// A second new game started after "Return to Title" begins from exactly the
// world the first one began from: the game as start-up wires it, with the
// demo pictures on SDL's software renderer, played from the title screen's
// New Game through creation, the difficulty question and the opening pages.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/factory.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_sdl.h"
#include "shell/frame_loop.h"
#include "shell/presentation_install.h"
#include "shell/startup.h"
#include "tests/support/rules_globals.h"
#include "tests/support/world_reset.h"
#include "ui/char_creation.h"
#include "ui/layout_rects.h"
#include "ui/query_window.h"
#include "ui/story_slides.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/primitives.h"
#include "world/creature_moves.h"
#include "world/file_names.h"
#include "world/floor_items.h"
#include "world/game_random.h"
#include "world/journal_notes.h"
#include "world/world_clocks.h"

namespace {

uint32_t again_now = 0;

class NewGameAgain : public ::testing::Test {
protected:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    // Start-up as the game runs it, up to the title screen.
    void SetUp() override
    {
        reset_world_for_test();
        again_now = 1000;
        clock_.emplace([] { return again_now; });
        wait_.emplace([] { ++again_now; });
        install_presentation();
        forget_folder_listings();
        set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
        KWindowSDL::ResetProcessState();
        window_.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(window_->CreateGameWindow(width, height, 32, true, "Kelmor"));
        game_window = window_.get();
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);
        screen_rect = rect{0, 0, height, width};
        screen_inner_rect = rect{5, 5, height - 5, width - 5};
        compute_game_area();
        windows_reset();
        init_game();
    }
    void TearDown() override
    {
        reset_world_for_test();
        free_graphic(primitive_graphic);
        window_.reset();
        KSystemTools::SetStartDir("");
        wait_.reset();
        clock_.reset();
        reset_world_for_test();
    }

    // New Game on the title screen, the offered character, normal
    // difficulty and the six opening pages, with the clock and the random
    // generator where start-up would leave them.
    static void new_game()
    {
        again_now = 1000;
        read_frame_clock();
        game_srand(7);
        title_click(100, 0, 0);
        ASSERT_EQ(ui_mode, 15) << "character creation";
        handle_char_creation_click(100, 0, 0);
        ASSERT_EQ(ui_mode, 25) << "the difficulty question";
        const rect normal = query_row_rects[3];
        handle_query_window_click(-1, normal.left + 1, normal.top + 1);
        ASSERT_EQ(ui_mode, 28) << "the opening pages";
        for (int page = 10; page <= 15; ++page)
            handle_story_click(100, 0, 0);
        ASSERT_EQ(game_mode, game_mode_exploring);
        ASSERT_EQ(ui_mode, 0);
    }

    // Some play: a walk, the world's time, and what a longer game leaves
    // behind (an item left in another zone, a journal note).
    static void play_a_while()
    {
        order_move_to(chars[0].pos.x - 3 * 256, chars[0].pos.y);
        for (int i = 0; i < 600; ++i) {
            again_now += 5;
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

    std::unique_ptr<KWindowDX> window_;
    std::optional<scoped_clock_source> clock_;
    std::optional<scoped_busy_wait_pass> wait_;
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
