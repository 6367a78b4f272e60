// A small window on SDL's software renderer for the view's drawing tests,
// a scratch program folder for numbered pictures, and pixel reads.
#pragma once

#include "gamelib/factory.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_sdl.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "ui/interface_reset.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "world/game_modes.h"

#include "tests/support/picture_fixtures.h"
#include "tests/support/world_reset.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class ViewWindowTest : public ::testing::Test {
protected:
    static constexpr int window_width = 160;
    static constexpr int window_height = 120;

    void SetUp() override
    {
        reset_world_for_test();
        KWindowSDL::ResetProcessState();
        window.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->CreateGameWindow(window_width, window_height, 32, true, "Kelmor"));
        dir = std::filesystem::temp_directory_path() / ("kelmor_view_" + std::to_string(getpid()));
        for (const char* sub : {"Graphics Core", "Graphics A", "Graphics B"})
            std::filesystem::create_directories(dir / "Kelmor Files" / sub);
        KSystemTools::SetStartDir(dir.c_str());
        clear_sheet_library();
        reset_draw_state();
        absolute_coords = 0;
        saved_game_area = game_area;
        game_area = rect{0, 0, window_height, window_width};
        primitive_graphic = KFactory::CreateKGraphic();
        quit_flag = 0;
        Clear(0.0f, 0.0f, 0.0f);
    }
    // The window opened again at another size (the full screens need room):
    // the drawing picture made anew for it and the game area the whole window.
    void ReopenWindow(int width, int height)
    {
        free_graphic(primitive_graphic);
        window.reset();
        KWindowSDL::ResetProcessState();
        window.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->CreateGameWindow(width, height, 32, true, "Kelmor"));
        primitive_graphic = KFactory::CreateKGraphic();
        KSystemTools::SetStartDir(dir.c_str());  // a new window starts from the program's folder
        game_area = rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    }

    void TearDown() override
    {
        reset_interface();  // every picture goes before the window
        window.reset();
        KSystemTools::SetStartDir("");
        quit_flag = 0;
        game_mode = game_mode_title;
        anim_pulse = 0;
        absolute_coords = 0;
        game_area = saved_game_area;
        reset_draw_state();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Clear(float r, float g, float b)
    {
        window->SetClearColor(r, g, b, 1.0f);
        window->SetDefaultWorldView();
    }
    // The frame's pixel as 0xRRGGBB.
    uint32_t Pixel(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(window->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
        return p & 0xFFFFFFu;
    }
    // Writes picture n as a file of the given kind filled with one colour.
    void WritePicture(int n, const char* extension, int w, int h, test_pictures::Rgba colour)
    {
        using test_pictures::Kind;
        const std::string ext = extension;
        const Kind kind = ext == ".png" ? Kind::Png : (ext == ".bmp" ? Kind::Bmp : Kind::Jpeg);
        std::vector<test_pictures::Rgba> pixels(static_cast<size_t>(w * h), colour);
        char name[128];
        ASSERT_TRUE(graphic_file_name(n, extension, name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(kind, w, h, pixels, kind == Kind::Png ? 4 : 3)));
    }
    void WriteSheet(int graphic_template, int sheet, int w = 8, int h = 8)
    {
        WritePicture(sheet_picture_number(graphic_template, sheet), ".png", w, h, {200, 40, 40, 255});
    }

    std::unique_ptr<KWindowDX> window;
    std::filesystem::path dir;
    rect saved_game_area{};
};
