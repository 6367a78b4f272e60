#include "ui/text_entry.h"
#include "world/stand_in_calls.h"

// Not built yet: opens the text entry box.
void open_text_entry(int a0, int a1, int a2)
{
    note_stand_in_call("open_text_entry", a0, a1, a2);
}

// Not built yet: takes the typed text or closes the box.
void handle_text_entry(int a0, int a1, int a2)
{
    note_stand_in_call("handle_text_entry", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_text_entry_window(rect) {}
