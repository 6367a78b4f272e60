#include "ui/window_manager.h"
#include "world/stand_in_calls.h"

// Not built yet: every window closed, the table at its start state.
void windows_reset() {}

// Not built yet: gives the click to the topmost shown window under the point
// whose click is taken in the current mode.
bool click_windows(int a0, int a1, int a2)
{
    note_stand_in_call("click_windows", a0, a1, a2);
    return false;
}
