// What characters do in a fight: the sides they are on, who is under the
// player's control, the attack order and the step that keeps an attack going,
// approaches to a point within reach, target selection for abilities, and the
// arrival at objects and at characters to talk to.
#pragma once

#include <cstdint>

#include "world/rect.h"

// Whether thing b (a character, or a zone object as 1000 + index) and
// character a are on opposing sides: neutral (attitude 4) is nobody's foe,
// two different hostile values are foes, charm swaps a side.
bool are_hostile(int b, int a);

// The reaction a character shows when it meets a foe (its on-hit kind; 21
// evades).
int char_reaction(int c);

// 0 friendly (or a charmed hostile in play), 1 neutral, 2 hostile.
int attitude_class(int c);

// Hostile by attitude and not charmed in play, or friendly and charmed in
// play; a hostile record that is not in play still counts.
bool creature_is_effectively_hostile(int c);

// In use, not fading out of life, neither afraid nor charmed, and a party
// member or a summon of a party member in play.
bool char_under_player_control(int c);

// The party's attack order: attacker goes for target with its melee or
// missile basic attack (refusals are notices).
// Whether c holds the weapon its basic blow of the mode (0 melee, 1 missile)
// strikes with; a party member under the player's control without it is
// told so. Others strike with what they are.
bool weapon_in_hand_for(int c, int mode);

void try_attack(int attacker, int target);

// Combat only: walks the character into reach of its target, or starts the
// chosen ability when it is in reach.
void continue_attack(int c);

// c takes target as its target; a friendly creature attacking a friendly
// character turns hostile with its like-minded neighbours.
void set_attack_target(int c, int target);

// Combat: starts a move to the best of the 8 cells n cells from the target's
// cell (shortest path within step_limit; unless allow_zones, not passing next
// to a foe). False when none qualifies.
bool approach_within_reach(int c, int target, bool allow_zones, int step_limit, int n);

// Walks c next to the thing (a character, or 1000 + a zone object); notices
// on failure. Whether a move started.
bool move_next_to_target(int c, int target);

// Whether c may act on target: in play; within range (< 0 any: map cells
// while exploring, 2 x range steps of path in combat); side 1 hostile only,
// 2 friendly only (charm swaps); with need_sight a clear line of sight.
bool target_in_range(int c, int target, int side, bool need_sight, int range);

// Begins the ability chosen in the ability engine: the casting animation
// (its launch frame fires it), or combat when it needs one.
void start_ability_use(int c);

// The player picks a target for an ability: the engine is set up and the
// interface waits for a target of the right kind (or the ability starts at
// once when it needs none).
void begin_target_selection(int c, int slot, int ability, int item_slot);

// The use of zone object `object` by c: at hand its script runs state 100
// (or the container screen opens); farther away c walks to it.
void arrive_at_object(int c, int object);

// The approach to a character to talk (kind 15) or to use an ability on it
// (kind 16), each world tick while pending.
void approach_target_for_action(int c, int target, int kind);

// Fires count missiles of the running ability from character c toward
// (x, y), spread by the mode (0 round the point, 1 and 3 from beside the
// character pulled toward the aim, 2 pushed out round the aim).
void launch_missiles(int c, int mode, int spread, int count, int32_t x, int32_t y);

// The centre of a character's world rectangle (its position when the
// rectangle is empty).
world_point char_centre(int c);

// Steps of a combat path from c to the target's cell (the target's own mark
// ignored); -1 when there is none.
int combat_path_steps(int c, int target);
