// The desktop the game window opens on: its size and the display modes the
// monitor offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamelib/window.h"

class KDesktop {
public:
    // Starts the platform's video on a display a player can see, and keeps it
    // started. False when there is none: no X (or Wayland) display could be
    // reached and no video driver was asked for by name (SDL_VIDEODRIVER,
    // as tests ask for "dummy" or "offscreen"); `why` then says what was
    // tried.
    static bool StartVideo(std::string& why);

    // The size of the primary display's desktop in pixels; false (and 0 x 0)
    // when there is no display.
    static bool GetSize(int32_t& width, int32_t& height);

    // The current mode of the primary display.
    static bool GetCurrentMode(KDisplayMode& mode);

    // Every mode the primary display offers, in the platform's order.
    static std::vector<KDisplayMode> GetModes();
};
