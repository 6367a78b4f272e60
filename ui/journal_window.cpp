#include "ui/journal_window.h"

// Not built yet: opens the journal window on the page.
void open_journal_window(int, int) {}

// Not built yet: turns pages, picks entries or closes the journal.
void handle_journal_click(int, int, int) {}
