// The game as start-up wires it, up to the title screen, with the demo
// pictures on SDL's software renderer and a clock that moves only when the
// test moves it (busy waits move it one millisecond a pass); and a new game
// started from the title screen's New Game as the player starts one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "gamelib/factory.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_sdl.h"
#include "shell/presentation_install.h"
#include "shell/startup.h"
#include "tests/support/world_reset.h"
#include "ui/char_creation.h"
#include "ui/layout_rects.h"
#include "ui/query_window.h"
#include "ui/story_slides.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "view/primitives.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/world_clocks.h"

namespace started_game {

inline uint32_t test_now = 0;

class fixture : public ::testing::Test {
protected:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    // Start-up as the game runs it, up to the title screen.
    void SetUp() override
    {
        reset_world_for_test();
        test_now = 1000;
        clock_.emplace([] { return test_now; });
        wait_.emplace([] { ++test_now; });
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
        test_now = 1000;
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

    std::unique_ptr<KWindowDX> window_;
    std::optional<scoped_clock_source> clock_;
    std::optional<scoped_busy_wait_pass> wait_;
};

} // namespace started_game
