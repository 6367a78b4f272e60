// The resets of the rules (world and scripts).
//
// reset_game_world() puts the world a game is played in back to its start
// state: scripts and text libraries freed, every table built anew, the
// message log and notices empty, the selection, the clocks of the world, the
// view's position and the combat state cleared, the title screen with no
// interface mode. It leaves the start-up wiring alone, so the game uses it
// whenever a game begins afresh (a new game, the return to the title).
//
// reset_startup_wiring() puts back what start-up sets once: the presentation
// and game-flow tables, the clock source and the frame clock, the busy-wait
// pass, the data folder and its listings, the settings, the screen's size
// and the part of it the world is seen in, the direction tables and the
// random generator (seeded with 1).
//
// reset_rules() does both, with the world record zeroed first (the fields a
// world reset keeps start from zero too): the state at program start. Start-up,
// tests, benchmarks and fuzz targets use it.
#pragma once

void reset_game_world();
void reset_startup_wiring();
void reset_rules();
