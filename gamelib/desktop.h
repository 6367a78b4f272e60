// The desktop the game window opens on: its size and the display modes the
// monitor offers.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelib/window.h"

class KDesktop {
public:
    // The size of the primary display's desktop in pixels; false (and 0 x 0)
    // when there is no display.
    static bool GetSize(int32_t& width, int32_t& height);

    // The current mode of the primary display.
    static bool GetCurrentMode(KDisplayMode& mode);

    // Every mode the primary display offers, in the platform's order.
    static std::vector<KDisplayMode> GetModes();
};
