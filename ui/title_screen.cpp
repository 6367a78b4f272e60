#include "ui/title_screen.h"

// Not built yet: loads the title pictures and opens the title window.
void setup_title_screen() {}

// Not built yet: the title screen's moving pictures.
void animate_title_screen() {}

// Not built yet: presses the title screen button under the point or named by
// the key.
void title_click(int, int, int) {}
