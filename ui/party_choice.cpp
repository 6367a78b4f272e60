#include "ui/party_choice.h"
#include "world/stand_in_calls.h"

// Not built yet: the party choice window and its picks.
void open_party_pick_window(int, int)
{
}

// Not built yet: picks a companion or confirms the group.
void handle_party_pick_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_party_pick_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_party_pick_window(rect) {}
