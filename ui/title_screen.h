// The title screen with its buttons.
#pragma once

// Opens the title screen (start-up and the return from play).
void setup_title_screen();

// One step of the title screen's animation.
void animate_title_screen();
