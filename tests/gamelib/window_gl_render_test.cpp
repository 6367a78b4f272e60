// The OpenGL window needs a real X server: each test starts its own Xvfb and
// is skipped when there is none.
#include "gamelib/factory.h"
#include "gamelib/window_gl.h"
#include "tests/support/x_server.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <stb_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WindowGLOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Start())
            GTEST_SKIP() << "no Xvfb to run the OpenGL window on";
        window.reset(static_cast<KWindowGL*>(KFactory::CreateKWindow(true, false)));
        ASSERT_NE(window, nullptr);
        if (!window->CreateGameWindow(320, 200, 32, true, "Kelmor GL"))
            GTEST_SKIP() << "the X server offers no window: " << SDL_GetError();
        if (!SDL_GL_GetCurrentContext())
            GTEST_SKIP() << "the X server offers no OpenGL context";
    }
    void TearDown() override { window.reset(); }
    XServerForTest server;  // outlives the window
    std::unique_ptr<KWindowGL> window;
};

TEST_F(WindowGLOnX, OpensClearsPresentsAndCloses)
{
    EXPECT_EQ(window->GetWidth(), 320);
    EXPECT_FALSE(window->IsFullScreen());
    window->SetClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    window->SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);

    fs::path shot = fs::temp_directory_path() / ("kelmor_gl_shot_" + std::to_string(getpid()) + ".png");
    window->SaveBackBuffer(shot.c_str(), 3, 0, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(data[1], 0);
    stbi_image_free(data);
    fs::remove(shot);

    window->FlipBackBuffer(false, true);
    window->IsAccelerated();  // answers without disturbing the window
    EXPECT_FALSE(window->IsQuitRequested());
    // The OpenGL window answers a toggle with the mode it ends in.
    EXPECT_FALSE(window->ToggleFullScreen(false));
    window.reset();
}

TEST_F(WindowGLOnX, FullScreenAtAnUnlistedSizeIsScaledToFit)
{
    // 320 x 200 on the 640 x 480 screen, which lists no such mode: twice the
    // size, with bars of 40 rows above and below. (Without a window manager
    // the X server never resizes the window itself, so the drawing is checked
    // by where it goes, not by its pixels.)
    ASSERT_TRUE(window->ToggleFullScreen(true));
    EXPECT_TRUE(window->IsLetterboxed());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window->GetWindowHandle(), &w, &h);
    if (w != 640 || h != 480)
        GTEST_SKIP() << "the window is " << w << " x " << h;
    window->SetDefaultWorldView();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 40);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 400);
    // A clip rectangle of the frame's left half, top 100 rows, lands scaled
    // into the box (GL counts rows from the bottom).
    window->SetClipRect(0, 0, 160, 100);
    GLint scissor[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[0], 0);
    EXPECT_EQ(scissor[1], 240);
    EXPECT_EQ(scissor[2], 320);
    EXPECT_EQ(scissor[3], 200);

    EXPECT_FALSE(window->ToggleFullScreen(false));
    EXPECT_FALSE(window->IsLetterboxed());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
}

} // namespace

namespace {

TEST(WindowOnX, DefaultBackEndGetsTheFocusWithoutAWindowManager)
{
    XServerForTest server;
    if (!server.Start())
        GTEST_SKIP() << "no Xvfb";
    std::unique_ptr<KWindow> window(KFactory::CreateKWindow(false, false));
    ASSERT_TRUE(window->CreateGameWindow(320, 200, 32, true, "Kelmor"));
    // A busy machine can take a while to hand the focus over: wait up to 30 s.
    const Uint64 until = SDL_GetTicks64() + 30000;
    while (!window->HasFocus() && SDL_GetTicks64() < until) {
        window->ProcessEvents();
        SDL_Delay(10);
    }
    EXPECT_TRUE(window->HasFocus());
}

} // namespace
