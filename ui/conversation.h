// The conversation window.
#pragma once

#include "world/rect.h"

// Opens the conversation at the zone dialogue node with the tag: speaker
// character (-1 none), exit barred, the speaker's personality and name.
void begin_talk_mode(int speaker, int tag, bool exit_barred, int personality, const char* name);

// The conversation window's click routine (100 OK, 101 leave, a response by
// its letter key).
void handle_talk_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_talk_window(rect window);

// Clears the conversation window's work area (start-up).
void clear_talk_work_area();
