#include "ui/char_creation.h"
#include "world/stand_in_calls.h"

// Not built yet: opens character creation, training or the statistics.
void open_char_creation_window(int a0, int a1)
{
    note_stand_in_call("open_char_creation_window", a0, a1);
}

// Not built yet: presses the window's buttons.
void handle_char_creation_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_char_creation_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_char_creation_window(rect) {}
