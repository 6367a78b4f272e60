// The real program on an X server of its own: it starts on the demo world
// with a fresh home folder, opens its window on the title screen, writes a
// screenshot, ends on Ctrl+Q and writes its settings on the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/x_server.h"
#include "world/settings_record.h"

#ifdef KELMOR_HAVE_X_EVENTS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef KELMOR_HAVE_X_EVENTS

// The window with the title somewhere under `w`; 0 when there is none.
Window window_named(Display* d, Window w, const char* title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) != 0 && name != nullptr) {
        bool same = std::strcmp(name, title) == 0;
        XFree(name);
        if (same)
            return w;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = window_named(d, children[i], title);
    if (children != nullptr)
        XFree(children);
    return found;
}

// A window with the title somewhere under `w`.
bool has_window_named(Display* d, Window w, const char* title)
{
    return window_named(d, w, title) != 0;
}

class GameOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.Start())
            GTEST_SKIP() << "no Xvfb to run the game on";
        display_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(display_, nullptr);
        int event_base = 0, error_base = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor))
            GTEST_SKIP() << "the X server has no test extension";
        home_ = fs::path(::testing::TempDir()) / ("kelmor_e2e_home_" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_ / ".local/share/Thornwick Software/Kelmor Saved Games");
        // Start straight in a window: no start-up dialog.
        settings_record s;
        set_all_default_settings(s, 640, 480);
        s.skip_startup_dialog = 1;
        s.windowed = 1;
        s.load_marker = 9;  // a load marks it 5: the file read back shows it was written again
        std::ofstream(settings_path(), std::ios::binary).write(reinterpret_cast<const char*>(&s), sizeof s);
    }
    void TearDown() override
    {
        if (game_ > 0) {
            ::kill(game_, SIGKILL);
            ::waitpid(game_, nullptr, 0);
        }
        if (display_ != nullptr)
            XCloseDisplay(display_);
        fs::remove_all(home_);
    }

    fs::path settings_path() const
    {
        return home_ / ".local/share/Thornwick Software/Kelmor Saved Games/KelmorSettings.dat";
    }

    void start_game()
    {
        game_ = ::fork();
        ASSERT_GE(game_, 0);
        if (game_ == 0) {
            ::setenv("HOME", home_.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            if (::chdir(KELMOR_GAME_DIR) != 0)
                ::_exit(126);
            ::execl("./kelmor", "kelmor", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (done())
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return done();
    }

    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), down ? True : False, CurrentTime);
        XSync(display_, False);
    }

    // The game's exit status once it ended within the limit; -1 otherwise.
    int wait_for_exit(std::chrono::milliseconds limit)
    {
        int status = 0;
        bool ended = wait_for([&] { return ::waitpid(game_, &status, WNOHANG) == game_; }, limit);
        if (!ended)
            return -1;
        game_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    XServerForTest server_;
    Display* display_ = nullptr;
    fs::path home_;
    pid_t game_ = -1;
};

