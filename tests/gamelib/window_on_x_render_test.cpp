// The window on a real X server (Xvfb, started per test; skipped when there
// is none), driven with real pointer moves and, through the X test
// extension, real key presses: where the pointer is when it leaves the
// window, how keys of the keypad and of other layouts arrive, the control
// characters, and the icon the desktop shows.
// GoogleTest comes before the window system's headers, whose macros (None,
// Bool) would break it.
#include <gtest/gtest.h>

#include "gamelib/factory.h"
#include "gamelib/input_device.h"
#include "gamelib/window.h"
#include "gamelib/window_icon.h"
#include "gamelib/window_sdl.h"
#include "gamelib/graphic.h"
#include "tests/support/x_server.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <memory>
#include <vector>

#ifdef KELMOR_HAVE_X_EVENTS
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {

std::vector<KWindowEvent> received;
bool keep_event(KWindowEvent* event)
{
    received.push_back(*event);
    return true;
}

class WindowOnXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        if (!server.Start())
            GTEST_SKIP() << "no Xvfb";
        window.reset(KFactory::CreateKWindow(false, false));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->CreateGameWindow(320, 200, 32, true, "Kelmor"));
        window->SetEventCallback(keep_event);
        SDL_WarpMouseInWindow(window->GetWindowHandle(), 10, 10);
        ASSERT_TRUE(PumpUntil([this] { return window->HasFocus(); })) << "the window never got the focus";
    }
    void TearDown() override
    {
        window.reset();
        received.clear();
    }

    // Pumps the window's events until `done` holds (30 s at most: a busy
    // machine can be slow to deliver).
    template <typename Condition>
    bool PumpUntil(Condition done)
    {
        const Uint64 until = SDL_GetTicks64() + 30000;
        do {
            window->ProcessEvents();
            if (done())
                return true;
            SDL_Delay(10);
        } while (SDL_GetTicks64() < until);
        window->ProcessEvents();
        return done();
    }

    // The first received event of the type from `from` on; null when none came.
    const KWindowEvent* Find(uint32_t type, size_t from = 0)
    {
        for (size_t i = from; i < received.size(); ++i) {
            if (received[i].type == type)
                return &received[i];
        }
        return nullptr;
    }

    XServerForTest server;  // outlives the window
    std::unique_ptr<KWindow> window;
};

class PointerOnX : public WindowOnXTest {};

TEST_F(PointerOnX, OutsideTheWindowItIsTheDesktopPositionLessTheWindows)
{
    SDL_Window* handle = window->GetWindowHandle();
    SDL_WarpMouseInWindow(handle, 100, 50);
    EXPECT_TRUE(PumpUntil([] { return KInputDevice::GetMouseX() == 100; }));
    EXPECT_EQ(KInputDevice::GetMouseY(), 50);

    int wx = 0, wy = 0;
    SDL_GetWindowPosition(handle, &wx, &wy);
    ASSERT_GT(wx, 10);  // centred on the 640 x 480 screen
    ASSERT_GT(wy, 10);
    SDL_WarpMouseGlobal(5, 7);
    EXPECT_TRUE(PumpUntil([&] { return KInputDevice::GetMouseX() == 5 - wx; }));
    EXPECT_EQ(KInputDevice::GetMouseY(), 7 - wy);

    SDL_WarpMouseGlobal(wx + 300, wy + 250);  // below the window
    EXPECT_TRUE(PumpUntil([] { return KInputDevice::GetMouseY() == 250; }));
    EXPECT_EQ(KInputDevice::GetMouseX(), 300);
}

TEST_F(PointerOnX, ThePointerIsInTheWindowOnlyWhileOverIt)
{
    SDL_Window* handle = window->GetWindowHandle();
    SDL_WarpMouseInWindow(handle, 100, 50);
    EXPECT_TRUE(PumpUntil([] { return KInputDevice::IsPointerInWindow(); }));
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(handle, &wx, &wy);
    SDL_WarpMouseGlobal(wx + 300, wy + 250);  // below the window
    EXPECT_TRUE(PumpUntil([] { return !KInputDevice::IsPointerInWindow(); }));
    SDL_WarpMouseGlobal(wx + 10, wy + 10);
    EXPECT_TRUE(PumpUntil([] { return KInputDevice::IsPointerInWindow(); }));
}

#ifdef KELMOR_HAVE_X_EVENTS

