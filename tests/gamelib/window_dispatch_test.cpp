/*
 * Tests the SDL window back end. HandleMessage passes each SDL message first to an optional hook,
 * then as library events to the event callback, and runs default handling (quit flag, context
 * menu, wheel delta, idle reset, lost display); the tests show that this handling is skipped when
 * the callback swallows the event. record_event and record_hook log into file-level vectors and
 * obey flags that SetUp resets for each test. OpenWindow exposes protected fields, and a ticking
 * fake clock with a fake sleep makes frame pacing measurable. Frame fitting and the factory are
 * checked as well.
 */
#include "gamelib/factory.h"
#include "gamelib/graphic_dx.h"
#include "gamelib/input_device.h"
#include "gamelib/timer.h"
#include "gamelib/window_dx.h"
#include "tests/support/library_clock.h"
#include "tests/support/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Every event the callback gets is kept here, swallowed or not; returning false swallows it,
// either for all events or only for key presses and releases.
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
// Logs the SDL type before anything else sees it; returning false stops the message before the
// event callback.
bool record_hook(KWindowHandle, const SDL_Event* message)
{
    hooked.push_back(message->type);
    return hook_lets_through;
}

class WindowDispatchTest : public ::testing::Test {
protected:
    // The logs and flags are shared by every test, so each test starts from empty lists and
    // let-through flags.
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
    // A close button arrives as K_EVENT_NONE but still reaches the callback, and swallowing it
    // keeps the window open.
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
    SDL_Event up = sdl_events::button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6);
    window.HandleMessage(up);
    // A right release gives two events: the release itself, then a context menu request at the
    // same pointer position, (5, 6).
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
    // One notch up is stored as 120; the swallowed notch down leaves it at 120, not -120, because
    // storing is default handling.
    EXPECT_EQ(KInputDevice::GetWheelDelta(), 120);
    wheel.wheel.y = -1;
    swallow_everything = true;
    window.HandleMessage(wheel);
    EXPECT_EQ(KInputDevice::GetWheelDelta(), 120);
}

// Reaches the shared window fields the tests need to see.
class OpenWindow : public KWindowDX {
public:
    OpenWindow() : KWindowDX(false) {}
    using KWindowSDL::PaceFrame;
    void SetIdleSeconds(uint32_t seconds) { idleSeconds = seconds; }
    int32_t FramePeriod() const { return framePeriod; }
    bool DisplayLost() const { return displayLost != 0; }
    // A static, so every window shares it; the tests only compare differences of it.
    static uint32_t LastPresent() { return lastPresent; }
    int Fade() const { return FadeAlpha(); }
    float FadeAmount() const { return fadeAmount; }
};

TEST_F(WindowDispatchTest, InputLetThroughResetsTheIdleSeconds)
{
    OpenWindow open;
    open.SetEventCallback(record_event);
    SDL_Event key_down = of_type(SDL_KEYDOWN);
    key_down.key.keysym.sym = SDLK_a;
    SDL_Event left_down = sdl_events::button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    SDL_Event right_down = sdl_events::button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    SDL_Event left_up = sdl_events::button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    SDL_Event text = of_type(SDL_TEXTINPUT);
    text.text.text[0] = 'x';
    SDL_Event wheel = of_type(SDL_MOUSEWHEEL);
    wheel.wheel.y = 1;
    SDL_Event sideways = of_type(SDL_MOUSEWHEEL);
    sideways.wheel.x = 1;
    // Only key presses that are let through, typed text, motion, left presses and vertical wheel
    // turns count as activity. Right presses, releases, sideways scrolls and window events leave
    // the count at 7, and so does a swallowed key.
    struct { const char* name; SDL_Event message; bool swallow_keys; bool resets; } cases[] = {
        {"key down", key_down, false, true},
        {"key down swallowed", key_down, true, false},
        {"character", text, false, true},
        {"motion", of_type(SDL_MOUSEMOTION), false, true},
        {"left down", left_down, false, true},
        {"right down", right_down, false, false},
        {"left up", left_up, false, false},
        {"wheel", wheel, false, true},
        {"sideways scroll", sideways, false, false},
        {"focus", of_type(SDL_WINDOWEVENT), false, false},
    };
    for (auto& c : cases) {
        swallow_keys = c.swallow_keys;
        open.SetIdleSeconds(7);
        open.HandleMessage(c.message);
        EXPECT_EQ(open.GetIdleSeconds(), c.resets ? 0u : 7u) << c.name;
    }
}

