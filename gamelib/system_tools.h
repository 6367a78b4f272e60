// Process-wide services of the game library: the program folder and full
// paths in it, a file-exists test, opening a document or address with the
// desktop's handler, and a plain message box.
#pragma once

#include <cstdint>
#include <string>

class KSystemTools {
public:
    // Program folder = the executable's folder (its path cut at the last
    // '/'), or the current directory when the executable's path can't be
    // read; then KTimer::Init. The folder is never left empty, so the path
    // functions below run Init at most once.
    static void Init();

    // The program folder, copied into a static buffer.
    static char* GetStartDir();

    // Replaces the program folder (tests, which run from their own folder).
    static void SetStartDir(const char* dir);

    // "<program folder>/<relative>" in one static 1024-byte buffer reused by
    // every call. One leading '\\', ':' or '/' of `relative` is skipped; every
    // '\\' becomes '/'. Longer results are cut to 1023 characters.
    static char* MakeFilePath(const char* relative);

    // True when the file system knows the path.
    static bool FileExists(const char* path);

    // Opens `target` with the desktop's handler (xdg-open), started directly
    // with the target as its one argument, never through a shell. `mode` 1
    // asked for a maximised window where the desktop allows it.
    static void LaunchUrl(const char* target, int32_t mode);

    // A plain message box.
    static void MessageBox(const char* title, const char* text);

    static constexpr int path_size = 1024;

    // Where Init reads the executable's path (tests); nullptr puts back
    // /proc/self/exe. The program folder is forgotten, so the next call that
    // needs it runs Init again.
    using ExecutablePathSource = std::string (*)();
    static void SetExecutablePathSource(ExecutablePathSource source);

private:
    static char start_dir[path_size];
};
