/*
 * Answers questions about the desktop through SDL's video subsystem, always about display 0.
 * StartVideo brings video up for the game and leaves it running. The size and mode queries start
 * video only for the length of the call, and only when nothing else has started it. StartVideo
 * refuses when no display is named. It also refuses when SDL came up only on a driver that shows
 * nothing, unless SDL_VIDEODRIVER asked for a driver by name.
 */
#include "gamelib/desktop.h"

#include "gamelib/renderer_probe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

// Runs `read` with SDL's video started, starting it only for the call when
// nothing else has.
template <typename Read>
bool with_video(Read read)
{
    // started_here makes the helper leave SDL as it found it: video that was already running, for
    // example after StartVideo, is not shut down after the query.
    bool started_here = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        started_here = true;
    }
    bool ok = read();
    if (started_here)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

KDisplayMode to_mode(const SDL_DisplayMode& m)
{
    KDisplayMode out{};
    out.width = static_cast<uint32_t>(m.w);
    out.height = static_cast<uint32_t>(m.h);
    // SDL reports bytes per pixel, so a 4-byte format becomes 32 bits.
    out.bitsPerPixel = static_cast<uint32_t>(SDL_BYTESPERPIXEL(m.format) * 8);
    out.refreshRate = static_cast<uint32_t>(m.refresh_rate);
    return out;
}

} // namespace

bool KDesktop::StartVideo(std::string& why)
{
    why.clear();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked != nullptr && *asked != 0;
    const char* x_display = std::getenv("DISPLAY");
    const std::string tried = std::string("DISPLAY=\"") + (x_display != nullptr ? x_display : "") + "\"";
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts the same as an unset one.
    if (!named && (x_display == nullptr || *x_display == 0) && (wayland_display == nullptr || *wayland_display == 0)) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY names a display";
        return false;
    }
    // Before the video starts here: the probe's child starts its own.
    KRendererProbe::Run();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = (named ? std::string("the video driver \"") + asked + "\" did not start" : tried) + ": " +
              SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; only a
    // caller that names one gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !named) {
        // Undoes this call's start, so that no invisible video is left running; the reason is
        // returned in why.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = tried + " can't be reached";
        return false;
    }
    return true;
}

bool KDesktop::GetSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    return with_video([&] {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return false;
        width = mode.w;
        height = mode.h;
        return true;
    });
}

bool KDesktop::GetCurrentMode(KDisplayMode& out)
{
    out = KDisplayMode{};
    return with_video([&] {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) != 0)
            return false;
        out = to_mode(mode);
        return true;
    });
}

std::vector<KDisplayMode> KDesktop::GetModes()
{
    std::vector<KDisplayMode> modes;
    // The helper's result is ignored here: if video can't start, the list is simply empty.
    with_video([&] {
        // A negative count, which SDL returns on error, runs no iterations. A mode that fails to
        // read is skipped instead of failing the whole list.
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(0, i, &mode) == 0)
                modes.push_back(to_mode(mode));
        }
        return true;
    });
    return modes;
}