TEST_F(WindowDispatchTest, LostRenderTargetsCountAsALostDisplay)
{
    for (uint32_t type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        OpenWindow open;
        EXPECT_FALSE(open.DisplayLost());
        open.HandleMessage(of_type(type));
        EXPECT_TRUE(open.DisplayLost()) << type;
    }
}

// Each reading moves the fake clock 1 ms, so a loop that keeps polling shows up as extra time; the
// fake sleep advances the clock by the slept amount and totals it in slept_ms.
uint32_t ticking_raw = 0;
uint32_t read_ticking_raw()
{
    return ticking_raw++;  // one millisecond per reading
}
uint32_t slept_ms = 0;
void sleep_on_the_ticking_clock(uint32_t ms)
{
    slept_ms += ms;
    ticking_raw += ms;
}

TEST(WindowPacing, FramePeriodFromTheRateAndASleepToTheNextPeriod)
{
    OpenWindow window;
    // The period is 1000 / rate in whole milliseconds: 50 gives 20, 60 gives 16, 1000 gives 1 and
    // 2000 rounds down to 0; a rate of 0 gives 0 and a negative rate gives -1.
    struct { int32_t rate; int32_t period; } rates[] = {
        {50, 20}, {60, 16}, {1000, 1}, {2000, 0}, {0, 0}, {-3, -1},
    };
    for (auto& r : rates) {
        window.SetMaxFrameRate(r.rate);
        EXPECT_EQ(window.FramePeriod(), r.period) << r.rate;
    }

    ticking_raw = 1000;
    ScopedRawClock clock(read_ticking_raw);
    ScopedSleep sleep(sleep_on_the_ticking_clock);
    window.SetMaxFrameRate(50);
    window.PaceFrame(KTimer::GetMilliseconds());
    uint32_t first = OpenWindow::LastPresent();
    // A frame that took 5 ms sleeps through most of the rest of the 20 ms
    // period and watches the clock only for the last millisecond or so.
    ticking_raw += 5;
    slept_ms = 0;
    uint32_t reads_before = ticking_raw;
    window.PaceFrame(KTimer::GetMilliseconds());
    // From the 5 ms mark about 15 ms remain, so the present lands 20 to 22 ms after the first one.
    EXPECT_GE(OpenWindow::LastPresent() - first, 20u);
    EXPECT_LE(OpenWindow::LastPresent() - first, 22u);
    EXPECT_GE(slept_ms, 11u);
    EXPECT_LE(slept_ms, 14u);
    EXPECT_LE(ticking_raw - reads_before - slept_ms, 5u);  // a few clock readings, no spinning
    // A frame longer than the period does not wait.
    uint32_t second = OpenWindow::LastPresent();
    ticking_raw += 50;
    slept_ms = 0;
    window.PaceFrame(KTimer::GetMilliseconds());
    // 50 ms of frame plus a few readings, with nothing slept, because the period had already
    // passed.
    EXPECT_LE(OpenWindow::LastPresent() - second, 53u);
    EXPECT_EQ(slept_ms, 0u);
    // No pacing: no wait.
    window.SetMaxFrameRate(0);
    uint32_t third = OpenWindow::LastPresent();
    window.PaceFrame(KTimer::GetMilliseconds());
    EXPECT_LE(OpenWindow::LastPresent() - third, 2u);
    EXPECT_EQ(slept_ms, 0u);
}

