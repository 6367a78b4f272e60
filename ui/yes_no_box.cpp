#include "ui/yes_no_box.h"
#include "world/stand_in_calls.h"

// Not built yet: the question window over the game.
void open_confirm_window(int) {}

// Not built yet: the leave-the-game question in combat.
void open_leave_game_box() {}

// Not built yet: opens the game menu window.
void open_game_menu()
{
    note_stand_in_call("open_game_menu");
}

// Not built yet: presses OK or Cancel of the yes/no box.
void handle_confirm_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_confirm_click", a0, a1, a2);
}

// Not built yet: presses the game menu row under the point or named by the key.
void handle_game_menu_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_game_menu_click", a0, a1, a2);
}

// Not built yet: the question and the two buttons.
void draw_confirm_window(rect) {}

// Not built yet: the menu buttons.
void draw_game_menu(rect) {}
