#include "ui/party_choice.h"

// Not built yet: the party choice window and its picks.
void open_party_pick_window(int, int)
{
}

// Not built yet: picks a companion or confirms the group.
void handle_party_pick_click(int, int, int) {}
