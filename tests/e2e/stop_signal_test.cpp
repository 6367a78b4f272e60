// The real program asked to stop from outside (a desktop logout sends
// SIGTERM) while a game is in play and a question is open: it saves the game
// in the autosave slot, says so, writes its settings and ends with success
// within seconds, asking nothing; when that save fails it says why and ends
// with a failure.
#ifdef KELMOR_HAVE_X_EVENTS

#include "tests/e2e/game_on_x.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "tests/support/demo_world.h"
#include "tests/support/world_reset.h"
#include "world/game_modes.h"
#include "world/zone_entry.h"

namespace e2e {
namespace {

class StopSignalOnX : public GameOnX {
protected:
    StopSignalOnX()
    {
        screen_width_ = 1280;
        screen_height_ = 1024;
    }

    // A new demo game in the town, saved in the quicksave slot of the test's
    // home folder by the game's own code, so the title screen's Quick Load
    // key starts play at once.
    void write_town_quicksave()
    {
        reset_world_for_test();
        demo_world::fixture::load_with_main_character();
        if (HasFatalFailure())
            return;
        start_play(false);
        ASSERT_EQ(game_mode, game_mode_exploring);
        std::snprintf(save_root, sizeof save_root, "%s", (home_ / ".local/share").c_str());
        save_root_ok = 1;
        create_save_folders();
        fill_save_header();
        ASSERT_TRUE(save_game(quicksave_slot, "Quicksave"));
        save_root[0] = 0;
        save_root_ok = 0;
        reset_world_for_test();
    }

    // The title's New Game button shows (brown over the background).
    bool title_shown()
    {
        const int x = (window_width_ - 1280) / 2 + 488 + 14, y = (window_height_ - 960) / 2 + 411 + 19;
        const Rgb c = shown_pixel(x, y);
        return c[0] > c[2] + 20;
    }
};

TEST_F(StopSignalOnX, SigtermInPlaySavesTheAutosaveSlotKeepsTheSettingsAndEndsWithSuccess)
{
    ASSERT_NO_FATAL_FAILURE(write_town_quicksave());
    const fs::path autosave = saves_folder() / "Save19" / "header";
    ASSERT_FALSE(fs::exists(autosave));

    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
    ASSERT_TRUE(wait_for([&] { return title_shown(); }, 60s)) << "the title screen never showed";
    // Quick Load from the title: the town.
    tap(XK_F4);
    ASSERT_TRUE(wait_for([&] { return !title_shown(); }, 30s)) << "Quick Load did not leave the title";
    // A screen waiting for the player: the game menu.
    tap(XK_Escape);
    std::this_thread::sleep_for(1s);

    ASSERT_EQ(::kill(game_, SIGTERM), 0);
    const int exit_code = wait_for_exit(10s);
    EXPECT_EQ(exit_code, 0) << "ended within seconds, with success";

    ASSERT_TRUE(fs::exists(autosave)) << "the autosave slot was written";
    save_header header{};
    {
        std::ifstream f(autosave, std::ios::binary);
        ASSERT_TRUE(f.read(reinterpret_cast<char*>(&header), sizeof header));
    }
    EXPECT_STREQ(header.title, "Autosave");
    EXPECT_EQ(header.game_mode, game_mode_exploring) << "saved in play";
    EXPECT_NE(tail_of_file(game_log()).find("autosave slot"), std::string::npos) << "said on standard error";

    settings_record written{};
    std::ifstream f(settings_path(), std::ios::binary);
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(written.load_marker, 5) << "the settings were written on the way out";
    EXPECT_EQ(written.windowed, 1) << "and kept";
    EXPECT_EQ(written.skip_startup_dialog, 1);
}

TEST_F(StopSignalOnX, SigtermInPlayWhenTheAutosaveCannotBeWrittenEndsWithAFailure)
{
    ASSERT_NO_FATAL_FAILURE(write_town_quicksave());
    const fs::path autosave = saves_folder() / "Save19" / "header";

    // No file of the game may grow past 1 MB (the slot's data file is
    // 10 MB): its writes fail as on a full disk, whoever runs the test.
    start_game([] {
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
    ASSERT_TRUE(wait_for([&] { return title_shown(); }, 60s)) << "the title screen never showed";
    tap(XK_F4);
    ASSERT_TRUE(wait_for([&] { return !title_shown(); }, 30s)) << "Quick Load did not leave the title";
    std::this_thread::sleep_for(1s);

    ASSERT_EQ(::kill(game_, SIGTERM), 0);
    const int exit_code = wait_for_exit(10s);
    EXPECT_EQ(exit_code, 1) << "ended within seconds, with a failure: the game in play is lost";
    EXPECT_FALSE(fs::exists(autosave));
    const std::string said = tail_of_file(game_log());
    EXPECT_NE(said.find("could not be saved in the autosave slot"), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << "the system's reason" << said;

    settings_record written{};
    std::ifstream f(settings_path(), std::ios::binary);
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(written.load_marker, 5) << "the settings were still written on the way out";
}

} // namespace
} // namespace e2e

#endif
