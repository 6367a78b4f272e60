// The game's window on SDL's software renderer as start-up wires it, with
// the demo world's interface pictures and font, on the test clock; and new
// games of the demo begun in it, whose frames the frame drawer composes.
#pragma once

#include "tests/view/view_fixture.h"

#include "shell/presentation_install.h"
#include "shell/startup.h"
#include "tests/support/demo_world.h"
#include "ui/interface_reset.h"
#include "ui/layout_rects.h"
#include "ui/roster.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/text_drawing.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "world/zone_entry.h"

class DemoGameWindowTest : public ViewWindowTest {
protected:
    void TearDown() override
    {
        reset_presentation();
        windows_reset();
        game_window = nullptr;
        screen_rect = default_screen_rect;
        reset_view_projection();
        clock_.stop();
        reset_world_for_test();
        ViewWindowTest::TearDown();
    }

    // The interface and the world reset, the test clock started at 1000, and
    // a window of the size wired as start-up wires it: the screen's areas,
    // the interface pictures and the font loaded, the presentation installed
    // and no window of the interface open.
    void OpenGameWindow(int width, int height)
    {
        reset_interface();
        reset_world_for_test();  // which puts the system clock back
        clock_.start();
        ReopenWindow(width, height);
        game_window = window.get();
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);
        screen_rect = rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
        screen_inner_rect = rect{5, 5, static_cast<int16_t>(height - 5), static_cast<int16_t>(width - 5)};
        compute_game_area();
        init_quick_bar_rects();
        init_inventory_layout();
        clear_sheet_library();
        ASSERT_TRUE(load_interface_pictures());
        load_font_picture();
        install_presentation();
        windows_reset();
    }

    // In the open window, a new game of the class (creature type) begun in
    // the town: the demo's data loaded, the main character made, play
    // started.
    void BeginNewGame(int16_t creature_type)
    {
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
        demo_world::make_main_character(creature_type);
        start_play(false);
        ASSERT_EQ(game_mode, game_mode_exploring);
    }

    // A window of the size and a new game of the class begun in it.
    void NewGame(int width, int height, int16_t creature_type)
    {
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(width, height));
        BeginNewGame(creature_type);
    }

    // The same as a player comes to it: from the title screen (which loads
    // the middle-sized windows' backdrop), with the font's metrics read.
    void NewGameFromTitle(int width, int height, int16_t creature_type)
    {
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(width, height));
        ASSERT_TRUE(load_font_metrics());
        setup_title_screen();
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
        demo_world::make_main_character(creature_type);
        leave_title_screen(false);
        ASSERT_EQ(game_mode, game_mode_exploring);
    }

    // The pixels of a box of the window as 0xAARRGGBB, row by row.
    std::vector<uint32_t> Read(rect box)
    {
        const int w = box.right - box.left, h = box.bottom - box.top;
        std::vector<uint32_t> out(static_cast<size_t>(w * h));
        SDL_Rect r{box.left, box.top, w, h};
        EXPECT_EQ(SDL_RenderReadPixels(window->GetRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4), 0);
        return out;
    }

    demo_world::test_clock clock_;
};
