// SDL's mouse button and key messages as the system hands them to a window,
// for tests to push into the queue or translate.
#pragma once

#include <SDL.h>

namespace sdl_events {

// A press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP) of the mouse
// button at window point (x, y); to the window with the id, or none named.
inline SDL_Event button(Uint32 type, Uint8 button, int x = 0, int y = 0, Uint32 window_id = 0, Uint8 clicks = 1)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window_id;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A press (SDL_KEYDOWN) or release (SDL_KEYUP) of the key, with the
// modifiers held; to the window with the id, or none named.
inline SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE,
                     Uint32 window_id = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window_id;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = modifiers;
    return e;
}

} // namespace sdl_events
