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
        if (!server_.Start(screen_width_, screen_height_))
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

    // The game window's place on the screen; false while it has none.
    bool find_game_window()
    {
        const Window w = window_named(display_, DefaultRootWindow(display_), "Kelmor");
        if (w == 0)
            return false;
        XWindowAttributes a{};
        if (XGetWindowAttributes(display_, w, &a) == 0)
            return false;
        Window child = 0;
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &window_left_, &window_top_, &child);
        window_width_ = a.width;
        window_height_ = a.height;
        return true;
    }

    // The pixel at (x, y) of the game window as shown on the screen; -1s off it.
    std::array<int, 3> shown_pixel(int x, int y)
    {
        std::array<int, 3> rgb{-1, -1, -1};
        const Window root = DefaultRootWindow(display_);
        XWindowAttributes r{};
        XGetWindowAttributes(display_, root, &r);
        const int sx = window_left_ + x, sy = window_top_ + y;
        if (sx < 0 || sy < 0 || sx >= r.width || sy >= r.height)
            return rgb;
        XImage* image = XGetImage(display_, root, sx, sy, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return rgb;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    // A real click at (x, y) of the game window: the pointer goes there and
    // rests, so the game has polled it before the button goes down.
    void click(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, window_left_ + x, window_top_ + y, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(300ms);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(120ms);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(150ms);
    }

    void tap(KeySym symbol)
    {
        key(symbol, true);
        std::this_thread::sleep_for(60ms);
        key(symbol, false);
        std::this_thread::sleep_for(60ms);
    }

    struct Screenshot {
        int width = 0, height = 0;
        std::vector<unsigned char> tga;
        std::size_t first = 0;  // where the pixels start
        bool from_top = false;  // rows stored top first
        // The pixel at (x, y) from the top left, as red, green, blue.
        std::array<int, 3> at(int x, int y) const
        {
            const int row = from_top ? y : height - 1 - y;
            const std::size_t i = first + (static_cast<std::size_t>(row) * width + x) * 4;
            return {tga[i + 2], tga[i + 1], tga[i]};
        }
    };

    // Shift + Print Screen writes the frame beside the program as a TGA file
    // at the first unused number: pressed until one appears, read, removed.
    Screenshot screenshot()
    {
        std::vector<fs::path> before;
        for (const auto& e : fs::directory_iterator(KELMOR_GAME_DIR))
            if (e.path().filename().string().rfind("screenshot", 0) == 0)
                before.push_back(e.path());
        fs::path shot;
        auto new_shot = [&] {
            for (const auto& e : fs::directory_iterator(KELMOR_GAME_DIR)) {
                std::string name = e.path().filename().string();
                if (name.rfind("screenshot", 0) == 0 &&
                    std::find(before.begin(), before.end(), e.path()) == before.end()) {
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
        Screenshot s;
        if (shot.empty())
            return s;
        std::this_thread::sleep_for(200ms);
        std::ifstream f(shot, std::ios::binary);
        s.tga.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        f.close();
        fs::remove(shot);
        if (s.tga.size() < 18)
            return s;
        s.width = s.tga[12] | s.tga[13] << 8;
        s.height = s.tga[14] | s.tga[15] << 8;
        s.first = 18u + s.tga[0];
        s.from_top = (s.tga[17] & 0x20) != 0;
        return s;
    }

    int screen_width_ = 640, screen_height_ = 480;
    int window_left_ = 0, window_top_ = 0, window_width_ = 0, window_height_ = 0;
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
    const Screenshot shot = screenshot();
    ASSERT_GE(shot.tga.size(), 18u) << "no screenshot was written";
    EXPECT_EQ(shot.tga[2], 2) << "uncompressed true colour";
    EXPECT_EQ(shot.tga[16], 32) << "32 bits a pixel";
    EXPECT_GT(shot.width, 0);
    EXPECT_GT(shot.height, 0);
    ASSERT_EQ(shot.tga.size(), shot.first + static_cast<std::size_t>(shot.width) * shot.height * 4);
    EXPECT_EQ(shot.tga[shot.first + 3], 255) << "opaque";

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

// A new game played from the title screen on a screen that shows the whole
// window: the name typed, the difficulty and story slides clicked through,
// the town with the party, a walk, the game menu and the way out.
class NewGameOnX : public GameOnX {
protected:
    NewGameOnX()
    {
        screen_width_ = 1280;
        screen_height_ = 1024;
    }
};

bool greenish(const std::array<int, 3>& c) { return c[1] > c[0] + 20 && c[1] > c[2] + 20; }
bool reddish(const std::array<int, 3>& c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; }

TEST_F(NewGameOnX, FromTheTitleIntoTheTownWalksOpensTheGameMenuAndQuits)
{
    start_game();
    ASSERT_TRUE(wait_for([&] { return find_game_window(); }, 20s)) << "the game window never appeared";
    // Settle on the window's place (it may be moved once it shows).
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(find_game_window());
    ASSERT_GE(window_width_, 1000);
    ASSERT_GE(window_height_, 590);
    const int title_x = (window_width_ - 1280) / 2, title_y = (window_height_ - 960) / 2;

    // Title: past the intro (any key), then New Game.
    const int new_game_x = title_x + 488 + 150, new_game_y = title_y + 411 + 19;
    ASSERT_TRUE(wait_for(
        [&] {
            const auto c = shown_pixel(title_x + 488 + 14, new_game_y);
            return c[0] > c[2] + 20;
        },
        20s))
        << "the title screen's New Game button never showed";
    tap(XK_space);
    // Character creation: the chosen class's red picture fills its panel.
    const int panel_x = (window_width_ - 1000) / 2 + 414, panel_y = (window_height_ - 590) / 2 + 347;
    ASSERT_TRUE(wait_for(
        [&] {
            click(new_game_x, new_game_y);
            return wait_for([&] { return reddish(shown_pixel(panel_x, panel_y)); }, 1500ms);
        },
        20s))
        << "New Game did not open character creation";

    // The name is typed over the default one, then OK.
    for (int i = 0; i < 10; ++i)
        tap(XK_BackSpace);
    key(XK_Shift_L, true);
    tap(XK_I);
    key(XK_Shift_L, false);
    tap(XK_d);
    tap(XK_a);
    const int ok_x = window_width_ - 1000 + 797, ok_y = window_height_ - 590 + 558;
    click(ok_x, ok_y);

    // The difficulty question: its Normal row.
    const int normal_x = window_width_ / 2 + 5, normal_y = window_height_ / 2 - 69;
    ASSERT_TRUE(wait_for(
        [&] {
            const auto c = shown_pixel(normal_x, normal_y);
            return c[0] > 180 && c[1] > 180 && c[2] > 150;
        },
        10s))
        << "the difficulty question never showed";
    click(normal_x, normal_y);

    // The story slides, each passed by a click on its OK in the bottom right
    // corner, until the game area shows the town's grass.
    const int continue_x = window_width_ - 31, continue_y = window_height_ - 31;
    const int grass_x = 69, grass_y = window_height_ / 2 - 42;
    int slides = 0;
    while (slides < 12 && !greenish(shown_pixel(grass_x, grass_y))) {
        click(continue_x, continue_y);
        ++slides;
        wait_for([&] { return greenish(shown_pixel(grass_x, grass_y)); }, 1000ms);
    }
    ASSERT_TRUE(wait_for([&] { return greenish(shown_pixel(grass_x, grass_y)); }, 20s))
        << "the town never showed after " << slides << " clicks";
    EXPECT_GE(slides, 2) << "the story slides were passed by clicks";
    std::this_thread::sleep_for(1500ms);

    // The town: grass and road in the game area, the leader's portrait in the
    // roster, the quick bar's red Fight button.
    const Screenshot town = screenshot();
    ASSERT_GE(town.width, 1000) << "no screenshot of the town";
    ASSERT_GE(town.height, 590);
    EXPECT_TRUE(greenish(town.at(grass_x, grass_y)));
    int grass = 0, other = 0;
    for (int y = 40; y < town.height - 120; y += 8)
        for (int x = 180; x < town.width - 300; x += 8)
            ++(greenish(town.at(x, y)) ? grass : other);
    EXPECT_GT(grass, 100) << "grass in the game area";
    EXPECT_GT(other, 100) << "the road and the townsfolk in the game area";
    EXPECT_TRUE(reddish(town.at(87, 96))) << "the leader's portrait in the roster";
    EXPECT_TRUE(reddish(town.at(465 + (town.width - 1000) / 2, town.height - 60))) << "the quick bar's Fight button";

    // A click on open ground: the leader walks there (its light and the
    // selection ring go with it).
    const int ground_x = 310 + (town.width - 1000) / 2, ground_y = 383 + (town.height - 590) / 2;
    click(ground_x, ground_y);
    std::this_thread::sleep_for(3s);
    const Screenshot walked = screenshot();
    ASSERT_EQ(walked.width, town.width);
    ASSERT_EQ(walked.height, town.height);
    auto changed_near = [&](int cx, int cy) {
        int changed = 0;
        for (int y = cy - 30; y <= cy + 30; y += 2)
            for (int x = cx - 30; x <= cx + 30; x += 2)
                if (town.at(x, y) != walked.at(x, y))
                    ++changed;
        return changed;
    };
    EXPECT_GT(changed_near(ground_x, ground_y), 20) << "the leader arrived where the ground was clicked";
    EXPECT_GT(changed_near(town.width / 2, town.height / 2 + 21), 20) << "the leader left where it stood";

    // Escape opens the game menu: its brown Resume Game button.
    const int resume_x = window_width_ / 2 + 3, resume_y = window_height_ / 2 - 144;
    auto menu_shown = [&] {
        const auto c = shown_pixel(resume_x, resume_y);
        return c[0] > c[2] + 20 && c[1] > c[2] && !greenish(c);
    };
    for (int attempt = 0; attempt < 5 && !menu_shown(); ++attempt) {
        tap(XK_Escape);
        wait_for(menu_shown, 3000ms);  // a second Escape would close it again
    }
    ASSERT_TRUE(menu_shown()) << "Escape did not open the game menu";

    // Quit Game (the question that follows covers the menu's top row); no
    // (Escape) to saving first. A click the menu missed is made again. Escape
    // also closes the menu, so it is pressed only to answer the question or,
    // when the menu is not up, to open it again (which also answers a
    // question whose first Escape went missing).
    int exit_code = -1;
    for (int attempt = 0; attempt < 8 && exit_code < 0; ++attempt) {
        if (!menu_shown() && !wait_for(menu_shown, 1000ms)) {
            tap(XK_Escape);
            exit_code = wait_for_exit(2000ms);
            continue;
        }
        click(resume_x, resume_y + 270);
        if (!wait_for([&] { return !menu_shown(); }, 2000ms))
            continue;
        std::this_thread::sleep_for(300ms);
        tap(XK_Escape);
        exit_code = wait_for_exit(5000ms);
    }
    EXPECT_EQ(exit_code, 0) << "the game did not end through its menu";
}

#endif

} // namespace
