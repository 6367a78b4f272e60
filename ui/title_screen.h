// The title screen with its buttons.
#pragma once

// Opens the title screen (start-up and the return from play).
void setup_title_screen();

// Leaves the title screen for play: the title pictures freed, the scenario
// data loaded once, the scenario header read and play started (loaded: a
// saved game was just loaded).
void leave_title_screen(bool loaded);

// One step of the title screen's animation.
void animate_title_screen();

// A click (key -1) or a key (200 any key, 100 + n button n) on the title
// screen.
void title_click(int key, int x, int y);
