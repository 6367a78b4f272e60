// The real program started without what it needs: no data folder, no
// scenario data file, no display. Each ends at once, before anything is
// shown or written, with one line on standard error naming what failed and
// the path tried, and a failure status.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

class StartupFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::path(::testing::TempDir()) / ("kelmor_startup_failures_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
    }
    void TearDown() override
    {
        kill_child_process(game_);
        fs::remove_all(root_);
    }

    struct ending {
        int status = -1;  // -1: still running at the limit
        std::string said;
    };

    // Starts the game in `folder` with a display named by `display` (empty:
    // none) and waits for it to end.
    ending run_game(const fs::path& folder, const std::string& display)
    {
        const std::string log = (root_ / "game.log").string();
        fs::remove(log);
        const std::string home = (root_ / "home").string();
        game_ = start_child_process({KELMOR_GAME_DIR "/kelmor"}, log, [&] {
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("WAYLAND_DISPLAY");
            if (display.empty())
                ::unsetenv("DISPLAY");
            else
                ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            return ::chdir(folder.c_str()) == 0;
        });
        ending e;
        if (game_ <= 0)
            return e;
        // Far more than the moment it takes: a start-up check never waits on
        // a display, a dialog or the player.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(game_, &status, WNOHANG) == game_) {
                game_ = -1;
                e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        e.said = tail_of_file(log);
        return e;
    }

    // The lines of `said` that the game wrote itself.
    static std::vector<std::string> own_lines(const std::string& said)
    {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while ((at = said.find("Kelmor: ", at)) != std::string::npos) {
            const std::size_t end = said.find('\n', at);
            lines.push_back(said.substr(at, end - at));
            at = end == std::string::npos ? said.size() : end;
        }
        return lines;
    }

    bool settings_written() const
    {
        return fs::exists(root_ / "home/.local/share/Thornwick Software/Kelmor Saved Games/KelmorSettings.dat");
    }

    fs::path root_;
    pid_t game_ = -1;
};

TEST_F(StartupFailures, NoDataFolderOrScenarioFileEndsAtOnceNamingWhatWasTried)
{
    struct failure_case {
        const char* start;             // the folder the game starts in, below the test's root
        const char* made;              // the folder made there beforehand
        std::vector<std::string> said;  // what the one stderr line holds
    };
    const std::string root = root_.string();
    // The program's own folder holds the world's data: the line says how to
    // start it there.
    const std::string start_there = "cd \"" + fs::canonical(KELMOR_GAME_DIR).string() + "\" && ./kelmor";
    const failure_case cases[] = {
        {"elsewhere", "elsewhere",
         {"no data folder", root + "/elsewhere/Kelmor Files/", "start the game from the folder", start_there}},
        {"empty", "empty/Kelmor Files", {root + "/empty/Kelmor Files/KeScenData.dat"}},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.start);
        fs::create_directories(root_ / c.made);
        const ending e = run_game(root_ / c.start, ":0");
        EXPECT_EQ(e.status, 1) << e.said;
        const auto lines = own_lines(e.said);
        ASSERT_EQ(lines.size(), 1u) << e.said;
        for (const std::string& part : c.said)
            EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0] << "\nlacks: " << part;
        EXPECT_FALSE(settings_written());
    }
}

TEST_F(StartupFailures, NoDisplayEndsAtOnceInsteadOfRunningUnseen)
{
    for (const char* display : {"", ":99"}) {
        SCOPED_TRACE(std::string("DISPLAY=") + display);
        const ending e = run_game(KELMOR_GAME_DIR, display);
        EXPECT_EQ(e.status, 1) << e.said;
        const auto lines = own_lines(e.said);
        ASSERT_EQ(lines.size(), 1u) << e.said;
        EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("DISPLAY"), std::string::npos) << lines[0];
        EXPECT_FALSE(settings_written());
    }
}

} // namespace
