#include "gamelib/factory.h"
#include "gamelib/graphic_dx.h"
#include "gamelib/input_device.h"
#include "gamelib/window_dx.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<KWindowEvent> seen;
bool swallow_keys = false;
bool swallow_everything = false;

bool record_event(KWindowEvent* event)
{
    seen.push_back(*event);
    if (swallow_everything)
        return false;
    if (swallow_keys && (event->type == K_EVENT_KEYDOWN || event->type == K_EVENT_KEYUP))
        return false;
    return true;
}

std::vector<uint32_t> hooked;
bool hook_lets_through = true;
bool record_hook(KWindowHandle, const SDL_Event* message)
{
    hooked.push_back(message->type);
    return hook_lets_through;
}

class WindowDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen.clear();
        hooked.clear();
        swallow_keys = false;
        swallow_everything = false;
        hook_lets_through = true;
        window.SetEventCallback(record_event);
    }
    static SDL_Event of_type(uint32_t type)
    {
        SDL_Event e{};
        e.type = type;
        return e;
    }
    static SDL_Event close_button()
    {
        SDL_Event e = of_type(SDL_WINDOWEVENT);
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        return e;
    }
    KWindowDX window{false};
};

TEST_F(WindowDispatchTest, CloseRequestsQuitUnlessTheCallbackSwallowsIt)
{
    EXPECT_FALSE(window.IsQuitRequested());
    swallow_everything = true;
    window.HandleMessage(close_button());
    EXPECT_FALSE(window.IsQuitRequested());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, K_EVENT_NONE);

    swallow_everything = false;
    window.HandleMessage(close_button());
    EXPECT_TRUE(window.IsQuitRequested());
    window.SetQuitFlag(false);
    EXPECT_FALSE(window.IsQuitRequested());
    window.HandleMessage(of_type(SDL_QUIT));
    EXPECT_TRUE(window.IsQuitRequested());
    window.SetQuitFlag(false);
    window.Terminate();
    EXPECT_TRUE(window.IsQuitRequested());
}

TEST_F(WindowDispatchTest, HookSeesMessagesFirstAndCanSwallowThem)
{
    window.SetWindowProcHook(record_hook);
    hook_lets_through = false;
    window.HandleMessage(close_button());
    EXPECT_EQ(hooked.size(), 1u);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(window.IsQuitRequested());
    hook_lets_through = true;
    window.HandleMessage(close_button());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(window.IsQuitRequested());
}

TEST_F(WindowDispatchTest, RightButtonReleaseAsksForTheContextMenu)
{
    SDL_Event up = of_type(SDL_MOUSEBUTTONUP);
    up.button.button = SDL_BUTTON_RIGHT;
    up.button.x = 5;
    up.button.y = 6;
    window.HandleMessage(up);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, K_EVENT_MOUSEUP);
    EXPECT_EQ(seen[1].type, K_EVENT_CONTEXTMENU);
    EXPECT_EQ(seen[1].mouseX, 5);

    seen.clear();
    swallow_everything = true;  // a swallowed release has no default handling
    window.HandleMessage(up);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(WindowDispatchTest, WheelDeltaIsStoredByDefaultHandling)
{
    SDL_Event wheel = of_type(SDL_MOUSEWHEEL);
    wheel.wheel.y = 1;
    window.HandleMessage(wheel);
    EXPECT_EQ(KInputDevice::GetWheelDelta(), 120);
    wheel.wheel.y = -1;
    swallow_everything = true;
    window.HandleMessage(wheel);
    EXPECT_EQ(KInputDevice::GetWheelDelta(), 120);
}

TEST(WindowSettings, ClearColourFramePeriodAndFade)
{
    KWindowDX window(false);
    EXPECT_EQ(window.GetClearColor(), 0u);
    window.SetClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(window.GetClearColor(), 0xFFFF7F00u);
    window.SetClearColor(2.0f, -1.0f, 0.25f, 0.0f);
    EXPECT_EQ(window.GetClearColor(), 0x00FF003Fu);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_FALSE(window.HasFocus());  // not created yet
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.GetWindowHandle(), nullptr);
    EXPECT_TRUE(window.IsAccelerated());
    EXPECT_TRUE(window.ApplyTextureQuality());
    // Without a display, presenting does nothing at all.
    window.FlipBackBuffer(false, true);
}

TEST(Factory, MakesTheDefaultBackEndAndItsPictures)
{
    std::unique_ptr<KWindow> window(KFactory::CreateKWindow(false, false));
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<KWindowDX*>(window.get()), nullptr);
    std::unique_ptr<KGraphic> picture(KFactory::CreateKGraphic());
    EXPECT_NE(dynamic_cast<KGraphicDX*>(picture.get()), nullptr);
}

} // namespace
