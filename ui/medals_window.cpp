#include "ui/medals_window.h"
#include "world/stand_in_calls.h"

// Not built yet: keeps the mode and opens the medals window.
void open_medals_window()
{
    note_stand_in_call("open_medals_window");
}

// Not built yet: closes the medals window and resumes play.
void close_medals_window()
{
    note_stand_in_call("close_medals_window");
}

// Not built yet: draws the window into its rectangle.
void draw_medals_window(rect) {}