// Presses and releases keys on the X server as a keyboard would.
class KeyboardOnX : public WindowOnXTest {
protected:
    void SetUp() override
    {
        WindowOnXTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        display = XOpenDisplay(server.Display().c_str());
        ASSERT_NE(display, nullptr);
        int event_base = 0, error_base = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
            GTEST_SKIP() << "the X server has no test extension";
    }
    void TearDown() override
    {
        WindowOnXTest::TearDown();
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }
    void Key(unsigned keycode, bool down)
    {
        XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
        XSync(display, False);
    }
    unsigned KeycodeOf(KeySym symbol) { return XKeysymToKeycode(display, symbol); }
    // Presses the key and waits for its key-down event; null when none came.
    const KWindowEvent* Press(unsigned keycode)
    {
        size_t from = received.size();
        Key(keycode, true);
        if (!PumpUntil([&] { return Find(K_EVENT_KEYDOWN, from) != nullptr; }))
            return nullptr;
        return Find(K_EVENT_KEYDOWN, from);
    }
    const KWindowEvent* Release(unsigned keycode)
    {
        size_t from = received.size();
        Key(keycode, false);
        if (!PumpUntil([&] { return Find(K_EVENT_KEYUP, from) != nullptr; }))
            return nullptr;
        return Find(K_EVENT_KEYUP, from);
    }
    Display* display = nullptr;
};

TEST_F(KeyboardOnX, KeypadGivesArrowsWithNumLockOffAndDigitsWithItOn)
{
    unsigned keypad_8 = KeycodeOf(XK_KP_8);
    ASSERT_NE(keypad_8, 0u);
    // Xvfb starts with Num Lock off.
    const KWindowEvent* down = Press(keypad_8);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->virtualKey, 0x26u);
    EXPECT_EQ(down->keyCode, 1u);          // Up
    EXPECT_TRUE(KInputDevice::IsKeyDown(1));
    EXPECT_FALSE(KInputDevice::IsKeyDown(69));
    const KWindowEvent* up = Release(keypad_8);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->keyCode, 1u);
    EXPECT_FALSE(KInputDevice::IsKeyDown(1));

    unsigned num_lock = KeycodeOf(XK_Num_Lock);
    ASSERT_NE(Press(num_lock), nullptr);
    ASSERT_NE(Release(num_lock), nullptr);
    down = Press(keypad_8);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->keyCode, 69u);         // the keypad's 8
    EXPECT_TRUE(KInputDevice::IsKeyDown(69));
    ASSERT_NE(Release(keypad_8), nullptr);
}

TEST_F(KeyboardOnX, AKeyWithoutAUsSymbolCountsByItsPlace)
{
    // The key right of L types o with two dots, as on a German keyboard.
    unsigned key = KeycodeOf(XK_semicolon);
    ASSERT_NE(key, 0u);
    KeySym german[2] = {XK_odiaeresis, XK_Odiaeresis};
    XChangeKeyboardMapping(display, static_cast<int>(key), 2, german, 1);
    XSync(display, False);
    if (!PumpUntil([] { return SDL_GetKeyFromScancode(SDL_SCANCODE_SEMICOLON) == 0xF6; }))
        GTEST_SKIP() << "the changed layout never reached SDL";

    const KWindowEvent* down = Press(key);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->virtualKey, 0xBAu);
    EXPECT_EQ(down->keyCode, 82u);
    EXPECT_TRUE(KInputDevice::IsKeyDown(82));
    const KWindowEvent* up = Release(key);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->keyCode, 82u);
    EXPECT_FALSE(KInputDevice::IsKeyDown(82));
}

TEST_F(KeyboardOnX, ControlKeysTypeTheirCharacters)
{
    // Return, then Control with A: each press is followed by its character,
    // and Control with A types nothing else.
    unsigned enter = KeycodeOf(XK_Return);
    unsigned control = KeycodeOf(XK_Control_L);
    unsigned a = KeycodeOf(XK_a);
    size_t from = received.size();
    ASSERT_NE(Press(enter), nullptr);
    ASSERT_NE(Release(enter), nullptr);
    ASSERT_NE(Press(control), nullptr);
    ASSERT_NE(Press(a), nullptr);
    ASSERT_NE(Release(a), nullptr);
    ASSERT_NE(Release(control), nullptr);
    std::vector<uint16_t> characters;
    for (size_t i = from; i < received.size(); ++i) {
        if (received[i].type == K_EVENT_CHAR)
            characters.push_back(received[i].keyData);
    }
    EXPECT_EQ(characters, (std::vector<uint16_t>{13, 1}));

    // A plain letter comes as typed text only.
    from = received.size();
    ASSERT_NE(Press(a), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Find(K_EVENT_CHAR, from) != nullptr; }));
    EXPECT_EQ(Find(K_EVENT_CHAR, from)->keyData, 'a');
    ASSERT_NE(Release(a), nullptr);
}

