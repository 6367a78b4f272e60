/*
 * Tests the SDL renderer window that the factory makes for (false, false), on whatever display SDL
 * is given, with no X server of its own. The fixture resets process-wide window state before each
 * window is made. The window is then checked through its renderer and window surface: clearing and
 * presenting, fades, event pumping, full-screen and letterboxed modes, screenshots, key waits, the
 * software cursor and the clock while unfocused. Callbacks append to file-level vectors, which
 * each test clears before the calls it checks.
 */
#include "gamelib/display_state.h"
#include "gamelib/factory.h"
#include "gamelib/input_device.h"
#include "gamelib/system_tools.h"
#include "gamelib/timer.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_sdl.h"
#include "platform/virtual_keys.h"
#include "tests/support/sdl_events.h"
#include "world/timers.h"

#include <SDL.h>
#include <stb_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One pixel's channels as ints, so that failures print numbers rather than characters; shown_pixel
// uses -1 in each channel for an unreadable window.
struct Rgb {
    int r, g, b;
};

// Reads from the renderer's current target, so it sees the frame being drawn, at the frame's own
// size.
Rgb pixel_at(KWindowDX& window, int x, int y)
{
    uint8_t p[4] = {};
    SDL_Rect one{x, y, 1, 1};
    // ABGR8888 is a packed format whose bytes lie in memory as R, G, B, A on a little-endian
    // machine, which is why p[0] is taken as red; the pitch is 4 because only one pixel is read.
    EXPECT_EQ(SDL_RenderReadPixels(window.GetRenderer(), &one, SDL_PIXELFORMAT_ABGR8888, p, 4), 0);
    return {p[0], p[1], p[2]};
}

// Filled by keep_events; tests clear it after the first pump, so that indices count only the
// events pushed by the test.
std::vector<KWindowEvent> events;
bool keep_events(KWindowEvent* event)
{
    events.push_back(*event);
    return true;
}

class WindowRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        // Done before each window is made, so that process-wide state left by an earlier test does
        // not carry into this one.
        KWindowSDL::ResetProcessState();
        // The cast relies on the factory giving a KWindowDX for these arguments; the tests need
        // its GetRenderer.
        window.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { window.reset(); }
    // Always 320 x 200 at 32 bits; passing false asks for full screen, which at this size is
    // letterboxed on the 1024 x 768 desktop.
    bool Open(bool windowed = true)
    {
        return window->CreateGameWindow(320, 200, 32, windowed, "Kelmor");
    }
    std::unique_ptr<KWindowDX> window;
};

TEST_F(WindowRenderTest, OpensShowsPresentsAClearedFrameAndCloses)
{
    ASSERT_TRUE(Open());
    EXPECT_NE(window->GetWindowHandle(), nullptr);
    EXPECT_NE(window->GetRenderer(), nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(window->HasFocus());
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->GetWidth(), 320);
    EXPECT_EQ(window->GetHeight(), 200);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->GetWindowHandle())), "Kelmor");
    EXPECT_EQ(display_state.renderer, window->GetRenderer());
    EXPECT_EQ(display_state.width, 320);

    window->SetClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    window->SetDefaultWorldView();
    Rgb c = pixel_at(*window, 10, 10);
    EXPECT_EQ(c.r, 0);
    // Half intensity becomes 127, since 0.5 * 255 = 127.5 is stored as 127.
    EXPECT_EQ(c.g, 127);
    EXPECT_EQ(c.b, 255);
    window->FlipBackBuffer(true, true);
    // The next frame begins cleared to the clear colour again.
    c = pixel_at(*window, 319, 199);
    EXPECT_EQ(c.g, 127);
    EXPECT_EQ(c.b, 255);

    window->SetTitle("Another");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->GetWindowHandle())), "Another");
    window->SetVisible(false);
    EXPECT_FALSE(window->IsVisible());
    window->SetVisible(true);
    window.reset();
    // Destroying the window also clears the renderer recorded in display_state, so nothing can
    // draw with a destroyed renderer.
    EXPECT_EQ(display_state.renderer, nullptr);
}

