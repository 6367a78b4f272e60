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
// is up), each faded in as far as its timer says.
void draw_notice_bar();
// The notices' step of each drawn frame, taken once the frame is composed:
// a notice the current character has walked away from is dropped; a new one
// throws its sparkles; each fades in by a tenth.
void step_notice_bar();