TEST_F(KeyboardOnX, TheDesktopShowsTheProgramsIcon)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->GetWindowHandle(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window, icon_atom, 0, 1 << 16, False, XA_CARDINAL, &type,
                                 &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "the window has no icon";
    const auto* values = reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
    ASSERT_GE(count, 2u + K_WINDOW_ICON_SIZE * K_WINDOW_ICON_SIZE);
    EXPECT_EQ(values[0], static_cast<unsigned long>(K_WINDOW_ICON_SIZE));
    EXPECT_EQ(values[1], static_cast<unsigned long>(K_WINDOW_ICON_SIZE));
    const uint32_t* icon = window_icon_pixels();
    for (int i = 0; i < K_WINDOW_ICON_SIZE * K_WINDOW_ICON_SIZE; ++i)
        EXPECT_EQ(static_cast<uint32_t>(values[2 + i]), icon[i]) << i;
    XFree(data);
}

// The window given another size from outside (as a tiling window manager
// does): the whole frame is drawn scaled to fit the window, the pointer is
// read in the frame's pixels, and back at the frame's size nothing is
// scaled.
class ResizedOnX : public KeyboardOnX {
protected:
    ::Window XWindow()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_TRUE(SDL_GetWindowWMInfo(window->GetWindowHandle(), &info));
        return info.info.x11.window;
    }
    void ResizeTo(int w, int h)
    {
        // At the screen's top left, so that the whole window is on the screen.
        XMoveResizeWindow(display, XWindow(), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XSync(display, False);
        ASSERT_TRUE(PumpUntil([&] {
            int sw = 0, sh = 0;
            SDL_GetWindowSize(window->GetWindowHandle(), &sw, &sh);
            return sw == w && sh == h;
        })) << "the window never took the size " << w << " x " << h;
    }
    // A frame of the game: red, with a green square in its lower right
    // corner; presented.
    void DrawFrame()
    {
        window->SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        window->SetDefaultWorldView();
        std::unique_ptr<KGraphic> pen(KFactory::CreateKGraphic());
        pen->FillRect(280.0f, 160.0f, 320.0f, 200.0f, 0.0f, 1.0f, 0.0f, 1.0f);
        window->FlipBackBuffer(false, true);
    }
    // The colour the X server shows at a point of the window.
    std::array<int, 3> Shown(int x, int y)
    {
        XImage* image = XGetImage(display, XWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return {-1, -1, -1};
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    static bool Green(const std::array<int, 3>& c) { return c[1] > 200 && c[0] < 60; }
    static bool Red(const std::array<int, 3>& c) { return c[0] > 200 && c[1] < 60; }
};

TEST_F(ResizedOnX, AWindowResizedFromOutsideShowsTheWholeFrameScaled)
{
    auto* sdl_window = dynamic_cast<KWindowSDL*>(window.get());
    ASSERT_NE(sdl_window, nullptr);
    EXPECT_FALSE(sdl_window->IsLetterboxed());

    // Twice the frame's size: everything twice as large, the green square
    // in the window's lower right corner.
    ASSERT_NO_FATAL_FAILURE(ResizeTo(640, 400));
    EXPECT_TRUE(sdl_window->IsLetterboxed());
    EXPECT_EQ(window->GetWidth(), 320) << "the game still draws its own frame";
    DrawFrame();
    EXPECT_TRUE(PumpUntil([&] { return Green(Shown(620, 380)); })) << "the frame's corner in the window's corner";
    EXPECT_TRUE(Green(Shown(570, 330)));
    EXPECT_TRUE(Red(Shown(300, 180))) << "not drawn one to one from the top left";
    EXPECT_TRUE(Red(Shown(20, 20)));

    // The pointer over the green square's middle: the frame's point (300, 180).
    SDL_WarpMouseInWindow(window->GetWindowHandle(), 600, 360);
    EXPECT_TRUE(PumpUntil([] { return KInputDevice::GetMouseX() == 300; }));
    EXPECT_EQ(KInputDevice::GetMouseY(), 180);

    // A wider window: bars left and right, the frame scaled to its height,
    // 1.25 times: 400 wide from x 100, its corner at (499, 249).
    ASSERT_NO_FATAL_FAILURE(ResizeTo(600, 250));
    DrawFrame();
    EXPECT_TRUE(PumpUntil([&] { return Green(Shown(490, 240)); }));
    EXPECT_TRUE(Red(Shown(110, 10)));
    EXPECT_FALSE(Red(Shown(50, 125))) << "a bar beside the frame";
    EXPECT_FALSE(Green(Shown(550, 240))) << "a bar beside the frame";

    // Back at the frame's own size: drawn one to one.
    ASSERT_NO_FATAL_FAILURE(ResizeTo(320, 200));
    EXPECT_TRUE(PumpUntil([&] { return !sdl_window->IsLetterboxed(); }));
    DrawFrame();
    EXPECT_TRUE(PumpUntil([&] { return Green(Shown(300, 180)); }));
    SDL_WarpMouseInWindow(window->GetWindowHandle(), 100, 50);
    EXPECT_TRUE(PumpUntil([] { return KInputDevice::GetMouseX() == 100; }));
    EXPECT_EQ(KInputDevice::GetMouseY(), 50);
}

#endif

} // namespace
