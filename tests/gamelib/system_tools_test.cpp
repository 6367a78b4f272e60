/*
 * Checks the system helpers and the POSIX launcher: the start folder found from the running
 * executable, joining game-relative names onto it, file existence, and starting child programs
 * without a shell or inherited descriptors. The helpers keep process-wide state, so the order of
 * calls matters: Init fixes the start folder, MakeFilePath writes into one shared buffer, and the
 * executable path source and raw clock are swapped in only for a scope. Launch tests hear from the
 * child only through files polled by wait_for_file.
 */
#include "gamelib/archive_file.h"
#include "gamelib/system_tools.h"
#include "gamelib/timer.h"
#include "platform/posix_tools.h"
#include "tests/support/library_clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(SystemTools, StartDirIsTheExecutablesFolder)
{
    // Init runs first; the expected folder is the parent of the canonical /proc/self/exe, so any
    // symlinks are already resolved.
    KSystemTools::Init();
    std::string exe = fs::canonical("/proc/self/exe").string();
    EXPECT_EQ(std::string(KSystemTools::GetStartDir()), fs::path(exe).parent_path().string());
}

TEST(SystemTools, MakeFilePathJoinsWithForwardSlashes)
{
    std::string dir = KSystemTools::GetStartDir();
    // Backslashes become forward slashes, and at most one leading '/', '\' or ':' is dropped
    // before the rest follows dir and one '/'; an empty name gives just dir + "/".
    struct { const char* relative; std::string expected; } cases[] = {
        {"pictures/title.png", dir + "/pictures/title.png"},
        {"pictures\\title.png", dir + "/pictures/title.png"},
        {"\\Kelmor Files\\Scripts\\x.txt", dir + "/Kelmor Files/Scripts/x.txt"},
        {"/sounds/a.ogg", dir + "/sounds/a.ogg"},
        {":name", dir + "/name"},
        {"//twice", dir + "//twice"},  // only one leading separator is skipped
        {"", dir + "/"},
        {"C:\\game\\a.png", dir + "/C:/game/a.png"},  // no drive letters here
    };
    for (auto& c : cases)
        EXPECT_EQ(std::string(KSystemTools::MakeFilePath(c.relative)), c.expected) << c.relative;
}

TEST(SystemTools, MakeFilePathReusesOneBufferAndCutsLongPaths)
{
    char* first = KSystemTools::MakeFilePath("one.png");
    char* second = KSystemTools::MakeFilePath("two.png");
    // Both calls return the same buffer, so the second result overwrites the first; keep a copy if
    // a path must outlive the next call.
    EXPECT_EQ(first, second);
    EXPECT_NE(std::strstr(first, "two.png"), nullptr);

    std::string long_name(3000, 'x');
    char* cut = KSystemTools::MakeFilePath(long_name.c_str());
    // A 3000-character name is cut to 1023 characters plus the terminator.
    EXPECT_EQ(std::strlen(cut), 1023u);
}

TEST(SystemTools, FileExists)
{
    fs::path file = fs::temp_directory_path() / "kelmor_exists_test.txt";
    std::ofstream(file) << "x";
    EXPECT_TRUE(KSystemTools::FileExists(file.c_str()));
    // A directory counts as existing too; a removed file and a null pointer both give false.
    EXPECT_TRUE(KSystemTools::FileExists(fs::temp_directory_path().c_str()));
    fs::remove(file);
    EXPECT_FALSE(KSystemTools::FileExists(file.c_str()));
    EXPECT_FALSE(KSystemTools::FileExists(nullptr));
}

// While it lives, the executable's path can't be read.
std::string no_executable_path()
{
    return {};
}
// Installs no_executable_path as the source for its lifetime and passes nullptr on destruction, so
// the override ends with the test.
class UnreadableExecutablePath {
public:
    UnreadableExecutablePath() { KSystemTools::SetExecutablePathSource(no_executable_path); }
    ~UnreadableExecutablePath() { KSystemTools::SetExecutablePathSource(nullptr); }
};