TEST_F(WindowRenderTest, ASecondCreationReplacesTheFirstWindow)
{
    ASSERT_TRUE(Open());
    // Kept by its ID, so that the old window can be looked up after it should have been destroyed.
    uint32_t first = SDL_GetWindowID(window->GetWindowHandle());
    window->SetSoftwareCursor(true);
    window->FlipBackBuffer(false, true);  // makes the cursor picture on the first display

    ASSERT_TRUE(window->CreateGameWindow(160, 100, 32, true, "Again"));
    EXPECT_EQ(SDL_GetWindowFromID(first), nullptr);  // the first window is gone
    EXPECT_NE(window->GetWindowHandle(), nullptr);
    EXPECT_EQ(display_state.renderer, window->GetRenderer());
    EXPECT_EQ(display_state.width, 160);
    // The picture made on the first renderer is dropped with that renderer; it is made again on
    // the next draw.
    EXPECT_EQ(KInputDevice::GetCursorPicture(), nullptr);  // made again on the new display
    window->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    window->SetDefaultWorldView();
    EXPECT_EQ(pixel_at(*window, 150, 90).b, 255);
    window->FlipBackBuffer(false, true);
}

TEST_F(WindowRenderTest, FadeDarkensThePresentedFrame)
{
    ASSERT_TRUE(Open());
    window->SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The amount is clamped to 0..1 and scales white: 1.5 acts as 1 and gives 255, -1 acts as 0
    // and gives black, and 0.5 gives 0.5 * 255 = 127.5, so the check allows 127 to 129.
    struct { float amount; int expected; } cases[] = {
        {1.5f, 255}, {1.0f, 255}, {0.5f, 128}, {-1.0f, 0},
    };
    for (auto& c : cases) {
        window->SetFadeAmount(c.amount);
        window->SetDefaultWorldView();
        window->FlipBackBuffer(false, false);  // the presented frame stays in the buffer
        Rgb p = pixel_at(*window, 100, 100);
        EXPECT_NEAR(p.r, c.expected, 1) << c.amount;
        EXPECT_NEAR(p.b, c.expected, 1) << c.amount;
    }
}

TEST_F(WindowRenderTest, EveryPendingEventIsHandledInOneCall)
{
    ASSERT_TRUE(Open());
    window->SetEventCallback(keep_events);
    window->ProcessEvents();  // drop what creation queued
    events.clear();
    for (int i = 0; i < 5; ++i) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = 10 * i;
        move.motion.y = 3;
        SDL_PushEvent(&move);
    }
    SDL_Event key = sdl_events::key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    window->ProcessEvents();
    // Five moves, one key and one quit, each handed on in the order pushed; the fifth move has x =
    // 10 * 4 = 40.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].type, K_EVENT_MOUSEMOVE);
    EXPECT_EQ(events[4].mouseX, 40);
    EXPECT_EQ(events[5].type, K_EVENT_KEYDOWN);
    EXPECT_EQ(events[5].keyCode, 41u);
    // The quit reaches the callback with no game event type, yet it still sets the quit flag.
    EXPECT_EQ(events[6].type, K_EVENT_NONE);
    EXPECT_TRUE(window->IsQuitRequested());
    // The close request does not end anything by itself: frames go on.
    window->FlipBackBuffer(true, true);
    EXPECT_NE(window->GetRenderer(), nullptr);
}

