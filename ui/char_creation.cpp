#include "ui/char_creation.h"

// Not built yet: opens character creation, training or the statistics.
void open_char_creation_window(int, int) {}

// Not built yet: presses the window's buttons.
void handle_char_creation_click(int, int, int) {}
