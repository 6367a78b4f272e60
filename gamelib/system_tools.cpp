/*
 * Keeps the program folder in a static buffer, filled lazily by Init from the executable's path,
 * and builds file paths under it in a second static buffer. The accessors run Init while the
 * folder is empty, and SetExecutablePathSource empties it to force a rerun. Init also starts
 * KTimer.
 */
#include "gamelib/system_tools.h"

#include "gamelib/timer.h"
#include "platform/posix_tools.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

char KSystemTools::start_dir[KSystemTools::path_size] = "";

namespace {

// Both buffers are reused by every call, so a returned pointer holds only until the next call of
// the same function.
char start_dir_copy[KSystemTools::path_size];
char path_buffer[KSystemTools::path_size];
KSystemTools::ExecutablePathSource executable_path_source = platform::executable_path;

} // namespace

void KSystemTools::Init()
{
    std::string folder = executable_path_source();
    size_t cut = folder.rfind('/');
    if (cut != std::string::npos)
        folder.resize(cut == 0 ? 1 : cut);
    else
        folder.clear();
    // Without the executable's path, files are looked for where the program
    // was started from.
    if (folder.empty())
        folder = platform::current_directory();
    std::snprintf(start_dir, sizeof start_dir, "%s", folder.empty() ? "." : folder.c_str());
    KTimer::Init();
}

void KSystemTools::SetExecutablePathSource(ExecutablePathSource source)
{
    executable_path_source = source ? source : platform::executable_path;
    start_dir[0] = 0;
}

char* KSystemTools::GetStartDir()
{
    if (start_dir[0] == 0)
        Init();
    // Callers get a copy, so writing into it leaves the program folder unchanged.
    std::snprintf(start_dir_copy, sizeof start_dir_copy, "%s", start_dir);
    return start_dir_copy;
}

void KSystemTools::SetStartDir(const char* dir)
{
    std::snprintf(start_dir, sizeof start_dir, "%s", dir ? dir : "");
}

char* KSystemTools::MakeFilePath(const char* relative)
{
    if (start_dir[0] == 0)
        Init();
    path_buffer[0] = 0;
    if (!relative)
        relative = "";
    if (*relative == '\\' || *relative == ':' || *relative == '/')
        ++relative;
    // The root folder already ends with its separator.
    const char* between = (std::strcmp(start_dir, "/") == 0) ? "" : "/";
    std::string joined = std::string(start_dir) + between + relative;
    // At most 1023 bytes are copied and then terminated, so a longer join is cut rather than
    // overrunning the buffer.
    size_t length = joined.size() < sizeof path_buffer - 1 ? joined.size() : sizeof path_buffer - 1;
    std::memcpy(path_buffer, joined.data(), length);
    path_buffer[length] = 0;
    for (char* c = path_buffer; *c; ++c) {
        if (*c == '\\')
            *c = '/';
    }
    return path_buffer;
}

bool KSystemTools::FileExists(const char* path)
{
    return platform::path_exists(path);
}

void KSystemTools::LaunchUrl(const char* target, int32_t /*mode*/)
{
    if (!target || !*target)
        return;
    // "--" would be taken as a file name by xdg-open; a target that looks like
    // an option is refused instead.
    if (target[0] == '-')
        return;
    const char* argv[] = {"xdg-open", target, nullptr};
    platform::launch_detached(argv);
}

void KSystemTools::MessageBox(const char* title, const char* text)
{
    // The window with keyboard focus, if any, is passed as the box's parent.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title ? title : "", text ? text : "",
                             SDL_GetKeyboardFocus());
}
