// Combat mode and its rounds.
#pragma once

// True while combat is carrying out something the player must wait for.
bool game_is_busy();

// One pass of the combat control in the frame loop.
void combat_tick();

// No party member is present.
bool party_all_gone();