uint32_t fake_raw = 0;
uint32_t read_fake_raw()
{
    return fake_raw;
}

TEST(SystemTools, WithoutTheExecutablesPathTheFolderIsTheCurrentOneFoundOnce)
{
    fake_raw = 1000;
    ScopedRawClock clock(read_fake_raw);
    UnreadableExecutablePath unreadable;
    std::string cwd = fs::current_path().string();
    EXPECT_EQ(std::string(KSystemTools::MakeFilePath("a.png")), cwd + "/a.png");
    // All 100 ms that the raw clock moves after this reading must show up below; any restart of
    // the timer by the later calls would make the difference smaller.
    uint32_t before = KTimer::GetMilliseconds();
    fake_raw += 100;
    // Later calls neither look again nor restart the clock.
    EXPECT_EQ(std::string(KSystemTools::MakeFilePath("sounds/b.ogg")), cwd + "/sounds/b.ogg");
    EXPECT_EQ(std::string(KSystemTools::GetStartDir()), cwd);
    EXPECT_EQ(KTimer::GetMilliseconds() - before, 100u);
}

// Waits (up to 10 s) for a file a started program writes.
bool wait_for_file(const fs::path& path)
{
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(path))
            return true;
        platform::sleep_ms(10);
    }
    return false;
}

TEST(SystemTools, ProgramsStartWithoutAShell)
{
    // The process id keeps parallel runs apart, and remove_all clears anything left by an earlier
    // run.
    fs::path dir = fs::temp_directory_path() / ("kelmor_launch_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Shell syntax in an argument stays part of the one file name.
    std::string target = (dir / "a; touch injected").string();
    const char* argv[] = {"touch", target.c_str(), nullptr};
    ASSERT_TRUE(platform::launch_detached(argv));
    EXPECT_TRUE(wait_for_file(target));
    // Neither folder may hold 'injected', which a shell would have created by running the text
    // after ';'.
    EXPECT_FALSE(fs::exists(dir / "injected"));
    EXPECT_FALSE(fs::exists("injected"));

    const char* missing[] = {"kelmor-no-such-program", nullptr};
    EXPECT_FALSE(platform::launch_detached(missing));
    fs::remove_all(dir);
}

TEST(SystemTools, StartedProgramsInheritNoOpenDescriptors)
{
    fs::path dir = fs::temp_directory_path() / ("kelmor_inherit_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path data = dir / "data.bin";
    std::ofstream(data) << "x";
    // A descriptor opened the plain way, and a file the library opened.
    int plain = open(data.c_str(), O_RDONLY);
    // At least 3, so it is not one of the standard streams a child keeps open anyway.
    ASSERT_GE(plain, 3);
    KArchiveFile library_file;
    ASSERT_EQ(library_file.Open(data.c_str(), K_FILE_MODE_READ), K_FILE_OK);
    int library = fileno(library_file.stream);
    EXPECT_NE(fcntl(library, F_GETFD) & FD_CLOEXEC, 0);

    fs::path report = dir / "report.txt";
    // The shell checks /proc/self/fd for each number; writing a .part file and then renaming it
    // lets wait_for_file see only a finished report.
    std::string script = "for fd in " + std::to_string(plain) + " " + std::to_string(library) +
                         "; do if [ -e /proc/self/fd/$fd ]; then echo open; else echo closed; fi; done > '" +
                         report.string() + ".part' && mv '" + report.string() + ".part' '" + report.string() + "'";
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    ASSERT_TRUE(platform::launch_detached(argv));
    ASSERT_TRUE(wait_for_file(report));
    std::ifstream in(report);
    std::string first, second;
    in >> first >> second;
    // Even the plain descriptor, opened without close-on-exec, must be closed in the child.
    EXPECT_EQ(first, "closed");
    EXPECT_EQ(second, "closed");
    close(plain);
    fs::remove_all(dir);
}

} // namespace
