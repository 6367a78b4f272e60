#include "ui/settings_window.h"

// Not built yet: changes the settings or closes the window.
void handle_settings_click(int, int, int) {}

// Not built yet: binds the pressed key to the waiting command.
void capture_shortcut_key(int) {}
