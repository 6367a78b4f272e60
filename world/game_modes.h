// What the game is doing (game_mode) and what the interface is doing
// (ui_mode), with the two tests every part of the game asks of them.
#pragma once

#include <cstdint>

// 0 title screen, 10 exploring, 15 combat, 20 travel map.
constexpr int16_t game_mode_title = 0;
constexpr int16_t game_mode_exploring = 10;
constexpr int16_t game_mode_combat = 15;
constexpr int16_t game_mode_travel_map = 20;

extern int16_t game_mode;
// 0 plain play, 1 to 7 choosing a target on the map, 10 and above (but for 31
// and 32) a modal window or screen.
extern int16_t ui_mode;

// Exploring or in combat with nothing else going on.
bool in_plain_play();
// A modal window or screen is up (always on the travel map).
bool modal_window_up();
