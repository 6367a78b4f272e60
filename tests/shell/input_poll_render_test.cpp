// Mouse buttons and keys as the frame loop polls them from a real window's
// message queue: a press that is let go before the next poll still counts,
// exactly once, and however many clicks come between two polls, each counts
// where it was made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "gamelib/factory.h"
#include "gamelib/input_device.h"
#include "gamelib/window.h"
#include "gamelib/window_sdl.h"
#include "platform/virtual_keys.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/startup.h"
#include "tests/support/sdl_events.h"
#include "tests/support/world_reset.h"
#include "ui/layout_rects.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "world/game_modes.h"
#include "world/screen_projection.h"
#include "world/world_clocks.h"

namespace {

// The frame clock the passes read; a test moves it on to make a pass slow.
uint32_t test_clock = 5000;

class InputPoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_clock = 5000;
        reset_world_for_test();  // and again at the end, which puts back the system clock
        set_clock_source([] { return test_clock; });
        now_ms = test_clock;
        reset_input_dispatch();
        windows_reset();
        KWindowSDL::ResetProcessState();
        window_.reset(KFactory::CreateKWindow(false, false));
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(window_->CreateGameWindow(640, 480, 32, true, "Kelmor"));
        KInputDevice::Init(window_.get());
        game_area = rect{0, 0, 480, 640};
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        SDL_WarpMouseInWindow(window_->GetWindowHandle(), 300, 200);
        frame();
    }
    void TearDown() override
    {
        reset_input_dispatch();
        windows_reset();
        window_.reset();
        platform::clear_virtual_keys();
        reset_world_for_test();
    }

    // One pass of the frame loop's input: the window's messages, the clock,
    // a frame shown (unless none is due), then the poll.
    void frame(bool draws = true)
    {
        window_->ProcessEvents();
        read_clock_at_pass_start();
        if (draws)
            frame_shown();
        poll_mouse_and_modifiers();
        end_input_pass();
    }

    void push_button(Uint32 type, Uint8 button, int x = 300, int y = 200)
    {
        SDL_Event e = sdl_events::button(type, button, x, y, SDL_GetWindowID(window_->GetWindowHandle()));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void push_key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode)
    {
        SDL_Event e = sdl_events::key(type, sym, scancode, KMOD_NONE, SDL_GetWindowID(window_->GetWindowHandle()));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // A notice box whose OK lies under the pointer (300, 200), or at (x, y):
    // a click there closes it.
    static void box_under_pointer(int x = 300, int y = 200)
    {
        windows_reset();
        ui_mode = ui_mode_none;
        open_confirm_window(120);
        const int left = x - (small_ok_rect.left + small_ok_rect.right) / 2;
        const int top = y - (small_ok_rect.top + small_ok_rect.bottom) / 2;
        window_rects[15] = rect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                                static_cast<int16_t>(top + 202), static_cast<int16_t>(left + 370)};
    }
    static bool box_open() { return get_window_rect(24).right != 0; }

    std::unique_ptr<KWindow> window_;
};

TEST_F(InputPoll, AClickMadeBetweenTwoPollsCountsOnce)
{
    for (Uint8 button : {Uint8{SDL_BUTTON_LEFT}, Uint8{SDL_BUTTON_RIGHT}}) {
        box_under_pointer();
        ASSERT_TRUE(box_open());
        // Down and up both wait in the queue when the frame takes them.
        push_button(SDL_MOUSEBUTTONDOWN, button);
        push_button(SDL_MOUSEBUTTONUP, button);
        frame();
        EXPECT_TRUE(box_open()) << "a click ends with the release, seen at the next poll";
        frame();
        EXPECT_FALSE(box_open()) << "button " << int(button) << ": the quick click closed the box";
        EXPECT_EQ(left_button_down + right_button_down, 0);

        // The same click is not counted again by later polls.
        box_under_pointer();
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_TRUE(box_open()) << "button " << int(button) << ": one click counts once";
    }
}

TEST_F(InputPoll, AClickCountsWhereItWasMadeThoughThePointerMovedOnBeforeThePoll)
{
    for (int polls_between = 0; polls_between < 2; ++polls_between) {
        box_under_pointer();
        push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        for (int i = 0; i < polls_between; ++i)
            frame();
        push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        // The hand moves on at once, far from the box.
        SDL_WarpMouseInWindow(window_->GetWindowHandle(), 600, 420);
        frame();
        frame();
        EXPECT_FALSE(box_open()) << "the click landed where it was made (" << polls_between << " polls held)";
        SDL_WarpMouseInWindow(window_->GetWindowHandle(), 300, 200);
        frame();
    }
}