// The dummy display lists one mode, 1024 x 768.
TEST_F(WindowRenderTest, FullScreenInAListedDisplayMode)
{
    // The size matches the listed mode, so this is a real mode switch and not a scaled desktop.
    ASSERT_TRUE(window->CreateGameWindow(1024, 768, 32, false, "Kelmor"));
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_FALSE(window->IsLetterboxed());
    // The desktop flag contains the full-screen bit, so masking with it and getting only
    // SDL_WINDOW_FULLSCREEN proves exclusive full screen.
    EXPECT_EQ(SDL_GetWindowFlags(window->GetWindowHandle()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<uint32_t>(SDL_WINDOW_FULLSCREEN));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());  // no screen saver over full-screen play
    EXPECT_TRUE(window->ToggleFullScreen(true));   // already full screen
    window->SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    window->SetDefaultWorldView();
    EXPECT_EQ(pixel_at(*window, 5, 5).r, 255);
    window->FlipBackBuffer(true, true);
    EXPECT_TRUE(window->ToggleFullScreen(false));  // switches to a window
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_FALSE(window->ToggleFullScreen(false)); // already windowed
}

// The colour of one pixel of the window as shown (after a present).
Rgb shown_pixel(KWindowDX& window, int x, int y)
{
    // Reads the window surface, which holds what was presented at the window's full size, unlike
    // pixel_at, which reads the renderer's frame-sized target.
    SDL_Surface* shown = SDL_GetWindowSurface(window.GetWindowHandle());
    EXPECT_NE(shown, nullptr);
    if (!shown)
        return {-1, -1, -1};
    uint32_t value = 0;
    // Copies only as many bytes as one pixel has; SDL_GetRGB then decodes them by the surface's
    // own format.
    std::memcpy(&value, static_cast<uint8_t*>(shown->pixels) + y * shown->pitch + x * shown->format->BytesPerPixel,
                shown->format->BytesPerPixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, shown->format, &r, &g, &b);
    return {r, g, b};
}

