// What the game is doing (game_mode) and what the interface is doing
// (ui_mode), with the tests every part of the game asks of them.
#pragma once

#include <cstdint>

// 0 title screen, 10 exploring, 15 combat, 20 travel map.
constexpr int16_t game_mode_title = 0;
constexpr int16_t game_mode_exploring = 10;
constexpr int16_t game_mode_combat = 15;
constexpr int16_t game_mode_travel_map = 20;

// What the interface is doing: 0 nothing, 1 to 7 choosing a target on the
// map, 8 and above the world stands still, 10 and above (but for 31 and 32) a
// modal window or screen. A modal screen's open routine keeps the mode it
// found and sets its own; its close routine puts the kept one back.
constexpr int16_t ui_mode_none = 0;
// Choosing a target: 2..5 aim at a thing, 6 and 7 at a spot.
constexpr int16_t ui_mode_target_first = 1;
constexpr int16_t ui_mode_target_friend = 2;  // a friendly character for the ability
constexpr int16_t ui_mode_target_foe = 3;     // a character for the ability
constexpr int16_t ui_mode_target_foe_too = 4; // taken as 3 where a character is asked; never set
constexpr int16_t ui_mode_target_object = 5;  // an object to use; never set
constexpr int16_t ui_mode_target_space = 6;   // an empty space
constexpr int16_t ui_mode_target_area = 7;    // a space the ability's area is shown around
constexpr int16_t ui_mode_target_last = 7;
constexpr int16_t ui_mode_world_stopped = 8;  // and above: the world stands still
constexpr int16_t ui_mode_modal_first = 10;
constexpr int16_t ui_mode_inventory = 10;
constexpr int16_t ui_mode_char_creation = 15;
constexpr int16_t ui_mode_char_training = 16; // the character window takes it too; never set
constexpr int16_t ui_mode_medals = 17;
constexpr int16_t ui_mode_talking = 18;
constexpr int16_t ui_mode_game_menu = 19;
constexpr int16_t ui_mode_confirm = 20;
constexpr int16_t ui_mode_saving = 21;
constexpr int16_t ui_mode_loading = 22;
constexpr int16_t ui_mode_text_entry = 24;
constexpr int16_t ui_mode_query = 25;
constexpr int16_t ui_mode_journal = 26;
constexpr int16_t ui_mode_shop = 27;
constexpr int16_t ui_mode_story = 28;
constexpr int16_t ui_mode_moving_map = 31;
constexpr int16_t ui_mode_moving_roster = 32;
constexpr int16_t ui_mode_settings = 33;
constexpr int16_t ui_mode_party_pick = 34;

extern int16_t game_mode;
extern int16_t ui_mode;

// Exploring or in combat (the world is in play and not on the travel map).
bool exploring_or_combat();
// Exploring or in combat with nothing else going on.
bool in_plain_play();
// Choosing a target on the map for an ability (ui_mode 1..7).
bool choosing_target();
// The map or the roster window follows the pointer (ui_mode 31 or 32).
bool moving_a_window();
// A modal window or screen is up in any game mode: ui_mode 10 or more but
// for the window moves.
bool modal_mode();
// A modal window or screen is up, as each game mode counts it (always on the
// travel map).
bool modal_window_up();
