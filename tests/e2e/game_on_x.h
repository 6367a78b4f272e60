// The real program on an X server of its own, with a fresh home folder and a
// windowed settings file: started, driven by real pointer moves, clicks and
// key presses through the X test extension, and read back from the screen,
// its screenshots and the files it writes. The game and the X server die
// with the test process; when a test fails, what each of them printed is
// shown. Every wait polls a state with a generous deadline, so a loaded
// machine makes a test slower, never wrong.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"
#include "world/settings_record.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Windows come and go while the tests search the tree (the game's own, the
// window manager's frames): an error about one that is gone is expected, and
// must not end the test process as Xlib's default handler would.
inline int tolerate_x_error(Display*, XErrorEvent*) { return 0; }

// The window with the title somewhere under `w`; 0 when there is none.
inline Window window_named(Display* d, Window w, const char* title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) != 0 && name != nullptr) {
        const bool same = std::strcmp(name, title) == 0;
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

using Rgb = std::array<int, 3>;

// The middle of the story's OK (its pages, the defeat picture and the
// closing slides) in a frame of the size, all of it game area: 31 pixels in
// from the lower right corner of the story picture, 1400 x 1000 scaled down
// to fit the frame and centred in it.
struct FramePoint {
    int x, y;
};
inline FramePoint story_ok_point(int width, int height)
{
    int w = 1400, h = 1000;
    if (width < w || height < h) {
        const double scale = std::min(static_cast<double>(width) / w, static_cast<double>(height) / h);
        w = static_cast<int>(w * scale);
        h = static_cast<int>(h * scale);
    }
    const int right = std::min((width - w) / 2 + w, width), bottom = std::min((height - h) / 2 + h, height);
    return FramePoint{right - 31, bottom - 31};
}

inline bool greenish(const Rgb& c) { return c[1] > c[0] + 20 && c[1] > c[2] + 20; }
inline bool reddish(const Rgb& c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; }

// A frame written by the game's Shift+Print Screen (a 32-bit TGA).
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> tga;
    std::size_t first = 0;  // where the pixels start
    bool from_top = false;  // rows stored top first
    // The pixel at (x, y) from the top left.
    Rgb at(int x, int y) const
    {
        const int row = from_top ? y : height - 1 - y;
        const std::size_t i = first + (static_cast<std::size_t>(row) * width + x) * 4;
        return {tga[i + 2], tga[i + 1], tga[i]};
    }
};

class GameOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.Start(screen_width_, screen_height_))
            GTEST_SKIP() << "no Xvfb to run the game on";
        XSetErrorHandler(tolerate_x_error);
        display_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(display_, nullptr);
        int event_base = 0, error_base = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor))
            GTEST_SKIP() << "the X server has no test extension";
        home_ = fs::path(::testing::TempDir()) / ("kelmor_e2e_home_" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(saves_folder());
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
        kill_child_process(game_);
        game_ = -1;
        if (HasFailure()) {
            std::cerr << "---- what the game printed:\n" << tail_of_file(game_log()) << "\n"
                      << "---- what the X server printed:\n" << server_.Log() << "\n----\n";
        }
        if (display_ != nullptr)
            XCloseDisplay(display_);
        display_ = nullptr;
        fs::remove_all(home_);
    }

    fs::path saves_folder() const { return home_ / ".local/share/Thornwick Software/Kelmor Saved Games"; }
    fs::path settings_path() const { return saves_folder() / "KelmorSettings.dat"; }
    std::string game_log() const { return (home_ / "game.log").string(); }

    // Starts the game; `in_child` runs in its process just before (limits
    // of its own, say).
    void start_game(const std::function<void()>& in_child = {})
    {
        const std::string home = home_.string();
        game_ = start_child_process({"./kelmor"}, game_log(), [&] {
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            if (in_child)
                in_child();
            return ::chdir(KELMOR_GAME_DIR) == 0;
        });
        ASSERT_GT(game_, 0) << "the game could not be started";
    }

    // Polls `done` every 20 ms until it holds or `limit` has passed.
    static bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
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
        const bool ended = wait_for([&] { return ::waitpid(game_, &status, WNOHANG) == game_; }, limit);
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
        if (XGetWindowAttributes(display_, w, &a) == 0 || a.map_state != IsViewable)
            return false;
        Window child = 0;
        if (!XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &window_left_, &window_top_,
                                   &child))
            return false;
        window_width_ = a.width;
        window_height_ = a.height;
        return true;
    }

    // Waits for the game window to show and hold its place and size for a
    // moment (a window manager may move it once it maps).
    bool wait_for_settled_window(std::chrono::milliseconds limit)
    {
        int left = -1, top = -1, width = -1, height = -1, same = 0;
        return wait_for(
            [&] {
                if (!find_game_window()) {
                    same = 0;
                    return false;
                }
                if (window_left_ == left && window_top_ == top && window_width_ == width &&
                    window_height_ == height)
                    ++same;
                else
                    same = 0;
                left = window_left_, top = window_top_, width = window_width_, height = window_height_;
                return same >= 10;
            },
            limit);
    }

    // Where the game's pixel (x, y) shows on the screen: in its window, or in
    // a frame drawn scaled (a whole number of times) at a place in it.
    int screen_x(int x) const { return window_left_ + frame_left_ + x * frame_scale_; }
    int screen_y(int y) const { return window_top_ + frame_top_ + y * frame_scale_; }

    // The pixels of the game's rectangle (x, y, w, h) as shown on the
    // screen, every `step`th of every `step`th row; -1s off the screen.
    std::vector<Rgb> shown_pixels(int x, int y, int w, int h, int step = 1)
    {
        const int cols = (w + step - 1) / step, rows = (h + step - 1) / step;
        std::vector<Rgb> out(static_cast<std::size_t>(cols) * rows, Rgb{-1, -1, -1});
        const Window root = DefaultRootWindow(display_);
        XWindowAttributes r{};
        if (XGetWindowAttributes(display_, root, &r) == 0)
            return out;
        const int sx0 = std::max(0, screen_x(x)), sy0 = std::max(0, screen_y(y));
        const int sx1 = std::min(r.width, screen_x(x + w)), sy1 = std::min(r.height, screen_y(y + h));
        if (sx1 <= sx0 || sy1 <= sy0)
            return out;
        XImage* image = XGetImage(display_, root, sx0, sy0, sx1 - sx0, sy1 - sy0, AllPlanes, ZPixmap);
        if (image == nullptr)
            return out;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                const int sx = screen_x(x + col * step), sy = screen_y(y + row * step);
                if (sx < sx0 || sy < sy0 || sx >= sx1 || sy >= sy1)
                    continue;
                const unsigned long p = XGetPixel(image, sx - sx0, sy - sy0);
                out[static_cast<std::size_t>(row) * cols + col] = {static_cast<int>((p >> 16) & 0xFF),
                                                                   static_cast<int>((p >> 8) & 0xFF),
                                                                   static_cast<int>(p & 0xFF)};
            }
        XDestroyImage(image);
        return out;
    }

    // The game's pixel at (x, y) as shown on the screen.
    Rgb shown_pixel(int x, int y) { return shown_pixels(x, y, 1, 1)[0]; }

    // Waits until the rectangle (x, y, w, h) of the window has shown the same
    // pixels (every 4th of every 4th row) for half a second: a fade or a move
    // has finished.
    bool wait_for_still(int x, int y, int w, int h, std::chrono::milliseconds limit)
    {
        std::vector<Rgb> last;
        auto since = std::chrono::steady_clock::now();
        return wait_for(
            [&] {
                std::vector<Rgb> now = shown_pixels(x, y, w, h, 4);
                const auto t = std::chrono::steady_clock::now();
                if (now != last) {
                    last = std::move(now);
                    since = t;
                    return false;
                }
                return t - since >= 500ms;
            },
            limit);
    }

    // Waits until the rectangle (x, y, w, h) shows something other than
    // `before`, taken with the same step (a click was answered).
    bool wait_for_change(int x, int y, int w, int h, int step, const std::vector<Rgb>& before,
                         std::chrono::milliseconds limit)
    {
        return wait_for([&] { return shown_pixels(x, y, w, h, step) != before; }, limit);
    }

    void move_pointer(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, screen_x(x), screen_y(y), CurrentTime);
        XSync(display_, False);
    }

    // A click at (x, y) of the game window as a hand makes it: the pointer
    // goes there, the button goes down and comes up about 80 ms later.
    void click(int x, int y)
    {
        move_pointer(x, y);
        std::this_thread::sleep_for(100ms);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(80ms);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }

    void tap(KeySym symbol)
    {
        key(symbol, true);
        std::this_thread::sleep_for(60ms);
        key(symbol, false);
        std::this_thread::sleep_for(60ms);
    }

    // Types a name over the one a text field holds: ten Backspaces, then
    // the letters, Shift held for a capital.
    void type_name_over(const std::string& name)
    {
        for (int i = 0; i < 10; ++i)
            tap(XK_BackSpace);
        for (char c : name) {
            const bool capital = c >= 'A' && c <= 'Z';
            if (capital)
                key(XK_Shift_L, true);
            tap(XStringToKeysym(std::string(1, capital ? static_cast<char>(c - 'A' + 'a') : c).c_str()));
            if (capital)
                key(XK_Shift_L, false);
        }
    }

    // Shift + Print Screen writes the frame beside the program as a TGA file
    // at the first unused number: the keys are held until it appears, and it
    // is read once it is written whole, then removed.
    Screenshot screenshot()
    {
        std::vector<fs::path> before;
        for (const auto& e : fs::directory_iterator(KELMOR_GAME_DIR))
            if (e.path().filename().string().rfind("screenshot", 0) == 0)
                before.push_back(e.path());
        fs::path shot;
        auto new_shot = [&] {
            for (const auto& e : fs::directory_iterator(KELMOR_GAME_DIR)) {
                const std::string name = e.path().filename().string();
                if (name.rfind("screenshot", 0) == 0 &&
                    std::find(before.begin(), before.end(), e.path()) == before.end()) {
                    shot = e.path();
                    return true;
                }
            }
            return false;
        };
        key(XK_Shift_L, true);
        std::this_thread::sleep_for(100ms);
        key(XK_Print, true);
        wait_for(new_shot, 30s);
        key(XK_Print, false);
        key(XK_Shift_L, false);
        Screenshot s;
        if (shot.empty())
            return s;
        // Read once the file holds its header and every pixel it announces.
        wait_for(
            [&] {
                std::ifstream f(shot, std::ios::binary);
                s.tga.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
                if (s.tga.size() < 18)
                    return false;
                const std::size_t w = s.tga[12] | s.tga[13] << 8, h = s.tga[14] | s.tga[15] << 8;
                return s.tga.size() >= 18u + s.tga[0] + w * h * 4;
            },
            10s);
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
    // The game's frame in its window: where it begins and how many times it
    // is scaled (a full screen at a size the display does not list).
    int frame_left_ = 0, frame_top_ = 0, frame_scale_ = 1;
    XServerForTest server_;
    Display* display_ = nullptr;
    fs::path home_;
    pid_t game_ = -1;
};

} // namespace e2e
