/*
 * The mode tests read only the two globals. modal_window_up counts the window moves 31 and 32 as
 * modal on the title screen but not while exploring or in combat. Game modes other than these four
 * never count.
 */
#include "world/game_modes.h"

int16_t game_mode;
int16_t ui_mode;

bool exploring_or_combat()
{
    return game_mode == game_mode_exploring || game_mode == game_mode_combat;
}

bool in_plain_play()
{
    return exploring_or_combat() && ui_mode == ui_mode_none;
}

bool choosing_target()
{
    return ui_mode >= ui_mode_target_first && ui_mode <= ui_mode_target_last;
}

bool moving_a_window()
{
    return ui_mode == ui_mode_moving_map || ui_mode == ui_mode_moving_roster;
}

bool modal_mode()
{
    return ui_mode >= ui_mode_modal_first && !moving_a_window();
}

bool modal_window_up()
{
    switch (game_mode) {
    case game_mode_title:
        return ui_mode >= ui_mode_modal_first;
    case game_mode_exploring:
    case game_mode_combat:
        return modal_mode();
    case game_mode_travel_map:
        return true;
    default:
        return false;
    }
}
