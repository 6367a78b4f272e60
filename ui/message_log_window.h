// The message log window (the newest of the log's 60 lines above the quick
// bar) and the notice bar (the notice above the quick bar or the log, and
// the second notice near the top of the screen).
#pragma once

#include "world/rect.h"

constexpr int message_log_window_type = 16;
constexpr int quick_bar_window_type = 15;
constexpr int log_visible_lines = 6;

// The window's translucent backdrop, then its lines and scroll bar.
void draw_message_log_window(rect window);
// Six log lines chosen by the log's scroll bar, in the window's rectangle.
void draw_message_log(rect window);
// The two notices with their panels (once per frame, unless a modal screen
// is up).
void draw_notice_bar();
