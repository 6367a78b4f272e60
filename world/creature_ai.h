// How computer-controlled creatures notice the party, grow alert or calm
// down, pick targets, flee in fear, and choose what to do on their turn.
#pragma once

#include <cstdint>

#include "world/rect.h"

// Nearest character in play that c can see, of the wanted side (want 1
// hostile to it, 0 not), within range (< 0 any; map cells while exploring,
// 2 x range path steps in combat), wounded 1 below its maximum health, 2
// below half. Its distance in tiles goes to *out_tiles. For a creature
// looking for foes without a target, also its alertness and the messages.
int look_for_foes(int c, int range, int want, int wounded, int32_t* out_tiles);

// Nearest hostile character in play that c can see: within 2048 units while
// exploring, 16 path steps in combat.
int nearest_visible_foe(int c, int32_t* out_tiles);

// The nearest other character in play to c within range cells (no limit
// below 0) and in clear sight, of a kind: 0 any, 1 attitude below 4, 2
// attitude above 9, 3 not hostile to c, 4 hostile to c, 5 a party slot. -1
// when none.
int get_nearest_char(int c, int range, int kind);

// The fear test of a creature at the start of a round.
void make_creature_flee(int c);

// The turn of a creature under fear.
void fear_turn(int c);

// Moves the creature away from thing (a character) n cells, then fewer;
// without stay a random clear spot as the last resort. Whether a move started.
bool flee_char(int c, int thing, int n, bool stay);

// The combat decision of character c on its turn (also run on the world
// clock, and by the script procedure of that name).
void do_attack(int c);

// A fight between two creatures out of the party's sight, settled at once.
void settle_unseen_fight(int attacker, int target);

// Whether the creature should use the ability now; an ability meant for
// someone else or a spot sets *aim_char (-1 none) or *aim_point (x -1 none).
bool ability_worth_using(int c, int ability, int* aim_char, world_point* aim_point);
