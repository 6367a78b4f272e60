// What characters do in a fight: attack orders and the sides they are on.
#pragma once

// In use, not fading out of life, neither afraid nor charmed, and a party
// member or a summon of a party member in play.
bool char_under_player_control(int c);
