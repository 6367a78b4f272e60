// The roster: one portrait per present party member.
#pragma once

#include <cstdint>

#include "world/rect.h"

// The screen rectangle of a party slot's portrait (all zero when it is not
// shown).
rect roster_entry_rect(int slot);

// Places the quick bar's buttons (start-up).
void init_quick_bar_rects();

// Presses quick-bar button index (0..14, 110 the combat button; -1 the button
// under the window-relative point); true when the bar took it.
bool click_quick_bar(int index, int right_button, int x, int y);

// The roster frame and its click (true when taken; starts moving the roster).
void draw_roster_frame(rect window);
bool move_roster_window(int x, int y);
// A party slot's portrait and its click (key -1 a click at the window-relative
// point).
void draw_roster_entry(rect window, int slot);
bool click_roster_entry(int slot, int key, int x, int y);
// The quick bar.
void draw_quick_bar(rect window);
