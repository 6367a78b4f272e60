#include "view/screen_composition.h"

#include "shell/startup.h"

// Not built yet: the world view and every interface layer. Until then an
// empty frame is presented.
void draw_screen()
{
    if (game_window != nullptr)
        game_window->FlipBackBuffer(true, true);
}
