// The real program with a settings file that asks for a full-screen size no
// display can show (as a damaged file does): the window opens at the size
// the display has, the size written back is one that opened, and the game
// starts again the next time.
#ifdef KELMOR_HAVE_X_EVENTS

#include "tests/e2e/game_on_x.h"

namespace e2e {
namespace {

using DamagedSettingsOnX = GameOnX;

TEST_F(DamagedSettingsOnX, AFullScreenSizeTheDisplayRefusesStillStartsTheGameTwice)
{
    settings_record s;
    set_all_default_settings(s, 640, 480);
    s.skip_startup_dialog = 1;
    s.windowed = 0;
    s.window_width = 60000;
    s.window_height = 60000;
    std::ofstream(settings_path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(&s), sizeof s);

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        start_game();
        ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
        EXPECT_LE(window_width_, screen_width_);
        EXPECT_LE(window_height_, screen_height_);
        // Ended as a desktop would end it (a full-screen window may never get
        // the keyboard on a bare X server).
        ASSERT_EQ(::kill(game_, SIGTERM), 0);
        ASSERT_EQ(wait_for_exit(30s), 0);

        settings_record written{};
        std::ifstream f(settings_path(), std::ios::binary);
        ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
        EXPECT_LE(written.window_width, screen_width_) << "a size that opened";
        EXPECT_LE(written.window_height, screen_height_);
        EXPECT_GT(written.window_width, 0);
    }
}

} // namespace
} // namespace e2e

#endif
