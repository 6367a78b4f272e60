// A private X server (Xvfb) for tests that need a real one. While it runs,
// DISPLAY names it and SDL_VIDEODRIVER is "x11"; both are put back as they
// were when the object goes. Tests using it belong to a suite whose name
// ends in "OnX", which CTest runs one at a time (they share a resource lock).
#pragma once

#include <string>
#include <sys/types.h>

class XServerForTest {
public:
    XServerForTest() = default;
    ~XServerForTest();
    XServerForTest(const XServerForTest&) = delete;
    XServerForTest& operator=(const XServerForTest&) = delete;

    // Starts Xvfb on a free display (its output goes to a log file, and it
    // dies with the test process) with one screen of the size (640 x 480
    // unless asked) and points the environment at it; false (and nothing
    // changed) when it can't start.
    bool Start(int width = 640, int height = 480);

    const std::string& Display() const { return display; }
    // What the server printed (the end of it), for a failure's message.
    std::string Log() const;

private:
    void Stop();
    struct SavedVariable {
        bool wasSet = false;
        std::string value;
    };
    static SavedVariable Save(const char* name);
    static void Restore(const char* name, const SavedVariable& saved);

    pid_t pid = -1;
    std::string display;
    std::string logPath;
    SavedVariable savedDisplay;
    SavedVariable savedDriver;
};