TEST_F(GameOnX, OpensItsWindowTakesAScreenshotEndsOnCtrlQAndWritesItsSettings)
{
    start_game();
    ASSERT_TRUE(wait_for([&] { return has_window_named(display_, DefaultRootWindow(display_), "Kelmor"); }, 20s))
        << "the game window never appeared";
    // Shift + Print Screen writes the frame beside the program, at the first
    // unused number.
    std::vector<fs::path> before;
    for (const auto& e : fs::directory_iterator(KELMOR_GAME_DIR))
        if (e.path().filename().string().rfind("screenshot", 0) == 0)
            before.push_back(e.path());
    // The title screen, once its intro has faded in: its 1280 x 960 area
    // centred in the window, the New Game button's brown body at (488, 411)
    // of it over the background.
    {
        const Window w = window_named(display_, DefaultRootWindow(display_), "Kelmor");
        ASSERT_NE(w, 0u);
        XWindowAttributes a{};
        ASSERT_NE(XGetWindowAttributes(display_, w, &a), 0);
        // Read from the root window, which is always viewable, where the
        // game's window lies on it (a window larger than the screen hangs
        // over its edges).
        const Window root = DefaultRootWindow(display_);
        int left = 0, top = 0;
        Window child = 0;
        XTranslateCoordinates(display_, w, root, 0, 0, &left, &top, &child);
        XWindowAttributes r{};
        ASSERT_NE(XGetWindowAttributes(display_, root, &r), 0);
        auto pixel = [&](int x, int y) {
            std::array<int, 3> rgb{-1, -1, -1};
            if (left + x < 0 || top + y < 0 || left + x >= r.width || top + y >= r.height)
                return rgb;
            XImage* image = XGetImage(display_, root, left + x, top + y, 1, 1, AllPlanes, ZPixmap);
            if (image == nullptr)
                return rgb;
            const unsigned long p = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            return std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                      static_cast<int>(p & 0xFF)};
        };
        const int ox = (a.width - 1280) / 2, oy = (a.height - 960) / 2;
        std::array<int, 3> button{}, beside{};
        wait_for(
            [&] {
                button = pixel(ox + 488 + 14, oy + 411 + 19);
                beside = pixel(ox + 488 - 20, oy + 411 + 19);
                return button[0] > button[2] + 20 && beside != button;
            },
            20s);
        EXPECT_GT(button[0], button[2] + 20) << "the New Game button: " << button[0] << "," << button[1] << ","
                                             << button[2];
        EXPECT_NE(beside, button) << "the background beside the button";
    }
    fs::path shot;
    auto new_shot = [&] {
        for (const auto& e : fs::directory_iterator(KELMOR_GAME_DIR)) {
            std::string name = e.path().filename().string();
            if (name.rfind("screenshot", 0) == 0 && std::find(before.begin(), before.end(), e.path()) == before.end()) {
                shot = e.path();
                return fs::file_size(shot) >= 18;
            }
        }
        return false;
    };
    for (int attempt = 0; attempt < 10 && shot.empty(); ++attempt) {
        key(XK_Shift_L, true);
        std::this_thread::sleep_for(100ms);
        key(XK_Print, true);
        wait_for(new_shot, 1000ms);
        key(XK_Print, false);
        key(XK_Shift_L, false);
    }
    ASSERT_FALSE(shot.empty()) << "no screenshot was written";
    std::this_thread::sleep_for(200ms);
    {
        std::ifstream f(shot, std::ios::binary);
        std::vector<unsigned char> tga((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        fs::remove(shot);
        ASSERT_GE(tga.size(), 18u);
        EXPECT_EQ(tga[2], 2) << "uncompressed true colour";
        EXPECT_EQ(tga[16], 32) << "32 bits a pixel";
        const int width = tga[12] | tga[13] << 8;
        const int height = tga[14] | tga[15] << 8;
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        ASSERT_EQ(tga.size(), 18u + tga[0] + static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(tga[18 + tga[0] + 3], 255) << "opaque";
    }

    // Control is held across frames, then Q; again until the game ends (the
    // first presses may come before the window has the keyboard).
    int exit_code = -1;
    for (int attempt = 0; attempt < 10 && exit_code < 0; ++attempt) {
        key(XK_Control_L, true);
        std::this_thread::sleep_for(300ms);
        key(XK_q, true);
        key(XK_q, false);
        key(XK_Control_L, false);
        exit_code = wait_for_exit(1500ms);
    }
    EXPECT_EQ(exit_code, 0);
    settings_record written{};
    std::ifstream f(settings_path(), std::ios::binary);
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(fs::file_size(settings_path()), 416u);
    EXPECT_EQ(written.load_marker, 5) << "written again at shutdown";
    EXPECT_EQ(written.windowed, 1);
    EXPECT_TRUE(fs::is_directory(home_ / ".local/share/Thornwick Software/Kelmor Saved Games/Save19"));
}

#endif

} // namespace