TEST_F(WindowRenderTest, FullScreenAtAnUnlistedSizeIsScaledToFitTheDesktop)
{
    // 320 x 200 on the 1024 x 768 desktop: 3.2 times, bars of 64 rows above
    // and below.
    ASSERT_TRUE(Open(false));
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->IsLetterboxed());
    int w = 0, h = 0;
    SDL_GetWindowSize(window->GetWindowHandle(), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(window->GetWidth(), 320);  // the game still draws 320 x 200

    window->SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    window->SetDefaultWorldView();
    window->FlipBackBuffer(false, false);
    // The frame fills rows 64 to 703 (64 + 640), so rows 60 and 710 are bar and read black, while
    // 70 and 700 are frame and read red.
    struct { int x, y, r; } shown[] = {
        {512, 10, 0}, {512, 60, 0}, {512, 70, 255}, {0, 384, 255}, {1023, 384, 255}, {512, 700, 255},
        {512, 710, 0}, {512, 767, 0},
    };
    for (auto& p : shown)
        EXPECT_EQ(shown_pixel(*window, p.x, p.y).r, p.r) << p.x << "," << p.y;

    // The pointer is read in the frame's pixels; in the bars it is outside.
    struct { int wx, wy, fx, fy; } pointer[] = {
        {512, 384, 160, 100}, {0, 64, 0, 0}, {1023, 703, 319, 199}, {512, 10, 160, -17}, {512, 767, 160, 219},
    };
    // Window points map to (x - 0, y - 64) / 3.2, rounded down: (512, 384) gives (160, 100),
    // (1023, 703) gives (319.7, 199.7), that is (319, 199), and (512, 10) gives a row of -16.875,
    // that is -17.
    for (auto& p : pointer) {
        SDL_WarpMouseInWindow(window->GetWindowHandle(), p.wx, p.wy);
        window->ProcessEvents();
        EXPECT_EQ(KInputDevice::GetMouseX(), p.fx) << p.wx << "," << p.wy;
        EXPECT_EQ(KInputDevice::GetMouseY(), p.fy) << p.wx << "," << p.wy;
    }
    // Pointer messages too, and the points where a button went down and
    // came up, which the game takes for the click: each mapped once.
    window->SetEventCallback(keep_events);
    // Starts from no held keys and no queued button changes, so the only changes found below are
    // the two clicks.
    platform::clear_virtual_keys();
    struct { uint32_t type; int wx, wy, fx, fy; } clicks[] = {
        {SDL_MOUSEBUTTONDOWN, 832, 384, 260, 100}, {SDL_MOUSEBUTTONUP, 192, 448, 60, 120},
    };
    for (auto& c : clicks) {
        events.clear();
        SDL_Event click =
            sdl_events::button(c.type, SDL_BUTTON_LEFT, c.wx, c.wy, SDL_GetWindowID(window->GetWindowHandle()));
        SDL_PushEvent(&click);
        window->ProcessEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().type, c.type == SDL_MOUSEBUTTONDOWN ? K_EVENT_MOUSEDOWN : K_EVENT_MOUSEUP);
        EXPECT_EQ(events.front().mouseX, c.fx);
        EXPECT_EQ(events.front().mouseY, c.fy);
    }
    // The button changes come out of the queue in the order they happened, down then up, each at
    // its frame point, and each is taken off before the next is read.
    for (auto& c : clicks) {
        platform::button_change change;
        ASSERT_TRUE(platform::next_button_change(platform::vk_lbutton, change));
        EXPECT_EQ(change.down, c.type == SDL_MOUSEBUTTONDOWN);
        EXPECT_EQ(change.x, c.fx);
        EXPECT_EQ(change.y, c.fy);
        platform::take_button_change(platform::vk_lbutton);
    }
    platform::button_change none;
    EXPECT_FALSE(platform::next_button_change(platform::vk_lbutton, none));

    // A screenshot holds the frame alone, at its own size.
    fs::path shot = fs::temp_directory_path() / ("kelmor_letterbox_" + std::to_string(getpid()) + ".png");
    window->SaveBackBuffer(shot.c_str(), 3, 0, 0);
    int sw = 0, sh = 0, n = 0;
    unsigned char* data = stbi_load(shot.c_str(), &sw, &sh, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(sw, 320);
    EXPECT_EQ(sh, 200);
    EXPECT_EQ(data[0], 255);                          // top-left: red, no bar
    // Byte offset of the red channel of the last pixel, at row 199 and column 319 of a 320-wide,
    // 3-channel image.
    EXPECT_EQ(data[(199 * 320 + 319) * 3], 255);      // bottom-right
    stbi_image_free(data);
    fs::remove(shot);

    // Back in a window: no scaling.
    EXPECT_TRUE(window->ToggleFullScreen(false));
    EXPECT_FALSE(window->IsLetterboxed());
    SDL_WarpMouseInWindow(window->GetWindowHandle(), 12, 34);
    window->ProcessEvents();
    EXPECT_EQ(KInputDevice::GetMouseX(), 12);
    EXPECT_EQ(KInputDevice::GetMouseY(), 34);
}

std::vector<KDisplayMode> modes;
bool keep_mode(KDisplayMode* mode)
{
    modes.push_back(*mode);
    return true;
}
// Returning false ends the listing, which is why exactly one mode is collected below.
bool stop_at_first(KDisplayMode* mode)
{
    modes.push_back(*mode);
    return false;
}

TEST_F(WindowRenderTest, DisplayModesAreListed)
{
    modes.clear();
    // Listing needs no window, so it works before CreateGameWindow.
    window->EnumerateDisplayModes(keep_mode);  // before the window exists
    ASSERT_FALSE(modes.empty());
    EXPECT_GT(modes[0].width, 0u);
    EXPECT_EQ(modes[0].bitsPerPixel, 32u);
    modes.clear();
    window->EnumerateDisplayModes(stop_at_first);
    EXPECT_EQ(modes.size(), 1u);
}