// A slow frame takes in two whole clicks at once, or a release and the next
// press while the button seemed held: each click counts, at its own point,
// in the order made. Here the first closes a box; the second, made far from
// it, closes a box opened in its place after the first was handled.
TEST_F(InputPoll, TwoClicksInOneSlowFrameAreTwoClicks)
{
    // The second press waits in the queue with the first click, or comes
    // with the first release after the first press was polled.
    for (const bool first_press_polled : {false, true}) {
        SCOPED_TRACE(first_press_polled ? "first press polled alone" : "both clicks in one frame");
        box_under_pointer();
        push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        if (first_press_polled)
            frame();
        push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 420);
        SDL_WarpMouseInWindow(window_->GetWindowHandle(), 600, 420);
        if (first_press_polled)
            frame();
        push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 600, 420);
        int polls = 0;
        while (box_open() && polls < 4) {
            frame();
            ++polls;
        }
        EXPECT_FALSE(box_open()) << "the first click was lost";
        box_under_pointer(600, 420);
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_FALSE(box_open()) << "the second click was lost";
        EXPECT_EQ(left_button_down, 0);
        SDL_WarpMouseInWindow(window_->GetWindowHandle(), 300, 200);
        frame();
    }
}

// Presses made while a loading screen was up are dropped, however many,
// until a frame is shown; the next click counts.
TEST_F(InputPoll, PressesMadeOnALoadingScreenAreDropped)
{
    box_under_pointer();
    ignore_presses_until_frame_shown();
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    // Passes that draw nothing yet, then frames; the presses made until
    // the first frame is shown go too.
    frame(false);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    frame(false);
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_TRUE(box_open()) << "a press made on the loading screen counted";
    EXPECT_EQ(left_button_down, 0);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    frame();
    frame();
    EXPECT_FALSE(box_open()) << "the click after the loading screen was lost";
}

// The game stuck for more than a second between two passes (a save, a busy
// machine): the world stood still, so a click made meanwhile was made on
// what the last frame showed, and counts, once. A button still held when the
// game goes on counts only once let go, and then not as a click.
TEST_F(InputPoll, AClickMadeWhileTheGameWasStuckCountsAPressHeldThroughDoesNot)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a press held through the stall" : "a click in the stall");
        box_under_pointer();
        push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        if (!held)
            push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        test_clock += 1500;
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(box_open(), held) << "the click made while the game was stuck";
        if (held) {
            push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
            for (int i = 0; i < 3; ++i)
                frame();
            EXPECT_TRUE(box_open()) << "the button held through the stall made a click";
        } else {
            box_under_pointer();
            for (int i = 0; i < 3; ++i)
                frame();
            EXPECT_TRUE(box_open()) << "the click counted twice";
        }
        EXPECT_EQ(left_button_down, 0);
        push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        frame();
        frame();
        EXPECT_FALSE(box_open()) << "the click after the stall was lost";
    }
}

// A frame that takes more than a second to draw: a click made on the frame
// shown before it, taken in as it is presented, counts once, though the
// reading after the drawing notes a long pause.
TEST_F(InputPoll, AClickMadeWhileASlowFrameWasDrawnCountsOnce)
{
    box_under_pointer();
    frame();
    window_->ProcessEvents();
    read_clock_at_pass_start();
    // The drawing: slow, and the window's messages taken in before the
    // frame is presented.
    test_clock += 1500;
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    window_->ProcessEvents();
    frame_shown();
    read_frame_clock();
    ASSERT_EQ(long_pause, 1);
    poll_mouse_and_modifiers();
    end_input_pass();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(box_open()) << "the click made during the slow frame";
    box_under_pointer();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(box_open()) << "the click counted twice";
}

TEST_F(InputPoll, AKeyTappedBetweenTwoPollsReadsAsDownForOnePoll)
{
    push_key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    push_key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    frame();
    EXPECT_TRUE(shift_down()) << "the tap shows in the poll after it";
    EXPECT_EQ(shift_held, 1);
    frame();
    EXPECT_FALSE(shift_down()) << "and is gone from the next one";
    EXPECT_EQ(shift_held, 0);
}

TEST_F(InputPoll, PressesDroppedByAWaitDoNotCountAfterIt)
{
    box_under_pointer();
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    window_->ProcessEvents();  // the press is noted...
    platform::pump_while_waiting();  // ...and a wait that ignores the player drops it
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    frame();
    frame();
    EXPECT_TRUE(box_open());
}

// On the map a drag selects; a click that the hand leaves at once is still a
// click, though the scroll tick that follows its release sees the pointer
// far away.
TEST_F(InputPoll, AClickOnTheMapIsNoDragThoughThePointerMovedOnBeforeTheTick)
{
    windows_reset();
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    frame();
    ASSERT_EQ(left_button_down, 1);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    window_->ProcessEvents();
    SDL_WarpMouseInWindow(window_->GetWindowHandle(), 600, 420);
    scroll_tick_step();
    EXPECT_EQ(drag_select_active, 0) << "the drag ended where the button came up";
    poll_mouse_and_modifiers();
    EXPECT_EQ(left_button_down, 0);
}

} // namespace
