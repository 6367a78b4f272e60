#include "ui/window_manager.h"

// Not built yet: every window closed, the table at its start state.
void windows_reset() {}
