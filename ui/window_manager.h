// The interface windows: heads-up and modal windows in their fixed order.
#pragma once

// Closes every window and puts the window table at its start state.
void windows_reset();