TEST(WindowSettings, ClearColourFramePeriodAndFade)
{
    OpenWindow window;
    EXPECT_EQ(window.GetClearColor(), 0u);
    window.SetClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    // Packed as alpha, red, green and blue bytes, each channel times 255 and cut to a whole
    // number: 1.0 gives 0xFF and 0.5 gives 127, hence 0xFFFF7F00.
    EXPECT_EQ(window.GetClearColor(), 0xFFFF7F00u);
    window.SetClearColor(2.0f, -1.0f, 0.25f, 0.0f);
    // Out-of-range channels are clamped: red 2.0 gives 0xFF and green -1.0 gives 0, while blue
    // 0.25 gives 63 (0x3F) and alpha 0 gives 0.
    EXPECT_EQ(window.GetClearColor(), 0x00FF003Fu);

    EXPECT_EQ(window.FramePeriod(), 0);  // no pacing until a rate is set
    window.SetMaxFrameRate(30);
    // 1000 / 30 = 33.3, cut to 33.
    EXPECT_EQ(window.FramePeriod(), 33);

    // The fade starts at none; the darkening is 255 x (1 - amount), a
    // negative amount is full black, and a value that is no number is none.
    EXPECT_EQ(window.Fade(), 0);
    // 0.75 gives 255 x 0.25 = 63.75, cut to 63, and 0.5 gives 127; amounts above 1, including
    // +infinity, give no darkening.
    struct { float amount; int alpha; } fades[] = {
        {1.5f, 0}, {1.0f, 0}, {0.75f, 63}, {0.5f, 127}, {0.0f, 255}, {-1.0f, 255},
        {std::numeric_limits<float>::infinity(), 0}, {-std::numeric_limits<float>::infinity(), 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (auto& f : fades) {
        window.SetFadeAmount(f.amount);
        EXPECT_EQ(window.Fade(), f.alpha) << f.amount;
    }
    window.SetFadeAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(window.FadeAmount(), 1.0f);  // stored as no fade, never as a value no cast can take

    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_FALSE(window.HasFocus());  // not created yet
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.GetWindowHandle(), nullptr);
    EXPECT_TRUE(window.IsAccelerated());
    EXPECT_TRUE(window.ApplyTextureQuality());
}

TEST(WindowSettings, WithoutADisplayPresentingReturnsAtOnce)
{
    OpenWindow window;
    window.SetMaxFrameRate(50);
    ticking_raw = 1000;
    ScopedRawClock clock(read_ticking_raw);
    slept_ms = 0;
    ScopedSleep sleep(sleep_on_the_ticking_clock);
    uint32_t last = OpenWindow::LastPresent();
    // With no window there is nothing to present, so both flips return before any pacing.
    window.FlipBackBuffer(false, true);
    window.FlipBackBuffer(false, true);
    EXPECT_EQ(OpenWindow::LastPresent(), last);  // no frame was paced
    EXPECT_EQ(slept_ms, 0u);
    EXPECT_EQ(window.GetWindowHandle(), nullptr);
}

TEST(FrameFit, ScaledToFitKeepingItsShapeCentred)
{
    // The cases fit the smaller of the two ratios and centre the result. 1024x768 over 320x200
    // takes min(3.2, 3.84) = 3.2, giving 1024x640 with (768 - 640) / 2 = 64 above it. 1920x1080
    // over 800x600 takes 1.8, giving 1440x1080 with 240 at the left. A zero-size area keeps scale
    // 1.
    struct { int area_w, area_h, frame_w, frame_h; KFrameBox box; } cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600, 1.0f}},
        {1600, 1200, 800, 600, {0, 0, 1600, 1200, 2.0f}},
        {1024, 768, 320, 200, {0, 64, 1024, 640, 3.2f}},   // bars above and below
        {1920, 1080, 800, 600, {240, 0, 1440, 1080, 1.8f}}, // bars left and right
        {640, 480, 1024, 768, {0, 0, 640, 480, 0.625f}},    // smaller than the frame
        {0, 480, 800, 600, {0, 0, 0, 480, 1.0f}},           // no area: as it is
    };
    for (auto& c : cases) {
        KFrameBox box = fit_frame(c.area_w, c.area_h, c.frame_w, c.frame_h);
        EXPECT_EQ(box.x, c.box.x) << c.area_w << "x" << c.area_h;
        EXPECT_EQ(box.y, c.box.y) << c.area_w << "x" << c.area_h;
        EXPECT_EQ(box.w, c.box.w) << c.area_w << "x" << c.area_h;
        EXPECT_EQ(box.h, c.box.h) << c.area_w << "x" << c.area_h;
        EXPECT_FLOAT_EQ(box.scale, c.box.scale) << c.area_w << "x" << c.area_h;
    }
}

TEST(Factory, MakesTheDefaultBackEndAndItsPictures)
{
    // The factory's default window is KWindowDX and its pictures are KGraphicDX; the unique_ptrs
    // own both and delete them through their base types.
    std::unique_ptr<KWindow> window(KFactory::CreateKWindow(false, false));
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<KWindowDX*>(window.get()), nullptr);
    std::unique_ptr<KGraphic> picture(KFactory::CreateKGraphic());
    EXPECT_NE(dynamic_cast<KGraphicDX*>(picture.get()), nullptr);
}

} // namespace
