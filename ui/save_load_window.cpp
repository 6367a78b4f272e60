#include "ui/save_load_window.h"

// Not built yet: opens the save and load window in its mode.
void open_save_load_window(int, int) {}

// Not built yet: picks a slot, saves, loads or closes the window.
void handle_save_load_click(int, int, int) {}

// Not built yet: loads the slot and rebuilds the derived world state.
void load_saved_game(int) {}
