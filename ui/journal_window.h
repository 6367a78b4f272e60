// The journal window: notes, special items, instructions.
#pragma once

#include "world/rect.h"

// Opens the journal on a page (2 the instructions), returning to mode.
void open_journal_window(int page, int mode);

// Its click routine.
void handle_journal_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_journal_window(rect window);

// Rebuilds the journal's lists after its list bar moved.
void build_journal_lists();
