#include "ui/save_load_window.h"
#include "world/stand_in_calls.h"

// Not built yet: opens the save and load window in its mode.
void open_save_load_window(int a0, int a1)
{
    note_stand_in_call("open_save_load_window", a0, a1);
}

// Not built yet: picks a slot, saves, loads or closes the window.
void handle_save_load_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_save_load_click", a0, a1, a2);
}

// Not built yet: loads the slot and rebuilds the derived world state.
void load_saved_game(int a0)
{
    note_stand_in_call("load_saved_game", a0);
}

// Not built yet: draws the window into its rectangle.
void draw_save_load_window(rect) {}
