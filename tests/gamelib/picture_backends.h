// The two picture back-ends as test fixtures: the default one on SDL's
// software renderer, and the OpenGL one in a window on a private Xvfb (its
// cases are skipped when there is no Xvfb or no OpenGL context). Pixels of
// the frame are read back and compared as 0xAARRGGBB; the frame is cleared
// to blue before each case.
#pragma once

#include "gamelib/factory.h"
#include "gamelib/graphic_dx.h"
#include "gamelib/graphic_gl.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_gl.h"
#include "gamelib/window_sdl.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/x_server.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace picture_backends {

using test_pictures::Kind;
using test_pictures::Rgba;

constexpr uint32_t blue = 0xFF0000FFu;

inline const Rgba A{255, 0, 0, 255}, B{0, 255, 0, 255}, C{255, 255, 0, 255}, D{255, 0, 255, 255};
inline const Rgba E{0, 255, 255, 255}, F{255, 255, 255, 255}, G{128, 0, 0, 255}, H{0, 128, 0, 255};
constexpr uint32_t argb(Rgba p)
{
    return 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

// A 4 x 2 picture:  A B C D
//                   E F G H
inline const std::vector<Rgba> four_by_two = {A, B, C, D, E, F, G, H};

// The default back-end: a window of SDL's 2D renderer (the software one
// under the tests' dummy video driver).
struct SoftwarePictures {
    using Window = KWindowDX;
    using Picture = KGraphicDX;
    static constexpr int width = 64;
    static constexpr int height = 48;
    // It reads no GIF files, and an array picture is made once: updating
    // it from an array changes nothing.
    static constexpr bool loads_gif = false;
    static constexpr bool updates_from_array = false;

    std::unique_ptr<Window> window;
    std::string skipped;  // never: the software renderer is always there

    // "" when the window is open (or the case is to be skipped), else why it
    // can't be (the case fails).
    std::string Open()
    {
        KWindowSDL::ResetProcessState();
        window.reset(static_cast<Window*>(KFactory::CreateKWindow(false, false)));
        if (window == nullptr || !window->CreateGameWindow(width, height, 32, true, "Kelmor") ||
            window->GetRenderer() == nullptr)
            return std::string("the window did not open: ") + SDL_GetError();
        return "";
    }
    uint32_t Pixel(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(window->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
        return p | 0xFF000000u;
    }
};

// The OpenGL back-end, in a window on an X server of its own.
struct OpenGLPicturesOnX {
    using Window = KWindowGL;
    using Picture = KGraphicGL;
    static constexpr int width = 96;
    static constexpr int height = 64;
    static constexpr bool loads_gif = true;
    static constexpr bool updates_from_array = true;

    XServerForTest server;  // outlives the window
    std::unique_ptr<Window> window;
    std::string skipped;

    std::string Open()
    {
        if (!server.Start()) {
            skipped = "no Xvfb to run the OpenGL window on";
            return "";
        }
        window.reset(static_cast<Window*>(KFactory::CreateKWindow(true, false)));
        if (window == nullptr)
            return "no OpenGL window";
        if (!window->CreateGameWindow(width, height, 32, true, "Kelmor GL"))
            skipped = std::string("the X server offers no window: ") + SDL_GetError();
        else if (!SDL_GL_GetCurrentContext())
            skipped = "the X server offers no OpenGL context";
        return "";
    }
    // The back buffer's pixel (rows from the top).
    uint32_t Pixel(int x, int y)
    {
        uint8_t p[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// Pictures drawn on one back-end, with files of their own in a folder that
// lives as long as the case.
template <typename Backend>
class PictureBackendTest : public ::testing::Test {
protected:
    using Picture = typename Backend::Picture;

    void SetUp() override
    {
        const std::string failed = backend.Open();
        ASSERT_EQ(failed, "");
        if (!backend.skipped.empty())
            GTEST_SKIP() << backend.skipped;
        dir = std::filesystem::temp_directory_path() /
              ("kelmor_pictures_" + std::to_string(getpid()) + "_" + std::to_string(Backend::width));
        std::filesystem::create_directories(dir);
        Clear(0.0f, 0.0f, 1.0f);
    }
    void TearDown() override
    {
        pictures.clear();
        backend.window.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    typename Backend::Window& Window() { return *backend.window; }
    void Clear(float r, float g, float b)
    {
        Window().SetClearColor(r, g, b, 1.0f);
        Window().SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    }
    uint32_t Pixel(int x, int y) { return backend.Pixel(x, y); }
    Picture* NewPicture()
    {
        pictures.emplace_back(dynamic_cast<Picture*>(KFactory::CreateKGraphic()));
        EXPECT_NE(pictures.back(), nullptr);
        return pictures.back().get();
    }
    std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::string path = (dir / name).string();
        EXPECT_TRUE(test_pictures::write_file(path, bytes));
        return path;
    }
    // A true-colour picture from a PNG file of the given pixels.
    Picture* PictureOf(int width, int height, const std::vector<Rgba>& pixels, const char* name = "p.png")
    {
        Picture* picture = NewPicture();
        std::string path = WriteFile(name, test_pictures::encode(Kind::Png, width, height, pixels));
        EXPECT_TRUE(picture->LoadPictureFull(path.c_str(), true, true));
        return picture;
    }

    Backend backend;
    std::vector<std::unique_ptr<Picture>> pictures;
    std::filesystem::path dir;
};

} // namespace picture_backends
