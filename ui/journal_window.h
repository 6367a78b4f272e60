// The journal window: notes, special items, instructions.
#pragma once

// Opens the journal on a page (2 the instructions), returning to mode.
void open_journal_window(int page, int mode);

// Its click routine.
void handle_journal_click(int key, int x, int y);
