// How creatures notice foes and choose what to do.
#pragma once

#include <cstdint>

// The nearest other character in play to c within range cells (no limit
// below 0) and in clear sight, of a kind: 0 any, 1 attitude below 4, 2
// attitude above 9, 3 not hostile to c, 4 hostile to c, 5 a party slot. -1
// when none.
int get_nearest_char(int c, int range, int kind);

// The combat decision of character c on its turn.
void do_attack(int c);

// The nearest visible character of the wanted side (0 foes, 1 friends)
// within range cells, wounded ones only when asked; its distance goes to
// out_distance when given. -1 none.
int look_for_foes(int c, int range, int want, bool wounded, int32_t* out_distance);

// Moves creature c up to n cells away from the thing; false when no move
// started.
bool flee_char(int c, int thing, int n, bool stay);
