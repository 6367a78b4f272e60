#include "world/game_modes.h"

int16_t game_mode;
int16_t ui_mode;

bool in_plain_play()
{
    return (game_mode == game_mode_exploring || game_mode == game_mode_combat) && ui_mode == 0;
}

bool modal_window_up()
{
    switch (game_mode) {
    case game_mode_title:
        return ui_mode >= 10;
    case game_mode_exploring:
    case game_mode_combat:
        return ui_mode >= 10 && ui_mode != 31 && ui_mode != 32;
    case game_mode_travel_map:
        return true;
    default:
        return false;
    }
}
