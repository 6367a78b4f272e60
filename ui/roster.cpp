#include "ui/roster.h"
#include "world/stand_in_calls.h"

// Not built yet: the portrait rectangle of a party slot in the roster.
rect roster_entry_rect(int) { return rect{0, 0, 0, 0}; }

// Not built yet: the rectangles of the quick bar's buttons.
void init_quick_bar_rects() {}

// Not built yet: presses the quick-bar button (attacks, abilities, screens,
// quick spells and items, start or end combat).
bool click_quick_bar(int a0, int a1, int a2, int a3)
{
    note_stand_in_call("click_quick_bar", a0, a1, a2, a3);
    return false;
}

// Not built yet: the roster frame.
void draw_roster_frame(rect) {}

// Not built yet: a click on the roster frame.
bool move_roster_window(int, int) { return false; }

// Not built yet: a party member's portrait.
void draw_roster_entry(rect, int) {}

// Not built yet: a click on a portrait.
bool click_roster_entry(int, int, int, int) { return false; }

// Not built yet: the quick bar's buttons.
void draw_quick_bar(rect) {}
