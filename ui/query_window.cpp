#include "ui/query_window.h"
#include "world/stand_in_calls.h"

// Not built yet: keeps the mode, sets the query's kind, argument and
// character and opens its window.
void open_query_window(int, int, const char*)
{
}

// Not built yet: picks a row of the query window or closes it.
void handle_query_window_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_query_window_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_query_window(rect) {}
