// The interface windows: heads-up and modal windows in their fixed order.
#pragma once

// Closes every window and puts the window table at its start state.
void windows_reset();

// Routes a click at a screen point to the topmost window under it; true when
// a window took it.
bool click_windows(int right_button, int x, int y);