TEST_F(WindowRenderTest, ScreenshotsAreWrittenByFormatNumber)
{
    ASSERT_TRUE(Open());
    window->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    window->SetDefaultWorldView();
    fs::path dir = fs::temp_directory_path() / ("kelmor_shot_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Format numbers 0 to 3 write BMP, JPEG, TGA and PNG; 4 writes nothing; the name's extension
    // is not what picks the format.
    struct { int format; const char* name; bool written; } cases[] = {
        {0, "a.bmp", true}, {1, "a.jpg", true}, {2, "a.tga", true}, {3, "a.png", true}, {4, "a.xyz", false},
    };
    for (auto& c : cases) {
        fs::path path = dir / c.name;
        window->SaveBackBuffer(path.c_str(), c.format, 0, 0);
        EXPECT_EQ(fs::exists(path), c.written) << c.name;
        if (!c.written)
            continue;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 200);
        // The tolerance of 2 allows for JPEG's lossy coding of the pure green.
        EXPECT_NEAR(data[1], 255, 2) << c.name;
        EXPECT_NEAR(data[0], 0, 2) << c.name;
        stbi_image_free(data);
    }
    fs::path scaled = dir / "small.tga";
    // The last two arguments give the saved image's size, here a tenth of the frame's.
    window->SaveBackBuffer(scaled.c_str(), 2, 32, 20);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(scaled.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 20);
    stbi_image_free(data);
    fs::remove_all(dir);
}

// Removes the files it was given when it goes, whatever the test did.
struct RemoveOnExit {
    std::vector<std::string> paths;
    ~RemoveOnExit()
    {
        // The error_code overload keeps a missing file from throwing out of the destructor.
        std::error_code ignored;
        for (const std::string& path : paths)
            fs::remove(path, ignored);
    }
};

