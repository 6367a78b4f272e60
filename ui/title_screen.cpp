#include "ui/title_screen.h"
#include "world/stand_in_calls.h"

// Not built yet: loads the title pictures and opens the title window.
void setup_title_screen() {}

// Not built yet: the title screen's moving pictures.
void animate_title_screen() {}

// Not built yet: presses the title screen button under the point or named by
// the key.
void title_click(int a0, int a1, int a2)
{
    note_stand_in_call("title_click", a0, a1, a2);
}

// Not built yet: frees the title pictures, loads the scenario data and its
// header once, and starts play.
void leave_title_screen(bool loaded)
{
    note_stand_in_call("leave_title_screen", loaded);
}
