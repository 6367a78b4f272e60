// A window of the benchmarks of the view on SDL's software renderer (the
// dummy video driver unless the environment names another).
#pragma once

#include <cstdlib>

#include "gamelib/factory.h"
#include "gamelib/window_dx.h"

namespace bench {

// Null when the window can't be opened.
inline KWindowDX* open_software_window(int width, int height)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    auto* window = static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false));
    if (window != nullptr && !window->CreateGameWindow(width, height, 32, true, "Kelmor")) {
        delete window;
        window = nullptr;
    }
    return window;
}

} // namespace bench
