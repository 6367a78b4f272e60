// Combat mode and its rounds.
#pragma once

// True while combat is carrying out something the player must wait for.
bool game_is_busy();

// One pass of the combat control in the frame loop.
void combat_tick();

// No party member is present.
bool party_all_gone();

// Some character in play that is hostile to the party is seen by the party
// and near it.
bool enemy_visible_to_party();

// Clears each of the character's aggro slots whose target is no longer
// active, valid or hostile to it.
void clear_aggro(int c);
