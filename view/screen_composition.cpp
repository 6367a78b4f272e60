#include "view/screen_composition.h"

#include "shell/startup.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "world/game_modes.h"

// Not built yet: the world view and every interface layer. Until then the
// title screen with the windows over it, or an empty frame, is presented.
void draw_screen()
{
    if (game_mode == game_mode_title) {
        draw_title_screen();
        draw_windows();
    }
    if (game_window != nullptr)
        game_window->FlipBackBuffer(true, true);
}
