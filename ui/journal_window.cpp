#include "ui/journal_window.h"
#include "world/stand_in_calls.h"

// Not built yet: opens the journal window on the page.
void open_journal_window(int a0, int a1)
{
    note_stand_in_call("open_journal_window", a0, a1);
}

// Not built yet: turns pages, picks entries or closes the journal.
void handle_journal_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_journal_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_journal_window(rect) {}

// Not built yet: the journal's lists of quests, items and notes.
void build_journal_lists() {}
