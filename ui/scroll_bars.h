// Vertical scroll bars over lists (the record is world/scroll_bar.h).
#pragma once

#include "world/rect.h"

#include "world/scroll_bar.h"

// Active bar at (left, top), height pixels high, with its counts.
void init_scroll_bar(scroll_bar* bar, int left, int top, int height, int total, int visible, int first);
// Moves the bar without touching the active flag or the counts.
void set_scroll_bar_rect(scroll_bar* bar, int left, int top, int height);
// The first visible line, kept within 0 .. total - visible.
void set_scroll_bar_pos(scroll_bar* bar, int first);
// A click at a screen point; true when the bar took it.
bool click_scroll_bar(scroll_bar* bar, int x, int y);
// Draws an active bar.
void draw_scroll_bar(const scroll_bar* bar);
