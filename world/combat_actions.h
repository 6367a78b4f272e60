// What characters do in a fight: attack orders and the sides they are on.
#pragma once

#include <cstdint>

// In use, not fading out of life, neither afraid nor charmed, and a party
// member or a summon of a party member in play.
bool char_under_player_control(int c);

// Whether thing b (a character, or a zone object as 1000 + index) and
// character a are on opposing sides: neutral (attitude 4) is nobody's foe,
// two different hostile values are foes, charm swaps a side.
bool are_hostile(int b, int a);

// Whether character c may act on target: in play; within range (cells; < 0
// any); side 1 hostile only, 2 friendly only (charm swaps); with need_sight
// a clear line of sight.
bool target_in_range(int c, int target, int side, bool need_sight, int range);

// Fires count missiles of the running ability from character c toward
// (x, y), spread by the mode (0 at the point, 1 and 3 from beside the
// character, 2 pushed out round the aim).
void launch_missiles(int c, int mode, int spread, int count, int32_t x, int32_t y);

// Finds a free spot next to the target thing's rectangle, faces it and
// starts a move there; false when no move started.
bool move_next_to_target(int c, int target);

// Keeps an attack going (combat only).
void continue_attack(int c);

// The use of zone object `object` by a character that reached it.
void arrive_at_object(int c, int object);

// An ability or interaction approach toward a target (kinds 7, 8, 15, 16).
void approach_target_for_action(int c, int target, int kind);

// The reaction a character shows when it meets a foe (21: evades).
int char_reaction(int c);

// 0 when attitude < 4, or attitude >= 10 and the character is present, in use
// and charmed (status 13); 1 when attitude is 4; else 2.
int attitude_class(int c);
