// The pointer on a real X server (Xvfb, started per test; skipped when there
// is none): where it is when it leaves the window.
#include "gamelib/factory.h"
#include "gamelib/input_device.h"
#include "gamelib/window.h"
#include "tests/support/x_server.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Pumps the window's events until `done` holds (5 s at most).
template <typename Condition>
bool pump_until(KWindow& window, Condition done)
{
    for (int i = 0; i < 500; ++i) {
        window.ProcessEvents();
        if (done())
            return true;
        SDL_Delay(10);
    }
    return false;
}

TEST(PointerOnX, OutsideTheWindowItIsTheDesktopPositionLessTheWindows)
{
    XServerForTest server;
    if (!server.Start())
        GTEST_SKIP() << "no Xvfb";
    std::unique_ptr<KWindow> window(KFactory::CreateKWindow(false, false));
    ASSERT_TRUE(window->CreateGameWindow(320, 200, 32, true, "Kelmor"));
    SDL_Window* handle = window->GetWindowHandle();

    SDL_WarpMouseInWindow(handle, 100, 50);
    EXPECT_TRUE(pump_until(*window, [] { return KInputDevice::GetMouseX() == 100; }));
    EXPECT_EQ(KInputDevice::GetMouseY(), 50);

    int wx = 0, wy = 0;
    SDL_GetWindowPosition(handle, &wx, &wy);
    ASSERT_GT(wx, 10);  // centred on the 640 x 480 screen
    ASSERT_GT(wy, 10);
    SDL_WarpMouseGlobal(5, 7);
    EXPECT_TRUE(pump_until(*window, [&] { return KInputDevice::GetMouseX() == 5 - wx; }));
    EXPECT_EQ(KInputDevice::GetMouseY(), 7 - wy);

    SDL_WarpMouseGlobal(wx + 300, wy + 250);  // below the window
    EXPECT_TRUE(pump_until(*window, [] { return KInputDevice::GetMouseY() == 250; }));
    EXPECT_EQ(KInputDevice::GetMouseX(), 300);
}

} // namespace
