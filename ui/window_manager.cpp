#include "ui/window_manager.h"

// Not built yet: every window closed, the table at its start state.
void windows_reset() {}

// Not built yet: gives the click to the topmost shown window under the point
// whose click is taken in the current mode.
bool click_windows(int, int, int)
{
    return false;
}
