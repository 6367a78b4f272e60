// How creatures notice foes and choose what to do.
#pragma once

// The nearest other character in play to c within range cells (no limit
// below 0) and in clear sight, of a kind: 0 any, 1 attitude below 4, 2
// attitude above 9, 3 not hostile to c, 4 hostile to c, 5 a party slot. -1
// when none.
int get_nearest_char(int c, int range, int kind);
