#include "ui/yes_no_box.h"

// Not built yet: the question window over the game.
void open_confirm_window(int) {}

// Not built yet: the leave-the-game question in combat.
void open_leave_game_box() {}