TEST_F(WindowRenderTest, ScreenshotKeyWritesTheNextFreeNumber)
{
    ASSERT_TRUE(Open());
    std::string first = KSystemTools::MakeFilePath("screenshot1.tga");
    std::string second = KSystemTools::MakeFilePath("screenshot2.tga");
    // Skipped rather than overwriting screenshots that are not the test's own.
    if (fs::exists(first) || fs::exists(second))
        GTEST_SKIP() << "screenshots are already beside the tests";
    RemoveOnExit cleanup{{first, second}};
    // An empty file under number 1 makes 2 the next free number; its size staying 0 later shows it
    // was not rewritten.
    FILE* f = std::fopen(first.c_str(), "wb");  // an earlier run's screenshot
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    // Only Print Screen: nothing.
    platform::clear_virtual_keys();
    // Print Screen held without Left Shift takes no screenshot.
    platform::virtual_key_state[platform::vk_snapshot] = platform::key_held_bit;
    window->ProcessEvents();
    EXPECT_FALSE(fs::exists(second));

    // Left Shift with Print Screen: the next free number; the earlier file is kept.
    window->SetClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    window->SetDefaultWorldView();
    platform::virtual_key_state[platform::vk_snapshot] = platform::key_held_bit;
    platform::virtual_key_state[platform::vk_lshift] = platform::key_held_bit;
    window->ProcessEvents();
    EXPECT_FALSE(fs::exists(second)) << "between frames the back buffer holds no frame to take";
    // The keys are held again for the flip, which is where the screenshot is taken, before the
    // frame is presented.
    platform::virtual_key_state[platform::vk_snapshot] = platform::key_held_bit;
    platform::virtual_key_state[platform::vk_lshift] = platform::key_held_bit;
    window->FlipBackBuffer(false, false);
    ASSERT_TRUE(fs::exists(second)) << "taken from the drawn frame before it is shown";
    EXPECT_EQ(fs::file_size(first), 0u);
    // A 32-bit TGA, opaque even where the frame's alpha is 0.
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(second.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(n, 4);
    // Byte 2 is blue in the RGBA data, and byte 3 is alpha, which is 255 although the clear
    // colour's alpha was 0.
    EXPECT_EQ(data[2], 255);
    EXPECT_EQ(data[3], 255);
    stbi_image_free(data);
}

TEST_F(WindowRenderTest, WaitKeyReleaseDropsPressesAndKeepsReleases)
{
    ASSERT_TRUE(Open());
    window->SetEventCallback(keep_events);
    window->ProcessEvents();  // drop what creation queued
    events.clear();
    // While the wait runs, the player lets go of an arrow that was scrolling
    // the view and presses other keys and buttons.
    auto push = [](uint32_t type, SDL_Keycode key, SDL_Scancode scancode) {
        // Every key is pushed with Num Lock on, so the arrow key stays an arrow.
        SDL_Event e = sdl_events::key(type, key, scancode, KMOD_NUM);
        SDL_PushEvent(&e);
    };
    auto push_button = [](uint32_t type, uint8_t button) {
        SDL_Event e = sdl_events::button(type, button);
        SDL_PushEvent(&e);
    };
    push(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B);
    push(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    push(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
    push(SDL_KEYUP, SDLK_b, SDL_SCANCODE_B);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'b';
    SDL_PushEvent(&text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    // Marks the key held in the virtual key state so that IsKeyDown(25) first reports it down; the
    // wait then refreshes the state from the keyboard, which has it up.
    platform::virtual_key_state[0x41] = platform::key_held_bit;
    EXPECT_TRUE(KInputDevice::IsKeyDown(25));
    KInputDevice::WaitKeyRelease(25);  // the keyboard has it up: refreshing ends the wait
    EXPECT_FALSE(KInputDevice::IsKeyDown(25));

    // The next pump hands on the releases, in order, and the close request.
    window->ProcessEvents();
    // Of the eight events pushed, the presses, the button down and the typed text are dropped; the
    // up arrow's release, the button release, B's release and the quit remain, in their order.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, K_EVENT_KEYUP);
    EXPECT_EQ(events[0].keyCode, 1u);
    EXPECT_EQ(events[1].type, K_EVENT_MOUSEUP);
    EXPECT_EQ(events[1].button, 1u);
    EXPECT_EQ(events[2].type, K_EVENT_KEYUP);
    EXPECT_EQ(events[2].keyCode, 26u);
    EXPECT_EQ(events[3].message, static_cast<uint32_t>(SDL_QUIT));
    EXPECT_TRUE(window->IsQuitRequested());
}

// While it lives, the rules' waits pump the window as the game's do.
class WaitsPumpTheWindow {
public:
    // Installs the pump as the pass run by busy waits; the destructor removes it, so waits in
    // later tests do not pump a window.
    WaitsPumpTheWindow() { set_busy_wait_pass(platform::pump_while_waiting); }
    ~WaitsPumpTheWindow() { set_busy_wait_pass(nullptr); }
};

TEST_F(WindowRenderTest, PausesDropPressesAndKeepReleases)
{
    ASSERT_TRUE(Open());
    window->SetEventCallback(keep_events);
    window->ProcessEvents();
    events.clear();
    WaitsPumpTheWindow pumping;
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = type == SDL_KEYDOWN ? sdl_events::key(type, SDLK_x, SDL_SCANCODE_X)
                                          : sdl_events::key(type, SDLK_LEFT, SDL_SCANCODE_LEFT);
        SDL_PushEvent(&e);
    }
    // During the pause the pump runs, but nothing reaches the callback; the press of X is dropped,
    // and the release of the left arrow is kept for the next ProcessEvents.
    pause(3);
    EXPECT_TRUE(events.empty());  // nothing reaches the game during the pause
    window->ProcessEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, K_EVENT_KEYUP);  // the left arrow is no longer held
    EXPECT_EQ(events[0].keyCode, 0u);
}

TEST_F(WindowRenderTest, SoftwareCursorPictureIsMadeOnFirstDraw)
{
    ASSERT_TRUE(Open());
    // Freed first, so that the check below starts from no picture at all.
    KInputDevice::FreeCursorPicture();
    window->FlipBackBuffer(false, true);
    EXPECT_EQ(KInputDevice::GetCursorPicture(), nullptr);
    window->SetSoftwareCursor(true);
    // The cursor is drawn with the default view, free of the frame's clip.
    window->SetClipRect(0, 0, 8, 8);
    window->FlipBackBuffer(false, false);
    EXPECT_NE(KInputDevice::GetCursorPicture(), nullptr);
    EXPECT_FALSE(SDL_RenderIsClipEnabled(window->GetRenderer()));
    KInputDevice::FreeCursorPicture();
    EXPECT_EQ(KInputDevice::GetCursorPicture(), nullptr);
}

TEST_F(WindowRenderTest, MouseIsReadInWindowCoordinates)
{
    ASSERT_TRUE(Open());
    window->ProcessEvents();
    SDL_WarpMouseInWindow(window->GetWindowHandle(), 123, 45);
    window->ProcessEvents();
    EXPECT_EQ(KInputDevice::GetMouseX(), 123);
    EXPECT_EQ(KInputDevice::GetMouseY(), 45);
    EXPECT_FALSE(KInputDevice::IsLeftButtonDown());
    EXPECT_FALSE(KInputDevice::IsRightButtonDown());
    KInputDevice::HidePointer();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    KInputDevice::HidePointer();
    // Hides are not counted: two hides are undone by one show.
    KInputDevice::ShowPointer();  // one call shows it after several hides
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// A window that stays in the background for a while; a minute of raw time
// passes while it waits.
uint32_t background_raw = 0;
uint32_t read_background_raw()
{
    return background_raw;
}

class BackgroundWindow : public KWindowDX {
public:
    BackgroundWindow() : KWindowDX(false) {}
    // Reports no focus for as many calls as unfocusedChecks holds; each such call advances the raw
    // clock by 20000 ms, so three of them make a minute.
    bool HasFocus() override
    {
        if (unfocusedChecks == 0)
            return true;
        --unfocusedChecks;
        background_raw += 20000;
        return false;
    }
    int unfocusedChecks = 0;
};

TEST(WindowBackground, TimeSpentWaitingInTheBackgroundNeverReachesTheGameClock)
{
    KTimer::SetRawSource(read_background_raw);
    background_raw = 100000;
    // Reset after the source is set, so that the game clock starts from the raw value 100000.
    KTimer::ResetForTest();
    BackgroundWindow window;
    ASSERT_TRUE(window.CreateGameWindow(64, 48, 32, true, "Kelmor"));

    uint32_t before = KTimer::GetMilliseconds();
    window.unfocusedChecks = 3;
    // With true, the flip waits while the window has no focus; the three checks add 60000 raw
    // milliseconds, and only the 7 added after the wait show on the game clock.
    window.FlipBackBuffer(true, true);
    EXPECT_EQ(window.unfocusedChecks, 0);  // it waited until the focus came back
    background_raw += 7;
    EXPECT_EQ(KTimer::GetMilliseconds() - before, 7u);

    // Not asked to wait: the time in the background counts.
    before = KTimer::GetMilliseconds();
    window.unfocusedChecks = 1;
    // With false, the flip does not wait, so the check is left for the explicit HasFocus call,
    // whose 20000 ms do count.
    window.FlipBackBuffer(false, true);
    EXPECT_EQ(window.unfocusedChecks, 1);
    window.HasFocus();
    EXPECT_EQ(KTimer::GetMilliseconds() - before, 20000u);

    // A close request ends the wait.
    window.unfocusedChecks = 1000000;
    window.SetQuitFlag(true);
    window.FlipBackBuffer(true, true);
    // The flag stops the wait long before a million checks are used up.
    EXPECT_GT(window.unfocusedChecks, 0);

    KTimer::SetRawSource(nullptr);
    // Restores the real time source and restarts the clock, so later tests do not read this test's
    // fake time.
    KTimer::Init();
}

} // namespace
