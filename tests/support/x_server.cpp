#include "tests/support/x_server.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

XServerForTest::SavedVariable XServerForTest::Save(const char* name)
{
    SavedVariable saved;
    if (const char* value = std::getenv(name)) {
        saved.wasSet = true;
        saved.value = value;
    }
    return saved;
}

void XServerForTest::Restore(const char* name, const SavedVariable& saved)
{
    if (saved.wasSet)
        setenv(name, saved.value.c_str(), 1);
    else
        unsetenv(name);
}

bool XServerForTest::Start()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char number[32] = {};
    ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0)
        return false;
    display = ":" + std::string(number, static_cast<size_t>(got));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
        display.pop_back();
    savedDisplay = Save("DISPLAY");
    savedDriver = Save("SDL_VIDEODRIVER");
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

XServerForTest::~XServerForTest()
{
    if (pid <= 0)
        return;
    if (!display.empty()) {
        Restore("DISPLAY", savedDisplay);
        Restore("SDL_VIDEODRIVER", savedDriver);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
