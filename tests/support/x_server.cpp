/*
 * Runs a private Xvfb server as a child process for a test. Start hands the server a pipe's write
 * end and reads the display number it writes there, then saves DISPLAY and SDL_VIDEODRIVER and
 * points them at the server. Stop asks the child to end with SIGTERM and falls back to a hard
 * kill; the destructor restores both variables, then stops the server and removes its log.
 */
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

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
    static int started = 0;
    logPath = testing::TempDir() + "kelmor_xvfb_" + std::to_string(getpid()) + "_" + std::to_string(++started) + ".log";
    std::remove(logPath.c_str());
    const std::string fd = std::to_string(fds[1]);
    pid = start_child_process({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"}, logPath,
                              [&] {
                                  close(fds[0]);
                                  return true;
                              });
    // The parent drops its own write end, so the read below sees end of file if the server exits
    // without writing.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    // The server writes the number and then a line end, in two writes: read
    // up to the line end, or it dies writing to a closed pipe.
    std::string number;
    char c = 0;
    ssize_t got = 0;
    while ((got = read(fds[0], &c, 1)) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // Without a number ended by a line end there is no usable display, so the child is stopped.
    if (number.empty() || c != '\n') {
        Stop();
        return false;
    }
    display = ":" + number;
    // Saved before being overwritten, for the destructor to put back.
    savedDisplay = Save("DISPLAY");
    savedDriver = Save("SDL_VIDEODRIVER");
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

std::string XServerForTest::Log() const
{
    return tail_of_file(logPath);
}

void XServerForTest::Stop()
{
    if (pid <= 0)
        return;
    // A polite end first, so the server removes its lock file and socket.
    kill(pid, SIGTERM);
    // Up to 300 polls 10 ms apart, about three seconds, before the forced kill.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(10000);
    }
    kill_child_process(pid);
    pid = -1;
}

XServerForTest::~XServerForTest()
{
    if (pid > 0 && !display.empty()) {
        Restore("DISPLAY", savedDisplay);
        Restore("SDL_VIDEODRIVER", savedDriver);
    }
    Stop();
    if (!logPath.empty())
        std::remove(logPath.c_str());
}
