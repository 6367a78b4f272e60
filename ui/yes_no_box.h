// The yes/no box and the game menu.
#pragma once

// Opens the yes/no box asking question `kind` (3: quit to the title while
// exploring).
void open_confirm_window(int kind);

// Opens the yes/no box asking to leave the game (question 4) straight from
// combat.
void open_leave_game_box();
