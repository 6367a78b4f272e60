#include "ui/title_screen.h"

// Not built yet: loads the title pictures and opens the title window.
void setup_title_screen() {}

// Not built yet: the title screen's moving pictures.
void animate_title_screen() {}
