#include "ui/scroll_bars.h"

// Not built yet: marks the bar active and sets its rectangles and counts.
void init_scroll_bar(scroll_bar*, int, int, int, int, int, int) {}

// Not built yet: the bar's rectangles only.
void set_scroll_bar_rect(scroll_bar*, int, int, int) {}

// Not built yet: the first visible line, clamped.
void set_scroll_bar_pos(scroll_bar*, int) {}

// Not built yet: the arrows and the track.
bool click_scroll_bar(scroll_bar*, int, int) { return false; }

// Not built yet: arrows and track from the interface picture.
void draw_scroll_bar(const scroll_bar*) {}
