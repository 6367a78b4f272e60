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

bool XServerForTest::Start(int width, int height)
{
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes the number and then a line end, in two writes: read
    // up to the line end, or it dies writing to a closed pipe.
    std::string number;
    char c = 0;
    ssize_t got = 0;
    while ((got = read(fds[0], &c, 1)) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty() || c != '\n')
        return false;
    display = ":" + number;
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
